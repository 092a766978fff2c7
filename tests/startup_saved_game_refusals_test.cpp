// The saved games a load refuses, naming the line and the problem, without touching the game;
// and the ones it takes although they look odd, because the game can write them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "startup/saved_game.h"
#include "support/saved_game_names.h"
#include "support/test_host.h"

namespace zf {
namespace {

// One row of the tables below. The test takes the lines of a good save, lets `spoil` edit them in
// place and loads the result. The table of acceptances reuses the type with `expected` left empty,
// since a load that succeeds gives no message to compare.
struct Refusal {
  // Shown as the trace when a row fails. Two rows of the acceptances are also picked out by this
  // text, so there it must match the string in the test exactly.
  const char* what;
  // Gets its own copy of the lines, so a row may resize, clear or replace the vector without
  // affecting the next one.
  std::function<void(std::vector<std::string>&)> spoil;
  const char* expected;  // the message names the line and the problem
};

// Two ways of counting meet here: `l[...]` is the vector's index from 0, while `setItem` takes the
// line and the item from 1, as the messages do. So `l[1080]` and `setItem(l, 1081, ...)` reach the
// same line. A row should break one rule only, or an earlier check may answer with another
// message.
const Refusal kRefusals[] = {
    {"cut after line 699", [](auto& l) { l.resize(699); }, "line 700: cut short"},
    {"empty", [](auto& l) { l.clear(); }, "line 1: cut short"},
    {"one item short", [](auto& l) { l[1080] = l[1080].substr(0, l[1080].rfind(',')); },
     "line 1081: cut short"},
    {"a word among the numbers", [](auto& l) { l[39] = "abc,12"; }, "line 40: not a number"},
    {"a number no integer holds", [](auto& l) { l[4] = "99999"; }, "line 5: too big"},
    {"store 1 not 121 wide", [](auto& l) { setItem(l, 31, 1, "240"); }, "line 31: picture size"},
    {"store 2 not 63 high", [](auto& l) { setItem(l, 32, 2, "62"); }, "line 32: picture size"},
    {"the stall not 32 wide", [](auto& l) { setItem(l, 1011, 1, "66"); },
     "line 1011: picture size"},
    {"piece A not 11 wide", [](auto& l) { setItem(l, 1021, 2, "20"); }, "line 1021: picture size"},
    {"piece B not 15 high", [](auto& l) { setItem(l, 1049, 2, "16"); }, "line 1049: picture size"},
    {"the paint dot not 2 wide", [](auto& l) { setItem(l, 1075, 2, "6"); },
     "line 1075: picture size"},
    {"paintPeriod 0", [](auto& l) { setItem(l, 1081, 1, "0"); }, "line 1081: paint speed"},
    {"company 1's machine row below 0", [](auto& l) { setItem(l, 1015, 2, "-2"); },
     "line 1015: machine row"},
    {"company 2's machine row below 0", [](auto& l) { setItem(l, 1016, 2, "-3"); },
     "line 1016: machine row"},
    {"a machine row of -1, just below the first", [](auto& l) { setItem(l, 1015, 2, "-1"); },
     "line 1015: machine row"},
    {"weekTicks 0", [](auto& l) { setItem(l, 1081, 2, "0"); }, "line 1081: week length"},
    {"weekTicks negative", [](auto& l) { setItem(l, 1081, 2, "-12000"); },
     "line 1081: week length"},
    {"quality below 1", [](auto& l) { setItem(l, 29, 1, ".99"); }, "line 29: quality"},
    {"quality above 3", [](auto& l) { setItem(l, 30, 1, "3.01"); }, "line 30: quality"},
    {"conveyor past 8", [](auto& l) { setItem(l, 29, 2, "9"); }, "line 29: conveyor"},
    {"conveyor below 0", [](auto& l) { setItem(l, 30, 2, "-1"); }, "line 30: conveyor"},
    {"conveyor running two at a time", [](auto& l) { setItem(l, 30, 3, "2"); },
     "line 30: conveyor"},
    // The form of the lines: exactly as the game writes them.
    {"an extra number on line 1", [](auto& l) { l[0] += ",5"; }, "line 1: too many"},
    {"all values on one line",
     [](auto& l) {
       std::string one;
       for (const std::string& line : l) {
         one += (one.empty() ? "" : ",") + line;
       }
       l = {one};
     },
     "line 1: too many"},
    {"one number a line",
     [](auto& l) {
       std::vector<std::string> spread;
       for (const std::string& line : l) {
         std::stringstream in(line);
         for (std::string item; std::getline(in, item, ',');) {
           spread.push_back(item);
         }
       }
       l = spread;
     },
     "line 29: too few"},
    {"text after the last line", [](auto& l) { l.push_back("1"); }, "line 1082: extra text"},
    // A missing line shows where the lines stop fitting: every pair of pixel words looks
    // like any other, so the first that does not fit is the last line's three items.
    {"line 501 deleted", [](auto& l) { l.erase(l.begin() + 500); }, "line 1080: too many"},
    {"an empty line between two", [](auto& l) { l.insert(l.begin() + 5, ""); },
     "line 6: stray blank"},
    {"a blank before a number", [](auto& l) { l[2] = " " + l[2]; }, "line 3: stray blank"},
    {"a blank after a number", [](auto& l) { l[30] = "242 ,242"; }, "line 31: stray blank"},
    {"a number far too long", [](auto& l) { l[3] = std::string(100, '1'); },
     "line 4: not a number"},
    // Values the game never writes.
    {"a price of 0", [](auto& l) { l[0] = "0"; }, "line 1: price"},
    {"company 2's price below 0", [](auto& l) { l[14] = "-32768"; }, "line 15: price"},
    {"company 1's unit factor 0", [](auto& l) { l[13] = "0"; }, "line 14: unit factor"},
    {"company 2's unit factor 2", [](auto& l) { l[27] = "2"; }, "line 28: unit factor"},
    {"a Ruf quality of 4", [](auto& l) { setItem(l, 1013, 2, "4"); }, "line 1013: Ruf quality"},
    {"a Ruf quality of 0", [](auto& l) { setItem(l, 1014, 2, "0"); }, "line 1014: Ruf quality"},
    {"left the machine twice", [](auto& l) { setItem(l, 1017, 2, "2"); },
     "line 1017: machine left"},
    {"piece frame 32767", [](auto& l) { setItem(l, 1020, 2, "32767"); }, "line 1020: piece frame"},
    {"piece frame 0", [](auto& l) { setItem(l, 1019, 2, "0"); }, "line 1019: piece frame"},
    {"paint period 32767", [](auto& l) { setItem(l, 1081, 1, "32767"); }, "line 1081: paint speed"},
    {"a paint period no level has", [](auto& l) { setItem(l, 1081, 1, "5"); },
     "line 1081: paint speed"},
    {"a week shorter than the shortest", [](auto& l) { setItem(l, 1081, 2, "11999"); },
     "line 1081: week length"},
    {"a week longer than the longest", [](auto& l) { setItem(l, 1081, 2, "15501"); },
     "line 1081: week length"},
};

TEST(SavedGame, AFileTheGameCouldNotHaveWrittenIsRefusedAndNothingOfItApplied) {
  const std::string good = savedText(2);
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.what);
    std::vector<std::string> lines = linesOf(good);
    r.spoil(lines);
    test::Rig rig;
    test::writeFile(rig.folder.path() / "data", joinLines(lines));
    // The game is filled with 5 while the file was made with 2, so that a value leaking from the
    // file differs from the one it replaces. With equal fillings the comparison below would prove
    // nothing.
    fillGame(rig.g.s, 5);
    // Copied after the filling and before the load; taken at any other moment it would not show
    // what the load changed.
    const State before = rig.g.s;
    const std::optional<std::string> refused = loadGame(rig.g);
    // ASSERT and not EXPECT, because the lines below dereference the optional. It also ends the
    // whole test, so the rows after a wrongly accepted file are not tried.
    ASSERT_TRUE(refused.has_value());
    // Only a part of the message is compared, so the wording around the line number and the
    // problem may change freely.
    EXPECT_NE(refused->find(r.expected), std::string::npos) << *refused;
    EXPECT_LE(refused->size(), 39u) << *refused;
    expectSameSavedValues(rig.g.s, before);
    // A load that gives up halfway must still close the file.
    EXPECT_FALSE(rig.m.file.isOpen());
  }
}

