// A record's header: who played and with which pictures, skipped by the key-script reader,
// and a record made with other pictures refused, naming both hashes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/sources/key_script.h"
#include "host/sources/pictures_hash.h"
#include "host/sources/record_header.h"
#include "support/test_host.h"

namespace zf {
namespace {

// Binary mode keeps the line ends as given, and the stream closes on return, so the text can be
// read back at once.
void writeFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// Runs the headless program with `args` under bash; its exit status.
int zimbro(const std::string& args) {
  // Bash is needed for the <(...) that some tests pass, and args must hold no single quote. Both
  // output streams are thrown away, so a test has just the status and the files written to go by.
  const std::string command =
      "bash -c '" + std::string(ZIMBRO_EXE) + " --headless " + args + " >/dev/null 2>&1'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RecordHeader, NamesWhoPlaysEachCompany) {
  const test::TempFolder folder;
  struct Case {
    Options options;
    std::string company1, company2;
  };
  Options computer2;
  computer2.computer2 = true;
  computer2.computerLevel = "hard";
  Options both;
  // The level is left at its default here, which the header is expected to call normal.
  both.computer1 = both.computer2 = true;
  Options hosting;
  hosting.hostPort = 27090;
  Options joining;
  joining.join = "localhost";
  // The two network cases mirror each other: the side that hosts plays company 1 and the side that
  // joins plays company 2, so the peer is named on the opposite line.
  const Case cases[] = {{{}, "person", "person"},
                        {computer2, "person", "computer hard"},
                        {both, "computer normal", "computer normal"},
                        {hosting, "person", "network peer"},
                        {joining, "network peer", "person"}};
  for (const Case& c : cases) {
    const std::string h = recordHeader(c.options, folder.path());
    // The line end is part of the match, so a longer description that merely begins with the
    // expected one does not pass.
    EXPECT_NE(h.find("; company 1 " + c.company1 + "\n"), std::string::npos) << h;
    EXPECT_NE(h.find("; company 2 " + c.company2 + "\n"), std::string::npos) << h;
  }
}

TEST(RecordHeader, IsReadBackAndSkippedByTheKeyReader) {
  const test::TempFolder folder;
  Options tutorial;
  tutorial.tutorial = true;
  const auto record = folder.path() / "r.keys";
  // The header stands before the keys in the same file, so both readers below get the same text
  // and each must take its own part.
  writeFile(record, recordHeader(tutorial, folder.path()) + "1 p\n2 1\n");
  const RecordHeader header = readRecordHeader(record);
  ASSERT_TRUE(header.pictures);
  EXPECT_EQ(*header.pictures, picturesHashText(picturesHash(folder.path())));
  ASSERT_TRUE(header.version);
  EXPECT_TRUE(header.tutorial);
  const KeyScript keys = KeyScript::load(record);
  // Just the two key lines may count; a header line taken for a key would raise the number or come
  // first.
  ASSERT_EQ(keys.keys.size(), 2u);
  EXPECT_EQ(keys.keys.begin()->second.code, 'p');
  EXPECT_NO_THROW(checkRecordPictures(record, folder.path()));
}

TEST(RecordHeader, OtherPicturesAreRefusedNamingBothHashes) {
  const test::TempFolder made, other;
  const auto record = made.path() / "r.keys";
  writeFile(record, recordHeader({}, made.path()) + "1 p\n");
  // The first folder has no pics file at all, and it still has a hash that differs from this
  // one's.
  writeFile(other.path() / "pics", "other pictures");
  const std::string theirs = picturesHashText(picturesHash(made.path()));
  const std::string ours = picturesHashText(picturesHash(other.path()));
  // With equal hashes the record would rightly be accepted and the rest would prove nothing, so
  // the test stops here.
  ASSERT_NE(theirs, ours);
  try {
    checkRecordPictures(record, other.path());
    FAIL() << "a record of other pictures was accepted";
  } catch (const KeyScriptError& e) {
    const std::string why = e.what();
    EXPECT_NE(why.find(theirs), std::string::npos) << why;
    EXPECT_NE(why.find(ours), std::string::npos) << why;
  }
}

TEST(RecordHeader, ARecordWithoutOneStillPlays) {
  const test::TempFolder folder;
  writeFile(folder.path() / "pics", "some pictures");
  const auto record = folder.path() / "r.keys";
  // This line starts with a semicolon as the header's lines do, but names no pictures. With no
  // hash to compare, the record is accepted whatever the folder holds.
  writeFile(record, "; a note of the player's\n1 p\n");
  EXPECT_FALSE(readRecordHeader(record).pictures);
  EXPECT_NO_THROW(checkRecordPictures(record, folder.path()));
}

TEST(RecordHeader, ARecordThroughAPipeArrivesWholeAndIsChecked) {
  // A pipe is read once: the header is read from the script as it plays, never before it.
  const test::TempFolder made, other;
  const std::string dir = made.path().string();
  const auto record = made.path() / "r.keys";
  writeFile(record, recordHeader({}, made.path()) + "1 p\n2 1\n40 w\n");
  const auto replayed = made.path() / "again.keys";
  // The <(...) hands the program the path of a pipe. A first reading just for the header would use
  // up bytes that the key reader then misses, and the recorded keys would differ. The 60 polls go
  // past 40, the number of the last key.
  ASSERT_EQ(zimbro("--dir " + dir + " --polls 60 --keys <(cat " + record.string() + ") --record " +
                   replayed.string()),
            0);
  EXPECT_EQ(test::readKeys(replayed), test::readKeys(record));
  writeFile(other.path() / "pics", "other pictures");
  // The check has to work on a pipe as well: the same record with another folder's pictures ends
  // with status 2.
  EXPECT_EQ(zimbro("--dir " + other.path().string() + " --polls 60 --keys <(cat " +
                   record.string() + ")"),
            2);
}

TEST(RecordHeader, ATutorialRecordWithADemonstrationReplaysToItsOwnKeys) {
  // The record holds the demonstration's keys as they were typed; replaying it, the
  // demonstration shows again but types none of them a second time.
  const test::TempFolder folder;
  const std::string dir = folder.path().string();
  writeFile(folder.path() / "asks.keys", "2000 ?\n");
  const auto first = folder.path() / "first.keys", second = folder.path() / "second.keys";
  // Both runs share these options, so they differ in the keys they are given and in the files they
  // write.
  const std::string run = "--tutorial --polls 12000 --dir " + dir;
  ASSERT_EQ(zimbro(run + " --keys " + dir + "/asks.keys --record " + first.string() + " --state " +
                   dir + "/first.json"),
            0);
  // The script asks with one line of 7 characters, so a longer record means the demonstration
  // typed keys of its own. Without them the comparison below would pass without testing anything.
  ASSERT_GT(test::readKeys(first).size(), std::string("2000 ?\n").size()) << "nothing was shown";
  ASSERT_EQ(zimbro(run + " --keys " + first.string() + " --record " + second.string() +
                   " --state " + dir + "/second.json"),
            0);
  // Keys typed a second time by the demonstration would stand in the second record beside the
  // replayed ones and make it differ.
  EXPECT_EQ(test::readKeys(second), test::readKeys(first));
  // Equal keys alone do not prove an equal game, so the states written at the end must match byte
  // for byte too.
  EXPECT_EQ(test::readFile(folder.path() / "second.json"),
            test::readFile(folder.path() / "first.json"));
}

}  // namespace
}  // namespace zf
