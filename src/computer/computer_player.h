// The computer player: plays one company by typing that company's keys, as a person does.
// It looks at the game only through what the screen shows a player.
#pragma once

#include <cstdint>
#include <vector>

#include "computer/key_rate.h"
#include "computer/level.h"
#include "computer/skill.h"
#include "computer/view.h"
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

 private:
  // What it remembers of the screens it has seen, brought up to date with this view.
  void remember(const computer::View& v);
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
  computer::Phase lastPhase_ = computer::Phase::kNothing;
  bool wasDocked_ = false;
  int pendingDock_ = 0;  // the seller it pressed to dock at; 0 when none is pending
  int pollsSincePress_ = 0;
  computer::ShieldView shield_;  // the shield as last read, and the screen it was read from
  std::uint64_t shieldVersion_ = ~0ull;
  computer::Phase shieldPhase_ = computer::Phase::kNothing;
};

}  // namespace zf
