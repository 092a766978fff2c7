// Who plays each company: the person at the keyboard or the computer player. The hosts make
// the computer players from the command line and switch them (F2, F3) while the game runs.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "computer/computer_player.h"
#include "host/options.h"
#include "platform/keyboard.h"

namespace zf {

class ComputerSeats {
 public:
  // `switchable`: both companies get a computer player, idle where the person plays, so that
  // either can be handed over; otherwise only the companies asked for get one.
  ComputerSeats(const Options& options, bool switchable);

  // The keystroke sources to give the host, in company order.
  std::vector<std::shared_ptr<KeySource>> sources() const;
  // Every new game of the run.
  void watch(const Game& game);
  bool computerPlays(int company) const;
  // Hands the company to the computer, or back to the person.
  void toggle(int company);
  // A key the person typed: false when it is a key of a company the computer plays.
  bool personMayType(Keystroke key) const;
  // "Zimbro Fandle - 1: person, 2: computer (normal)".
  std::string title() const;

 private:
  void updateMenuAnswer();
  std::array<std::shared_ptr<ComputerPlayer>, 3> players_;
};

ComputerLevel computerLevelNamed(const std::string& name);
// The menu's key for a game level named on the command line: 1 beginner, 2 expert, 3 tycoon.
int gameLevelNumber(const std::string& name);

}  // namespace zf
