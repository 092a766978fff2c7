// The keyboard: the type-ahead buffer of 15, the poll, F1's text and the flush.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"
#include "support/test_host.h"

namespace zf {
namespace {

// Keys are pressed straight into the buffer of a fresh rig, or supplied by the rig's host from a
// script, and read back with pollKey, one value a poll. A result is one character, a zero byte
// plus a scan code, or the empty string once nothing waits. Keys leave first in, first out, so the
// order of presses and polls within a test decides what it expects.
const std::string kCarriageReturn = "\r";

// Makes exactly the number of polls asked for and keeps empty results too, so polling beyond the
// keys typed shows in the last entry that nothing is left.
std::vector<std::string> pollAll(Keyboard& k, int polls) {
  std::vector<std::string> out;
  for (int i = 0; i < polls; ++i) {
    out.push_back(k.pollKey());
  }
  return out;
}

TEST(Keyboard, AnEmptyBufferPollsAsNothing) {
  test::Rig rig;
  EXPECT_EQ(rig.m.keyboard.pollKey(), "");
  EXPECT_FALSE(rig.m.keyboard.hasWaiting());
}

TEST(Keyboard, KeysComeOutInTheOrderTyped) {
  test::Rig rig;
  for (char c : std::string("wa5_(")) {
    rig.m.keyboard.press(Keystroke::character(c));
  }
  EXPECT_TRUE(rig.m.keyboard.hasWaiting());
  EXPECT_EQ(pollAll(rig.m.keyboard, 6), (std::vector<std::string>{"w", "a", "5", "_", "(", ""}));
}

TEST(Keyboard, EveryPollGoesThroughTheHost) {
  // The script's keys reach the buffer just before their poll: the host is asked each time.
  test::Rig rig("2 a\n2 b\n4 #13\n");
  // Both keys marked 2 arrive before the second poll: a is returned at once, b waits for the
  // third, and the carriage return comes with the fourth.
  EXPECT_EQ(pollAll(rig.m.keyboard, 5),
            (std::vector<std::string>{"", "a", "b", kCarriageReturn, ""}));
  EXPECT_EQ(rig.host.polls(), 5u);
}

TEST(Keyboard, F1TypesItsTextOneCharacterAPoll) {
  test::Rig rig;
  rig.m.keyboard.defineFunctionKey(1, "(" + kCarriageReturn);
  rig.m.keyboard.press(Keystroke::functionKey(1));
  rig.m.keyboard.press(Keystroke::character('w'));
  EXPECT_EQ(pollAll(rig.m.keyboard, 4), (std::vector<std::string>{"(", kCarriageReturn, "w", ""}));
}

TEST(Keyboard, KeysWithoutACharacterGiveCodeZeroAndTheScanCode) {
  test::Rig rig;
  rig.m.keyboard.defineFunctionKey(1, "(" + kCarriageReturn);
  rig.m.keyboard.press(Keystroke::functionKey(2));             // not defined
  rig.m.keyboard.press(Keystroke{0, 72});                      // cursor up
  // The length 2 must be given: built from the plain literal, the string would end at its leading
  // zero byte and equal the empty string of no key.
  EXPECT_EQ(rig.m.keyboard.pollKey(), std::string("\0<", 2));  // scan code 60
  EXPECT_EQ(rig.m.keyboard.pollKey(), std::string("\0H", 2));
  EXPECT_EQ(rig.m.keyboard.pollKey(), "");
}

TEST(Keyboard, OnlyTheFirstFifteenCharactersOfADefinitionCount) {
  test::Rig rig;
  rig.m.keyboard.defineFunctionKey(10, "abcdefghijklmnopqrst");
  rig.m.keyboard.press(Keystroke::functionKey(10));
  std::string typed;
  // Runs to the first empty poll rather than for 15 polls, so a sixteenth character would show up
  // in the result.
  for (std::string k = rig.m.keyboard.pollKey(); !k.empty(); k = rig.m.keyboard.pollKey()) {
    typed += k;
  }
  EXPECT_EQ(typed, "abcdefghijklmno");
}

TEST(Keyboard, FunctionKeysOutsideOneToTenAreIllegal) {
  test::Rig rig;
  for (int n : {0, 11, -1}) {
    SCOPED_TRACE(n);
    try {
      rig.m.keyboard.defineFunctionKey(n, "x");
      ADD_FAILURE() << "no failure";
    } catch (const MachineFailure& f) {
      EXPECT_STREQ(f.what(), failure::kIllegalFunctionCall);
    }
  }
}

TEST(Keyboard, AFullBufferDropsFurtherKeys) {
  test::Rig rig;
  const std::string typed = "abcdefghijklmnopq";  // 17 keys into a buffer of 15
  for (char c : typed) {
    rig.m.keyboard.press(Keystroke::character(c));
  }
  std::string got;
  for (int i = 0; i < kTypeAheadLimit; ++i) {
    got += rig.m.keyboard.pollKey();
  }
  EXPECT_EQ(got, typed.substr(0, kTypeAheadLimit));
  EXPECT_EQ(rig.m.keyboard.pollKey(), "");
  // Once a key has been taken there is room for one more.
  for (char c : std::string("0123456789ABCDEF")) {
    rig.m.keyboard.press(Keystroke::character(c));
  }
  // Of these 16 keys, F finds the buffer full. Taking 0 frees one place, which z fills, so y is
  // dropped.
  EXPECT_EQ(rig.m.keyboard.pollKey(), "0");
  rig.m.keyboard.press(Keystroke::character('z'));
  rig.m.keyboard.press(Keystroke::character('y'));
  got.clear();
  for (int i = 0; i < kTypeAheadLimit; ++i) {
    got += rig.m.keyboard.pollKey();
  }
  EXPECT_EQ(got, "123456789ABCDEz");
}

TEST(Keyboard, FlushDiscardsWaitingKeysAndTheRestOfAFunctionKey) {
  test::Rig rig;
  rig.m.keyboard.defineFunctionKey(1, "(" + kCarriageReturn);
  rig.m.keyboard.press(Keystroke::functionKey(1));
  rig.m.keyboard.press(Keystroke::character('p'));
  rig.m.keyboard.press(Keystroke::character('p'));
  // One poll takes only the bracket, so the flush meets F1's pending carriage return as well as
  // both p keys.
  EXPECT_EQ(rig.m.keyboard.pollKey(), "(");
  rig.m.keyboard.flushKeyboard();
  EXPECT_FALSE(rig.m.keyboard.hasWaiting());
  EXPECT_EQ(rig.m.keyboard.pollKey(), "");
  // The buffer takes keys again, F1 included.
  rig.m.keyboard.press(Keystroke::functionKey(1));
  EXPECT_EQ(pollAll(rig.m.keyboard, 3), (std::vector<std::string>{"(", kCarriageReturn, ""}));
}

}  // namespace
}  // namespace zf
