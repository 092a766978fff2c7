// The character set and what the display shows: the glyphs, the font packer's checks, the
// palettes of both modes and the blink.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>

#include "platform/font.h"
#include "platform/screen.h"
#include "support/test_host.h"

namespace zf {
namespace {

// Checks the character glyphs, the command-line font packer and the colours that a Screen renders.
// The font tests read glyphs through glyphOf and treat a glyph as eight row bytes, leftmost pixel
// in the highest bit. The packer tests run the built pack_font program on a temporary folder
// through packFont and judge its exit status, messages and generated source. The render tests draw
// on a fresh Screen, render it into an RgbFrame and compare single pixels, with the blink phase
// passed in as a flag; blinkLit, which gives that phase for a time, is tested separately.
bool blank(const Glyph& g) {
  for (const std::uint8_t row : g) {
    if (row != 0) {
      return false;
    }
  }
  return true;
}

TEST(Font, EveryPrintableCharacterHasAGlyphOfItsOwn) {
  std::set<Glyph> seen;
  for (int c = '!'; c <= '~'; ++c) {
    SCOPED_TRACE(static_cast<char>(c));
    const Glyph& g = glyphOf(static_cast<std::uint8_t>(c));
    EXPECT_FALSE(blank(g));
    // insert reports false when an equal bitmap is already in the set, so two characters drawn
    // alike fail here.
    EXPECT_TRUE(seen.insert(g).second) << "two characters share a glyph";
  }
  EXPECT_TRUE(blank(glyphOf(' ')));
}

TEST(Font, TheGamesSymbolsHaveGlyphsAndOtherCodesAreBlank) {
  for (const int code : {15, 26, 27, 176, 177}) {
    EXPECT_FALSE(blank(glyphOf(static_cast<std::uint8_t>(code)))) << code;
  }
  // Most of these codes border the drawn ones: 14 and 16 around 15, 25 and 28 around 26 and 27, 31
  // and 127 around the ASCII range, 175 and 178 around the shades.
  for (const int code : {0, 1, 14, 16, 25, 28, 31, 127, 128, 175, 178, 219, 255}) {
    EXPECT_TRUE(blank(glyphOf(static_cast<std::uint8_t>(code)))) << code;
  }
  EXPECT_NE(glyphOf(26), glyphOf(27));
  EXPECT_NE(glyphOf(176), glyphOf(177));
}

TEST(Font, NeighbouringCharactersNeverTouch) {
  // The rightmost column stays dark in every glyph but the underscore and the shades, which
  // are meant to run on into the next cell.
  for (int c = '!'; c <= '~'; ++c) {
    if (c == '_') {
      continue;
    }
    for (const std::uint8_t row : glyphOf(static_cast<std::uint8_t>(c))) {
      // Bit 0 is the rightmost column, because the highest bit is the leftmost pixel.
      EXPECT_EQ(row & 1, 0) << static_cast<char>(c);
    }
  }
}

// Runs the font packer on a folder holding one glyph file; returns its exit status and
// what it said.
std::pair<int, std::string> packFont(const std::string& fileText, std::string* generated) {
  test::TempFolder folder;
  test::writeFile(folder.path() / "glyphs.txt", fileText);
  const auto output = folder.path() / "font.cpp";
  const std::string command = std::string(ZIMBRO_BUILD_DIR) + "/pack_font " +
                              folder.path().string() + " " + output.string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string said;
  std::array<char, 256> buffer;
  // Reads to end of file before pclose, so the packer can't stall on a full pipe; a message longer
  // than the buffer arrives in pieces and is joined again.
  while (pipe && std::fgets(buffer.data(), buffer.size(), pipe)) {
    said += buffer.data();
  }
  const int status = pipe ? pclose(pipe) : -1;
  if (generated && status == 0) {
    *generated = test::readFile(output);
  }
  // pclose gives a wait status, not an exit code, so it has to be unpacked; a failed popen or a
  // death by signal comes back as -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said};
}

const char* const kGoodGlyph =
    "// a comment\n\ncode 65 A\n#......#\n........\n........\n........\n........\n"
    "........\n........\n.#######\n";

TEST(FontPacker, PacksGlyphsLeftmostPixelInTheHighestBit) {
  std::string generated;
  const auto [status, said] = packFont(kGoodGlyph, &generated);
  ASSERT_EQ(status, 0) << said;
  EXPECT_NE(generated.find("const std::uint8_t kBuiltinFont[256][8]"), std::string::npos);
  EXPECT_NE(generated.find("{129,0,0,0,0,0,0,127}"), std::string::npos);
}

TEST(FontPacker, RejectsFaultyFilesNamingFileAndLine) {
  const struct {
    const char* name;
    std::string text;
    int line;
    const char* says;
  } cases[] = {
      {"a stray line", "hello\n", 1, "expected a glyph header"},
      {"a row too short", "code 66\n########\n#######\n", 3, "exactly 8 pixels"},
      {"a foreign pixel", "\ncode 66\n###x####\n", 3, "neither '.' nor '#'"},
      {"a glyph cut short", "code 66\n........\n", 2, "ends after 1 of its 8 rows"},
      {"a code beyond 255", "code 256\n", 1, "outside 0..255"},
      {"a code drawn twice", std::string(kGoodGlyph) + "code 65\n", 12, "already drawn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [status, said] = packFont(c.text, nullptr);
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("glyphs.txt:" + std::to_string(c.line) + ":"), std::string::npos) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  }
}

constexpr Rgb kBlack = 0x000000, kBlue = 0x0000AA, kCyan = 0x00AAAA, kMagenta = 0xAA00AA,
              kGrey = 0xAAAAAA, kLightCyan = 0x55FFFF, kLightMagenta = 0xFF55FF,
              kBrightWhite = 0xFFFFFF, kLightRed = 0xFF5555, kYellow = 0xFFFF55;

TEST(ScreenRender, GraphicsPixelsShowTheBackgroundAndTheFixedColours) {
  const struct {
    int setColours;
    std::array<Rgb, 4> shown;
  } cases[] = {
      {16, {kBlack, kLightCyan, kLightMagenta, kBrightWhite}},
      {1, {kBlue, kCyan, kMagenta, kGrey}},
      {14, {kYellow, kLightCyan, kLightMagenta, kBrightWhite}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setColours);
    Screen s;
    s.enterGraphicsMode();
    s.setColours(c.setColours);
    for (int v = 0; v < 4; ++v) {
      s.plot(v, 0, v);
    }
    RgbFrame frame;
    s.render(frame, false);
    for (int v = 0; v < 4; ++v) {
      EXPECT_EQ(frame[v], c.shown[v]) << "pixel value " << v;
    }
    // Nothing was plotted at the last pixel, so it still holds value 0 and shows the background.
    EXPECT_EQ(frame[kScreenWidth * kScreenHeight - 1], c.shown[0]);
  }
}

TEST(ScreenRender, TextCellsShowTheirGlyphAndBlinkingCharactersOnlyWhenLit) {
  Screen s;
  s.setColours(28, 1, 4);  // blinking light red on blue; the border is not in the frame
  s.printItems({"H"});
  // Only characters printed from here on take these colours; the first H keeps its blinking ones,
  // and the second lands in the next cell, 8 pixels to the right.
  s.setColours(14, 0);
  s.printItems({"H"});
  const Glyph& h = glyphOf('H');
  for (const bool lit : {true, false}) {
    SCOPED_TRACE(lit ? "lit" : "dark");
    RgbFrame frame;
    s.render(frame, lit);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool on = h[y] & (0x80 >> x);
        // In the dark phase the glyph's pixels take the cell's background, so the whole cell turns
        // blue.
        EXPECT_EQ(frame[y * kScreenWidth + x], on && lit ? kLightRed : kBlue) << x << "," << y;
        EXPECT_EQ(frame[y * kScreenWidth + 8 + x], on ? kYellow : kBlack) << x << "," << y;
      }
    }
    EXPECT_EQ(frame[100 * kScreenWidth + 100], kBlack);
  }
}

// The display blinks at its own rate, whichever host shows it: lit for the first 4/15 s of
// every 8/15 s, from time 0.
TEST(ScreenRender, BlinkIsLitInTheFirstHalfOfEachEightFifteenthsOfASecond) {
  // Multiplies before dividing, since 4 / 15 alone is zero in integers.
  const PitTicks half = kPitHz * 4 / 15;
  EXPECT_TRUE(blinkLit(0));
  EXPECT_TRUE(blinkLit(half - 1));
  EXPECT_FALSE(blinkLit(half));
  EXPECT_FALSE(blinkLit(2 * half - 1));
  EXPECT_TRUE(blinkLit(2 * half));
  // About twice a second: fifteen lit halves begin in eight seconds.
  int litStarts = 0;
  // Starting at 1 leaves out the lit half that begins at time 0; the fifteenth start falls at
  // about eight seconds, so the end is included.
  for (PitTicks t = 1; t <= 8 * kPitHz; ++t) {
    litStarts += blinkLit(t) && !blinkLit(t - 1) ? 1 : 0;
  }
  EXPECT_EQ(litStarts, 15);
}

}  // namespace
}  // namespace zf
