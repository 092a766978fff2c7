// The window's keys: the digit row types its digits by position on every layout (a French
// layout puts "_" on the 8 key and "(" on the 5 key), "_" and "(" come from the keys that
// type them, shifted or not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/sdl/sdl_parts.h"
#include "host/sources/typed_keys.h"
#include "support/test_host.h"

namespace zf {
namespace {

// A key as SDL reports it: the key down, then the text the layout gives it ("" for none).
struct Press {
  SDL_Scancode scancode;
  Uint16 mod;
  const char* text;
};

std::string typed(const std::vector<Press>& presses) {
  std::string out;
  const sdl::KeyOut collect = [&out](Keystroke k) { out += static_cast<char>(k.code); };
  sdl::KeyMapper mapper;
  for (const Press& p : presses) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = p.scancode;
    down.key.keysym.mod = p.mod;
    mapper.event(down, collect);
    if (p.text[0]) {
      SDL_Event text{};
      text.type = SDL_TEXTINPUT;
      SDL_strlcpy(text.text.text, p.text, sizeof text.text.text);
      mapper.event(text, collect);
    }
    mapper.endOfBatch(collect);
  }
  return out;
}

TEST(SdlKeys, TheDigitRowTypesDigitsWhateverTheLayoutPutsOnIt) {
  struct Case {
    const char* layout;
    std::vector<Press> presses;
    std::string expected;
  } cases[] = {
      // French: & é " ' ( - è _ ç à on the unshifted digit row.
      {"fr 8 4 6 2 5",
       {{SDL_SCANCODE_8, 0, "_"},
        {SDL_SCANCODE_4, 0, "'"},
        {SDL_SCANCODE_6, 0, "-"},
        {SDL_SCANCODE_2, 0, "\xc3\xa9"},
        {SDL_SCANCODE_5, 0, "("}},
       "84625"},
      {"fr 1 and 0", {{SDL_SCANCODE_1, 0, "&"}, {SDL_SCANCODE_0, 0, "\xc3\xa0"}}, "10"},
      {"fr shifted 8 types 8", {{SDL_SCANCODE_8, KMOD_LSHIFT, "8"}}, "8"},
      {"us 8 and 5", {{SDL_SCANCODE_8, 0, "8"}, {SDL_SCANCODE_5, 0, "5"}}, "85"},
      {"us shifted 9 is (", {{SDL_SCANCODE_9, KMOD_LSHIFT, "("}}, "("},
      {"us shifted 8 (*) is still 8", {{SDL_SCANCODE_8, KMOD_LSHIFT, "*"}}, "8"},
      {"us shifted minus is _", {{SDL_SCANCODE_MINUS, KMOD_LSHIFT, "_"}}, "_"},
      {"keypad whatever the text", {{SDL_SCANCODE_KP_8, 0, ""}, {SDL_SCANCODE_KP_5, 0, "5"}}, "85"},
      // A key that is no digit and types "(" on its layout (German: shift 8 is "(").
      {"letters and ( elsewhere",
       {{SDL_SCANCODE_W, 0, "w"}, {SDL_SCANCODE_RIGHTBRACKET, 0, "("}},
       "w("},
      {"fr p then 1 (the menu)", {{SDL_SCANCODE_P, 0, "p"}, {SDL_SCANCODE_1, 0, "&"}}, "p1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(typed(c.presses), c.expected) << c.layout;
  }
}

TEST(SdlKeys, TheTypedCharactersComeFromWhicheverKeyTypesThem) {
  struct Case {
    const char* layout;
    std::vector<Press> presses;
    std::string expected;
  } cases[] = {
      {"us shifted slash is ?", {{SDL_SCANCODE_SLASH, KMOD_LSHIFT, "?"}}, "?"},
      // French: "?" is the shifted comma key, which stands where a US layout has its m.
      {"fr shifted comma is ?", {{SDL_SCANCODE_M, KMOD_LSHIFT, "?"}}, "?"},
      {"fr comma key unshifted is m by its place", {{SDL_SCANCODE_M, 0, ","}}, "m"},
      {"a shifted letter with its own text stays a letter",
       {{SDL_SCANCODE_P, KMOD_LSHIFT, "P"}},
       "P"},
      {"us slash unshifted types nothing", {{SDL_SCANCODE_SLASH, 0, "/"}}, ""},
      {"space and enter once each",
       {{SDL_SCANCODE_SPACE, 0, " "}, {SDL_SCANCODE_RETURN, 0, ""}},
       " \r"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(typed(c.presses), c.expected) << c.layout;
  }
}

TEST(SdlKeys, ThePageReadsTheSameTypedCharactersAsTheWindow) {
  const std::string page =
      test::readFile(std::filesystem::path(ZIMBRO_SOURCE_DIR) / "web/page_window.js");
  const std::string marker = "const typedCharacters = '";
  const auto at = page.find(marker);
  ASSERT_NE(at, std::string::npos);
  const auto from = at + marker.size();
  EXPECT_EQ(page.substr(from, page.find('\'', from) - from), std::string(typedCharacters()));
  // Every character of the table is one a key script may type: printable, or Space or Enter.
  for (const TypedKey& k : typedKeys()) {
    EXPECT_TRUE((k.character > ' ' && k.character < 127) || k.character == ' ' ||
                k.character == '\r')
        << int(k.character);
    EXPECT_EQ(typedByCharacter(k.character), k.place == KeyPlace::kTyped) << k.character;
  }
  EXPECT_TRUE(typedByCharacter('?'));
}

// The game sets Caps Lock off and Num Lock on as it starts: whatever the real keyboard's
// locks, the letters type small and the keypad types its digits.
TEST(SdlKeys, TheRealKeyboardsLocksChangeNoKeyOfTheGame) {
  EXPECT_EQ(typed({{SDL_SCANCODE_W, KMOD_CAPS, "W"}, {SDL_SCANCODE_S, KMOD_CAPS, "S"}}), "ws");
  EXPECT_EQ(typed({{SDL_SCANCODE_P, KMOD_CAPS | KMOD_LSHIFT, "p"}}), "P");
  EXPECT_EQ(typed({{SDL_SCANCODE_KP_8, KMOD_NONE, ""},
                   {SDL_SCANCODE_KP_4, KMOD_NONE, ""},
                   {SDL_SCANCODE_KP_5, KMOD_NUM, "5"}}),
            "845");
}

TEST(SdlKeys, ShortcutsWithControlOrAltTypeNothing) {
  EXPECT_EQ(typed({{SDL_SCANCODE_8, KMOD_LCTRL, ""}, {SDL_SCANCODE_W, KMOD_LALT, ""}}), "");
}

}  // namespace
}  // namespace zf