// Values the game does write stay loadable, at their edges too; some only after a 16-bit
// figure has wrapped round (see docs/FIDELITY.md).
const Refusal kAcceptances[] = {
    {"an ordinary save", [](auto&) {}, ""},
    {"negative cash", [](auto& l) { l[5] = "-1500"; }, ""},
    {"the cash at its lowest", [](auto& l) { l[19] = "-32768"; }, ""},
    {"paint -1000, after a wrap past 32767", [](auto& l) { l[8] = "-1000"; }, ""},
    {"Rufs held -5, after a wrap past 32767", [](auto& l) { l[7] = "-5"; }, ""},
    {"the prediction error of a miss of 32768", [](auto& l) { setItem(l, 1011, 2, "-32768"); }, ""},
    {"the shortest and the Tycoon's pace", [](auto& l) { l[1080] = "2,12000,20"; }, ""},
    {"the longest week", [](auto& l) { l[1080] = "6,15500,-32766"; }, ""},
    {"the highest price", [](auto& l) { l[14] = "32767"; }, ""},
    {"figures of the week that a load sets to 0 anyway",
     [](auto& l) {
       // Company 2's values follow company 1's after fourteen lines: the prices are at 0 and 14,
       // the cash at 5 and 19. So `l[18]` is company 2's counterpart of `l[4]`.
       l[1] = "-32768";
       l[3] = "-7";
       l[18] = "32767";
     },
     ""},
    {"line feeds alone", [](auto&) {}, ""},
    {"no line end after the last line", [](auto&) {}, ""},
};

