// The network game's saved game: the joiner loads the host's copy and keeps its own file; a
// copy the loader refuses ends the connection with the loader's reason.
#include <gtest/gtest.h>

#include "support/net_endings.h"
#include "support/net_pair.h"

namespace zf {
namespace {

using test::bothEnded;
using test::Pair;
using test::plainRunAlike;
using test::readFile;
using test::sameGame;
using test::says;
using test::storm;
using test::writeFile;

std::string exe() { return ZIMBRO_EXE; }

// A saved game of a level-3 game at its first week end, written by a plain run.
void writeSavedGame(const std::filesystem::path& folder, char level) {
  std::filesystem::create_directories(folder);
  writeFile(folder / "keys.txt", std::string("1 p\n2 ") + level + "\n300 (\n");
  const std::string cmd = exe() + " --headless --dir " + folder.string() + " --keys " +
                          (folder / "keys.txt").string() + " --polls 2000";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ASSERT_TRUE(std::filesystem::exists(folder / "data"));
}

TEST(NetPlay, TheJoinerLoadsTheHostsSavedGameAndKeepsItsOwn) {
  Pair pair;
  writeSavedGame(pair.hostDir, '3');
  writeSavedGame(pair.joinDir, '1');
  const std::string joinersOwn = readFile(pair.joinDir / "data");
  pair.start("1 l\n" + storm(5, "wadxs", 10, 1500, false), storm(6, "84625", 10, 1500, false),
             {"--polls", "1500"}, {"--polls", "1500"}, test::ProxyOptions{2, 3, 50, 5});
  pair.finish();
  ASSERT_TRUE(bothEnded(pair));
  EXPECT_TRUE(sameGame(pair));
  const std::string hostState = readFile(pair.file("host.json"));
  // The loaded game is the host's Tycoon game, of weeks of 12000 passes.
  EXPECT_NE(hostState.find("\"weekTicks\": 12000,"), std::string::npos) << hostState.substr(0, 400);
  EXPECT_EQ(readFile(pair.joinDir / "data"), joinersOwn);
  // One plain run of the same keys on the host's saved game gives the same game.
  std::filesystem::create_directories(pair.hostDir.string() + "-plain");
  std::filesystem::copy_file(pair.hostDir / "data", pair.hostDir.string() + "-plain/data");
  EXPECT_TRUE(plainRunAlike(pair, 1500));
}

TEST(NetPlay, ASavedGameTheLoaderRefusesEndsTheConnectionWithItsReason) {
  Pair pair;
  writeFile(pair.hostDir / "data", "40\r\n0\r\nnot a number\r\n");
  pair.start("1 l\n", "", {"--polls", "1500"}, {"--polls", "1500"}, std::nullopt);
  pair.finish();
  ASSERT_TRUE(bothEnded(pair));
  const std::string joinLog = readFile(pair.file("join.log"));
  EXPECT_TRUE(says(joinLog, "its saved game was refused"));
  EXPECT_TRUE(says(joinLog, "line 3"));
  EXPECT_TRUE(says(readFile(pair.file("host.log")), "the computer plays company 2")) << pair.logs();
}

TEST(NetPlay, WithoutASavedGameBothMenusRefuseTheLoadAndTheGameGoesOnTogether) {
  Pair pair;
  writeSavedGame(pair.joinDir, '2');  // the joiner's own is never the one loaded
  pair.start("1 l\n20 p\n22 3\n" + storm(9, "wadxs", 30, 1200, false),
             storm(10, "84625", 30, 1200, false), {"--polls", "1200"}, {"--polls", "1200"},
             std::nullopt);
  pair.finish();
  ASSERT_TRUE(bothEnded(pair));
  EXPECT_TRUE(sameGame(pair));
  const std::string hostState = readFile(pair.file("host.json"));
  EXPECT_NE(hostState.find("\"weekTicks\": 12000,"), std::string::npos);  // Tycoon, chosen
  EXPECT_FALSE(says(pair.logs(), "computer plays"));
}

}  // namespace
}  // namespace zf
