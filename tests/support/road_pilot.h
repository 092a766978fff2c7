// An autopilot that plays the whole game through its keyboard, as two players would: it
// chooses the level at the menu, then drives each company's piece along the road of a
// Synanna (dock, buy, fetch the Rufs, start the conveyor) and lets the buyers come.
// Header only, so that the benchmarks can use it too.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/game.h"
#include "frame/startup.h"
#include "host/headless/headless_host.h"
#include "platform/failure.h"
#include "platform/machine.h"

namespace zf::test {

// The headless host with a hook right before every poll of the keyboard, through which a
// pilot presses its keys; every key pressed is logged as a key script line.
class PilotHost : public HeadlessHost {
 public:
  explicit PilotHost(HeadlessOptions options) : HeadlessHost(std::move(options)) {}
  void attach(const Screen& screen, Keyboard& keyboard) override {
    HeadlessHost::attach(screen, keyboard);
    keys_ = &keyboard;
  }
  void beforePoll() override {
    HeadlessHost::beforePoll();
    if (onPoll && keys_) {
      onPoll();
    }
  }
  // Nothing pressed yet and not read: the next poll would get the key pressed now.
  bool keyWaiting() const { return keys_->hasWaiting(); }
  void press(char c) {
    keys_->press(Keystroke::character(c));
    script += std::to_string(polls()) + " " + c + "\n";
  }

  std::function<void()> onPoll;
  std::string script;  // "N KEY" lines: the pilot's keys, by the poll that read them

 private:
  Keyboard* keys_ = nullptr;
};

// One company's player: where it goes next and which key gets it there.
class RoadPlayer {
 public:
  enum class Phase { ToSeller, InStall, Fetching, ToConveyor, Done };

  RoadPlayer(int co, std::vector<int> sellers, int roads)
      : co_(co), sellers_(std::move(sellers)), roadsLeft_(roads) {}

  Phase phase() const { return phase_; }
  int roadsDone() const { return roadsDone_; }

  // Presses at most one key for this pass; true when it did.
  bool play(const State& s, PilotHost& keys) {
    if (phase_ == Phase::Done) {
      return false;
    }
    settle(s);
    switch (phase_) {
      case Phase::ToSeller: {
        const int k = sellers_[sellerChoice_ % sellers_.size()];
        const int sx = s.rufSellerX[k];
        return steer(s, keys, sx - 8, sx + 8, 114, 127);
      }
      case Phase::InStall:
        if (s.rufPrice[s.sellerOf[co_]] == 0 || s.sellerOf[co_] == 0) {
          // The seller shut while the piece waited: out, and to the next seller.
          ++sellerChoice_;
          return press(keys, up());
        }
        return press(keys, plunger());
      case Phase::Fetching: {
        const int slot = nearestRuf(s);
        const int rx = s.rufX[slot] - 3;
        const int ry = s.rufY[slot] - 6;
        return steer(s, keys, rx - 7, rx + 7, ry - 11, ry + 11);
      }
      case Phase::ToConveyor:
        return co_ == 1 ? steer(s, keys, 2, 12, 63, 85) : steer(s, keys, 302, 309, 63, 85);
      case Phase::Done:
        break;
    }
    return false;
  }

 private:
  // Looks at what the last key did and moves on to the next stage of the road.
  void settle(const State& s) {
    const bool docked = s.pieceY[co_] == 163;
    const bool rufsOut = nearestRuf(s) != 0;
    switch (phase_) {
      case Phase::ToSeller:
        if (docked) {
          phase_ = Phase::InStall;
        } else if (pressedAtPlace_) {
          // Refused (closed, too dear): try the next seller.
          ++sellerChoice_;
        }
        break;
      case Phase::InStall:
        if (!docked) {
          phase_ = rufsOut ? Phase::Fetching : Phase::ToSeller;
        }
        break;
      case Phase::Fetching:
        if (!rufsOut) {
          phase_ = s.conveyorOn[co_] == 1 ? Phase::Done : Phase::ToConveyor;
        }
        break;
      case Phase::ToConveyor:
        if (s.conveyorOn[co_] == 1) {
          phase_ = Phase::Done;
        }
        break;
      case Phase::Done:
        break;
    }
    if (phase_ == Phase::Done) {
      ++roadsDone_;
      if (--roadsLeft_ > 0) {
        phase_ = Phase::ToSeller;
      }
    }
    pressedAtPlace_ = false;
  }

  int nearestRuf(const State& s) const {
    int best = 0;
    int bestDistance = 0;
    for (int i = 5 * co_ - 4; i <= 5 * co_; ++i) {
      if (s.rufX[i] == 0) {
        continue;
      }
      const int d = std::abs(s.rufX[i] - s.pieceX[co_]) + std::abs(s.rufY[i] - s.pieceY[co_]);
      if (best == 0 || d < bestDistance) {
        best = i;
        bestDistance = d;
      }
    }
    return best;
  }

