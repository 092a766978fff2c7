// Small views for the computer player's decision tests, and a table of cases to check.
#pragma once

#include <string>
#include <vector>

#include "computer/decisions.h"
#include "computer/skill.h"

namespace zf::computer::test {

inline constexpr ComputerLevel kEasy = ComputerLevel::kEasy;
inline constexpr ComputerLevel kNormal = ComputerLevel::kNormal;
inline constexpr ComputerLevel kHard = ComputerLevel::kHard;

// A calm moment of the week: the piece stands in the lane, the store is well stocked, the
// shield painted, no auction, plenty of week left; the auctioneer on the right.
View calmField(int company);

std::string keyName(Key k);

struct Case {
  const char* what;
  ComputerLevel level;
  View view;
  Key expected;
};

// Each case's view decided at its level (answering the menu, level 2): the expected key.
void expectCases(const std::vector<Case>& cases);

}  // namespace zf::computer::test
