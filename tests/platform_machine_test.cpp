// The ways out of the game: another program by name, STOP, and the free-space figure.
#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"
#include "support/test_host.h"

namespace zf {
namespace {

// What runProgram did: the name it handed over to, or the failure's message.
std::string outcomeOf(test::Rig& rig, const std::string& name) {
  try {
    rig.m.runProgram(name);
  } catch (const ProgramRun& run) {
    return "run " + run.name;
  } catch (const MachineFailure& f) {
    return f.what();
  }
  return "returned";
}

TEST(RunProgram, HandsOverOrFindsNoProgram) {
  // The tutorial runs on this same PC: nothing needs to stand beside the game for it.
  struct Case {
    const char* name;
    const char* outcome;
  } cases[] = {{"main", "run main"},
               {"cdemo", "run cdemo"},
               {"other", "File not found"},
               {"", "File not found"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Rig rig;
    EXPECT_EQ(outcomeOf(rig, c.name), c.outcome);
  }
}

TEST(RunProgram, ClosesTheFileFirst) {
  test::Rig rig;
  rig.m.file.openFile("data", FileMode::Output);
  rig.m.file.writeItems({42});
  EXPECT_EQ(outcomeOf(rig, "main"), "run main");
  EXPECT_FALSE(rig.m.file.isOpen());
  EXPECT_EQ(test::readFile(rig.folder.path() / "data"), "42\r\n");
}

TEST(StopProgram, PrintsStopOnANewLineAndClosesTheFile) {
  test::Rig rig;
  Screen& screen = rig.m.screen;
  screen.enterTextMode();
  rig.m.file.openFile("data", FileMode::Output);
  rig.m.file.writeItems({1.5f});
  screen.locate(5, 10);
  screen.printItems({"abc"});
  EXPECT_THROW(rig.m.stopProgram(), ProgramStop);
  EXPECT_EQ(screen.cellCharacter(5, 10), 'a');
  const std::string stop = "STOP";
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(screen.cellCharacter(6, 1 + i), stop[i]);
  }
  EXPECT_EQ(screen.cursorRow(), 7);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_FALSE(rig.m.file.isOpen());
  EXPECT_EQ(test::readFile(rig.folder.path() / "data"), "1.5\r\n");
}

TEST(StopProgram, AtTheStartOfALineNeedsNoExtraLine) {
  test::Rig rig;
  Screen& screen = rig.m.screen;
  screen.enterTextMode();
  screen.locate(3, 1);
  EXPECT_THROW(rig.m.stopProgram(), ProgramStop);
  EXPECT_EQ(screen.cellCharacter(3, 1), 'S');
  EXPECT_EQ(screen.cursorRow(), 4);
}

TEST(FreeSpace, IsAPlausibleFigureOfBytes) {
  test::Rig rig;
  const float free = rig.m.freeSpace();
  EXPECT_GT(free, 1000.0f);
  EXPECT_LT(free, 65536.0f);
  EXPECT_EQ(free, static_cast<float>(static_cast<int>(free)));  // whole bytes
}

}  // namespace
}  // namespace zf
