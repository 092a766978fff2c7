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