TEST(SavedGame, FilesTheGameCanHaveWrittenLoad) {
  const std::string good = savedText(2);
  for (const Refusal& a : kAcceptances) {
    SCOPED_TRACE(a.what);
    std::vector<std::string> lines = linesOf(good);
    a.spoil(lines);
    std::string text = joinLines(lines);
    // The two rows about line ends cannot be expressed in `spoil`, which sees the lines without
    // their ends. They leave the lines alone, and the joined text is altered here instead.
    if (std::string(a.what) == "line feeds alone") {
      std::string lf;
      for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops a CR only when an LF follows, so "12\r\n" becomes "12\n". The bound on i + 1 is
        // tested first to keep the look ahead inside the text.
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
          lf += text[i];
        }
      }
      text = lf;
    } else if (std::string(a.what) == "no line end after the last line") {
      // The two characters are the CR LF that ends the last line; the last number itself stays
      // whole.
      text.resize(text.size() - 2);
    }
    test::Rig rig;
    test::writeFile(rig.folder.path() / "data", text);
    EXPECT_EQ(loadGame(rig.g), std::nullopt);
    // The base price is the last item of the last line, so a right value shows that the reading
    // got to the very end. For "2,12000,20" the text after the last comma is "20", and 20 is
    // expected; for "6,15500,-32766" it is -32766.
    EXPECT_EQ(rig.g.s.paintBasePrice, std::stoi(lines[1080].substr(lines[1080].rfind(',') + 1)));
  }
}

