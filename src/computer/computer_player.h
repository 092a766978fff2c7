// The computer player: plays one company by typing that company's keys, as a person does.
// It looks at the game only through what the screen shows a player.
#pragma once

#include <cstdint>
#include <vector>

#include "computer/field_tasks.h"
#include "computer/key_rate.h"
#include "computer/level.h"
#include "computer/screen_text.h"
#include "computer/sight.h"
#include "computer/skill.h"
#include "computer/view.h"
#include "computer/view_readings.h"
#include "frame/game.h"
#include "platform/key_source.h"

namespace zf {

class ComputerPlayer : public KeySource {
 public:
  // Plays `company` (1 or 2). With `answersMenu` it also answers the title and the menu
  // ("p", then `menuLevel`), for a game that plays itself from the start.
  ComputerPlayer(int company, ComputerLevel level, bool answersMenu = false, int menuLevel = 1);

  // The game to watch from now on: every new game of the run (the program starting afresh).
  void watch(const Game& game);
  // Off: it types nothing (the person has taken the company back); on: it plays on from
  // whatever the screen shows now.
  void setActive(bool active) { active_ = active; }
  bool active() const { return active_; }
  int company() const { return company_; }
  ComputerLevel level() const { return level_; }
  // The demonstration pace: a good look before each thing it does, about two keys a second.
  void setSlow(bool slow);
  bool slow() const { return slow_; }
  // Whether it answers the title menu and the level choice (both companies its own).
  void setAnswersMenu(bool answers) { answersMenu_ = answers; }

  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override;
  bool idle() const override { return !active_; }

  // How often it has read the screen afresh (each time the screen changed while it played).
  std::uint64_t looks() const { return looks_; }
  // The screen as its last look read it, with the figures it remembers of what is hidden
  // (its memory and the sellers' qualities are filled in only for a decision).
  const computer::View& lastLook() const { return glance_; }
  // Its readings, each with the count of its reads afresh.
  const computer::Readings& readings() const { return readings_; }

 private:
  // A fresh look at the screen, taken only when it changed since the last one.
  void look();
  // The look itself, once the screen has changed (kept out of the poll's own path).
  [[gnu::noinline]] void lookAfresh(const Screen& screen);
  // Whether all that changed since the view was last made is the price entry's timer.
  bool onlyTheTimerMoved(const Screen& screen) const;
  // Its memory of a refused dock, and of a plan that has stopped getting anywhere.
  void followUp(const computer::View& v);
  // The view of its last look with what it remembers now (made again only once either has
  // changed).
  computer::View& recalled();
  // It notes what its key will do, to see later whether it did.
  void noteKey(const computer::View& v, char key);

  int company_;
  ComputerLevel level_;
  bool answersMenu_;
  int menuLevel_;
  bool active_ = true;
  bool slow_ = false;
  const Game* game_ = nullptr;
  computer::Skill skill_;
  computer::KeyPace pace_;
  computer::Recollection seen_;
  computer::Sight sight_;
  computer::View glance_;  // the screen as its last look read it
  std::uint64_t glanceVersion_ = ~0ull;
  std::uint64_t readAt_ = 0;                // the screen when its glance was last made
  std::uint64_t versionAtKey_ = ~0ull - 1;  // the screen when it typed its last key
  std::uint64_t looks_ = 0;
  int stillPolls_ = 0;    // polls since the screen last changed
  int keyJustTyped_ = 0;  // polls after its key in which it knows its piece's way from it
  int pendingDock_ = 0;   // the seller it pressed to dock at; 0 when none is pending
  int pollsSincePress_ = 0;
  computer::PlanWatch planWatch_;  // whether its plan of buying gets anywhere
  std::uint64_t heldAt_ = ~0ull;   // the screen when another's key waited before its own
  int heldPolls_ = 0;              // and the polls it still waits for the screen to move
  computer::ShieldView shield_;    // the shield as last read, and the screen it was read from
  std::uint64_t shieldVersion_ = ~0ull;
  computer::Phase shieldPhase_ = computer::Phase::kNothing;
  int lastBareCells_ = 0;                 // its shield's bare cells at its last decision
  computer::PieceView lastOwn_;           // and where its piece stood then
  int drySteps_ = 0;                      // steps over its shield in a row that painted nothing
  std::vector<std::uint8_t> shieldArea_;  // the shield's pixels when it was last read
  std::uint64_t decidedVersion_ = ~0ull;  // the screen and the memory of its last decision
  computer::Recollection decidedSeen_;
  // Grows whenever its glance or its memory may have changed: what was worked out from both
  // at the same stamp holds still.
  std::uint64_t stamp_ = 0;
  std::uint64_t decidedStamp_ = ~0ull;
  std::uint64_t situation_ = ~0ull;   // what is new on the screen, as its last look saw it
  std::uint64_t wantsStamp_ = ~0ull;  // whether it wants Rufs, as last worked out, and when
  bool wants_ = false;
  computer::View recalled_;  // its glance with its memory, and when it was made
  std::uint64_t recalledStamp_ = ~0ull;
  computer::Readings readings_;    // what its last look read, kept by the screen's version
  computer::PartSeen shieldSeen_;  // when it last compared its shield's area
};

}  // namespace zf
