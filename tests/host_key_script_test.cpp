// Key scripts: what --keys accepts and refuses, and that --record writes what replays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/sources/key_script.h"
#include "support/test_host.h"

namespace zf {
namespace {

TEST(KeyScript, ReadsKeysCodesAndF1InPollOrder) {
  // The comment and the blank line give no keys, and the two lines for poll 3 keep the order they
  // stand in, so five keys come out.
  const KeyScript s = KeyScript::parse("; a comment\n\n3 a\n3 #13\n7 F1\n9 #\n12 _\n");
  ASSERT_EQ(s.keys.size(), 5u);
  auto it = s.keys.begin();
  EXPECT_EQ(it->first, 3u);
  EXPECT_EQ(it->second.code, 'a');
  ++it;
  EXPECT_EQ(it->first, 3u);
  EXPECT_EQ(it->second.code, 13);
  ++it;
  EXPECT_EQ(it->first, 7u);
  // F1 has no character, so its code is 0 and the scan code alone tells it: 59.
  EXPECT_EQ(it->second.code, 0);
  EXPECT_EQ(it->second.scan, 59);
  ++it;
  // A # with nothing after it is the character itself; with a number after it, as in #13, it names
  // a code.
  EXPECT_EQ(it->second.code, '#');
  ++it;
  EXPECT_EQ(it->second.code, '_');
}

TEST(KeyScript, RefusesBadLinesNamingTheLine) {
  // Polls count from 1, codes run from 1 to 255, and F1 is the one function key taken. A tab parts
  // fields too, so "5 a\tb" has three of them and is refused like "5 a b".
  const char* bad[] = {"0 a",  "x a",   "5",    "5 ab", "5 #0",   "5 #256",
                       "5 #x", "5 a b", "-1 a", "5 F2", "5 a\tb", "5\ta \f x"};
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    try {
      // The blank second line counts, which makes the bad line number 3.
      KeyScript::parse(std::string("1 a\n\n") + line + "\n");
      ADD_FAILURE() << "accepted";
    } catch (const KeyScriptError& e) {
      EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
  }
}

TEST(KeyScript, FieldsStandApartByAnyBlanks) {
  for (const char* line : {"4 b", "  4   b", "4\tb", "4 b \t", "\t4\vb\f", "4 b\r"}) {
    SCOPED_TRACE(line);
    const KeyScript s = KeyScript::parse(std::string(line) + "\n");
    ASSERT_EQ(s.keys.size(), 1u);
    EXPECT_EQ(s.keys.begin()->first, 4u);
    EXPECT_EQ(s.keys.begin()->second.code, 'b');
  }
}

TEST(KeyScript, NamesPolledKeysSoTheyReadBack) {
  EXPECT_EQ(keyScriptName(""), "");
  EXPECT_EQ(keyScriptName("w"), "w");
  EXPECT_EQ(keyScriptName("\r"), "#13");
  EXPECT_EQ(keyScriptName(" "), "#32");
  // The length is given because the string starts with a NUL, which would otherwise end it at
  // once. The second character, ';', is 59, the scan code of F1.
  EXPECT_EQ(keyScriptName(std::string("\0;", 2)), "F1");
  // Starts at 1 because #0 is refused. The loop also covers '#' and ';', which mean something else
  // in a script, and the codes above 127, which must not come back negative.
  for (int c = 1; c < 256; ++c) {
    const std::string name = keyScriptName(std::string(1, static_cast<char>(c)));
    const KeyScript back = KeyScript::parse("1 " + name + "\n");
    ASSERT_EQ(back.keys.size(), 1u) << c;
    EXPECT_EQ(back.keys.begin()->second.code, c);
  }
}

TEST(KeyScript, RecordedPollsReplayTheSameKeys) {
  test::TempFolder folder;
  const auto recordFile = folder.path() / "rec.txt";
  std::vector<std::string> first;
  {
    HeadlessOptions o;
    o.keys = KeyScript::parse("2 a\n2 b\n5 F1\n");
    o.record = recordFile;
    HeadlessHost host(std::move(o));
    Machine m(host);
    // Only this machine gives F1 a text. The second has no such definition, so the replay matches
    // only if the record holds the characters that were polled, not the F1 that was typed.
    m.keyboard.defineFunctionKey(1, "(\r");
    for (int i = 0; i < 8; ++i) {
      first.push_back(m.keyboard.pollKey());
    }
  }
  HeadlessOptions o;
  o.keys = KeyScript::load(recordFile);
  HeadlessHost host(std::move(o));
  Machine m(host);
  std::vector<std::string> second;
  for (int i = 0; i < 8; ++i) {
    second.push_back(m.keyboard.pollKey());
  }
  EXPECT_EQ(first, second);
  // Both keys are typed at poll 2 but a poll takes one, so b waits for poll 3. In the same way F1
  // at poll 5 gives "(" there and the return at poll 6.
  EXPECT_EQ(first[1], "a");
  EXPECT_EQ(first[2], "b");
  EXPECT_EQ(first[4], "(");
  EXPECT_EQ(first[5], "\r");
}

// The keys of a script for polls 1..n, as the hosts ask for them.
std::vector<std::string> keysUpTo(const KeyScript& script, std::uint64_t n) {
  std::vector<std::string> keys;
  for (std::uint64_t poll = 1; poll <= n; ++poll) {
    std::vector<Keystroke> out;
    script.keysBefore(poll, out);
    for (const Keystroke& k : out) {
      // Poll, code and scan code together, so F1 at poll 7 reads "7:0/59".
      keys.push_back(std::to_string(poll) + ":" + std::to_string(k.code) + "/" +
                     std::to_string(k.scan));
    }
  }
  return keys;
}

// A script file gives the keys its text gives, read as it plays (in order), held (out of
// order), or from a pipe; a bad line is refused before the run, naming it.
TEST(KeyScript, AFileGivesTheKeysOfItsTextHoweverItIsRead) {
  struct Case {
    const char* what;
    const char* text;
    bool readAsItPlays;
  };
  const Case cases[] = {
      {"in poll order", "; demo\n1 p\n2 1\n2 #13\n\n7 F1\n9 _\n", true},
      {"out of order", "9 _\n2 1\n1 p\n2 #13\n7 F1\n", false},
      {"out of order within one poll kept", "2 b\n1 x\n2 a\n", false},
      {"CR LF line ends", "1 p\r\n2 1\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    const auto file = folder.path() / "keys.txt";
    test::writeFile(file, c.text);
    const KeyScript loaded = KeyScript::open(file);
    // A file whose polls never go back is read through a reader during the run; one that steps
    // back, as from 9 to 2, is held in memory and has none.
    EXPECT_EQ(loaded.reader != nullptr, c.readAsItPlays);
    EXPECT_EQ(keysUpTo(KeyScript::load(file), 12), keysUpTo(KeyScript::parse(c.text), 12));
    EXPECT_EQ(keysUpTo(loaded, 12), keysUpTo(KeyScript::parse(c.text), 12));
    // The same file through a pipe.
    const std::string pipe = (folder.path() / "pipe").string();
    // Opening a pipe for writing blocks until somebody reads it, so cat runs in the background;
    // otherwise this call would never return.
    ASSERT_EQ(
        std::system(("mkfifo " + pipe + " && (cat " + file.string() + " >" + pipe + " &)").c_str()),
        0);
    const KeyScript piped = KeyScript::open(pipe);
    EXPECT_EQ(keysUpTo(piped, 12), keysUpTo(KeyScript::parse(c.text), 12));
  }
}

TEST(KeyScript, ABadLineOfAFileIsRefusedBeforeTheRunNamingIt) {
  // The second text's last line would be a good "3 a" but for its 5000 leading blanks: its length
  // alone gets it refused.
  const std::string bad[] = {"1 p\n2 1\n3 xx\n", "1 p\n2 1\n" + std::string(5000, ' ') + "3 a\n",
                             "1 p\n2 1\n3 a b\n"};
  for (const std::string& text : bad) {
    test::TempFolder folder;
    test::writeFile(folder.path() / "keys.txt", text);
    try {
      KeyScript::open(folder.path() / "keys.txt");
      ADD_FAILURE() << "accepted";
    } catch (const KeyScriptError& e) {
      EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace zf
