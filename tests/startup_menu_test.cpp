// The game menu, the level choice and the pause: which keys count, what each choice sets,
// and a choice that cannot be carried out leaving the menu waiting.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/headless/headless_host.h"
#include "platform/failure.h"
#include "startup/menu.h"
#include "startup/saved_game.h"
#include "support/test_host.h"

namespace zf {
namespace {

// Feeds scripted keys to the game menu and the pause and checks the game's state, the screen and
// the number of polls. A script line names the poll at which its key arrives, so an exact poll
// count shows which key ended the call. The menu returns once a level is chosen or a save is
// loaded, throws ProgramRun for the tutorial, and otherwise polls until the host ends the run. The
// helpers give starting values to compare against and a game complete enough to save.
std::string textRow(const Machine& m, int row) {
  return m.screen.textGrid().substr((row - 1) * 41, 40);
}

// The values a fresh game has before the level choice.
void startingValues(State& s) {
  // Level 1 ends with these same values, while levels 2 and 3 must replace them.
  s.cash(1) = 1200;
  s.cash(2) = 1200;
  s.paintPeriod = 6;
  s.weekTicks = 15500;
}

Image header(int width, int height, std::size_t room) {
  Image image(room, 0);
  // A pixel takes two bits, so the first word holds the width of a row in bits: 121 pixels give
  // 242. The second holds the height, and room counts these two words as well.
  image[0] = static_cast<std::int16_t>(2 * width);
  image[1] = static_cast<std::int16_t>(height);
  return image;
}

// A game worth saving: its pictures at their sizes and figures of its own.
void savableGame(State& s) {
  s.store1Picture = header(121, 63, 980);
  s.store2Picture = header(121, 63, 980);
  s.rufStallSprite = header(32, 43, 180);
  s.pieceImageA = header(11, 15, 27);
  s.pieceImageB = header(11, 15, 27);
  s.paintDot = header(2, 2, 10);
  s.quality[1] = 2.0f;
  s.quality[2] = 2.5f;
  s.cash(1) = 3210;
  // Negative, so that loading also shows the sign surviving the file.
  s.cash(2) = -123;
  for (int co = 1; co <= 2; ++co) {  // what every game has from its start
    s.price(co) = 40;
    s.unitFactor(co) = 1;
    s.rufQuality[co] = 2;
    s.pieceFrame[co] = 1;
  }
  s.paintPeriod = 4;
  s.weekTicks = 13000;
  s.paintBasePrice = 110;
}

TEST(GameMenu, CapitalPAndADigitDoNothing) {
  test::Rig rig("1 P\n2 1\n3 L\n4 T\n5 p\n6 2\n");
  startingValues(rig.g.s);
  rig.m.screen.enterGraphicsMode();
  gameMenu(rig.g);
  EXPECT_EQ(rig.host.polls(), 6u) << "the menu waited through P, 1, L and T";
  EXPECT_EQ(rig.g.s.cash(1), 800);
}

TEST(GameMenu, WaitsForAKeyWithoutSpinning) {
  test::Rig rig("40 p\n41 3\n");
  rig.m.screen.enterGraphicsMode();
  gameMenu(rig.g);
  EXPECT_EQ(rig.host.polls(), 41u);
  // Every empty poll rested until a key could have come.
  EXPECT_GE(rig.host.waits(), 39u);
  EXPECT_GT(rig.host.now(), 0u);
}

TEST(GameMenu, KeysTypedBeforeTheMenuAreThrownAway) {
  test::Rig rig("1 p\n2 3\n");
  startingValues(rig.g.s);
  rig.m.screen.enterGraphicsMode();
  // Either key would take the menu elsewhere if it were still waiting: 't' leaves through
  // ProgramRun and 'l' tries a load.
  rig.m.keyboard.press(Keystroke::character('t'));
  rig.m.keyboard.press(Keystroke::character('l'));
  gameMenu(rig.g);
  EXPECT_EQ(rig.g.s.cash(2), 400);
}

struct LevelCase {
  const char* key;
  Int cash;
  Int paintPeriod;
  Int weekTicks;
};

class LevelChoice : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelChoice, SetsTheLevelsCashPaintingPaceAndWeek) {
  const LevelCase c = GetParam();
  // Keys that are no level are passed over first.
  test::Rig rig(std::string("1 p\n2 4\n3 0\n4 P\n5 ") + c.key + "\n");
  startingValues(rig.g.s);
  rig.m.screen.enterGraphicsMode();
  gameMenu(rig.g);
  EXPECT_EQ(rig.host.polls(), 5u);
  EXPECT_EQ(rig.g.s.cash(1), c.cash);
  EXPECT_EQ(rig.g.s.cash(2), c.cash);
  EXPECT_EQ(rig.g.s.paintPeriod, c.paintPeriod);
  EXPECT_EQ(rig.g.s.weekTicks, c.weekTicks);
  EXPECT_EQ(textRow(rig.m, 10).substr(5, 30), "1=Beginner  2=Expert  3=Tycoon");
  EXPECT_EQ(textRow(rig.m, 13).substr(13, 12), "Your choice?");
}

INSTANTIATE_TEST_SUITE_P(ThreeLevels, LevelChoice,
                         testing::Values(LevelCase{"1", 1200, 6, 15500},
                                         LevelCase{"2", 800, 4, 14000},
                                         LevelCase{"3", 400, 2, 12000}));

TEST(GameMenu, TheTutorialEndsTheGameWithNothingBesideIt) {
  test::Rig rig("1 t\n");
  rig.m.screen.enterGraphicsMode();
  try {
    gameMenu(rig.g);
    ADD_FAILURE() << "the menu came back";
  } catch (const ProgramRun& run) {
    EXPECT_EQ(run.name, "cdemo");
  }
}

TEST(GameMenu, ShowsItsChoicesAndWaits) {
  test::TempFolder folder;
  HeadlessOptions options;
  options.keys = KeyScript::parse("1 x\n");
  // "x" is no choice, so the menu would wait for ever; the limit of two polls ends the run.
  options.polls = 2;
  options.gameFolder = folder.path();
  options.programFolder = folder.path();
  HeadlessHost host(options);
  Machine m(host);
  Game g(m);
  m.screen.enterGraphicsMode();
  EXPECT_THROW(gameMenu(g), HostEndsRun);
  EXPECT_EQ(textRow(m, 8).substr(11, 17), "P = Play new game");
  EXPECT_EQ(textRow(m, 10).substr(11, 17), "L = Load old game");
  EXPECT_EQ(textRow(m, 12).substr(11, 17), "T = Tutorial Game");
  EXPECT_EQ(textRow(m, 16).substr(13, 12), "Your choice?");
  // Row 20 is where a refused load gives its reason, so it must be blank when nothing has been
  // refused.
  EXPECT_EQ(textRow(m, 20), std::string(40, ' '));
}

TEST(GameMenu, LoadsAGoodSavedGame) {
  // The saver has a folder of its own, so its file is copied over. The loading game starts from
  // different values, so the figures checked below can come only from the file.
  test::Rig saver;
  savableGame(saver.g.s);
  saveGame(saver.g);
  test::Rig rig("1 l\n");
  test::writeFile(rig.folder.path() / "data", test::readFile(saver.folder.path() / "data"));
  startingValues(rig.g.s);
  rig.m.screen.enterGraphicsMode();
  gameMenu(rig.g);
  // A loaded game brings its own figures, so no level choice follows and one poll is enough.
  EXPECT_EQ(rig.host.polls(), 1u);
  EXPECT_EQ(rig.g.s.cash(1), 3210);
  EXPECT_EQ(rig.g.s.cash(2), -123);
  EXPECT_EQ(rig.g.s.weekTicks, 13000);
  EXPECT_EQ(rig.g.s.paintPeriod, 4);
  EXPECT_EQ(rig.g.s.paintBasePrice, 110);
}

TEST(GameMenu, ARefusedOrMissingSaveSaysWhyAndTheMenuWaits) {
  struct Case {
    const char* what;
    std::string data;  // "" for no file at all
    const char* message;
  };
  test::Rig saver;
  savableGame(saver.g.s);
  saveGame(saver.g);
  const std::string good = test::readFile(saver.folder.path() / "data");
  // The last case replaces the file's final line: the search starts at size - 3, ahead of the
  // closing line break, finds the break before it, and + 2 keeps that one. The new line has 0 as
  // its week length.
  const Case cases[] = {
      {"no file", "", "no file \"data\""},
      {"cut short", good.substr(0, good.size() / 2), "cut short"},
      {"week of no length", good.substr(0, good.rfind("\r\n", good.size() - 3) + 2) + "4,0,110\r\n",
       "line 1081: week length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    if (!c.data.empty()) {
      test::writeFile(folder.path() / "data", c.data);
    }
    HeadlessOptions options;
    options.keys = KeyScript::parse("1 l\n");
    // The first poll delivers "l"; the other two must find the menu waiting again.
    options.polls = 3;
    options.gameFolder = folder.path();
    HeadlessHost host(options);
    Machine m(host);
    Game g(m);
    startingValues(g.s);
    m.screen.enterGraphicsMode();
    EXPECT_THROW(gameMenu(g), HostEndsRun) << "the menu kept waiting";
    EXPECT_NE(textRow(m, 20).find(c.message), std::string::npos) << textRow(m, 20);
    EXPECT_EQ(textRow(m, 8).substr(11, 17), "P = Play new game");
    // A refused load must leave the state as it was, not half filled in.
    EXPECT_EQ(g.s.cash(1), 1200);
    EXPECT_EQ(g.s.weekTicks, 15500);
  }
}

TEST(Pause, OnlyAFreshPEndsIt) {
  // "_" would stop the game elsewhere; in the pause only "p" counts.
  test::Rig rig("1 _\n2 P\n3 s\n4 p\n");
  rig.m.keyboard.press(Keystroke::character('p'));  // typed ahead before the pause
  pauseGame(rig.g);
  // Four polls show that the "p" typed ahead, "_", "P" and "s" were all passed over.
  EXPECT_EQ(rig.host.polls(), 4u);
  EXPECT_EQ(rig.g.s.key, "p");
  const auto& tones = rig.host.timeline();
  ASSERT_FALSE(tones.empty());
  EXPECT_EQ(tones.front().frequency, 1600);
  EXPECT_EQ(tones.front().end - tones.front().start, 64 * kSoundUnit);
}

}  // namespace
}  // namespace zf
