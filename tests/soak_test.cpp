// Long play: random but reproducible key storms from both players over many weeks of the
// real game on the headless host, with the game's invariants checked at every week end.
// The suite runs a short form; bench/soak.sh runs the long one (ZIMBRO_SOAK_WEEKS=200).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "frame/startup.h"
#include "frame/state_json.h"
#include "platform/failure.h"
#include "support/test_host.h"

namespace zf {
namespace {

// The keys two players press: both companies' moves and plungers, the price entry's keys,
// now and then the save key. Never the stop key: the storm runs until its weeks are done.
KeyScript keyStorm(unsigned seed, std::uint64_t polls) {
  static const char keys[] = "wadxs84625wadxs84625ad46";
  std::mt19937 random(seed);
  std::string script = "1 p\n2 1\n";
  for (std::uint64_t poll = 3; poll < polls;) {
    poll += 1 + random() % 40;
    // The save key ends the week at once: now and then, so most weeks run their length.
    const char k = random() % 3000 == 0 ? '(' : keys[random() % (sizeof keys - 1)];
    script += std::to_string(poll) + " " + k + "\n";
  }
  return KeyScript::parse(script);
}

struct SoakFigures {
  int weeks = 0;
  std::uint64_t polls = 0;
  std::size_t keys = 0;
  int restarts = 0;
  std::string finalState;
};

// The host of the soak: checks the invariants whenever a week has ended, and ends the run
// once enough weeks have passed.
class SoakHost : public HeadlessHost {
 public:
  SoakHost(HeadlessOptions o, int weeks) : HeadlessHost(std::move(o)), weeks_(weeks) {}
  Game* game = nullptr;
  int weeksSeen = 0;

  void attach(const Screen& screen, Keyboard& keyboard) override {
    HeadlessHost::attach(screen, keyboard);
    keyboard_ = &keyboard;
  }
  // After a win the game starts afresh at its menu: the players choose a new game again.
  void beforePoll() override {
    HeadlessHost::beforePoll();
    if (menuKeys_ > 0 && keyboard_) {
      keyboard_->press(Keystroke::character(menuKeys_ == 2 ? 'p' : '1'));
      --menuKeys_;
    }
  }
  void afterPoll(Key key) override {
    HeadlessHost::afterPoll(key);
    // A week lasts at most 15500 passes, and the screens between weeks need few polls: a
    // run this long without a week end is a hang.
    if (polls() - pollsAtWeekEnd_ > 100000) {
      ADD_FAILURE() << "no week end in 100000 polls, after week " << lastWeek_;
      throw HostEndsRun{};
    }
    if (game && game->s.weekNumber != lastWeek_) {
      pollsAtWeekEnd_ = polls();
      lastWeek_ = game->s.weekNumber;
      ++weeksSeen;
      checkInvariants(*game);
      if (weeksSeen >= weeks_) {
        throw HostEndsRun{};
      }
    }
  }
  void restarted() {
    lastWeek_ = 0;
    menuKeys_ = 2;
    pollsAtWeekEnd_ = polls();
  }

 private:
  static void checkInvariants(Game& g) {
    const State& s = g.s;
    SCOPED_TRACE("week " + std::to_string(s.weekNumber));
    for (int c = 1; c <= 2; ++c) {
      EXPECT_GE(s.quality[c], 1.0f);
      EXPECT_LE(s.quality[c], 3.0f);
      EXPECT_GE(s.figure[c][kRufsHeld], 0);
      EXPECT_GE(s.figure[c][kStock], 0);
      EXPECT_GE(s.figure[c][kPaint], 0);
      EXPECT_GE(s.conveyorPos[c], 0);
      EXPECT_LE(s.conveyorPos[c], 8);
    }
    for (int k = 1; k <= 10; ++k) {
      const bool empty = s.rufX[k] == 0 && s.rufY[k] == 0;
      const bool onField = s.rufX[k] >= 0 && s.rufX[k] <= 315 && s.rufY[k] >= 0 && s.rufY[k] <= 195;
      EXPECT_TRUE(empty || onField) << "Ruf slot " << k << " at " << s.rufX[k] << "," << s.rufY[k];
    }
    const auto& pixels = g.m.screen.pixels();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kScreenWidth * kScreenHeight));
    for (auto p : pixels) {
      ASSERT_LE(p, 3);
    }
    EXPECT_LE(g.m.speaker.queued(), kSoundQueueLimit);
  }

  int weeks_;
  Int lastWeek_ = 0;
  Keyboard* keyboard_ = nullptr;
  int menuKeys_ = 0;
  std::uint64_t pollsAtWeekEnd_ = 0;
};

SoakFigures soak(unsigned seed, int weeks) {
  test::TempFolder folder;
  HeadlessOptions o;
  o.keys = keyStorm(seed, static_cast<std::uint64_t>(weeks + 2) * 20000);
  o.gameFolder = folder.path();
  o.programFolder = folder.path();
  SoakFigures figures;
  figures.keys = o.keys.keys.size();
  SoakHost host(std::move(o), weeks);
  for (;;) {
    Machine m(host);
    Game g(m);
    host.game = &g;
    try {
      startUp(g);
    } catch (const ProgramRun& run) {
      EXPECT_EQ(run.name, "main");
      ++figures.restarts;  // a ship won: the game starts afresh, as it should
      host.restarted();
      continue;
    } catch (const HostEndsRun&) {
    } catch (const MachineFailure& f) {
      ADD_FAILURE() << "the game failed: " << f.what() << " in week " << g.s.weekNumber;
    } catch (const ProgramStop&) {
      ADD_FAILURE() << "the game stopped in week " << g.s.weekNumber;
    }
    figures.finalState = stateJson(g.s);
    break;
  }
  figures.weeks = host.weeksSeen;
  figures.polls = host.polls();
  return figures;
}

int soakWeeks() {
  const char* weeks = std::getenv("ZIMBRO_SOAK_WEEKS");
  return weeks ? std::max(1, std::atoi(weeks)) : 5;
}

TEST(Soak, KeyStormsOverManyWeeksKeepTheInvariantsAndReplayTheSame) {
  const int weeks = soakWeeks();
  const SoakFigures first = soak(1234, weeks);
  EXPECT_EQ(first.weeks, weeks);
  const SoakFigures second = soak(1234, weeks);
  EXPECT_EQ(first.finalState, second.finalState);
  EXPECT_EQ(first.polls, second.polls);
  std::cout << "soak: " << first.weeks << " weeks, " << first.polls << " polls, " << first.keys
            << " keys scripted, " << first.restarts << " restarts after a win\n";
}

}  // namespace
}  // namespace zf
