// The computer player handed a company in the middle of the game, as a host does when a
// person presses F2 or a network peer is lost: it plays on from what the screen shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "computer/computer_player.h"
#include "frame/startup.h"
#include "host/sources/key_script.h"
#include "platform/failure.h"
#include "support/key_polls.h"
#include "support/test_host.h"

namespace zf {
namespace {

using test::keyPolls;

// Hands company 2 to the computer player at one poll, as a host does when a person presses
// F2 or a peer is lost; notes what the game shows then.
class HandOver : public KeySource {
 public:
  HandOver(std::shared_ptr<ComputerPlayer> computer, std::function<bool(const State&)> when)
      : computer_(std::move(computer)), when_(std::move(when)) {}
  void watch(const Game& g) { game_ = &g; }
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>&) override {
    if (!computer_->active() && when_(game_->s)) {
      computer_->setActive(true);
      handedAt = poll;
    }
  }
  std::uint64_t handedAt = 0;

 private:
  std::shared_ptr<ComputerPlayer> computer_;
  std::function<bool(const State&)> when_;
  const Game* game_ = nullptr;
};

TEST(ComputerGame, HandedACompanyAtAnyMomentItPlaysOnFromWhatTheScreenShows) {
  struct Moment {
    const char* what;
    std::function<bool(const State&)> when;
  };
  const std::vector<Moment> moments = {
      {"in the middle of the first week", [](const State& s) { return s.tick == 7000; }},
      {"with the machine open after the first week",
       [](const State& s) { return s.whatIfMode == 1; }},
      {"in the price entry before the second week",
       [](const State& s) { return s.priceTimer > 30 && s.priceTimer < 40; }},
  };
  for (const Moment& m : moments) {
    test::TempFolder folder;
    const auto record = folder.path() / "handed.keys";
    // Company 1 is a person who starts the game and leaves the machine at once each week.
    std::string person = "3 p\n9 1\n";
    auto computer = std::make_shared<ComputerPlayer>(2, ComputerLevel::kHard);
    computer->setActive(false);
    auto hand = std::make_shared<HandOver>(computer, m.when);
    HeadlessOptions o;
    o.gameFolder = folder.path();
    o.programFolder = folder.path();
    o.keys = KeyScript::parse(person);
    o.sources = {computer, hand};
    o.record = record;
    o.polls = 60000;
    HeadlessHost host(std::move(o));
    Machine machine(host);
    Game game(machine);
    computer->watch(game);
    hand->watch(game);
    // The person leaves each machine a moment after it opens, for company 2 too while it is
    // still the person's.
    int weeksSeen = 0;
    class Leaver : public KeySource {
     public:
      Leaver(const Game& g, int& weeks, const ComputerPlayer& c) : g_(g), weeks_(weeks), c_(c) {}
      void keysBefore(std::uint64_t, std::vector<Keystroke>& out) override {
        if (g_.s.whatIfMode == 1 && ++wait_ % 50 == 0) {
          if (g_.s.whatIfLeft[1] == 0) {
            out.push_back(Keystroke::character('s'));
          } else if (g_.s.whatIfLeft[2] == 0 && !c_.active()) {
            out.push_back(Keystroke::character('5'));
          }
        }
        if (g_.s.whatIfMode == 1 && !open_) {
          ++weeks_;
        }
        open_ = g_.s.whatIfMode == 1;
      }

     private:
      const Game& g_;
      int& weeks_;
      const ComputerPlayer& c_;
      int wait_ = 0;
      bool open_ = false;
    };
    host.keys().add(std::make_shared<Leaver>(game, weeksSeen, *computer));
    try {
      startUp(game);
    } catch (const HostEndsRun&) {
    } catch (const ProgramRun&) {
    }
    ASSERT_NE(hand->handedAt, 0u) << m.what;
    const KeyScript keys = KeyScript::load(record);
    std::vector<std::uint64_t> typed;
    for (std::uint64_t p : keyPolls(keys, "84625")) {
      if (p >= hand->handedAt) {
        typed.push_back(p);
      }
    }
    ASSERT_GE(typed.size(), 20u) << m.what;
    // It got the game on: the weeks went by (it left the machines) and it traded.
    EXPECT_GE(weeksSeen, 2) << m.what;
    EXPECT_TRUE(game.s.quality[2] != 2.0f || game.s.rufsHeld(2) > 0 || game.s.stock(2) > 0 ||
                game.s.paint(2) != 50)
        << m.what;
  }
}

}  // namespace
}  // namespace zf
