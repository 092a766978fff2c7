// The speaker queue: music strings, tones, and the waits of the two music modes measured on
// the headless host's virtual clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "support/test_host.h"

namespace zf {
namespace {

// Plays music strings and tones on a test rig and checks the spans the headless host received,
// each a frequency with a start and an end on its virtual clock. The clock's reading after a call
// shows how long the call held the game, which tells background from foreground music. Lengths are
// compared in sound units, which this conversion turns into clock ticks. Mode, note length and
// queue last from call to call, so tests comparing entries on a shared rig look only at what was
// added since.
constexpr PitTicks units(std::uint64_t n) { return n * kSoundUnit; }

// One span as the tests compare it; frequency 0 is a rest.
struct Entry {
  int frequency;
  std::uint64_t units;
};

// The entries the host was given since `from`, as frequency and length in sound units.
std::vector<Entry> entries(const test::Rig& rig, std::size_t from = 0) {
  std::vector<Entry> out;
  const auto& t = rig.host.timeline();
  for (std::size_t i = from; i < t.size(); ++i) {
    out.push_back({t[i].frequency, (t[i].end - t[i].start) / kSoundUnit});
  }
  return out;
}

void expectEntries(const std::vector<Entry>& got, const std::vector<Entry>& want) {
  // Leaves this helper on a wrong count, since the loop would otherwise index past a shorter list;
  // the calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].frequency, want[i].frequency);
    EXPECT_EQ(got[i].units, want[i].units);
  }
}

void expectIllegal(test::Rig& rig, const std::string& music) {
  SCOPED_TRACE(music);
  try {
    rig.m.speaker.playMusic(music);
    // Records a failure without throwing, so the handler below sees only what playMusic throws; an
    // exception of another type escapes and fails the test.
    ADD_FAILURE() << "no failure";
  } catch (const MachineFailure& f) {
    EXPECT_STREQ(f.what(), failure::kIllegalFunctionCall);
  }
}

TEST(Music, StartsInForegroundWithLengthFour) {
  test::Rig rig;
  EXPECT_TRUE(rig.m.speaker.foreground());
  EXPECT_EQ(rig.m.speaker.noteLength(), 4);
  EXPECT_EQ(rig.m.speaker.queued(), 0);
}

TEST(Music, LengthsLastTheirSoundUnits) {
  // d is the whole part of 1164 / n: 1164 / 16 = 72.75 gives 72.
  struct Case {
    int n;
    std::uint64_t d;
  } cases[] = {{1, 1164}, {4, 291}, {8, 145}, {12, 97}, {16, 72},
               {25, 46},  {36, 32}, {60, 19}, {64, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    test::Rig rig;
    const std::string n = std::to_string(c.n);
    // For n = 25 this is "mbp25l25n37": a rest of 46 units, then 46 * 7 / 8 = 40 sounding and 46 /
    // 8 = 5 silent. Both parts round down, so together they may fall short of d.
    rig.m.speaker.playMusic("mbp" + n + "l" + n + "n37");
    // A rest of d units, then a note: 7/8 of d sounding and 1/8 silent.
    std::vector<Entry> want = {{0, c.d}, {523, c.d * 7 / 8}};
    if (c.d / 8 > 0) {
      want.push_back({0, c.d / 8});
    }
    expectEntries(entries(rig), want);
    EXPECT_EQ(rig.host.now(), 0u);
  }
}

TEST(Music, NotesHaveTheirFrequencies) {
  struct Case {
    int n;
    int hz;
  } cases[] = {{22, 220}, {37, 523}, {44, 784},  {49, 1047}, {1, 65},
               {12, 123}, {13, 131}, {61, 2093}, {73, 4186}, {84, 7902}};
  test::Rig rig;
  // Length 64 lasts 18 units, so a note splits into 18 * 7 / 8 = 15 and 18 / 8 = 2 units, while a
  // rest keeps all 18.
  rig.m.speaker.playMusic("mbl64");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const std::size_t from = rig.host.timeline().size();
    rig.m.speaker.playMusic("n" + std::to_string(c.n));
    expectEntries(entries(rig, from), {{c.hz, 15}, {0, 2}});
  }
  const std::size_t from = rig.host.timeline().size();
  rig.m.speaker.playMusic("n0");  // a rest of the note length
  expectEntries(entries(rig, from), {{0, 18}});
}

TEST(Music, BackgroundNoteQueuesAToneAndARestAndReturnsAtOnce) {
  test::Rig rig;
  rig.m.speaker.playMusic("mbl36");
  rig.m.speaker.playMusic("n37");
  expectEntries(entries(rig), {{523, 28}, {0, 4}});
  EXPECT_EQ(rig.host.now(), 0u);
  EXPECT_EQ(rig.host.timeline()[0].start, 0u);
  EXPECT_EQ(rig.host.timeline()[1].start, units(28));
  EXPECT_EQ(rig.m.speaker.queued(), 2);
  EXPECT_EQ(rig.m.speaker.endOfQueue(), units(32));
}

TEST(Music, CaseBlanksAndSemicolonsDoNotMatter) {
  test::Rig a;
  test::Rig b;
  a.m.speaker.playMusic("mbl36n37");
  b.m.speaker.playMusic(" MB ; L 36;N37 ");
  expectEntries(entries(b), {{523, 28}, {0, 4}});
  EXPECT_EQ(a.host.timeline().size(), b.host.timeline().size());
  EXPECT_FALSE(b.m.speaker.foreground());
  EXPECT_EQ(b.m.speaker.noteLength(), 36);
}

TEST(Music, ModeAndLengthLastFromOneStringToTheNext) {
  test::Rig rig;
  rig.m.speaker.playMusic("mbl8");
  rig.m.speaker.playMusic("n37");
  expectEntries(entries(rig), {{523, 126}, {0, 18}});
  EXPECT_FALSE(rig.m.speaker.foreground());
  EXPECT_EQ(rig.host.now(), 0u);
}

TEST(Music, ForegroundWaitsForAllEarlierSoundThenLeavesItsRestSounding) {
  test::Rig rig;
  rig.m.speaker.playMusic("mbp4p4");  // 2 x 291 units in the background
  EXPECT_EQ(rig.host.now(), 0u);
  rig.m.speaker.playMusic("mfp1");
  // The foreground pause waits for the two 291-unit rests, then queues its own and returns with
  // that one still running.
  EXPECT_EQ(rig.host.now(), units(582));
  EXPECT_EQ(rig.m.speaker.endOfQueue(), units(582 + 1164));
  // The next sound operation waits for that rest.
  rig.m.speaker.soundTone(800, 1);
  EXPECT_EQ(rig.host.now(), units(582 + 1164));
}

TEST(Music, ForegroundPausesHoldTheGameAsLongAsTheirRests) {
  // A foreground pause first waits for everything before it. With two pauses the second waits out
  // the first, so one is held and one is left; with six, five are held. The 72 units of earlier
  // sound are not part of heldUnits.
  struct Case {
    const char* music;
    std::uint64_t heldUnits;  // after the earlier sound has ended
    std::uint64_t leftUnits;  // still queued when the call returns
    bool foregroundAfter;
  } cases[] = {{"mfp1p1mb", 1164, 1164, false},
               {"mfp1p1p1p1p1p1", 5 * 1164, 1164, true},
               {"mfp1", 0, 1164, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music);
    test::Rig rig;
    rig.m.speaker.playMusic("mbl16n37");  // 72 units of earlier sound
    rig.m.speaker.playMusic(c.music);
    EXPECT_EQ(rig.host.now(), units(72 + c.heldUnits));
    EXPECT_EQ(rig.m.speaker.endOfQueue() - rig.host.now(), units(c.leftUnits));
    EXPECT_EQ(rig.m.speaker.foreground(), c.foregroundAfter);
  }
  // "mfp1p1mb" holds about 2 seconds.
  EXPECT_NEAR(static_cast<double>(units(1164)) / kPitHz, 2.0, 0.01);
}

TEST(Music, EntriesFollowOneAnotherOrStartNowAfterSilence) {
  test::Rig rig;
  rig.m.speaker.playMusic("mbl16n37");
  rig.host.advance(units(1000));  // the game ran on; the queue has long run dry
  EXPECT_EQ(rig.m.speaker.queued(), 0);
  rig.m.speaker.playMusic("p16");
  const ToneSpan& rest = rig.host.timeline().back();
  EXPECT_EQ(rest.start, units(1000));
  EXPECT_EQ(rest.end, units(1072));
  for (std::size_t i = 1; i < rig.host.timeline().size(); ++i) {
    EXPECT_GE(rig.host.timeline()[i].start, rig.host.timeline()[i - 1].end);
  }
}

TEST(Music, AFullBackgroundQueueWaitsForRoom) {
  test::Rig rig;
  rig.m.speaker.playMusic("mb");
  // A tone of one clock tick lasts 32 units, and background mode lets all 256 go in without
  // waiting.
  for (int i = 0; i < kSoundQueueLimit; ++i) {
    rig.m.speaker.soundTone(1000, 1);
  }
  EXPECT_EQ(rig.host.now(), 0u);
  EXPECT_EQ(rig.m.speaker.queued(), kSoundQueueLimit);
  // The 257th entry waits until the first has finished, and goes at the end of the queue.
  rig.m.speaker.soundTone(1000, 1);
  EXPECT_EQ(rig.host.now(), units(32));
  EXPECT_EQ(rig.host.timeline().back().start, units(256 * 32));
  EXPECT_EQ(rig.m.speaker.queued(), kSoundQueueLimit);
  // A note (tone and rest) into a full queue waits once for each entry.
  rig.m.speaker.playMusic("l64n37");
  // One wait was made above, and the note's tone and rest add one each, hence three finished
  // entries of 32 units.
  EXPECT_EQ(rig.host.now(), units(3 * 32));
  EXPECT_EQ(rig.m.speaker.queued(), kSoundQueueLimit);
}

TEST(Tone, LastsItsClockTicksInSoundUnits) {
  // The lengths fit 32 units a tick, rounded to the nearest, with one unit as the least: 0.05
  // gives 1.6 and so 2, 18.2 gives 582.4 and so 582, and 0 gives 1.
  struct Case {
    int hz;
    float ticks;
    std::uint64_t units;
  } cases[] = {{800, 1.0f, 32}, {16000, 0.02f, 1}, {37, 0.0f, 1},    {32767, 2.5f, 80},
               {440, 0.03f, 1}, {440, 0.05f, 2},   {440, 18.2f, 582}};
  test::Rig rig;
  rig.m.speaker.playMusic("mb");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    const std::size_t from = rig.host.timeline().size();
    rig.m.speaker.soundTone(c.hz, c.ticks);
    expectEntries(entries(rig, from), {{c.hz, c.units}});
  }
}

