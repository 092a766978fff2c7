// The real zimbro executable: headless with a key script and its outputs, the SDL host under
// SDL's dummy drivers ended by a scripted stop key, and the command line's refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/test_host.h"

namespace zf {
namespace {

// The command goes through the shell, so redirections, variable settings and background jobs work
// in it. The raw wait status is decoded to the exit code, and -1 stands for an end without one,
// such as a signal, so it matches neither the 0 nor the 2 the tests expect.
int run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string exe() { return ZIMBRO_EXE; }

TEST(Smoke, HeadlessRunWritesEveryOutput) {
  test::TempFolder dir;
  const auto p = dir.path();
  // Each script line is a poll number and the key given at that poll; a line starting with a
  // semicolon is a remark.
  test::writeFile(p / "keys.txt", "; menu: play, beginner\n1 p\n2 1\n");
  const std::string cmd = exe() + " --headless --dir " + p.string() + " --keys " +
                          (p / "keys.txt").string() + " --polls 300 --state " +
                          (p / "s.json").string() + " --screen " + (p / "s.png").string() +
                          " --text " + (p / "t.txt").string() + " --audio " +
                          (p / "a.wav").string() + " 2>" + (p / "err.txt").string();
  // Stops here on failure, since everything below reads the files this run writes.
  ASSERT_EQ(run(cmd), 0) << test::readFile(p / "err.txt");

  const std::string png = test::readFile(p / "s.png");
  // The height field ends at byte 23, so a shorter file would be read out of range below.
  ASSERT_GT(png.size(), 24u);
  // Byte 0 of a PNG signature is not a letter, so the name is looked for from byte 1.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // IHDR: width and height big-endian at bytes 16 and 20.
  auto be32 = [&](std::size_t at) {
    // The casts keep a byte above 127 from being sign-extended: the height 200 is stored as 0, 0,
    // 0, 0xC8, and 0xC8 as a signed char would give -56. The width 320 is 0, 0, 1, 0x40, that is
    // 256 + 64.
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 320u);
  EXPECT_EQ(be32(20), 200u);

  std::istringstream text(test::readFile(p / "t.txt"));
  std::string line;
  int lines = 0;
  while (std::getline(text, line)) {
    // Rows keep their trailing blanks, so even an empty row counts 40 characters.
    EXPECT_EQ(line.size(), 40u) << "line " << lines + 1;
    ++lines;
  }
  EXPECT_EQ(lines, 25);

  const std::string wav = test::readFile(p / "a.wav");
  // A plain PCM header takes 44 bytes. Bytes 4 to 7 hold a size that varies with the sound, so the
  // checks pass over them.
  ASSERT_GE(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");

  const std::string state = test::readFile(p / "s.json");
  EXPECT_NE(state.find("\"weekTicks\""), std::string::npos);
  EXPECT_NE(state.find("\"key$\""), std::string::npos);
  EXPECT_NE(state.find("\"price\""), std::string::npos);
}

TEST(Smoke, HeadlessRunsAreIdentical) {
  test::TempFolder dir;
  const auto p = dir.path();
  test::writeFile(p / "keys.txt", "1 p\n2 1\n40 w\n90 s\n");
  std::string outs[2];
  for (int i = 0; i < 2; ++i) {
    // Each run gets its own state file, so the second cannot be compared with a leftover of the
    // first.
    const auto state = p / ("s" + std::to_string(i) + ".json");
    ASSERT_EQ(run(exe() + " --headless --dir " + p.string() + " --keys " +
                  (p / "keys.txt").string() + " --polls 400 --state " + state.string()),
              0);
    outs[i] = test::readFile(state);
  }
  // Two empty results would also be equal and prove nothing.
  EXPECT_FALSE(outs[0].empty());
  EXPECT_EQ(outs[0], outs[1]);
}

TEST(Smoke, BadCommandLinesAreRefusedWithStatus2) {
  test::TempFolder dir;
  const auto p = dir.path();
  test::writeFile(p / "bad.txt", "1 p\n2 xx\n");
  const std::string quiet = " >/dev/null 2>" + (p / "err.txt").string();
  EXPECT_EQ(run(exe() + " --no-such-option" + quiet), 2);
  EXPECT_EQ(run(exe() + " --polls 5" + quiet), 2);  // a headless option without --headless
  EXPECT_EQ(run(exe() + " --headless --keys " + (p / "bad.txt").string() + quiet), 2);
  EXPECT_NE(test::readFile(p / "err.txt").find("line 2"), std::string::npos);
  EXPECT_EQ(run(exe() + " --help >/dev/null"), 0);
}

TEST(Smoke, WithoutADisplayTheWindowRefusesAndNamesHeadless) {
  test::TempFolder dir;
  const auto err = dir.path() / "err.txt";
  // Naming the x11 driver keeps SDL from falling back to another one, and without the display
  // variables it has nothing to connect to.
  const int status = run("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + exe() +
                         " --dir " + dir.path().string() + " 2>" + err.string());
  EXPECT_EQ(status, 2);
  EXPECT_NE(test::readFile(err).find("--headless"), std::string::npos);
}

TEST(Smoke, WindowUnderDummyDriversEndsOnTheScriptedStopKey) {
  test::TempFolder dir;
  const auto p = dir.path();
  // The menu: play, beginner; then the stop key during the first week.
  test::writeFile(p / "keys.txt", "1 p\n2 1\n10 _\n");
  // If the stop key failed to end the game, timeout would end it with status 124 and the test
  // would fail instead of hanging.
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 " + exe() +
                          " --dir " + p.string() + " --keys " + (p / "keys.txt").string() +
                          " --record " + (p / "rec.txt").string() + " 2>" +
                          (p / "err.txt").string();
  EXPECT_EQ(run(cmd), 0) << test::readFile(p / "err.txt");
  // A recorded key follows a space after its number, so this finds the stop key itself in the
  // record.
  EXPECT_NE(test::readFile(p / "rec.txt").find(" _"), std::string::npos);
}

TEST(Smoke, WithoutAnAudioDeviceTheGameRunsSilentlyAndSaysSoOnce) {
  test::TempFolder dir;
  const auto p = dir.path();
  test::writeFile(p / "keys.txt", "1 p\n2 1\n10 _\n");
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver timeout 120 " +
                          exe() + " --dir " + p.string() + " --keys " + (p / "keys.txt").string() +
                          " 2>" + (p / "err.txt").string();
  EXPECT_EQ(run(cmd), 0);
  const std::string err = test::readFile(p / "err.txt");
  const auto first = err.find("no audio device");
  // Without this stop a missing message would pass the next check: npos + 1 wraps to 0, and the
  // second search would find nothing either.
  ASSERT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find("no audio device", first + 1), std::string::npos) << err;
}

TEST(Smoke, AWindowClosedDuringASoundWaitEndsTheProgramCleanly) {
  // SDL turns SIGTERM into the window's close; four seconds in, the title is holding the game
  // in a foreground sound wait.
  test::TempFolder dir;
  const auto p = dir.path();
  // The final wait hands on the game's own exit status. A process killed outright by SIGTERM would
  // give 143 (128 + 15), so 0 shows that it handled the close and returned normally.
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + exe() + " --dir " +
                          p.string() + " 2>" + (p / "err.txt").string() + " & pid=$!; sleep 4; " +
                          "kill -TERM $pid; wait $pid";
  // The single quotes keep the outer shell from expanding $! and $pid before bash runs the line,
  // so the command must contain no single quote.
  EXPECT_EQ(run("bash -c '" + cmd + "'"), 0) << test::readFile(p / "err.txt");
}

}  // namespace
}  // namespace zf
