// Without a display the window refuses to open, says so and ends with status 2, instead of
// running unseen on a driver that shows nothing; one asked for by SDL_VIDEODRIVER still runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "support/test_host.h"

namespace zf {
namespace {

int run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NoDisplay, WithoutADisplayOrADriverAskedForTheGameSaysSoAndEndsWith2) {
  test::TempFolder dir;
  const auto err = dir.path() / "err.txt";
  const int status =
      run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
          "timeout 60 " +
          std::string(ZIMBRO_EXE) + " --dir " + dir.path().string() + " 2>" + err.string());
  EXPECT_EQ(status, 2);
  const std::string said = test::readFile(err);
  EXPECT_NE(said.find("no display could be opened"), std::string::npos) << said;
  EXPECT_NE(said.find("--headless"), std::string::npos) << said;
}

TEST(NoDisplay, PlayShSaysSoBeforeItInstallsOrBuildsAnything) {
  test::TempFolder dir;
  const auto err = dir.path() / "err.txt";
  const int status = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 " +
                         std::string(ZIMBRO_SOURCE_DIR) + "/play.sh >/dev/null 2>" + err.string());
  EXPECT_EQ(status, 2);
  EXPECT_NE(test::readFile(err).find("no display could be opened"), std::string::npos);
}

TEST(NoDisplay, AnInvisibleDriverAskedForByNameRuns) {
  for (const char* driver : {"offscreen"}) {
    test::TempFolder dir;
    const auto p = dir.path();
    test::writeFile(p / "keys.txt", "1 p\n2 1\n10 _\n");
    // The offscreen driver loads and unloads graphics libraries at run time, whose leftovers
    // LeakSanitizer can only report from an unknown module: leaks are not looked for here.
    const std::string cmd =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") +
        "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" SDL_VIDEODRIVER=" + driver +
        " SDL_AUDIODRIVER=dummy timeout 120 " + ZIMBRO_EXE + " --dir " + p.string() + " --keys " +
        (p / "keys.txt").string() + " 2>" + (p / "err.txt").string();
    EXPECT_EQ(run(cmd), 0) << driver << ": " << test::readFile(p / "err.txt");
  }
}

}  // namespace
}  // namespace zf