TEST(Tone, OutOfRangeIsAnIllegalFunctionCall) {
  // 36 and 32768 lie just outside the accepted 37 to 32767. NAN compares false with every limit,
  // so testing only for too small or too large would let it through.
  struct Case {
    int hz;
    float ticks;
  } cases[] = {{36, 1}, {32768, 1}, {0, 1}, {-800, 1}, {800, -1}, {800, 65536}, {800, NAN}};
  test::Rig rig;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hz);
    try {
      rig.m.speaker.soundTone(c.hz, c.ticks);
      ADD_FAILURE() << "no failure";
    } catch (const MachineFailure& f) {
      EXPECT_STREQ(f.what(), failure::kIllegalFunctionCall);
    }
  }
  EXPECT_TRUE(rig.host.timeline().empty());
}

TEST(Tone, AForegroundClickWaitsForThePreviousSoundThenReturns) {
  test::Rig rig;
  rig.m.speaker.playMusic("mbp4mf");
  rig.m.speaker.soundTone(16000, 0.02f);
  EXPECT_EQ(rig.host.now(), units(291));
  EXPECT_EQ(rig.host.timeline().back().start, units(291));
  EXPECT_EQ(rig.m.speaker.endOfQueue(), units(292));
}

TEST(Music, AnythingElseIsAnIllegalFunctionCall) {
  test::Rig rig;
  // "p0" is refused although "n0" is a rest. The long number exceeds 64 bits and must be refused,
  // not wrap round into the range of notes.
  for (const char* bad :
       {"x",   "l0",  "l65", "n85",  "p0", "p65", "m",   "mx",  "mn",
        "l",   "n",   "p",   "t120", "o4", "c",   "l4.", "n-1", "n99999999999999999999",
        "mb,", "\x80"}) {
    expectIllegal(rig, bad);
  }
  // The length is given so that the zero byte stays in; without it the string would end at "n3", a
  // valid note.
  expectIllegal(rig, std::string("n3\0", 3));
}

TEST(Music, RandomStringsEitherPlayOrFailCleanly) {
  // The fixed seed gives the same strings on every run. They share one rig, so mode, note length
  // and queue carry over from each string to the next.
  std::mt19937 random(7);
  const std::string alphabet = "mMfFbBlLnNpP0123456789 ;x.-";
  test::Rig rig;
  for (int i = 0; i < 2000; ++i) {
    std::string music;
    const int length = static_cast<int>(random() % 12);
    for (int k = 0; k < length; ++k) {
      music += alphabet[random() % alphabet.size()];
    }
    try {
      rig.m.speaker.playMusic(music);
    } catch (const MachineFailure& f) {
      EXPECT_STREQ(f.what(), failure::kIllegalFunctionCall);
    }
    EXPECT_LE(rig.m.speaker.queued(), kSoundQueueLimit);
  }
}

}  // namespace
}  // namespace zf
