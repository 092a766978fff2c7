// The command line's checks, and the outputs of a run: there whole or not at all, and a run
// whose output cannot be written fails with status 1 and says which.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/options.h"
#include "host/outputs/outputs.h"
#include "support/command_line.h"
#include "support/test_host.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// The command goes to bash inside single quotes, so it must hold no single quote itself; that is
// why the tests below quote only with double quotes. A shell that does not exit normally gives -1,
// which matches none of the statuses expected here.
int run(const std::string& command) {
  const int status = std::system(("bash -c '" + command + "'").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string exe() { return ZIMBRO_EXE; }

// An empty exitNow means the words were taken; otherwise it is the status to end with, and err
// holds what was printed to std::cerr.
struct Parsed {
  std::optional<int> exitNow;
  Options options;
  std::string err;
};

// Points std::cerr at a local buffer while the words are parsed. The old buffer has to be put back
// before this returns, or std::cerr would go on writing to a stream that no longer exists.
Parsed parse(std::vector<std::string> args) {
  std::ostringstream err;
  auto* old = std::cerr.rdbuf(err.rdbuf());
  const ParsedOptions parsed = test::parseWords(std::move(args));
  std::cerr.rdbuf(old);
  return {parsed.exitNow, parsed.options, err.str()};
}

TEST(CommandLine, RefusesWhatNeverEndsOrIsNoFolderWithAReadableRange) {
  test::TempFolder dir;
  const std::string file = (dir.path() / "a-file").string();
  test::writeFile(file, "not a folder");
  struct Case {
    std::vector<std::string> args;
    const char* says;  // nullptr: taken
  };
  // Each bound is tried on both sides: 18446744073709551616 is 2^64, one more than 64 bits hold,
  // and the number below it is taken. A --dir that does not exist yet is taken too; only one that
  // is a file is refused.
  const Case cases[] = {
      {{"--headless", "--until", "nan"}, "from 0 to 15000000000000"},
      {{"--headless", "--until", "inf"}, "from 0 to 15000000000000"},
      {{"--headless", "--until", "-1"}, "from 0 to 15000000000000"},
      {{"--headless", "--until", "1e300"}, "from 0 to 15000000000000"},
      {{"--headless", "--until", "5s"}, "from 0 to 15000000000000"},
      {{"--headless", "--polls", "18446744073709551616"}, "from 1 to 18446744073709551615"},
      {{"--headless", "--polls", "0"}, "from 1 to 18446744073709551615"},
      {{"--headless", "--polls", "-1"}, "from 1 to 18446744073709551615"},
      {{"--headless", "--polls", "1e3"}, "from 1 to 18446744073709551615"},
      {{"--headless", "--polls", ""}, "from 1 to 18446744073709551615"},
      {{"--headless", "--dir", file}, "not a folder"},
      {{"--dir", file}, "not a folder"},
      {{"--headless", "--polls", "18446744073709551615"}, nullptr},
      {{"--headless", "--polls", "1"}, nullptr},
      {{"--headless", "--until", "0"}, nullptr},
      {{"--headless", "--until", "80.76"}, nullptr},
      {{"--headless", "--until", "15000000000000"}, nullptr},
      {{"--headless", "--dir", dir.path().string()}, nullptr},
      {{"--headless", "--dir", (dir.path() / "new" / "folder").string()}, nullptr},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) {
      line += a + " ";
    }
    SCOPED_TRACE(line);
    const Parsed p = parse(c.args);
    if (c.says) {
      // An empty exitNow compares unequal to 2, so words wrongly taken fail here as well.
      EXPECT_EQ(p.exitNow, 2);
      EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
      // The length is checked because a bound printed in the wrong format could run to hundreds of
      // digits and still contain the expected words.
      EXPECT_LT(p.err.size(), 160u) << "a range a person can read";
    } else {
      EXPECT_FALSE(p.exitNow.has_value()) << p.err;
    }
  }
  // The largest count must arrive exactly. Read by way of a double it would round up to 2^64,
  // which does not fit.
  EXPECT_EQ(parse({"--headless", "--polls", "18446744073709551615"}).options.polls,
            18446744073709551615u);
  EXPECT_EQ(parse({"--headless", "--until", "80.76"}).options.until, 80.76);
}

TEST(CommandLine, ADirThatIsAFileStopsTheProgramAtOnce) {
  test::TempFolder dir;
  const auto p = dir.path();
  test::writeFile(p / "data", "not a folder");
  // The five polls keep the run short should the folder be accepted by mistake, so the test fails
  // on the status and does not hang.
  EXPECT_EQ(run(exe() + " --headless --polls 5 --dir " + (p / "data").string() + " 2>" +
                (p / "err.txt").string()),
            2);
  EXPECT_NE(test::readFile(p / "err.txt").find("not a folder"), std::string::npos);
  EXPECT_EQ(test::readFile(p / "data"), "not a folder");
}

// The names in a folder.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives names in no set order; sorted, they can be compared with a list
  // written in alphabetical order.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(HeadlessOutputs, AnOutputThatCannotBeWrittenFailsTheRunAndNamesIt) {
  test::TempFolder dir;
  const auto p = dir.path();
  test::writeFile(p / "keys.txt", "1 p\n2 1\n");
  // The game gets a folder of its own, so whatever a run keeps there does not show up in the
  // listing of p at the end.
  fs::create_directory(p / "game");
  fs::create_directory(p / "a-folder");
  const std::vector<std::string> options = {"--state", "--screen", "--text", "--audio", "--record"};
  // A full device is found only when written (status 1); a folder that is missing or takes no
  // file is found at the start, before the run plays (status 2).
  const std::vector<std::pair<std::string, int>> targets = {
      {"/dev/full", 1},                              // a full device
      {"/proc/zimbro-out", 2},                       // a folder that takes no new file
      {(p / "no-such-folder" / "out").string(), 2},  // a folder that is not there
      {(p / "a-folder").string(), 2},                // a folder in the file's place
  };
  // Five options on four targets make 20 runs that share one folder, so the listing after the
  // loops finds a leftover from any of them.
  for (const std::string& option : options) {
    for (const auto& [target, expected] : targets) {
      SCOPED_TRACE(option + " " + target);
      const int status = run(exe() + " --headless --dir " + (p / "game").string() + " --keys " +
                             (p / "keys.txt").string() + " --polls 400 " + option + " " + target +
                             " 2>" + (p / "err.txt").string());
      EXPECT_EQ(status, expected);
      const std::string err = test::readFile(p / "err.txt");
      // The colon and space after the target are part of the match: the message must name the path
      // exactly as given and go on from there.
      EXPECT_NE(err.find("cannot write " + target + ": "), std::string::npos) << err;
    }
  }
  // The shell's redirection makes err.txt; the other names were there before the first run. A
  // partial or temporary file would add a name.
  EXPECT_EQ(namesIn(p), (std::vector<std::string>{"a-folder", "err.txt", "game", "keys.txt"}));
  EXPECT_TRUE(namesIn(p / "a-folder").empty());
}

