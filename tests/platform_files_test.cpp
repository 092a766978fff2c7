// The file channel: plain names in the game's folder, the item format written and read back,
// and the failures of the disk and of the data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "support/machine_failures.h"
#include "support/test_host.h"

namespace zf {
namespace {

using test::expectFailure;

// Drives the machine's single file channel through writing, reading and refusal, with the text on
// disk as the evidence. A test either puts raw text under "data" for the channel to read, or lets
// the channel write and then compares the file's text. The channel holds one open file at a time,
// so a test closes it before the next open, also after a read that failed. The fixture is built
// anew for each test, so no file or open channel carries over.
class Files : public ::testing::Test {
 protected:
  std::filesystem::path path(const std::string& name) { return rig.folder.path() / name; }
  // Goes round the channel, so a test chooses the exact separators and line ends the reader meets.
  void put(const std::string& text) { test::writeFile(path("data"), text); }
  // Needs the file open for input. Reading one item per call into a 16-bit variable applies
  // integer rounding and range checks, and a failure belongs to the item that caused it.
  std::vector<int> readInts(int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
      std::int16_t v = 0;
      rig.m.file.readItems(v);
      out.push_back(v);
    }
    return out;
  }

  test::Rig rig;
  // Declared after the rig because members are initialised in order and this refers to a part of
  // it.
  FileChannel& file = rig.m.file;
};

TEST_F(Files, WritesNumbersSeparatedByCommasWithCrLf) {
  file.openFile("data", FileMode::Output);
  // Reals keep seven significant digits and drop a zero before the point: 119/60 is written as
  // 1.983333 and 0.5 as .5. Each call makes one line, with CR LF after its last item.
  file.writeItems({1.5f, 0.5f, 2.0f, 119.0f / 60.0f});
  file.writeItems({12, -34, 0});
  file.writeItems({-0.25f, 1.5e8f, 32767, -32768});
  file.writeItems({7});
  file.closeFile();
  EXPECT_EQ(test::readFile(path("data")),
            "1.5,.5,2,1.983333\r\n12,-34,0\r\n-.25,1.5E+08,32767,-32768\r\n7\r\n");
}

TEST_F(Files, OutputEmptiesAnExistingFile) {
  put("1,2,3\r\n4,5,6\r\n");
  file.openFile("data", FileMode::Output);
  file.writeItems({9});
  file.closeFile();
  EXPECT_EQ(test::readFile(path("data")), "9\r\n");
  // Opening for output is enough to empty the file: nothing is written before this close, yet the
  // 9 is gone.
  file.openFile("data", FileMode::Output);
  file.closeFile();
  EXPECT_EQ(test::readFile(path("data")), "");
}

TEST_F(Files, ReadsItemsOnOneLineOrOnMany) {
  struct Case {
    const char* text;
  } cases[] = {{"12,34"},     {"12\r\n34\r\n"},      {"12\n34"}, {"  12 , 34  "},
               {"12\r34"},    {"\r\n\r\n12,\r\n34"}, {"12 34"},  {"12,34\r\n"},
               {"12.4,33.5"}, {" 1.2E1 , 3.4e+01 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    put(c.text);
    file.openFile("data", FileMode::Input);
    // Every text gives the same pair: 12.4 and 33.5 round to 12 and 34, and 1.2E1 and 3.4e+01 are
    // the same numbers with exponents.
    EXPECT_EQ(readInts(2), (std::vector<int>{12, 34}));
    file.closeFile();
  }
}

TEST_F(Files, OneSeparatorOrLineEndEndsAnItem) {
  // CR LF, a bare CR and a bare LF each end a line; blank lines between items are skipped.
  put("12\r\n34,-5\r\r\n\n-6,\r\n7\r\n");
  file.openFile("data", FileMode::Input);
  // The line end after "-6," belongs to that separator, so the next item is 7 and not an empty
  // one.
  EXPECT_EQ(readInts(5), (std::vector<int>{12, 34, -5, -6, 7}));
  expectFailure(failure::kInputPastEnd, [this] { readInts(1); });
  file.closeFile();
  // Only one "," goes with an item: a second one leaves an empty item, which is no number.
  for (const char* text : {"12,,34", "12\r\n,34", "12 , ,34"}) {
    SCOPED_TRACE(text);
    put(text);
    file.openFile("data", FileMode::Input);
    // The first item must still read well; the empty one is met only by the next read.
    EXPECT_EQ(readInts(1), (std::vector<int>{12}));
    expectFailure(failure::kTypeMismatch, [this] { readInts(1); });
    file.closeFile();
  }
}

TEST_F(Files, ReadsRealsAndIntegersByTheVariablesType) {
  put("1.5,.5,-.25,1.983333,2.5,-2.5,1E-08\r\n");
  file.openFile("data", FileMode::Input);
  float a = 0, b = 0, c = 0, d = 0;
  std::int16_t e = 0, f = 0;
  float g = 0;
  file.readItems(a, b, c, d, e, f, g);
  EXPECT_EQ(a, 1.5f);
  EXPECT_EQ(b, 0.5f);
  EXPECT_EQ(c, -0.25f);
  EXPECT_EQ(d, 1.983333f);
  EXPECT_EQ(e, 3);  // halves away from zero
  EXPECT_EQ(f, -3);
  EXPECT_EQ(g, 1e-8f);
}

TEST_F(Files, WhatIsWrittenReadsBack) {
  const float reals[] = {1.5f,  0.5f,         119.0f / 60.0f, -0.25f, 123456.7f,
                         1e-9f, 1.0f / 30.0f, -1.2345678e-8f, 3e20f};
  file.openFile("data", FileMode::Output);
  for (float r : reals) {
    file.writeItems({r, -7});
  }
  file.closeFile();
  file.openFile("data", FileMode::Input);
  for (float r : reals) {
    SCOPED_TRACE(r);
    float got = 0;
    std::int16_t n = 0;
    file.readItems(got, n);
    // The text holds about seven digits, so the last bits of a float may be lost; the tolerance is
    // relative because the values run from 1e-9 to 3e20.
    EXPECT_NEAR(got, r, std::abs(r) * 1e-6f);
    // The integer after each real shows that the reader stopped at the right comma.
    EXPECT_EQ(n, -7);
  }
  file.closeFile();
}

TEST_F(Files, IntegersOutsideTheRangeOverflow) {
  // The range is checked after rounding: 32767.5 becomes 32768 and overflows, while 32767.4 below
  // becomes 32767 and fits.
  for (const char* text : {"32768", "-32769", "32767.5", "1E+05", "1E+40"}) {
    SCOPED_TRACE(text);
    put(text);
    file.openFile("data", FileMode::Input);
    expectFailure(failure::kOverflow, [this] { readInts(1); });
    file.closeFile();
  }
  put("32767,-32768,32767.4");
  file.openFile("data", FileMode::Input);
  EXPECT_EQ(readInts(3), (std::vector<int>{32767, -32768, 32767}));
  file.closeFile();
  // A real overflows too, once it passes the largest float, about 3.4E+38.
  put("1E+39");
  file.openFile("data", FileMode::Input);
  float r = 0;
  expectFailure(failure::kOverflow, [&] { file.readItems(r); });
  file.closeFile();
}

TEST_F(Files, ReadingPastTheLastNumberFails) {
  // A comma followed only by blanks and line ends counts as the end of the input, not as an empty
  // item.
  for (const char* text : {"", "12", "12\r\n", "12, \r\n  \r\n"}) {
    SCOPED_TRACE(text);
    put(text);
    file.openFile("data", FileMode::Input);
    std::int16_t v = 0;
    if (std::string(text).find("12") != std::string::npos) {
      file.readItems(v);
      EXPECT_EQ(v, 12);
    }
    expectFailure(failure::kInputPastEnd, [&] { file.readItems(v); });
    file.closeFile();
  }
}

TEST_F(Files, AnItemThatIsNoNumberStopsTheReading) {
  // The whole item must be a number, so the good start of "12a" or "1E+" does not save it. The
  // byte 1A, the DOS end-of-file mark, is a bad item here and not an end.
  for (const char* text : {"abc", "12a", "1.2.3", "-", ".", "1E", "1E+", ",5", "0x10", "\x1a"}) {
    SCOPED_TRACE(text);
    put(text);
    file.openFile("data", FileMode::Input);
    expectFailure(failure::kTypeMismatch, [this] { readInts(1); });
    file.closeFile();
  }
}

TEST_F(Files, InputOnAMissingFileIsFileNotFound) {
  expectFailure(failure::kFileNotFound, [this] { file.openFile("data", FileMode::Input); });
  EXPECT_FALSE(file.isOpen());
}

TEST_F(Files, NamesThatCouldLeaveTheFolderAreRefused) {
  // The file in the subfolder really exists, so refusing "sub/data" comes from the name and not
  // from a missing file.
  std::filesystem::create_directories(path("sub"));
  test::writeFile(path("sub") / "data", "1");
  // The explicit length 5 keeps the zero byte inside the name; a plain literal would end at "da".
  const std::string names[] = {"",
                               ".",
                               "..",
                               "../data",
                               "sub/data",
                               "sub\\data",
                               "/etc/passwd",
                               "..data",
                               std::string("da\0ta", 5),
                               "sub"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    expectFailure(failure::kBadFileName, [&] { file.openFile(name, FileMode::Input); });
    expectFailure(failure::kBadFileName, [&] { file.openFile(name, FileMode::Output); });
    EXPECT_FALSE(file.isOpen());
  }
  // Names the game uses, and other plain ones, are fine.
  for (const char* name : {"data", "pics", "data.new", "DATA"}) {
    SCOPED_TRACE(name);
    file.openFile(name, FileMode::Output);
    file.closeFile();
    EXPECT_TRUE(std::filesystem::exists(path(name)));
  }
}

TEST_F(Files, TheChannelIsUsedOnlyAsOpened) {
  expectFailure(failure::kBadFileNumber, [this] { file.writeItems({1}); });
  expectFailure(failure::kBadFileNumber, [this] { readInts(1); });
  file.openFile("data", FileMode::Output);
  expectFailure(failure::kBadFileMode, [this] { readInts(1); });
  // The refused read left "data" open, which is why a second open fails here.
  expectFailure(failure::kFileAlreadyOpen, [this] { file.openFile("pics", FileMode::Output); });
  file.closeFile();
  file.openFile("data", FileMode::Input);
  expectFailure(failure::kBadFileMode, [this] { file.writeItems({1}); });
  file.closeFile();
}

TEST_F(Files, ClosingAClosedChannelDoesNothing) {
  file.closeFile();
  file.openFile("data", FileMode::Output);
  file.writeItems({1});
  EXPECT_TRUE(file.isOpen());
  file.closeFile();
  EXPECT_FALSE(file.isOpen());
  file.closeFile();
  EXPECT_EQ(test::readFile(path("data")), "1\r\n");
}

TEST_F(Files, AFullDiskIsDiskFull) {
  if (!std::filesystem::exists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full here";
  }
  // Writes to /dev/full fail as on a full disk; the link gives the device a plain name that the
  // channel accepts.
  std::filesystem::create_symlink("/dev/full", path("data"));
  file.openFile("data", FileMode::Output);
  file.writeItems({1, 2, 3});
  // Three small items stay in the write buffer, so the failure appears only when closing flushes
  // them. The channel ends up closed all the same.
  expectFailure(failure::kDiskFull, [this] { file.closeFile(); });
  EXPECT_FALSE(file.isOpen());
  // A long save fills the write buffer and is refused while it writes.
  file.openFile("data", FileMode::Output);
  expectFailure(failure::kDiskFull, [this] {
    // Far more than a buffer holds: the full loop would write about a million bytes, and the first
    // refusal leaves it.
    for (int i = 0; i < 100000; ++i) {
      file.writeItems({i, 1.5f});
    }
  });
  // The refusal closed the channel; closing it again reports nothing more.
  EXPECT_FALSE(file.isOpen());
  file.closeFile();
}

}  // namespace
}  // namespace zf

namespace zf {
namespace {

TEST(FileExists, OnlyAPlainFileOfTheGamesFolderCounts) {
  test::Rig rig;
  const auto folder = rig.folder.path();
  test::writeFile(folder / "pics", "1\r\n");
  std::filesystem::create_directory(folder / "data");
  EXPECT_TRUE(rig.m.file.fileExists("pics"));
  EXPECT_FALSE(rig.m.file.fileExists("data"));  // a folder of that name is no file
  EXPECT_FALSE(rig.m.file.fileExists("nothing"));
  // A name that openFile refuses with a failure just gives false here.
  EXPECT_FALSE(rig.m.file.fileExists("../pics"));
  EXPECT_FALSE(rig.m.file.fileExists(""));
}

}  // namespace
}  // namespace zf
