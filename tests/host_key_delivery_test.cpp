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

}  // namespace
}  // namespace zf