// The screen as PPM, which every build can write: the header, then each pixel's red, green and
// blue, row by row from the top left; and, like every output, nothing at all when it fails.
TEST(HeadlessOutputs, AScreenNamedPpmHoldsThePixelsTheDisplayShows) {
  test::TempFolder dir;
  Screen screen;
  screen.enterGraphicsMode();
  screen.setColours(1, 0);
  screen.plot(5, 7, 3);
  // This is the last pixel of the picture, so a row or column that is cut off or shifted shows up
  // in its three bytes.
  screen.plot(319, 199, 2);
  EXPECT_TRUE(isPpmName(dir.path() / "s.ppm"));
  EXPECT_FALSE(isPpmName(dir.path() / "s.png"));
  writeScreenPpm(screen, dir.path() / "s.ppm");
  const std::string bytes = test::readFile(dir.path() / "s.ppm");
  const std::string header = "P6\n320 200\n255\n";
  // The header is 15 bytes and the pixels 192000, 192015 in all. This is an assertion because
  // pixelAt reads by offset and must not run past the end.
  ASSERT_EQ(bytes.size(), header.size() + 320 * 200 * 3);
  EXPECT_EQ(bytes.substr(0, header.size()), header);
  RgbFrame frame;
  screen.render(frame, true);
  const auto pixelAt = [&](int x, int y) {
    // For (5, 7) the pixel number is 7 * 320 + 5 = 2245, so its red byte is at 15 + 2245 * 3 =
    // 6750. For (319, 199) it is at 192012, which leaves just the last three bytes.
    const std::size_t at = header.size() + (static_cast<std::size_t>(y) * 320 + x) * 3;
    // Each byte is made unsigned first: where char is signed, a value of 128 or more would turn
    // negative and its sign bits would overwrite the colours above it.
    return static_cast<Rgb>(static_cast<unsigned char>(bytes[at]) << 16 |
                            static_cast<unsigned char>(bytes[at + 1]) << 8 |
                            static_cast<unsigned char>(bytes[at + 2]));
  };
  EXPECT_EQ(pixelAt(5, 7), frame[7 * 320 + 5]);
  EXPECT_EQ(pixelAt(319, 199), frame[199 * 320 + 319]);
  EXPECT_EQ(pixelAt(0, 0), frame[0]);
  // A picture all of one colour could pass the three comparisons with the frame, so the plotted
  // pixels must also differ from the background and from each other.
  EXPECT_NE(pixelAt(5, 7), pixelAt(0, 0));
  EXPECT_NE(pixelAt(319, 199), pixelAt(5, 7));

  EXPECT_THROW(writeScreenPpm(screen, dir.path() / "no-such-folder" / "s.ppm"), std::runtime_error);
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"s.ppm"}));
}

