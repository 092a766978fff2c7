// The watch's clock, waits and polls: exactly the headless run's, paced for the eye.
#include "host/watch/watch_core.h"

#include <algorithm>
#include <limits>

#include "host/run_game.h"
#include "host/run_sources.h"
#include "host/sources/key_delivery.h"
#include "host/watch/scratch_folder.h"

namespace zf::watch {
namespace {

constexpr PitTicks kFrame = kPitHz / 60;
// Shown, the game may run this far ahead of the pacing before it sleeps: at 16 times a pass
// lasts a third of a millisecond, and sleeping for each would cost more than the pass.
constexpr PitTicks kLead = kFrame;
// Behind the pacing by more than this (a stall of the machine), the pacing starts from now
// rather than race the game on to catch up.
constexpr PitTicks kLongestLag = kPitHz / 4;
// While seeking, the view is looked at only every so many polls.
constexpr std::uint64_t kSeekPollsPerLook = 4096;

// The record's keys, shared by every start of the game (a jump back costs no copy).
class RecordSource : public KeySource {
 public:
  explicit RecordSource(std::shared_ptr<const KeyScript> keys) : keys_(std::move(keys)) {}
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override {
    keys_->keysBefore(poll, out);
    // Asked again only at its next line's poll, as a key script typing headless is.
    setQuietBefore(keys_->nextKeyAfter(poll));
  }

 private:
  std::shared_ptr<const KeyScript> keys_;
};

}  // namespace

Speed speedOf(int index) {
  static constexpr Speed kTable[kSpeeds] = {{1, 4, "1/4"}, {1, 2, "1/2"}, {1, 1, "1"},  {2, 1, "2"},
                                            {4, 1, "4"},   {8, 1, "8"},   {16, 1, "16"}};
  return kTable[std::clamp(index, 0, kSpeeds - 1)];
}

// One start of the game: the keystroke sources as `--headless --keys RECORD` wires them,
// fresh, so that the polls count from 1 again and every source types from its start.
struct Core::Run {
  KeyDelivery delivery;
  RunSources sources;

