// The keys a company's player presses: four directions and the plunger, the same on every
// screen. The dispatcher, the computer player, the pads, the computer seats and the network
// game all take them from here.
#pragma once

namespace zf {

struct CompanyKeys {
  char up, left, right, down, plunger;

  constexpr bool has(char c) const {
    return c == up || c == left || c == right || c == down || c == plunger;
  }
};

// Company 1 plays with "w a d x" and "s", company 2 with the keypad's "8 4 6 2" and "5".
inline constexpr CompanyKeys kCompany1Keys{'w', 'a', 'd', 'x', 's'};
inline constexpr CompanyKeys kCompany2Keys{'8', '4', '6', '2', '5'};

// The keys of company `co` (1 or 2; any other number is taken as 2).
constexpr const CompanyKeys& keysOfCompany(int co) {
  return co == 1 ? kCompany1Keys : kCompany2Keys;
}

// The company whose key `c` is: 1, 2, or 0 for a key of neither.
constexpr int companyOfKey(char c) {
  if (kCompany1Keys.has(c)) {
    return 1;
  }
  if (kCompany2Keys.has(c)) {
    return 2;
  }
  return 0;
}

}  // namespace zf
