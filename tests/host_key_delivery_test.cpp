// Keystroke sources: each is asked once before every poll, in the order they were added, and
// a source taken away types no more.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/sources/key_delivery.h"
#include "support/test_host.h"

namespace zf {
namespace {

// Types its letter before every poll whose number is a multiple of `every`, and notes the
// polls it was asked about.
class EveryNth : public KeySource {
 public:
  EveryNth(char letter, std::uint64_t every) : letter_(letter), every_(every) {}
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override {
    asked.push_back(poll);
    if (poll % every_ == 0) {
      out.push_back(Keystroke::character(letter_));
    }
  }
  std::vector<std::uint64_t> asked;

 private:
  char letter_;
  std::uint64_t every_;
};

TEST(KeyDelivery, SourcesTypeInTheirOrderAfterTheScriptAndCanBeTakenAway) {
  test::TempFolder folder;
  HeadlessOptions o;
  o.gameFolder = folder.path();
  o.keys = KeyScript::parse("2 s\n");
  auto a = std::make_shared<EveryNth>('a', 2);
  auto b = std::make_shared<EveryNth>('b', 1);
  o.sources = {a, b};
  HeadlessHost host(std::move(o));
  Machine m(host);

  std::string polled;
  for (int i = 0; i < 3; ++i) {
    polled += m.keyboard.pollKey() + ".";
  }
  host.keys().remove(b.get());
  for (int i = 0; i < 5; ++i) {
    polled += m.keyboard.pollKey() + ".";
  }
  // Poll 1: b. Poll 2: s a b typed, s polled. Then a b b left over, and a again at poll 4.
  EXPECT_EQ(polled, "b.s.a.b.b.a.a.a.");
  EXPECT_EQ(a->asked, (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(b->asked, (std::vector<std::uint64_t>{1, 2, 3}));
}

// At its poll, takes one source away and adds another, as a lost peer hands its company to
// the computer player from inside its own turn.
class Swapper : public KeySource {
 public:
  Swapper(KeyDelivery& keys, std::uint64_t at, KeySource* leaving,
          std::shared_ptr<KeySource> coming)
      : keys_(keys), at_(at), leaving_(leaving), coming_(std::move(coming)) {}
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& /*out*/) override {
    if (poll == at_) {
      keys_.remove(leaving_);
      keys_.add(coming_);
    }
  }

 private:
  KeyDelivery& keys_;
  std::uint64_t at_;
  KeySource* leaving_;
  std::shared_ptr<KeySource> coming_;
};

TEST(KeyDelivery, ASourceChangedDuringAPollTakesEffectFromTheNextPoll) {
  test::TempFolder folder;
  HeadlessOptions o;
  o.gameFolder = folder.path();
  HeadlessHost host(std::move(o));
  auto later = std::make_shared<EveryNth>('c', 1);
  auto leaving = std::make_shared<EveryNth>('b', 1);
  std::weak_ptr<EveryNth> leavingSeen = leaving;
  auto swapper = std::make_shared<Swapper>(host.keys(), 2, leaving.get(), later);
  host.keys().add(swapper);
  host.keys().add(leaving);
  leaving.reset();  // the delivery holds it alone now
  Machine m(host);

  std::string polled;
  for (int i = 0; i < 4; ++i) {
    polled += m.keyboard.pollKey() + ".";
  }
  // Poll 2 still asks the source taken away during it, then lets it go; the one added
  // during poll 2 types from poll 3 on.
  EXPECT_TRUE(leavingSeen.expired());
  EXPECT_EQ(polled, "b.b.c.c.");
  EXPECT_EQ(later->asked, (std::vector<std::uint64_t>{3, 4}));
}

// Notes the time of every poll it is asked about, read off the clock it was started with.
class TimeNoter : public KeySource {
 public:
  void start(const SourceClock& clock) override {
    ++starts;
    startedBeforePoll = asked.size();
    clock_ = &clock;
  }
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>&) override {
    asked.push_back(poll);
    times.push_back(clock_ ? clock_->now() : ~PitTicks{0});
  }
  int starts = 0;
  std::size_t startedBeforePoll = ~std::size_t{0};
  std::vector<std::uint64_t> asked;
  std::vector<PitTicks> times;

 private:
  const SourceClock* clock_ = nullptr;
};

TEST(KeyDelivery, ASourceIsStartedOnceWithTheClockBeforeItsFirstPoll) {
  test::TempFolder folder;
  HeadlessOptions o;
  o.gameFolder = folder.path();
  auto first = std::make_shared<TimeNoter>();
  o.sources = {first};
  HeadlessHost host(std::move(o));
  Machine m(host);
  std::vector<PitTicks> hostTimes;

  auto pollAt = [&](PitTicks t) {
    host.waitUntil(t, false);
    hostTimes.push_back(host.now());
    m.keyboard.pollKey();
  };
  pollAt(1000);
  pollAt(5000);
  // Added during the run: started before the next poll, asked from that poll on.
  auto later = std::make_shared<TimeNoter>();
  host.keys().add(later);
  EXPECT_EQ(later->starts, 0) << "nothing is started before a poll asks for it";
  pollAt(9000);
  pollAt(9000);

  EXPECT_EQ(first->starts, 1);
  EXPECT_EQ(first->startedBeforePoll, 0u);
  EXPECT_EQ(first->times, hostTimes);
  EXPECT_EQ(later->starts, 1);
  EXPECT_EQ(later->startedBeforePoll, 0u);
  EXPECT_EQ(later->asked, (std::vector<std::uint64_t>{3, 4}));
  EXPECT_EQ(later->times, (std::vector<PitTicks>{hostTimes[2], hostTimes[3]}));
  EXPECT_GE(hostTimes[1], 5000u) << "the clock the sources read is the one the waits move";
}

// The slow way of asking a script: about every poll, as every source was once asked.
class AskedEveryPoll : public KeySource {
 public:
  explicit AskedEveryPoll(KeyScript script) : script_(std::move(script)) {}
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override {
    script_.keysBefore(poll, out);
  }

