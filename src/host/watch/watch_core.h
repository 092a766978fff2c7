// Watching a record: the game plays the record's keys alone, wired as `--headless --keys`
// wires them, on a clock that is the headless run's own (every wait ends exactly at its
// mark). Shown, that clock is paced against real time at the watcher's speed; a jump seeks
// its mark unpaced, unseen and unheard, and a jump back starts the game again from its start.
// A moment reached by a jump is therefore exactly what a headless run to it shows.
//
// The core has no window: a view (the window's or the page's) shows the screen, sleeps, and
// takes the person's input, which steers the core through its controls. No key of the person
// reaches the game.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frame/game.h"
#include "host/watch/event_finder.h"
#include "host/watch/last_keys.h"
#include "host/watch/watch_record.h"
#include "platform/host.h"

namespace zf::watch {

// The speeds, as fractions of the game's own.
struct Speed {
  PitTicks num, den;
  const char* name;  // "1/4" .. "16"
};
inline constexpr int kSpeeds = 7;  // 1/4, 1/2, 1, 2, 4, 8, 16 times
inline constexpr int kNormalSpeed = 2;
Speed speedOf(int index);  // clamped to the speeds

// Where a jump goes: right after a poll returns (as `--polls N` ends), or the first wait that
// reaches a time (as `--until S` ends).
struct Mark {
  enum class Kind { kPoll, kTime } kind = Kind::kPoll;
  std::uint64_t poll = 0;
  PitTicks time = 0;
  static Mark atPoll(std::uint64_t poll) { return {Kind::kPoll, poll, 0}; }
  static Mark atTime(PitTicks time) { return {Kind::kTime, 0, time}; }
};

// What the core needs of the window or the page that shows it.
class View {
 public:
  virtual ~View() = default;
  // Real time in PIT ticks, from any fixed start; never goes back.
  virtual PitTicks realNow() = 0;
  // While the game is shown: presents the screen if it is due, takes the person's input
  // (which may call the core's controls), and sleeps until real time `until` at most,
  // returning sooner when input came. Returns at once for an `until` gone by. May throw
  // HostEndsRun to end the watching (the window closed).
  virtual void idle(PitTicks until) = 0;
  // Now and then while a jump seeks (every few thousand waits): input only, nothing shown.
  virtual void seeking() {}
  // A jump reached its mark (the game is right there, paused or not); the view shows it.
  virtual void arrived(const Game& game) { (void)game; }
  // A tone to play, moved to the real time at which the pacing plays it. Only at the game's
  // own speed; seeking, paused and other speeds are silent.
  virtual void tone(const ToneSpan& tone) { (void)tone; }
  // The screen the game draws on, once per start of the game.
  virtual void attach(const Screen& screen) { (void)screen; }
};

class Core : public Host {
 public:
  // `index` is indexRecord's for this record. `gameFolder` is the watch's own
  // (ScratchFolder): it is emptied but for its pictures at every start of the game.
  Core(Record record, RecordIndex index, View& view, std::filesystem::path gameFolder,
       std::filesystem::path programFolder = ".");
  ~Core() override;

  // Plays the record until the view ends it; a jump back starts the game again. Returns the
  // run's exit status (0, or 1 when the game failed).
  int run();

  // --- The watcher's controls. None throws; a jump back takes effect as the view returns.
  void setPaused(bool paused);
  void setSpeed(int index);
  // Seeks to the mark; behind the game, starts the game again and seeks from the start.
  // Paused there when `pauseThere`.
  void jump(Mark mark, bool pauseThere);
  void jumpToPoll(std::uint64_t poll, bool pauseThere);  // poll 0: the start
  void jumpToWeek(std::int64_t week, bool pauseThere);   // the week's first poll
  void stepPoll();                                       // paused, one poll on
  void stepSecond();                                     // paused, one second of game time on

  // --- Where the watcher stands.
  bool paused() const { return paused_; }
  int speed() const { return speed_; }
  bool seeking() const { return mark_.has_value(); }
  std::uint64_t poll() const;  // the polls so far in this start of the game
  PitTicks gameTime() const { return clock_.now; }
  std::int64_t week() const { return game_ ? game_->s.weekNumber : 0; }
  // The game being watched (nullptr before the first start).
  const Game* game() const { return game_; }
  // The record's weeks and events; a live game's as far as the watcher has played it, with
  // its end where the host has settled it (no end time: the game goes on).
  const RecordIndex& index() const { return live_ ? live_->index() : index_; }
  void reachedEdge(std::uint64_t settled);  // a live game's: the host has settled this far
  // The last keys the game took from `company` (1 or 2), the newest last (LastKeys).
  const std::string& lastKeys(int company) const { return typed_.of(company); }
  // Whether the record's end has been reached (the watch pauses there once).
  bool atEnd() const;

  // Called right after every poll with the game and the poll's number (for tests).
  std::function<void(const Game&, std::uint64_t)> polled;
  // Called with the game as it ends for good (not as a jump back starts it again).
  std::function<void(const Game&)> ended;

  // --- Host.
  void attach(const Screen& screen, Keyboard& keyboard) override;
  PitTicks now() override { return clock_.now; }
  void waitUntil(PitTicks until, bool wakeOnKey) override;
  void beforePoll() override;
  void afterPoll(Key key) override;
  void playTone(const ToneSpan& tone) override;
  std::filesystem::path gameFolder() override;
  std::filesystem::path programFolder() override { return programFolder_; }

  struct Run;  // the sources of one start of the game

 private:
  PitTicks realWhen(PitTicks game) const;  // when the pacing reaches game time `game`
  void rebase();                           // the pacing goes on from now as it stands
  void arrive();
  void holdWhilePaused();
  void restartIfAsked() const;  // a jump back ends this start of the game (HostEndsRun)
  void seekInLine();            // the pace's waits short of the mark end in line, uncalled

  Record record_;
  RecordIndex index_;
  std::unique_ptr<LiveIndex> live_;  // a live game's index, grown as it is played
  LastKeys typed_;
  View& view_;
  std::filesystem::path gameFolder_, programFolder_;
  std::unique_ptr<Run> run_;
  Keyboard* keyboard_ = nullptr;
  const Game* game_ = nullptr;

  // The headless run's clock, moved only by the ends of waits, and the waits of this start of
  // the game. While a jump seeks, the pace's waits move it themselves (Host::waitFor).
  InstantClock clock_;
  // The pacing: the game's clock is due at real time realBase_ + (t - gameBase_) / speed.
  PitTicks gameBase_ = 0, realBase_ = 0;
  PitTicks lastIdle_ = 0;  // real time of the last look at the view while playing
  int speed_ = kNormalSpeed;
  bool paused_ = false;
  std::optional<Mark> mark_;  // a jump under way
  bool pauseAtMark_ = false;
  bool restart_ = false;        // a jump back: this start of the game ends for a new one
  bool ended_ = false;          // the record's end was reached
  std::optional<Mark> heldAt_;  // held paused right at this mark (a jump there goes nowhere)
};

}  // namespace zf::watch
