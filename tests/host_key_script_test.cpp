// Key scripts: what --keys accepts and refuses, and that --record writes what replays.
#include <gtest/gtest.h>

#include "host/key_script.h"
#include "support/test_host.h"

namespace zf {
namespace {

TEST(KeyScript, ReadsKeysCodesAndF1InPollOrder) {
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
  EXPECT_EQ(it->second.code, 0);
  EXPECT_EQ(it->second.scan, 59);
  ++it;
  EXPECT_EQ(it->second.code, '#');
  ++it;
  EXPECT_EQ(it->second.code, '_');
}

TEST(KeyScript, RefusesBadLinesNamingTheLine) {
  const char* bad[] = {"0 a", "x a", "5", "5 ab", "5 #0", "5 #256", "5 #x", "5 a b", "-1 a",
                       "5 F2"};
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    try {
      KeyScript::parse(std::string("1 a\n\n") + line + "\n");
      ADD_FAILURE() << "accepted";
    } catch (const KeyScriptError& e) {
      EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
  }
}

TEST(KeyScript, NamesPolledKeysSoTheyReadBack) {
  EXPECT_EQ(keyScriptName(""), "");
  EXPECT_EQ(keyScriptName("w"), "w");
  EXPECT_EQ(keyScriptName("\r"), "#13");
  EXPECT_EQ(keyScriptName(" "), "#32");
  EXPECT_EQ(keyScriptName(std::string("\0;", 2)), "F1");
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
  EXPECT_EQ(first[1], "a");
  EXPECT_EQ(first[2], "b");
  EXPECT_EQ(first[4], "(");
  EXPECT_EQ(first[5], "\r");
}

}  // namespace
}  // namespace zf