 private:
  KeyScript script_;
};

// The script source as the hosts make it, counting the polls it is asked about.
class CountedScript : public KeyScriptSource {
 public:
  using KeyScriptSource::KeyScriptSource;
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override {
    asked.push_back(poll);
    KeyScriptSource::keysBefore(poll, out);
  }
  std::vector<std::uint64_t> asked;
};

// "poll:key" for every poll that returned a key, polling `polls` times.
std::string polledKeys(HeadlessHost& host, int polls) {
  Machine m(host);
  std::string polled;
  for (int i = 1; i <= polls; ++i) {
    const Key key = m.keyboard.pollKey();
    if (!key.empty()) {
      polled += std::to_string(i) + ":" + keyScriptName(key) + " ";
    }
  }
  return polled;
}

// A key script is asked only at the polls of its lines and types what it typed when it was
// asked about every poll, however it is read: parsed, from a file in poll order (read as it
// plays), out of order (held), with many keys to one poll, a full buffer, far-apart lines.
TEST(KeyDelivery, AScriptAskedOnlyAtItsLinesTypesWhatItTypedAskedEveryPoll) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<std::uint64_t> asked;  // by the delivery: the first poll, then its lines'
  };
  const Case cases[] = {
      {"no keys", "", {1}},
      {"a key at the first poll", "1 p\n2 1\n", {1, 2}},
      {"later lines", "3 a\n3 #13\n7 F1\n9 #\n12 _\n", {1, 3, 7, 9, 12}},
      {"out of order", "9 _\n2 b\n1 x\n2 a\n", {1, 2, 9}},
      {"more keys at one poll than the buffer holds",
       "2 a\n2 b\n2 c\n2 d\n2 e\n2 f\n2 g\n2 h\n2 i\n2 j\n2 k\n2 l\n2 m\n2 n\n2 o\n2 p\n"
       "2 q\n5 z\n",
       {1, 2, 5}},
      {"lines far apart and past the run", "4 a\n40 b\n400 c\n", {1, 4, 40}},
  };
  constexpr int kPolls = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    const auto file = folder.path() / "keys.txt";
    test::writeFile(file, c.text);
    for (const bool fromFile : {false, true}) {
      SCOPED_TRACE(fromFile ? "from its file" : "parsed");
      const auto script = [&] {
        return fromFile ? KeyScript::open(file) : KeyScript::parse(c.text);
      };
      HeadlessOptions slowWay;
      slowWay.gameFolder = folder.path();
      slowWay.sources = {std::make_shared<AskedEveryPoll>(script())};
      HeadlessHost slow(std::move(slowWay));

      HeadlessOptions fastWay;
      fastWay.gameFolder = folder.path();
      HeadlessHost fast(std::move(fastWay));
      auto counted = std::make_shared<CountedScript>(script());
      fast.keys().add(counted);

      const std::string expected = polledKeys(slow, kPolls);
      EXPECT_EQ(polledKeys(fast, kPolls), expected);
      EXPECT_NE(expected.empty(), std::string(c.text).size() > 0);
      EXPECT_EQ(counted->asked, c.asked);
    }
  }
}

// Quiet until a poll the source names: not asked before it, asked from it on; a source
// that moves the poll back between polls is asked at the next one.
class Napper : public KeySource {
 public:
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override {
    asked.push_back(poll);
    out.push_back(Keystroke::character('n'));
    setQuietBefore(poll + 3);
  }
  void wake() { setQuietBefore(0); }
  std::vector<std::uint64_t> asked;
};

TEST(KeyDelivery, AQuietSourceIsAskedFromThePollItNamesAndWhenItWakes) {
  test::TempFolder folder;
  HeadlessOptions o;
  o.gameFolder = folder.path();
  auto napper = std::make_shared<Napper>();
  auto every = std::make_shared<EveryNth>('e', 1);
  o.sources = {napper, every};
  HeadlessHost host(std::move(o));
  Machine m(host);
  for (int i = 0; i < 8; ++i) {
    m.keyboard.pollKey();
  }
  napper->wake();
  m.keyboard.pollKey();
  EXPECT_EQ(napper->asked, (std::vector<std::uint64_t>{1, 4, 7, 9}));
  EXPECT_EQ(every->asked.size(), 9u) << "a source that names no poll is asked about each";
}

// --polls N: the N-th poll takes its key and records it, and the run ends before the game
// can act on it.
TEST(KeyDelivery, TheLastPollOfAHeadlessRunRecordsItsKeyButGivesItToNobody) {
  test::TempFolder folder;
  HeadlessOptions o;
  o.gameFolder = folder.path();
  o.keys = KeyScript::parse("1 a\n2 s\n");
  o.polls = 2;
  o.record = folder.path() / "record.keys";
  HeadlessHost host(std::move(o));
  Machine m(host);

  EXPECT_EQ(m.keyboard.pollKey(), "a");
  std::string acted = "none";
  EXPECT_THROW(acted = m.keyboard.pollKey(), HostEndsRun);
  EXPECT_EQ(acted, "none");
  EXPECT_FALSE(m.keyboard.hasWaiting()) << "the key left the buffer";
  EXPECT_EQ(test::readFile(folder.path() / "record.keys"), "1 a\n2 s\n");
}

}  // namespace
}  // namespace zf
