// The weeks and events of a game, found from its state and screen as it is played.
#include "host/watch/event_finder.h"

namespace zf::watch {
namespace {

constexpr Int kShipAtTop = 1;

}  // namespace

void EventFinder::started(const Game& game) {
  (void)game;
  endOfProgram();
  lastWeek_ = -1;
  lastAuction_ = 0;
  lastRocket_[1] = lastRocket_[2] = 0;
  launched_ = false;
}

void EventFinder::afterPoll(const Game& game, Moment at) {
  const State& s = game.s;
  if (s.weekNumber != lastWeek_) {
    index.weeks.push_back({s.weekNumber, at});
  }
  // An auction that closed within a week was won; the week's end calls one off unwon.
  if (lastAuction_ == 1 && s.auctionActive == 0 && s.weekNumber == lastWeek_) {
    index.events.push_back(
        {EventKind::kAuctionWon, static_cast<int>(s.highBidder), s.weekNumber, at, false});
  }
  for (int c = 1; c <= 2; ++c) {
    if (s.rocketVY[c] == -1 && lastRocket_[c] != -1) {
      index.events.push_back({EventKind::kLaunch, c, s.weekNumber, at, false});
      launched_ = true;
    }
    lastRocket_[c] = s.rocketVY[c];
  }
  lastWeek_ = s.weekNumber;
  lastAuction_ = s.auctionActive;
}

void EventFinder::afterWait(const Game& game, Moment at) {
  if (launched_) {
    lookForWinner(game, at);
  }
}

void EventFinder::finish() { endOfProgram(); }

// A ship at the top has won. The event is the first wait after "Winner" is printed over it:
// the ship's move is seen at a wait of its tune, before the ship and the word are drawn, so
// the event waits for the screen to change; when the scene ends first (the word was drawn
// before the wait that saw the ship), the event is that wait itself.
void EventFinder::lookForWinner(const Game& game, Moment at) {
  for (int c = 1; c <= 2; ++c) {
    Winner& w = winner_[c];
    if (w.seen && !w.noted && game.m.screen.version() != w.version) {
      noteWinner(c, at);
    } else if (!w.seen && game.s.pieceY[c] == kShipAtTop) {
      w = {true, false, game.m.screen.version(), at, game.s.weekNumber};
    }
  }
}

void EventFinder::noteWinner(int c, Moment at) {
  winner_[c].noted = true;
  index.events.push_back({EventKind::kWinner, c, winner_[c].week, at, true});
}

void EventFinder::endOfProgram() {
  for (int c = 1; c <= 2; ++c) {
    if (winner_[c].seen && !winner_[c].noted) {
      noteWinner(c, winner_[c].at);
    }
    winner_[c] = {};
  }
}

void LiveIndex::started(const Game& game) {
  if (++starts_ > seen_.starts) {
    seen_.starts = starts_;
    finder_.started(game);
  }
}

void LiveIndex::afterPoll(const Game& game, Moment at) {
  if (at.poll > seen_.polls) {
    seen_.polls = at.poll;
    finder_.afterPoll(game, at);
  }
}

void LiveIndex::afterWait(const Game& game, Moment at, std::uint64_t wait) {
  if (wait > seen_.waits) {
    seen_.waits = wait;
    finder_.afterWait(game, at);
  }
}

}  // namespace zf::watch
