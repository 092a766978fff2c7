// The save's fresh file: a save that never costs the last good file, is never written through
// a planted link or stopped by what stands in the folder, and stays whole with two savers.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/headless/headless_host.h"
#include "startup/saved_game.h"
#include "support/saved_game_names.h"
#include "support/test_host.h"

namespace zf {
namespace {

TEST(SavedGame, ANewSaveReplacesTheOldOneWhole) {
  test::Rig rig;
  test::writeFile(rig.folder.path() / "data", savedText(1) + "tail of an old save\r\n");
  // What a save killed half-way leaves: harmless, never read, never written through.
  test::writeFile(rig.folder.path() / ".data.1-0.tmp", "half of a save a crash left behind");
  fillGame(rig.g.s, 0);
  saveGame(rig.g);
  EXPECT_EQ(test::readFile(rig.folder.path() / "data"), savedText(0));
  EXPECT_EQ(othersIn(rig.folder.path()), std::vector<std::string>{".data.1-0.tmp"})
      << "the save leaves no file of its own behind";
  EXPECT_EQ(test::readFile(rig.folder.path() / ".data.1-0.tmp"),
            "half of a save a crash left behind");
}

// The save writes into a fresh file of its own: whatever stands in the folder under any
// name, the save neither writes through it nor is stopped by it.
TEST(SavedGame, WhatIsPlantedInTheFolderNeitherStopsTheSaveNorIsWrittenThrough) {
  struct Plant {
    const char* what;
    std::function<void(const fs::path& folder, const fs::path& outside)> plant;
  };
  const Plant plants[] = {
      {"a link under the old temporary name",
       [](const fs::path& f, const fs::path& o) { fs::create_symlink(o, f / "data.new"); }},
      {"links under the names this process would pick",
       [](const fs::path& f, const fs::path& o) {
         for (int n = 0; n < 50; ++n) {
           fs::create_symlink(
               o, f / (".data." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp"));
         }
       }},
      {"a folder under the old temporary name",
       [](const fs::path& f, const fs::path&) { fs::create_directory(f / "data.new"); }},
      {"a link to /dev/full",
       [](const fs::path& f, const fs::path&) { fs::create_symlink("/dev/full", f / "data.new"); }},
  };
  for (const Plant& p : plants) {
    SCOPED_TRACE(p.what);
    test::TempFolder outside;
    const fs::path target = outside.path() / "precious";
    test::writeFile(target, "not the game's");
    test::Rig rig;
    p.plant(rig.folder.path(), target);
    rig.m.screen.enterGraphicsMode();
    fillGame(rig.g.s, 0);
    saveGame(rig.g);
    EXPECT_EQ(test::readFile(rig.folder.path() / "data"), savedText(0));
    EXPECT_EQ(test::readFile(target), "not the game's");
    EXPECT_EQ(textRow(rig.m, 24).find("Not saved"), std::string::npos) << textRow(rig.m, 24);
  }
}

// Two games saving into one folder at the same moment: "data" is always one whole save.
TEST(SavedGame, TwoGamesSavingIntoOneFolderLeaveOneWholeSave) {
  test::TempFolder shared;
  const std::string saves[2] = {savedText(0), savedText(1)};
  for (int round = 0; round < 10; ++round) {
    std::vector<std::thread> savers;
    for (int who = 0; who < 2; ++who) {
      savers.emplace_back([&, who] {
        HeadlessOptions o;
        o.gameFolder = shared.path();
        HeadlessHost host(std::move(o));
        Machine m(host);
        Game g(m);
        fillGame(g.s, who);
        for (int i = 0; i < 5; ++i) {
          saveGame(g);
        }
      });
    }
    for (std::thread& t : savers) {
      t.join();
    }
    const std::string data = test::readFile(shared.path() / "data");
    EXPECT_TRUE(data == saves[0] || data == saves[1])
        << "round " << round << ": " << linesOf(data).size() << " lines";
    EXPECT_TRUE(othersIn(shared.path()).empty());
  }
}

// Limits the size of every file this process writes, as a full disk would, while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending us
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST(SavedGame, ASaveTheDiskRefusesKeepsTheOldFileAndSaysSo) {
  test::Rig rig;
  const std::string old = savedText(1);
  test::writeFile(rig.folder.path() / "data", old);
  rig.m.screen.enterGraphicsMode();
  fillGame(rig.g.s, 0);
  const State before = rig.g.s;
  {
    // Not a byte more fits.
    FileSizeLimit full(0);
    EXPECT_NO_THROW(saveGame(rig.g));
  }
  EXPECT_EQ(test::readFile(rig.folder.path() / "data"), old);
  EXPECT_NE(textRow(rig.m, 24).find("Not saved"), std::string::npos) << textRow(rig.m, 24);
  EXPECT_FALSE(rig.m.file.isOpen());
  expectSameSavedValues(rig.g.s, before);
  EXPECT_TRUE(othersIn(rig.folder.path()).empty());
}

TEST(SavedGame, AFullDiskKeepsTheOldFile) {
  test::Rig rig;
  const std::string old = savedText(1);
  test::writeFile(rig.folder.path() / "data", old);
  rig.m.screen.enterGraphicsMode();
  fillGame(rig.g.s, 0);
  {
    // The disk fills up half-way through the save.
    FileSizeLimit full(4096);
    EXPECT_NO_THROW(saveGame(rig.g));
  }
  EXPECT_EQ(test::readFile(rig.folder.path() / "data"), old);
  EXPECT_NE(textRow(rig.m, 24).find("Disk full"), std::string::npos) << textRow(rig.m, 24);
  EXPECT_TRUE(othersIn(rig.folder.path()).empty()) << "the cut file is gone";
  // The game goes on, and the next save that the disk takes is written.
  saveGame(rig.g);
  EXPECT_EQ(test::readFile(rig.folder.path() / "data"), savedText(0));
}

}  // namespace
}  // namespace zf
