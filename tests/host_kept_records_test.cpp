// The records of the last games kept in the game's folder: their names, which of them the
// rotation removes, and the program keeping them (--keep-records) so that each replays its
// game.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/outputs/kept_records.h"
#include "host/sources/key_script.h"
#include "support/test_host.h"

namespace zf {
namespace {

test::ProgramRun zimbro(const std::string& args) {
  return test::runProgram(std::string(ZIMBRO_EXE) + " --headless " + args);
}

std::vector<std::string> names(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  for (const auto& f : keptRecords(folder)) {
    out.push_back(f.filename().string());
  }
  return out;
}

TEST(KeptRecords, AreNamedByTheirMomentAndWhoPlayed) {
  const std::time_t christmas = 1798213835;  // 2026-12-25 15:50:35 UTC
  EXPECT_EQ(keptRecordName(christmas, "person", "computer normal"),
            "2026-12-25-155035-person-vs-computer-normal.keys");
  EXPECT_EQ(keptRecordName(christmas, "network peer", "../../etc/x"),
            "2026-12-25-155035-network-peer-vs-etc-x.keys");
  struct Case {
    const char* name;
    bool kept;
  };
  const Case cases[] = {
      {"2026-12-25-155035-person-vs-computer-normal.keys", true},
      {"2026-12-25-155035-person-vs-person-2.keys", true},
      {"2026-12-25-155035-person-vs-person.txt", false},  // not a record
      {"2026-12-25-155035-person.keys", false},           // no "-vs-"
      {"2026-12-25-1550-person-vs-person.keys", false},   // a short moment
      {"x026-12-25-155035-person-vs-person.keys", false},
      {"2026-12-25-155035-person-vs-per son.keys", false},
      {".2026-12-25-155035-person-vs-person.keys.4242-0.tmp", false},
      {"data", false},
      {"my-game.keys", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isKeptRecordName(c.name), c.kept) << c.name;
  }
}

TEST(KeptRecords, TheRotationRemovesOnlyTheOldestKeptRecords) {
  const test::TempFolder folder;
  const auto& f = folder.path();
  const char* kept[] = {
      "2026-12-24-090000-person-vs-person.keys", "2026-12-25-101010-person-vs-person.keys",
      "2026-12-25-101010-person-vs-person-2.keys", "2026-12-25-120000-person-vs-computer-hard.keys",
      "2027-01-01-000000-computer-easy-vs-person.keys"};
  // Written out of order: the moment in the name decides, then the time of the last write.
  for (const int i : {4, 2, 0, 3, 1}) {
    test::writeFile(f / kept[i], "1 p\n");
    if (i == 1) {
      std::filesystem::last_write_time(
          f / kept[1], std::filesystem::last_write_time(f / kept[2]) - std::chrono::seconds(5));
    }
  }
  const char* others[] = {"data", "pics", "notes.keys", "2026-12-01-000000-a-vs-b.txt"};
  for (const char* other : others) {
    test::writeFile(f / other, "mine\n");
  }
  std::filesystem::create_directory(f / "2020-01-01-000000-a-vs-b.keys");  // a folder stays
  EXPECT_EQ(names(f), std::vector<std::string>(std::begin(kept), std::end(kept)));

  // The record of the run that plays stays even when it is the oldest.
  rotateKeptRecords(f, 3, f / kept[0]);
  EXPECT_EQ(names(f), (std::vector<std::string>{kept[0], kept[3], kept[4]}));
  for (const char* other : others) {
    EXPECT_EQ(test::readFile(f / other), "mine\n") << other;
  }
  EXPECT_TRUE(std::filesystem::is_directory(f / "2020-01-01-000000-a-vs-b.keys"));
  rotateKeptRecords(f, 0, {});
  EXPECT_TRUE(names(f).empty());
  EXPECT_EQ(test::readFile(f / "data"), "mine\n");
}

TEST(KeptRecords, ARecordIsWrittenWholeAsTheGameGoesAndOnlyOnceAGameWasPlayed) {
  const test::TempFolder folder;
  KeptRecord::Setup setup;
  setup.gameFolder = folder.path();
  setup.keep = 5;
  setup.header = "; header\n";
  setup.player1 = "person";
  setup.player2 = "person";
  setup.began = 1798213835;
  int writes = 0;
  setup.written = [&writes] { ++writes; };
  KeptRecord record(setup);
  record.polled(1, "p");
  record.polled(2, "1");
  record.write();
  EXPECT_TRUE(record.file().empty()) << "the menu alone is no game";
  EXPECT_FALSE(std::filesystem::exists(keptRecordsFolder(folder.path())));
  record.played();
  record.polled(3000, "w");
  const auto file = keptRecordsFolder(folder.path()) / "2026-12-25-155035-person-vs-person.keys";
  ASSERT_EQ(record.file(), file);
  EXPECT_EQ(test::readFile(file), "; header\n1 p\n2 1\n3000 w\n") << "written as the game goes";
  EXPECT_EQ(writes, 1);
  record.polled(3001, "d");  // too soon for another write
  EXPECT_EQ(test::readFile(file), "; header\n1 p\n2 1\n3000 w\n");
  record.write();
  EXPECT_EQ(test::readFile(file), "; header\n1 p\n2 1\n3000 w\n3001 d\n");
  record.write();  // nothing new
  EXPECT_EQ(writes, 2);
  // Nothing but the record stands in its folder: no fresh file is left behind.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);

  // A second run of the same second and players takes the next name.
  KeptRecord second(setup);
  second.played();
  second.polled(1, "p");
  second.write();
  EXPECT_EQ(second.file().filename(), "2026-12-25-155035-person-vs-person-2.keys");
  EXPECT_EQ(test::readFile(file), "; header\n1 p\n2 1\n3000 w\n3001 d\n");
}

TEST(KeptRecords, TheProgramKeepsTheLastGamesAndEachReplaysItsGame) {
  const test::TempFolder folder;
  const auto dir = folder.path() / "game";
  const auto keys = folder.path() / "game.keys";
  // A game at the Beginner level: steer, dock and buy.
  test::writeFile(keys, "1 p\n2 1\n30 w\n60 d\n90 s\n200 8\n230 4\n400 5\n700 x\n");
  const auto state = folder.path() / "played.json";
  const std::string game = "--dir " + dir.string() + " --keys " + keys.string() + " --polls 1500";
  // Headless, no record is kept unless asked for.
  ASSERT_EQ(zimbro(game).status, 0);
  EXPECT_FALSE(std::filesystem::exists(keptRecordsFolder(dir)));
  // A run that only opens the menu keeps none.
  const auto menu = folder.path() / "menu.keys";
  test::writeFile(menu, "1 p\n");
  ASSERT_EQ(
      zimbro("--keep-records 2 --dir " + dir.string() + " --keys " + menu.string() + " --polls 5")
          .status,
      0);
  EXPECT_TRUE(names(keptRecordsFolder(dir)).empty());

  for (int run = 0; run < 3; ++run) {
    const test::ProgramRun r = zimbro("--keep-records 2 " + game + " --state " + state.string());
    ASSERT_EQ(r.status, 0) << r.out;
  }
  const auto records = keptRecords(keptRecordsFolder(dir));
  ASSERT_EQ(records.size(), 2u) << "the oldest of three went";
  for (const auto& record : records) {
    EXPECT_NE(record.filename().string().find("-person-vs-person"), std::string::npos);
    const std::string text = test::readFile(record);
    EXPECT_EQ(text.rfind("; Zimbro Fandle record\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n400 5\n"), std::string::npos) << text;
    const auto replayed = folder.path() / "replayed.json";
    ASSERT_EQ(zimbro("--dir " + dir.string() + " --keys " + record.string() +
                     " --polls 1500 --state " + replayed.string())
                  .status,
              0);
    EXPECT_EQ(test::readFile(replayed), test::readFile(state)) << record;
  }

  // A record that cannot be kept is said, and the game plays on.
  const auto blocked = folder.path() / "blocked";
  std::filesystem::create_directories(blocked);
  test::writeFile(keptRecordsFolder(blocked), "a file where the folder goes");
  const test::ProgramRun r = zimbro("--keep-records 2 --dir " + blocked.string() + " --keys " +
                                    keys.string() + " --polls 1500");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("this run's record is not kept: cannot make the folder"), std::string::npos)
      << r.out;
  // 0 keeps none, and refusals of the option.
  EXPECT_EQ(zimbro("--keep-records 0 " + game).status, 0);
  EXPECT_EQ(keptRecords(keptRecordsFolder(dir)).size(), 2u);
  for (const char* bad : {"-1", "1001", "x"}) {
    EXPECT_EQ(zimbro(std::string("--keep-records ") + bad + " --polls 1").status, 2) << bad;
  }
}

}  // namespace
}  // namespace zf
