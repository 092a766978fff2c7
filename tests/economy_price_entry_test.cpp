// The weekly price entry: the countdown's passes, the keys of both companies and the display.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/price_entry.h"
#include "support/screen_cells.h"
#include "support/test_host.h"

namespace zf {
namespace {

using test::cells;

// The two header words hold the width in bits, at two bits a pixel, and the height in rows, so 121
// by 63 gives 242 and 63. The pixel words after them stay zero.
Image blankImage(int width, int height) {
  Image image(static_cast<std::size_t>(imageWords(width, height)), 0);
  image[0] = static_cast<std::int16_t>(2 * width);
  image[1] = static_cast<std::int16_t>(height);
  return image;
}

// A machine whose run ends at a given poll, to look at the screen in mid-entry.
struct StoppedRig {
  explicit StoppedRig(std::uint64_t stopAtPoll, std::string_view keys = "")
      : host(options(stopAtPoll, keys)), m(host), g(m) {
    prepare(g);
  }
  static HeadlessOptions options(std::uint64_t stopAtPoll, std::string_view keys) {
    HeadlessOptions o;
    o.polls = stopAtPoll;
    o.keys = KeyScript::parse(keys);
    return o;
  }
  // Static so that tests built on test::Rig can use it too. It sets both prices to 40, so a case
  // with other prices must write them after this call.
  static void prepare(Game& g) {
    g.s.store1Picture = blankImage(121, 63);
    g.s.store2Picture = blankImage(121, 63);
    g.s.price(1) = 40;
    g.s.price(2) = 40;
  }
  // Declaration order matters: the machine is built on the host and the game on the machine, and
  // members are initialised in this order.
  HeadlessHost host;
  Machine m;
  Game g;
};

class PriceEntry : public ::testing::Test {
 protected:
  PriceEntry() { StoppedRig::prepare(rig.g); }
  void run() { priceEntry(rig.g); }
  test::Rig rig;
  // Refers into rig, so it must stay declared after it.
  State& s = rig.g.s;
};

// The figures fit a count from 60 that loses a tenth each pass: 591 passes take off 59.1 and leave
// 0.9, shown as 0. Repeated steps of a tenth are inexact in a float, hence the tolerance.
TEST_F(PriceEntry, WithNoKeyTheCountdownRuns591PacedPasses) {
  const PitTicks start = rig.host.now();
  run();
  EXPECT_EQ(rig.host.polls(), 591u);
  // Every pass is paced; nothing else in the entry waits.
  EXPECT_EQ(rig.host.now() - start, 591 * pacePeriod(Pace::PriceEntry).period);
  EXPECT_EQ(s.price(1), 40);
  EXPECT_EQ(s.price(2), 40);
  EXPECT_NEAR(s.priceTimer, 0.9f, 0.001f);
  EXPECT_EQ(cells(rig.m.screen, 21, 15, 10), "Timer  0  ");
}

TEST_F(PriceEntry, DrawsTheFramesTheStoresThePricesAndThePrompt) {
  // A mark in each store picture shows where it was put.
  rig.m.screen.enterGraphicsMode();
  // One dot at the corner of the copied area. It must come back at the top left of each store,
  // (15, 25) and (186, 25), with colour 0 beside it.
  rig.m.screen.plot(0, 0, 2);
  rig.m.screen.getImage(0, 0, 120, 62, s.store1Picture);
  rig.m.screen.getImage(0, 0, 120, 62, s.store2Picture);
  rig.m.screen.clearScreen();
  rig.m.screen.enterTextMode();  // as the machine leaves it
  run();
  const Screen& screen = rig.m.screen;
  ASSERT_TRUE(screen.graphicsMode());
  EXPECT_EQ(screen.pointColour(0, 0), 3);
  EXPECT_EQ(screen.pointColour(319, 192), 3);
  // One row below the frame's corner is blank, which pins the bottom edge to row 192.
  EXPECT_EQ(screen.pointColour(319, 193), 0);
  EXPECT_EQ(screen.pointColour(100, 163), 3);
  EXPECT_EQ(screen.pointColour(194, 170), 3);
  EXPECT_EQ(screen.pointColour(15, 25), 2);
  EXPECT_EQ(screen.pointColour(186, 25), 2);
  EXPECT_EQ(screen.pointColour(16, 25), 0);
  EXPECT_EQ(cells(screen, 4, 10, 2), "40");
  EXPECT_EQ(cells(screen, 4, 31, 2), "40");
  EXPECT_EQ(cells(screen, 15, 3, 35), "Set your price for the coming week.");
}

TEST(PriceEntryTimer, ShowsFiftyNineFirstAndFallsEveryTenPasses) {
  struct Case {
    std::uint64_t passes;
    const char* shown;
  };
  // Each figure stands for ten passes: 1 to 10 show 59, and pass 11 brings 58. The blank after the
  // 1 shows that the second digit of 10 has been wiped.
  const Case cases[] = {{1, " 59 "}, {10, " 59 "}, {11, " 58 "}, {500, " 10 "}, {590, " 1  "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passes);
    // The run stops at the poll of the next pass, after this pass's figure is up.
    StoppedRig rig(c.passes + 1);
    // The host ends the run by throwing out of the entry. Catching it here keeps the rig alive, so
    // its screen can still be read.
    EXPECT_THROW(priceEntry(rig.g), HostEndsRun);
    EXPECT_EQ(cells(rig.m.screen, 21, 20, 5), std::string(" ") + c.shown);
  }
}

struct KeyCase {
  const char* name;
  const char* keys;  // key script lines
  int price1, price2;
  int after1, after2;
};

// The number before a key is the poll at which it comes. Poll 590 is the last whose key counts,
// although the run makes 591. Keys sharing a poll are not lost: two d and two 4 at poll 1 give 42
// and 38.
TEST(PriceEntryKeys, EachKeyStepsItsCompanysPriceByOne) {
  const KeyCase cases[] = {
      {"d raises company 1", "1 d\n", 40, 40, 41, 40},
      {"a lowers company 1", "5 a\n", 40, 40, 39, 40},
      {"6 raises company 2", "7 6\n", 40, 40, 40, 41},
      {"4 lowers company 2", "9 4\n", 40, 40, 40, 39},
      {"price 1 stays 1", "1 a\n2 a\n3 4\n", 1, 1, 1, 1},
      {"2 lowered twice stops at 1", "1 a\n2 a\n", 2, 5, 1, 5},
      {"capitals and other keys change nothing", "1 A\n2 D\n3 s\n4 8\n5 w\n", 40, 40, 40, 40},
      {"both companies in alternate passes", "1 d\n1 4\n1 d\n1 4\n", 40, 40, 42, 38},
      {"a key on the last pass is not taken", "591 d\n", 40, 40, 40, 40},
      {"a key on the pass before it is", "590 d\n", 40, 40, 41, 40},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::Rig rig(c.keys);
    StoppedRig::prepare(rig.g);
    rig.g.s.price(1) = static_cast<Int>(c.price1);
    rig.g.s.price(2) = static_cast<Int>(c.price2);
    priceEntry(rig.g);
    EXPECT_EQ(rig.g.s.price(1), c.after1);
    EXPECT_EQ(rig.g.s.price(2), c.after2);
    // Keys neither shorten nor lengthen the countdown.
    EXPECT_EQ(rig.host.polls(), 591u);
  }
}

// The arrows lie between the letters, so an entry that stopped reading at one would miss the
// second d and the 6. Two d give 42 and one 6 gives 41.
TEST_F(PriceEntry, KeysTypedBeforeTheEntryAreTakenAndArrowsIgnored) {
  rig.m.keyboard.press(Keystroke::character('d'));
  rig.m.keyboard.press(Keystroke{0, 75});  // left arrow
  rig.m.keyboard.press(Keystroke{0, 77});  // right arrow
  rig.m.keyboard.press(Keystroke::character('d'));
  rig.m.keyboard.press(Keystroke::character('6'));
  run();
  EXPECT_EQ(s.price(1), 42);
  EXPECT_EQ(s.price(2), 41);
}

struct DisplayCase {
  const char* name;
  int co;
  int price;
  const char* key;
  int after;
  const char* shown;  // the two cells at the price's column
};

TEST(PriceEntryDisplay, ShowsTheNewDigitsAndWipesTheOldTail) {
  const DisplayCase cases[] = {
      {"9 raised to 10", 1, 9, "d", 10, "10"},
      {"10 lowered to 9", 1, 10, "a", 9, "9 "},
      {"company 2: 9 raised to 10", 2, 9, "6", 10, "10"},
      {"company 2: 10 lowered to 9", 2, 10, "4", 9, "9 "},
      {"1 kept at 1", 1, 1, "a", 1, "1 "},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::Rig rig(std::string("1 ") + c.key + "\n");
    StoppedRig::prepare(rig.g);
    rig.g.s.price(c.co) = static_cast<Int>(c.price);
    priceEntry(rig.g);
    EXPECT_EQ(rig.g.s.price(c.co), c.after);
    // The price column is 10 for company 1 and 31 for company 2. Two cells are read so that a 0
    // left over from 10 would show up after the 9.
    EXPECT_EQ(cells(rig.m.screen, 4, 21 * c.co - 11, 2), c.shown);
  }
}

// showPrice takes its input from shared state: the company from co and the step from tmpB. Both
// must be set before the call.
TEST(ShowPrice, AddsTheStepKeepsAtLeastOneAndEndsTheLine) {
  test::Rig rig;
  State& s = rig.g.s;
  // The entry is not run here, so the test sets the screen mode itself.
  rig.m.screen.enterGraphicsMode();
  s.co = 2;
  s.price(2) = 100;
  s.tmpB = 1;
  showPrice(rig.g);
  EXPECT_EQ(s.price(2), 101);
  EXPECT_EQ(cells(rig.m.screen, 4, 30, 5), " 101 ");
  EXPECT_EQ(rig.m.screen.cursorRow(), 5);
  EXPECT_EQ(rig.m.screen.cursorColumn(), 1);
  // The floor holds without a step as well: -5 plus 0 becomes 1. co is not set again, so this call
  // relies on the first one leaving it at 2.
  s.price(2) = -5;
  s.tmpB = 0;
  showPrice(rig.g);
  EXPECT_EQ(s.price(2), 1);
}

}  // namespace
}  // namespace zf