  // Drives toward the rectangle of top-left corners and presses the plunger inside it.
  bool steer(const State& s, PilotHost& keys, int x0, int x1, int y0, int y1) {
    const int x = s.pieceX[co_];
    const int y = s.pieceY[co_];
    const int wantX = x < x0 ? 1 : (x > x1 ? -1 : 0);
    const int wantY = y < y0 ? 1 : (y > y1 ? -1 : 0);
    if (wantX == 0 && wantY == 0) {
      pressedAtPlace_ = true;
      return press(keys, plunger());
    }
    // Along the field first, below the shields, so that no paint is spent on the way.
    int dx = wantX;
    int dy = 0;
    if (wantX == 0 || (y < 80 && wantY != 0)) {
      dx = 0;
      dy = wantY != 0 ? wantY : 1;
    }
    if (s.dirX[co_] == dx && s.dirY[co_] == dy) {
      return false;
    }
    if (dx != 0) {
      return press(keys, dx < 0 ? left() : right());
    }
    return press(keys, dy < 0 ? up() : down());
  }

  static bool press(PilotHost& keys, char c) {
    keys.press(c);
    return true;
  }
  char plunger() const { return co_ == 1 ? 's' : '5'; }
  char up() const { return co_ == 1 ? 'w' : '8'; }
  char down() const { return co_ == 1 ? 'x' : '2'; }
  char left() const { return co_ == 1 ? 'a' : '4'; }
  char right() const { return co_ == 1 ? 'd' : '6'; }

  int co_;
  std::vector<int> sellers_;
  std::size_t sellerChoice_ = 0;
  int roadsLeft_;
  int roadsDone_ = 0;
  Phase phase_ = Phase::ToSeller;
  bool pressedAtPlace_ = false;
};

// Both players at one keyboard: one key a pass between them, taking turns.
struct RoadTeam {
  std::vector<RoadPlayer> players;
  std::size_t turn = 0;

  void play(const State& s, PilotHost& keys) {
    // Between weeks the same keys would edit the prediction machine: hands off.
    if (keys.keyWaiting() || players.empty() || s.whatIfMode == 1) {
      return;
    }
    for (std::size_t i = 0; i < players.size(); ++i) {
      if (players[(turn + i) % players.size()].play(s, keys)) {
        break;
      }
    }
    ++turn;
  }
};

// A whole game from the start-up to the first week end, with the players given.
struct PilotedWeek {
  RoadTeam team;
  char level = '1';
  std::uint64_t pollLimit = 200000;

  bool playStarted = false;
  bool weekEnded = false;
  std::uint64_t playPasses = 0;
  std::optional<State> lastPass;   // the state at the start of the week's last pass
  std::optional<State> afterWeek;  // the state once the week end has run
  std::string ending;              // how the run ended, when not at the week end
  std::string script;              // every key pressed, as a key script
  std::uint64_t endPoll = 0;       // the poll that found the week ended
  // Called at the first and the last pass of play (for timing in the benchmarks).
  std::function<void()> onPlayStart, onPlayEnd;

  void run() {
    static std::atomic<int> counter{0};
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("zimbro-pilot-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
    HeadlessOptions options;
    options.gameFolder = folder;
    options.programFolder = folder;
    PilotHost host(std::move(options));
    Machine machine(host);
    Game game(machine);
    std::uint64_t prePlayPolls = 0;
    host.onPoll = [&]() {
      const State& s = game.s;
      if (host.polls() > pollLimit) {
        ending = "poll limit";
        throw HostEndsRun{};
      }
      if (!playStarted) {
        playStarted = s.pieceX[1] == 137 && s.pieceY[1] == 86 && s.weekTicks > 0;
        if (playStarted && onPlayStart) {
          onPlayStart();
        }
      }
      if (!playStarted) {
        // The menu wants "p", the level choice a digit; each ignores the other's key.
        if (!host.keyWaiting()) {
          host.press(prePlayPolls++ % 2 == 0 ? 'p' : level);
        }
        return;
      }
      if (s.whatIfMode == 1) {
        weekEnded = true;
        afterWeek = s;
        endPoll = host.polls();
        if (onPlayEnd) {
          onPlayEnd();
        }
        throw HostEndsRun{};
      }
      ++playPasses;
      if (s.tick == s.weekTicks - 1) {
        lastPass = s;
      }
      team.play(s, host);
    };
    try {
      startUp(game);
    } catch (const HostEndsRun&) {
    } catch (const ProgramStop&) {
      ending = "STOP";
    } catch (const ProgramRun& r) {
      ending = "run " + r.name;
    } catch (const MachineFailure& f) {
      ending = f.what();
    }
    script = host.script;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

}  // namespace zf::test
