// The computer player: plays one company by typing that company's keys, as a person does.
// It looks at the game only through what the screen shows a player.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/game.h"
#include "platform/key_source.h"

namespace zf {

enum class ComputerLevel { kEasy, kNormal, kHard };

class ComputerPlayer : public KeySource {
 public:
  // Plays `company` (1 or 2). With `answersMenu` it also answers the title and the menu
  // ("p", then `menuLevel`), for a game that plays itself from the start.
  ComputerPlayer(int company, ComputerLevel level, bool answersMenu = false, int menuLevel = 1);

  // The game to watch from now on: every new game of the run (the program starting afresh).
  void watch(const Game& game) { game_ = &game; }
  // Off: it types nothing (the person has taken the company back); on: it plays on from
  // whatever the screen shows now.
  void setActive(bool active) { active_ = active; }
  bool active() const { return active_; }
  int company() const { return company_; }

  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override;

 private:
  int company_;
  ComputerLevel level_;
  bool answersMenu_;
  int menuLevel_;
  bool active_ = true;
  const Game* game_ = nullptr;
};

}  // namespace zf