  explicit Run(const Record& record) : sources(recordSources(record)) {
    if (record.live) {
      sources.add(record.live->source);
    } else {
      delivery.add(std::make_shared<RecordSource>(record.keys));
    }
    for (auto& source : sources.inOrder()) {
      delivery.add(std::move(source));
    }
  }
};

Core::Core(Record record, RecordIndex index, View& view, std::filesystem::path gameFolder,
           std::filesystem::path programFolder)
    : record_(std::move(record)),
      index_(std::move(index)),
      view_(view),
      gameFolder_(std::move(gameFolder)),
      programFolder_(std::move(programFolder)) {
  if (record_.live) {
    live_ = std::make_unique<LiveIndex>();
  }
  keepInLine(&clock_);
}

Core::~Core() = default;

int Core::run() {
  for (;;) {
    // Every start of the game is a run of its own, from nothing: the polls, the clock, the
    // sources and the game's files.
    run_ = std::make_unique<Run>(record_);
    game_ = nullptr;
    keyboard_ = nullptr;
    clock_ = InstantClock{};
    seekInLine();
    restart_ = false;
    ended_ = false;
    heldAt_.reset();
    typed_.clear();
    if (live_) {
      live_->restarted();
    }
    emptyBesidesPictures(gameFolder_);
    rebase();
    const RunResult result = runGame(
        *this,
        [this](const Game& game) {
          if (!restart_ && ended) {
            ended(game);
          }
        },
        [this](const Game& game) {
          game_ = &game;
          run_->sources.watch(game);
          if (live_) {
            live_->started(game);
          }
        },
        run_->sources.start(record_.tutorial));
    if (!restart_) {
      return result.exitStatus;
    }
  }
}

std::uint64_t Core::poll() const { return run_ ? run_->delivery.polls() : 0; }

bool Core::atEnd() const { return index_.end.time > 0 && clock_.now >= index_.end.time; }

void Core::reachedEdge(std::uint64_t settled) {
  if (live_) {
    live_->index().end.poll = settled;
  }
}

PitTicks Core::realWhen(PitTicks game) const {
  if (game <= gameBase_) {
    return realBase_;
  }
  const Speed s = speedOf(speed_);
  return realBase_ + mulDiv(game - gameBase_, s.den, s.num);
}

void Core::rebase() {
  gameBase_ = clock_.now;
  realBase_ = view_.realNow();
}

void Core::setPaused(bool paused) {
  rebase();
  paused_ = paused;
}

void Core::setSpeed(int index) {
  rebase();
  speed_ = std::clamp(index, 0, kSpeeds - 1);
}

void Core::jump(Mark mark, bool pauseThere) {
  // Past the record's end nothing a key made happens: a jump goes no further than the end,
  // and from the end on only a step at a time (a typed poll far off would take hours).
  const Moment end = index_.end;
  if (end.time > 0 && mark.kind == Mark::Kind::kPoll && mark.poll > end.poll) {
    mark = clock_.now < end.time ? Mark::atTime(end.time)
                                 : Mark::atPoll(std::min(mark.poll, poll() + 1));
  } else if (end.time > 0 && mark.kind == Mark::Kind::kTime && mark.time > end.time) {
    mark.time = clock_.now < end.time ? end.time : std::min(mark.time, clock_.now + kPitHz);
  }
  const bool here = heldAt_ && heldAt_->kind == mark.kind && heldAt_->poll == mark.poll &&
                    heldAt_->time == mark.time;
  if (here) {
    paused_ = pauseThere;
    rebase();
    return;
  }
  // A poll's mark is passed once that poll has returned; a time's once a wait reached it.
  const bool behind = mark.kind == Mark::Kind::kPoll ? mark.poll <= poll()
                                                     : mark.time <= clock_.now && clock_.waits > 0;
  mark_ = mark;
  seekInLine();
  pauseAtMark_ = pauseThere;
  heldAt_.reset();
  if (behind) {
    restart_ = true;
  }
}

void Core::jumpToPoll(std::uint64_t poll, bool pauseThere) {
  jump(poll == 0 ? Mark::atTime(0) : Mark::atPoll(poll), pauseThere);
}

void Core::jumpToWeek(std::int64_t week, bool pauseThere) {
  jumpToPoll(weekStart(index(), week).poll, pauseThere);
}

void Core::stepPoll() { jump(Mark::atPoll(poll() + 1), true); }

void Core::stepSecond() { jump(Mark::atTime(clock_.now + kPitHz), true); }

void Core::restartIfAsked() const {
  if (restart_) {
    throw HostEndsRun{};
  }
}

void Core::seekInLine() {
  // Short of a time's mark no wait can arrive, so the pace takes those waits in line; a
  // poll's mark is seen after the poll. Shown, every wait comes here to be paced; so does
  // every wait of a live game past the part its index has looked at (as a record's index
  // looks at every wait of its run).
  if (!mark_ || (live_ && live_->wantsWaits(poll()))) {
    clock_.endsAt = 0;
  } else if (mark_->kind == Mark::Kind::kTime) {
    clock_.endsAt = mark_->time;
  } else {
    clock_.endsAt = std::numeric_limits<PitTicks>::max();
  }
}

void Core::arrive() {
  heldAt_ = mark_;
  mark_.reset();
  seekInLine();
  paused_ = pauseAtMark_;
  rebase();
  if (game_) {
    view_.arrived(*game_);
  }
  restartIfAsked();
  holdWhilePaused();
}

void Core::holdWhilePaused() {
  // Held right where the mark is, so that what is shown is that moment itself.
  while (paused_ && !mark_) {
    view_.idle(view_.realNow() + 6 * kFrame);
    restartIfAsked();
  }
  heldAt_.reset();
}

void Core::attach(const Screen& screen, Keyboard& keyboard) {
  keyboard_ = &keyboard;
  view_.attach(screen);
}

void Core::waitUntil(PitTicks until, bool /*wakeOnKey*/) {
  // As the headless run: no key of the person comes, so every wait ends at its mark.
  ++clock_.waits;
  if (!mark_) {
    for (;;) {
      restartIfAsked();
      if (mark_) {
        break;  // a jump on: seek from here
      }
      const PitTicks real = view_.realNow();
      if (paused_) {
        view_.idle(real + 6 * kFrame);
        continue;
      }
      PitTicks due = realWhen(until);
      if (due + kLongestLag < real) {
        rebase();
        due = realWhen(until);
      }
      if (due <= real + kLead) {
        if (real - lastIdle_ < kFrame) {
          break;
        }
        lastIdle_ = real;
        view_.idle(real);  // the picture and the input, even when the game runs behind
        continue;
      }
      // A frame or more ahead: sleep until the pass is due, so that the passes of a frame go
      // in one batch and the sleeps are a frame long, whatever the speed.
      lastIdle_ = real;
      view_.idle(due);
    }
  }
  clock_.now = std::max(clock_.now, until);
  if (live_ && game_) {
    live_->afterWait(*game_, {poll(), clock_.now}, clock_.waits);
  }
  if (mark_ && mark_->kind == Mark::Kind::kTime && clock_.now >= mark_->time) {
    ended_ = atEnd();  // a jump to the end holds there, as the end reached playing does
    arrive();
  } else if (!mark_ && !ended_ && index_.end.time > 0 && clock_.now >= index_.end.time) {
    // The record is over: the watch holds its last moment until the watcher moves.
    ended_ = true;
    heldAt_ = Mark::atTime(index_.end.time);
    paused_ = true;
    rebase();
    holdWhilePaused();
  }
}

void Core::beforePoll() {
  if (record_.live) {
    record_.live->beforePoll();
  }
  run_->delivery.beforePoll(keyboard_, *this);
}

std::filesystem::path Core::gameFolder() {
  if (record_.live) {
    return record_.live->loadFolder().value_or(gameFolder_);
  }
  return gameFolder_;
}

void Core::afterPoll(Key key) {
  run_->delivery.afterPoll(key);
  if (record_.live) {
    record_.live->afterPoll(key);
  }
  const std::uint64_t polls = run_->delivery.polls();
  typed_.took(key);
  if (live_ && game_) {
    live_->afterPoll(*game_, {polls, clock_.now});
    if (mark_ && live_->wantsWaits(polls)) {
      seekInLine();  // past what the index has seen: its waits are looked at from here
    }
  }
  if (polled && game_) {
    polled(*game_, polls);
  }
  if (mark_ && mark_->kind == Mark::Kind::kPoll && polls >= mark_->poll) {
    arrive();
  } else if (mark_ && polls % kSeekPollsPerLook == 0) {
    view_.seeking();
    restartIfAsked();
  }
}

void Core::playTone(const ToneSpan& tone) {
  if (mark_ || paused_ || speed_ != kNormalSpeed) {
    return;
  }
  const PitTicks start = realWhen(tone.start);
  view_.tone({start, start + (tone.end - tone.start), tone.frequency});
}

}  // namespace zf::watch
