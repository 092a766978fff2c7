// The tutorial's demonstrations: the computer player takes a lesson's companies when the
// player asks to be shown, and gives their keys back when the lesson is done.
#pragma once

#include <cstdint>
#include <vector>

#include "computer/computer_player.h"
#include "frame/game.h"
#include "platform/key_source.h"

namespace zf {

class Demonstrator : public KeySource {
 public:
  Demonstrator();

  // The game whose lessons it shows: every new game of the run.
  void watch(const Game& game);
  // Plays company 1 (and with `bothCompanies` company 2 as well) from now on.
  void show(bool bothCompanies);
  // The person has the keys again.
  void stop();
  bool showing() const { return showing_; }

  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override;

 private:
  ComputerPlayer company1_;
  ComputerPlayer company2_;
  bool showing_ = false;
};

}  // namespace zf