// Only a regular file of a saved game's size is read: nothing else can hold the menu for
// ever or fill the memory, and the reason says what "data" is.
TEST(SavedGame, ADataThatIsNoSavedGameFileIsRefusedBeforeItIsRead) {
  struct Case {
    const char* what;
    // Called with the path of "data" before anything exists there, and creates the object itself,
    // whatever its kind.
    std::function<void(const fs::path& data)> make;
    const char* says;
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& d) { fs::create_directory(d); }, "a folder"},
      {"a pipe no one writes to",
       [](const fs::path& d) { ASSERT_EQ(::mkfifo(d.c_str(), 0600), 0); }, "no file"},
      {"a link to /dev/zero", [](const fs::path& d) { fs::create_symlink("/dev/zero", d); },
       "no file"},
      {"a file of 50 MB",
       [](const fs::path& d) {
         // The file begins with a good save and is then stretched to 52428800 bytes, filled up
         // with zeros. Its opening lines thus give no reason to refuse it; the size must.
         test::writeFile(d, savedText(1));
         fs::resize_file(d, 50u * 1024 * 1024);
       },
       "too big"},
      {"a file just over 64 KB",
       [](const fs::path& d) { test::writeFile(d, savedText(1) + std::string(60000, ' ')); },
       "too big"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Rig rig;
    c.make(rig.folder.path() / "data");
    fillGame(rig.g.s, 3);
    const State before = rig.g.s;
    // Opening a pipe for reading normally waits for a writer, and /dev/zero has no end. A load
    // that opened or read first and checked later could therefore hang this test instead of
    // failing it.
    const auto refused = loadGame(rig.g);
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find(c.says), std::string::npos) << *refused;
    // The message must carry both parts: that "data" is unreadable, and what was found in its
    // place.
    EXPECT_NE(refused->find("unreadable"), std::string::npos) << *refused;
    EXPECT_LE(refused->size(), 39u) << *refused;
    expectSameSavedValues(rig.g.s, before);
    EXPECT_FALSE(rig.m.file.isOpen());
  }
}

// The PC's own reading of a number is kept: a real in an integer's place is rounded, halves
// away from zero, and a carriage return alone ends a line as CR LF does. A file written with
// CR alone (an old editor's) loads as the same game.
TEST(SavedGame, TheMachinesReadingOfNumbersAndLineEndsIsKept) {
  const std::string good = savedText(2);
  // The reference game, loaded from the file with its usual CR LF ends; the CR-only load is
  // compared with it further down.
  test::Rig plain;
  test::writeFile(plain.folder.path() / "data", good);
  ASSERT_EQ(loadGame(plain.g), std::nullopt);

  std::string crOnly;
  for (std::size_t i = 0; i < good.size(); ++i) {
    // Drops an LF only when a CR stands before it, so "12\r\n" becomes "12\r". The test for i > 0
    // keeps the index from wrapping below zero.
    if (!(good[i] == '\n' && i > 0 && good[i - 1] == '\r')) {
      crOnly += good[i];
    }
  }
  // Any LF left over would have stood without a CR in the save, and the file would then not test
  // CR alone.
  ASSERT_EQ(crOnly.find('\n'), std::string::npos);
  test::Rig cr;
  test::writeFile(cr.folder.path() / "data", crOnly);
  ASSERT_EQ(loadGame(cr.g), std::nullopt);
  expectSameSavedValues(cr.g.s, plain.g.s);

  struct Case {
    const char* written;
    Int read;
  };
  // Halves go away from zero, so 1.5 gives 2 and -2.5 gives -3, while 2.4999 falls to 2. D marks
  // an exponent just as E does: 15D-1 is 1.5 and again gives 2. A missing digit before the point
  // is accepted, and -.5 gives -1.
  const Case cases[] = {{"1.5", 2},   {"-2.5", -3}, {"2.4999", 2}, {"1E3", 1000},
                        {"15D-1", 2}, {"+7", 7},    {"-.5", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    std::vector<std::string> lines = linesOf(good);
    lines[5] = c.written;  // company 1's cash
    test::Rig rig;
    test::writeFile(rig.folder.path() / "data", joinLines(lines));
    ASSERT_EQ(loadGame(rig.g), std::nullopt);
    EXPECT_EQ(rig.g.s.cash(1), c.read);
  }
}

}  // namespace
}  // namespace zf
