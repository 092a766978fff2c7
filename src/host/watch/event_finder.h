// Finding a game's weeks and events as it is played: the first poll of every week, the
// auctions won, the launches and the winners. The finder is shown the game after every poll,
// after every wait and at every start of the program, in the order the game has them; a
// record's index is found by one headless run of it, a live game's as its watcher plays it.
#pragma once

#include <cstdint>

#include "frame/game.h"
#include "host/watch/watch_record.h"

namespace zf::watch {

class EventFinder {
 public:
  // A new start of the program (the first, or after a winner): a winner seen but not yet
  // noted is noted where it was seen, and the state's values begin afresh.
  void started(const Game& game);
  void afterPoll(const Game& game, Moment at);
  void afterWait(const Game& game, Moment at);
  // The end of the game's record: a winner seen last is noted.
  void finish();

  RecordIndex index;

 private:
  void lookForWinner(const Game& game, Moment at);
  void noteWinner(int c, Moment at);
  void endOfProgram();

  struct Winner {
    bool seen = false, noted = false;
    std::uint64_t version = 0;  // the screen's when the ship was seen at the top
    Moment at;
    Int week = 0;
  };

  Int lastWeek_ = -1, lastAuction_ = 0;
  Int lastRocket_[3] = {};
  bool launched_ = false;
  Winner winner_[3];
};

// A live game's index, grown as its watcher plays the game. A jump back starts the game
// again from its start; the part played before is not looked at twice, so that the index
// grows only with the game's new polls. The game is the same at every start (its keys are),
// so each kind of moment (a poll, a wait, a start of the program) is counted, and only one
// beyond the furthest of its kind seen is shown to the finder.
class LiveIndex {
 public:
  // The watcher's game starts again from its start (a new run of it).
  void restarted() { starts_ = 0; }
  void started(const Game& game);
  void afterPoll(const Game& game, Moment at);
  // `wait` counts the waits of this start of the game, from 1.
  void afterWait(const Game& game, Moment at, std::uint64_t wait);
  // Whether the waits from here on are to be shown: once the furthest poll seen is reached.
  bool wantsWaits(std::uint64_t poll) const { return poll >= seen_.polls; }

  RecordIndex& index() { return finder_.index; }
  const RecordIndex& index() const { return finder_.index; }

 private:
  struct Counts {
    std::uint64_t polls = 0, waits = 0, starts = 0;
  };
  EventFinder finder_;
  std::uint64_t starts_ = 0;  // of the program, in this start of the game
  Counts seen_;               // the furthest shown to the finder
};

}  // namespace zf::watch