// A disk that fills up while the outputs are written: each output is as it was before the
// run, or whole; no cut file and no temporary is left.
TEST(HeadlessOutputs, AFullDiskLeavesNoCutFile) {
  test::TempFolder dir;
  const auto p = dir.path();
  test::writeFile(p / "keys.txt", "1 p\n2 1\n");
  fs::create_directory(p / "game");
  const std::vector<std::string> options = {"--state", "--screen", "--audio"};
  for (const std::string& option : options) {
    SCOPED_TRACE(option);
    // Written afresh for each option, so every run starts with a known earlier output to keep.
    test::writeFile(p / "out", "the last run's output");
    // Files may grow to 2 KB: the state, the picture and the sound of 3000 polls do not fit.
    const int status =
        run("trap \"\" XFSZ; ulimit -f 2; " + exe() + " --headless --dir " + (p / "game").string() +
            " --keys " + (p / "keys.txt").string() + " --polls 3000 " + option + " " +
            (p / "out").string() + " 2>" + (p / "err.txt").string());
    // The shell ignores XFSZ and the program inherits that, so a write past the limit comes back
    // as an error it can report. By default the signal would kill it, with no message and no
    // status 1.
    EXPECT_EQ(status, 1);
    EXPECT_NE(test::readFile(p / "err.txt").find("cannot write " + (p / "out").string()),
              std::string::npos)
        << test::readFile(p / "err.txt");
    EXPECT_EQ(test::readFile(p / "out"), "the last run's output");
    EXPECT_EQ(namesIn(p), (std::vector<std::string>{"err.txt", "game", "keys.txt", "out"}));
  }
}

// Reads four bytes, lowest first, by starting from the highest: 44 AC 00 00 gives 0, 0, AC and
// then AC44, which is 44100. The caller makes sure that at + 3 is inside the string.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) {
    v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return v;
}

