// The picture packer refuses faulty art with a message that names the file and the line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_host.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// Runs the built pack_pictures program through the shell on a temporary copy of the project's art,
// in which only rufSprite.txt is changed. Each faulty version must give exit status 1 and an error
// text containing the expected place. A harmless change of line ends must instead give the same
// picture file as the build's own.
struct Fault {
  const char* what;
  const char* rufArt;  // the new rufSprite.txt, or nullptr to leave the file out
  const char* where;   // what the message must name
};

// Line numbers count from 1. A missing row is reported at the last line present, so four rows of
// five give ":4", while a sixth row gives ":6".
const Fault kFaults[] = {
    {"missing file", nullptr, "rufSprite.txt"},
    {"row too narrow", "..c..\n.mmm.\nmmwm\nmmmmm\n.mmm.\n", "rufSprite.txt:3"},
    {"row too wide", "..c..\n.mmm.\nmmwmm\nmmmmmm\n.mmm.\n", "rufSprite.txt:4"},
    {"unknown colour", "..c..\n.mXm.\nmmwmm\nmmmmm\n.mmm.\n", "rufSprite.txt:2"},
    {"row too many", "..c..\n.mmm.\nmmwmm\nmmmmm\n.mmm.\n.....\n", "rufSprite.txt:6"},
    {"row missing", "..c..\n.mmm.\nmmwmm\nmmmmm\n", "rufSprite.txt:4"},
    {"blank line inside", "..c..\n.mmm.\n\nmmwmm\nmmmmm\n.mmm.\n", "rufSprite.txt:3"},
};

TEST(PicturePacker, FaultyArtStopsThePackerNamingFileAndLine) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.what);
    test::TempFolder folder;
    const fs::path art = folder.path() / "pics";
    // A fresh copy for each fault keeps one case's edit out of the next; without the recursive
    // option, subfolders are not copied.
    fs::copy(fs::path(ZIMBRO_SOURCE_DIR) / "assets" / "pics", art);
    if (fault.rufArt) {
      test::writeFile(art / "rufSprite.txt", fault.rufArt);
    } else {
      fs::remove(art / "rufSprite.txt");
    }
    const fs::path err = folder.path() / "err.txt";
    const std::string command = std::string(ZIMBRO_BUILD_DIR) + "/pack_pictures " + art.string() +
                                " " + (folder.path() / "out.pics").string() + " " +
                                (folder.path() / "out.cpp").string() + " 2> " + err.string();
    const int status = std::system(command.c_str());
    // std::system returns a wait status, so WEXITSTATUS means something only after a normal exit.
    // The shell gives 127 for a program it cannot find, which the check for 1 tells apart from a
    // refusal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(test::readFile(err).find(fault.where), std::string::npos) << test::readFile(err);
  }
}

TEST(PicturePacker, GoodArtWithWindowsLineEndsPacksAsTheBuildDid) {
  test::TempFolder folder;
  const fs::path art = folder.path() / "pics";
  fs::copy(fs::path(ZIMBRO_SOURCE_DIR) / "assets" / "pics", art);
  // The same ruf drawn with CR LF line ends and an empty line after the last row.
  std::string ruf = test::readFile(art / "rufSprite.txt"), crlf;
  for (char c : ruf) {
    crlf += (c == '\n') ? std::string("\r\n") : std::string(1, c);
  }
  // An empty line passes only here at the end; between rows it is a fault, as in kFaults.
  test::writeFile(art / "rufSprite.txt", crlf + "\r\n");
  const std::string command = std::string(ZIMBRO_BUILD_DIR) + "/pack_pictures " + art.string() +
                              " " + (folder.path() / "out.pics").string() + " " +
                              (folder.path() / "out.cpp").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(test::readFile(folder.path() / "out.pics"),
            test::readFile(fs::path(ZIMBRO_BUILD_DIR) / "pics"));
}

}  // namespace
}  // namespace zf
