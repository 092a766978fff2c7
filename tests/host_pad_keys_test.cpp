// A pad's rules without SDL: a stall does not burst into a flood of repeats, and whatever the
// pad does, it types only its company's keys, the pause and the save, never the stop key.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "host/sources/pad_keys.h"

namespace zf {
namespace {

std::string text(const std::vector<Keystroke>& keys) {
  std::string s;
  for (const Keystroke& k : keys) {
    s += static_cast<char>(k.code);
  }
  return s;
}

TEST(PadKeys, AStalledHostTakesUpTheRepeatFromNowRatherThanTypeABurst) {
  PadKeys pad;
  pad.setCompany(1);
  std::vector<Keystroke> typed;
  pad.button(PadButton::Right, true, 0, typed);
  pad.tick(10000, typed);  // ten seconds without a pump, as in a long sound wait
  EXPECT_LE(typed.size(), 6u) << text(typed);
  typed.clear();
  pad.tick(10000 + kPadRepeatPeriodMs, typed);
  EXPECT_EQ(text(typed), "d") << "the repeat goes on at its pace after the stall";
}

TEST(PadKeys, WhateverThePadDoesItTypesOnlyItsCompanysKeysThePauseAndTheSave) {
  const std::set<char> allowed[3] = {
      {'p', '('}, {'w', 'a', 'd', 'x', 's', 'p', '('}, {'8', '4', '6', '2', '5', 'p', '('}};
  std::mt19937 random(19);
  for (int company = 0; company <= 2; ++company) {
    PadKeys pad;
    pad.setCompany(company);
    std::vector<Keystroke> typed;
    std::uint64_t ms = 0;
    int x = 0, y = 0;
    for (int step = 0; step < 20000; ++step) {
      ms += random() % 200;
      switch (random() % 3) {
        case 0:
          pad.button(static_cast<PadButton>(random() % 7), random() % 2 == 0, ms, typed);
          break;
        case 1:
          (random() % 2 ? x : y) = static_cast<int>(random() % 65536) - 32768;
          pad.stick(x, y, ms, typed);
          break;
        default:
          pad.tick(ms, typed);
          break;
      }
    }
    ASSERT_FALSE(typed.empty());
    for (const Keystroke& k : typed) {
      ASSERT_EQ(k.scan, 0);
      ASSERT_TRUE(allowed[company].count(static_cast<char>(k.code)))
          << "company " << company << " typed " << static_cast<char>(k.code);
    }
  }
}

// A window waiting for a key sleeps until the pad's next key is due, and without a timer
// while no pad key is held.
TEST(PadKeys, SaysWhenItTypesNextAndNothingWhileNoKeyIsHeld) {
  PadKeys pad;
  pad.setCompany(2);
  std::vector<Keystroke> typed;
  EXPECT_FALSE(pad.nextTickMs());
  pad.button(PadButton::Up, true, 1000, typed);
  EXPECT_EQ(pad.nextTickMs(), 1000 + kPadRepeatDelayMs) << "the first repeat";
  pad.tick(1000 + kPadRepeatDelayMs, typed);
  EXPECT_EQ(pad.nextTickMs(), 1000 + kPadRepeatDelayMs + kPadRepeatPeriodMs);
  pad.button(PadButton::Up, false, 1600, typed);
  EXPECT_FALSE(pad.nextTickMs()) << "let go, nothing repeats";
  pad.stick(0, -32767, 2000, typed);
  EXPECT_EQ(pad.nextTickMs(), 2000 + kPadRepeatDelayMs) << "the stick repeats as the D-pad";
  pad.stick(0, 0, 2100, typed);
  pad.button(PadButton::Back, true, 3000, typed);
  EXPECT_EQ(pad.nextTickMs(), 3000 + kPadSaveHoldMs) << "the held save";
  pad.tick(3000 + kPadSaveHoldMs, typed);
  EXPECT_FALSE(pad.nextTickMs()) << "the save is typed once a hold";
  EXPECT_EQ(text(typed), "888(");
}

}  // namespace
}  // namespace zf