TEST(HeadlessOutputs, TheStreamedWavSaysItsTrueSizes) {
  test::TempFolder dir;
  const auto file = dir.path() / "a.wav";
  WavStream wav(file);
  wav.add({0, kPitHz / 10, 440});
  // The tones cover 0 to 0.1 s and 0.2 to 0.5 s, with a gap between them that the stream has to
  // fill.
  wav.add({kPitHz / 5, kPitHz / 2, 880});
  wav.finish(kPitHz);  // one second, the last half silent
  const std::string bytes = test::readFile(file);
  // One second is 48000 samples of two bytes after a 44-byte header, 96044 bytes in all. The size
  // at offset 4 leaves out the first 8 bytes and is 96036; the one at offset 40 counts the samples
  // alone and is 96000.
  ASSERT_EQ(bytes.size(), 44u + 2 * kSampleRate);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(le32(bytes, 40), 2u * kSampleRate);
  // Sound where the tones were, silence where they were not.
  auto sample = [&](std::size_t n) {
    // The low byte comes first. The cast to 16 bits gives the sample its sign back, as the two
    // joined bytes are a positive int until then.
    return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[44 + 2 * n]) |
                                     (static_cast<unsigned char>(bytes[45 + 2 * n]) << 8));
  };
  int loud = 0;
  for (std::size_t n = 0; n < kSampleRate / 10; ++n) {
    loud += sample(n) != 0 ? 1 : 0;
  }
  // A tone may pass through zero, so not every sample has to sound: more than 2400 of the first
  // 4800 is enough.
  EXPECT_GT(loud, kSampleRate / 20);
  // The check starts at 0.6 s, a tenth of a second after the last tone ends, and leaves the
  // samples right after that end unchecked.
  for (std::size_t n = kSampleRate * 6 / 10; n < kSampleRate; ++n) {
    ASSERT_EQ(sample(n), 0) << n;
  }
}

TEST(HeadlessOutputs, ASoundLongerThanAWavHoldsFailsAndLeavesNoFile) {
  test::TempFolder dir;
  const auto file = dir.path() / "a.wav";
  test::writeFile(file, "the last run's sound");
  try {
    // A limit of one second stands for the 4 GiB a WAV file can say it holds.
    WavStream wav(file, 2 * kSampleRate);
    // Three seconds need 288000 bytes and the limit is 96000. Either this call or finish may
    // throw; the test accepts both.
    wav.add({0, 3 * kPitHz, 440});
    wav.finish(3 * kPitHz);
    ADD_FAILURE() << "a WAV past its limit was written";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("cannot write " + file.string()), std::string::npos)
        << e.what();
    EXPECT_NE(std::string(e.what()).find("1 seconds a WAV file can hold"), std::string::npos)
        << e.what();
  }
  // The stream was destroyed on the way to the handler, so its own tidying up is done by now and
  // counts in these two checks.
  EXPECT_EQ(test::readFile(file), "the last run's sound");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a.wav"});
  // 44739 seconds are 12 hours (43200) and 1539 seconds more, which is 25 minutes and 39 seconds.
  EXPECT_EQ(kWavDataLimit / 2 / kSampleRate, 44739u) << "12 h 25 min at 48000 Hz, 16 bits";
}

TEST(HeadlessOutputs, AWavToAPipeGetsItsHeaderFirst) {
  test::TempFolder dir;
  const auto p = dir.path();
  test::writeFile(p / "keys.txt", "1 p\n2 1\n");
  // A pipeline ends with the status of its last command, here cat. PIPESTATUS, which bash
  // provides, gives the game's own status instead.
  ASSERT_EQ(run(exe() + " --headless --dir " + p.string() + " --keys " + (p / "keys.txt").string() +
                " --polls 500 --audio /dev/stdout | cat >" + (p / "piped.wav").string() +
                "; exit ${PIPESTATUS[0]}"),
            0);
  ASSERT_EQ(run(exe() + " --headless --dir " + p.string() + " --keys " + (p / "keys.txt").string() +
                " --polls 500 --audio " + (p / "a.wav").string()),
            0);
  const std::string piped = test::readFile(p / "piped.wav");
  EXPECT_GT(piped.size(), 44u);
  // Both runs have the same keys and polls. A pipe cannot be rewound to correct the header, so
  // equal bytes show that the sizes sent first were already right.
  EXPECT_EQ(piped, test::readFile(p / "a.wav"));
}

}  // namespace
}  // namespace zf
