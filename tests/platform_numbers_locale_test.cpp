// Numbers mean the same in every locale: a library that sets the process's locale (a toolkit,
// an input method) must change no number the game reads or writes. Every case runs in the C
// locale and again with the process in German and French, whose decimal mark is a comma.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/state_json.h"
#include "host/options.h"
#include "host/present/numeric_locale.h"
#include "host/sources/key_script.h"
#include "platform/numbers.h"
#include "startup/pictures.h"
#include "startup/saved_game.h"
#include "support/saved_games.h"
#include "support/test_host.h"

namespace zf {
namespace {

// Sets the whole process's locale, as the libraries in question do; made by the project's
// own script where the system lacks it. False when it cannot be had.
bool useLocale(const char* name) {
  if (std::setlocale(LC_ALL, name)) {
    return true;
  }
  if (::geteuid() == 0) {
    const std::string make = std::string(ZIMBRO_SOURCE_DIR) + "/tools/make_locales.sh";
    if (std::system(make.c_str()) == 0 && std::setlocale(LC_ALL, name)) {
      return true;
    }
  }
  return false;
}

// What the game makes of its numbers, everything of it in text.
struct Outcome {
  std::vector<std::string> printed;
  std::vector<std::string> read;
  std::string saved, savedAgain, stateAfterLoad, pictures, keys;
  std::string until;
};

std::string show(const std::optional<double>& v) {
  if (!v) {
    return "no number";
  }
  // Exact, with no library's formatting: the double's bits.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &*v, sizeof bits);
  return std::to_string(bits);
}

Outcome outcome() {
  Outcome o;
  for (float v : {2.0f, 2.0166666f, 2.222838f, 0.5f, -0.25f, 1.5e8f, 1e-9f, 1.983333f, 123456.7f,
                  9999999.5f, 0.03333334f}) {
    o.printed.push_back(numberText(v) + "|" + printedForm(v));
  }
  for (const char* text :
       {"2.222838", "1.5E+08", ".5", "-12", "1D3", "108.5", "1,5", "2,222838", " 1", "nan"}) {
    o.read.push_back(show(decimalValue(text)));
  }
  // A save of a game whose qualities are real, loaded in a fresh game and saved again.
  {
    test::Rig rig;
    test::fillGame(rig.g.s, 2);
    rig.g.s.quality[1] = 2.222838f;
    rig.g.s.quality[2] = 1.016667f;
    saveGame(rig.g);
    o.saved = test::readFile(rig.folder.path() / "data");
    test::Rig again;
    test::writeFile(again.folder.path() / "data", o.saved);
    EXPECT_EQ(loadGame(again.g), std::nullopt);
    EXPECT_EQ(again.g.s.quality[1], 2.222838f);
    EXPECT_EQ(again.g.s.quality[2], 1.016667f);
    o.stateAfterLoad = stateJson(again.g.s);
    saveGame(again.g);
    o.savedAgain = test::readFile(again.folder.path() / "data");
  }
  // A picture file of the built-in words, in the PC's forms of those integers.
  {
    test::Rig rig;
    std::string text;
    for (std::int16_t word : builtinPictureWords()) {
      text += numberText(word) + "\r\n";
    }
    test::writeFile(rig.folder.path() / "pics", text);
    loadPictures(rig.g);
    o.pictures = stateJson(rig.g.s);
  }
  for (const auto& [poll, key] : KeyScript::parse("12 a\n3000000000 #13\n7 F1\n").keys) {
    o.keys += std::to_string(poll) + ":" + std::to_string(key.code) + "/" +
              std::to_string(key.scan) + " ";
  }
  std::vector<std::string> args = {"zimbro", "--headless", "--until", "108.5"};
  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  const ParsedOptions parsed = parseOptions(static_cast<int>(argv.size()), argv.data());
  o.until = parsed.options.until ? show(parsed.options.until) : "refused";
  return o;
}

TEST(NumbersInEveryLocale, ReadAndWrittenAlikeInCGermanAndFrench) {
  ASSERT_TRUE(std::setlocale(LC_ALL, "C"));
  const Outcome plain = outcome();
  // The C locale's outcome is the PC's own.
  EXPECT_EQ(plain.printed[1], "2.016667| 2.016667 ");
  EXPECT_EQ(plain.printed[2], "2.222838| 2.222838 ");
  EXPECT_EQ(plain.printed[3], ".5| .5 ");
  EXPECT_EQ(plain.printed[5], "1.5E+08| 1.5E+08 ");
  EXPECT_EQ(plain.read[0], show(2.222838));
  EXPECT_EQ(plain.read[6], "no number");
  EXPECT_EQ(plain.until, show(108.5));
  EXPECT_EQ(test::linesOf(plain.saved)[28], "2.222838,2,1");

  std::vector<std::string> skipped;
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
    SCOPED_TRACE(name);
    if (!useLocale(name)) {
      skipped.push_back(name);
      continue;
    }
    // The locale bites: the C library itself now reads "2.5" as 2.
    EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",");
    const Outcome local = outcome();
    EXPECT_EQ(local.printed, plain.printed);
    EXPECT_EQ(local.read, plain.read);
    EXPECT_EQ(local.saved, plain.saved) << "a save is byte for byte the same";
    EXPECT_EQ(local.savedAgain, plain.savedAgain);
    EXPECT_EQ(local.savedAgain, plain.saved) << "a load and a save change nothing";
    EXPECT_EQ(local.stateAfterLoad, plain.stateAfterLoad);
    EXPECT_EQ(local.pictures, plain.pictures);
    EXPECT_EQ(local.keys, plain.keys);
    EXPECT_EQ(local.until, plain.until);
  }
  std::setlocale(LC_ALL, "C");
  if (!skipped.empty()) {
    GTEST_SKIP() << "no locale " << skipped.front()
                 << " here (tools/setup.sh --tests makes it, as root)";
  }
}

// The window host notes the numeric locale before the window system starts and puts it back
// after, saying so, when a library changed it.
TEST(NumbersInEveryLocale, TheWindowHostPutsBackANumericLocaleALibraryChanged) {
  ASSERT_TRUE(std::setlocale(LC_ALL, "C"));
  const NumericLocaleGuard untouched;
  EXPECT_EQ(untouched.restore(), "");
  if (!useLocale("de_DE.UTF-8")) {
    GTEST_SKIP() << "no locale de_DE.UTF-8 here (tools/setup.sh --tests makes it, as root)";
  }
  ASSERT_TRUE(std::setlocale(LC_ALL, "C"));
  const NumericLocaleGuard guard;
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // what a library loaded by the window may do
  testing::internal::CaptureStderr();
  EXPECT_EQ(guard.restore(), "de_DE.UTF-8");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("set the numeric locale to \"de_DE.UTF-8\""), std::string::npos) << said;
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_EQ(std::string(std::localeconv()->decimal_point), ".");
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace zf
