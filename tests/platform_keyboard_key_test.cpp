// The key a poll returns: a small value that compares and converts as the string it spells,
// so that "\0" plus a scan code never passes for a character and "" stays nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard_key.h"

namespace zf {
namespace {

TEST(Key, SpellsTheStringItStandsFor) {
  struct Case {
    Key key;
    std::string spelt;
  };
  const Case cases[] = {
      {Key(), ""},
      {Key::character('w'), "w"},
      {Key::character('\r'), "\r"},
      {Key::character('\0'), std::string(1, '\0')},
      {Key::extended(72), std::string("\0H", 2)},
      {Key::extended(0), std::string(2, '\0')},
      {Key(std::string_view("\0<", 2)), std::string("\0<", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.spelt));
    EXPECT_EQ(std::string(c.key), c.spelt);
    EXPECT_EQ(c.key.size(), c.spelt.size());
    EXPECT_EQ(c.key.empty(), c.spelt.empty());
    EXPECT_TRUE(c.key == c.spelt);
    EXPECT_TRUE(c.key == Key(c.spelt));
    EXPECT_EQ(c.key + ".", c.spelt + ".");
    EXPECT_EQ("." + c.key, "." + c.spelt);
  }
}

TEST(Key, AScanCodeIsNoCharacterAndNothingIsNoKey) {
  const Key up = Key::extended(72);  // cursor up: code 0, scan code 72 ("H")
  EXPECT_FALSE(up == "H");
  EXPECT_FALSE(up.is('H'));
  EXPECT_FALSE(up == Key::character('\0'));
  EXPECT_FALSE(Key() == Key::character('\0'));
  EXPECT_FALSE(Key() == " ");
  EXPECT_TRUE(Key::character('p') == "p");
  EXPECT_TRUE(Key::character('p').is('p'));
  EXPECT_FALSE(Key::character('p') == "pp");
  EXPECT_FALSE(Key::character('p') == "P");
  const char* levelKey = "2";  // the menu compares with a table's plain C string
  EXPECT_TRUE(Key::character('2') == levelKey);
}

TEST(Key, LongerTextIsRefused) {
  EXPECT_THROW(Key(std::string_view("abc")), std::invalid_argument);
}

}  // namespace
}  // namespace zf
