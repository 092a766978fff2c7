// A company's keys: its direction keys and its plunger, the same on every screen.
#pragma once

namespace zf::computer {

struct CompanyKeys {
  char up, down, left, right, plunger;
};

inline CompanyKeys keysOf(int company) {
  return company == 1 ? CompanyKeys{'w', 'x', 'a', 'd', 's'} : CompanyKeys{'8', '2', '4', '6', '5'};
}

}  // namespace zf::computer
