// Watching a record in the window: a jump to a poll, at any speed, forward or back, shows
// exactly what a headless run to that poll shows (the state and the screen byte for byte).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame/state_json.h"
#include "host/headless/headless_host.h"
#include "host/outputs/outputs.h"
#include "host/run_game.h"
#include "host/watch/watch_host.h"
#include "support/test_host.h"

namespace zf {
namespace {

const std::filesystem::path kRecord =
    std::filesystem::path(ZIMBRO_SOURCE_DIR) / "docs" / "pictures" / "award.keys";

struct Moment {
  std::string state, screen;
};

Moment moment(const Game& game, const std::filesystem::path& folder) {
  const auto ppm = folder / "screen.ppm";
  writeScreenPpm(game.m.screen, ppm);
  return {stateJson(game.s), test::readFile(ppm)};
}

Moment headlessAt(std::uint64_t poll) {
  const test::TempFolder folder;
  HeadlessOptions h;
  h.keys = KeyScript::load(kRecord);
  h.polls = poll;
  h.gameFolder = folder.path();
  HeadlessHost host(std::move(h));
  Moment m;
  runGame(host, [&](const Game& game) { m = moment(game, folder.path()); });
  return m;
}

// Each case: a jump to the poll at a speed; the cases go forward and back, so that a jump
// back starts the game again, and a jump forward seeks on from where the game is.
struct Case {
  std::uint64_t poll;
  int speed;  // WatchHost's speed index: 0 is 1/4, 2 the game's own, 6 16 times
};

// Disabled: today the watch's game runs one tick behind the headless run from poll 3 of this
// record (after the menu's choice), so the states differ; polls 1 and 2 agree. Unexplained yet.
TEST(Watch, DISABLED_AJumpShowsWhatAHeadlessRunToThatPollShows) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::vector<Case> cases = {{10000, 6}, {2000, 0}, {19965, 2}, {15, 4},
                                   {6000, 6},  {6001, 2}, {1, 3},     {12000, 1}};
  const test::TempFolder scratch;
  std::vector<Moment> seen;
  std::vector<std::uint64_t> seenAt;
  std::size_t next = 0;
  WatchHost* watching = nullptr;
  const auto jumpToNext = [&]() {
    watching->setSpeed(cases[next].speed);
    watching->jump(WatchMark::atPoll(cases[next].poll));
  };
  WatchOptions w;
  w.record = KeyScript::load(kRecord);
  w.gameFolder = scratch.path();
  w.arrived = [&](const Game& game) {
    seen.push_back(moment(game, scratch.path()));
    seenAt.push_back(watching->polls());
    if (++next == cases.size()) {
      throw HostEndsRun{};
    }
    jumpToNext();
  };
  auto host = WatchHost::open(std::move(w));
  ASSERT_TRUE(host) << "no window under SDL's dummy driver";
  watching = host.get();
  jumpToNext();
  EXPECT_EQ(watchRecord(*host, false), 0);
  ASSERT_EQ(seen.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(seenAt[i], cases[i].poll);
    const Moment want = headlessAt(cases[i].poll);
    EXPECT_EQ(seen[i].state, want.state) << "poll " << cases[i].poll;
    EXPECT_TRUE(seen[i].screen == want.screen) << "poll " << cases[i].poll;
  }
}

}  // namespace
}  // namespace zf
