// The tutorial's own markers on the field: small arrows over what is the pupil's (its Rufs,
// its conveyor switch, its advertising spot, its bid spot), drawn by the tutorial and not by
// the game, with XOR so that taking one away leaves the field as it was.
#pragma once

#include <utility>
#include <vector>

#include "frame/game.h"
#include "tutorial/lesson_texts.h"

namespace zf {

class Markers {
 public:
  // Draws the markers the lesson's field needs now and takes away those it no longer needs.
  void update(Game& g, LessonId lesson);
  // Takes every marker away.
  void erase(Game& g);
  // The screen was drawn afresh: the markers are gone with it.
  void forget() { drawn_.clear(); }
  const std::vector<std::pair<int, int>>& drawn() const { return drawn_; }

 private:
  std::vector<std::pair<int, int>> drawn_;
};

}  // namespace zf
