// A pupil for the tutorial's tests: a keystroke source that reads the tutorial's screens and
// the lesson's field the way a tester looking over the player's shoulder would, and types
// company 1's keys (and company 2's plunger where a lesson needs both) to do every lesson.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/game.h"
#include "platform/key_source.h"

namespace zf::test {

class TutorialPupil : public KeySource {
 public:
  // A pupil that only reads types nothing: it notes the lessons that the screen shows.
  explicit TutorialPupil(bool types = true) : types_(types) {}
  void watch(const Game& game) {
    game_ = &game;
    ++gamesStarted_;
  }
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override;

  // The lesson numbers of the titles seen, in order.
  const std::vector<int>& lessonsSeen() const { return lessonsSeen_; }
  // Games started so far: 1 for the tutorial, 2 once it has handed back.
  int gamesStarted() const { return gamesStarted_; }
  // The text screens answered with the space bar.
  int screensRead() const { return screensRead_; }

 private:
  void onField(const State& s, std::uint64_t poll, std::vector<Keystroke>& out);
  // One key toward the wanted direction of company 1's piece; none when it goes that way.
  void steer(const State& s, int wantX, int wantY, std::vector<Keystroke>& out);
  // Toward (x, y), x first; true once the piece stands within the tolerances.
  bool goTo(const State& s, int x, int y, int tolX, int tolY, std::vector<Keystroke>& out);

  bool types_;
  const Game* game_ = nullptr;
  int gamesStarted_ = 0;
  int lesson_ = 0;
  std::vector<int> lessonsSeen_;
  int screensRead_ = 0;
  Int dockPrice_ = 0;
  std::uint64_t lastPress_ = 0;
};

}  // namespace zf::test
