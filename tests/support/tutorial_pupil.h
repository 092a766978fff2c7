// A pupil for the tutorial's tests: a keystroke source that reads the tutorial's screens the
// way a person does and does literally what the lesson's line under the field says ("Tap a:
// go left." types a, "Press s now: ..." types s, "Wait..." types nothing), or asks to be
// shown every lesson.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frame/game.h"
#include "platform/key_source.h"

namespace zf::test {

class TutorialPupil : public KeySource {
 public:
  enum class Way {
    kReads,       // types nothing: notes the lessons that the screen shows
    kFollows,     // Space on the text screens, then the hints' words on the field
    kAsksToShow,  // "?" at each lesson's text, Space once the demonstration has shown it
    kOnlyAsks,    // "?" at each lesson's text and no other key on the field
  };
  // With `onlyLesson` (1..11) every other lesson is skipped with "n" at its text.
  explicit TutorialPupil(Way way = Way::kFollows, int onlyLesson = 0)
      : way_(way), onlyLesson_(onlyLesson) {}
  void watch(const Game& game) {
    game_ = &game;
    ++gamesStarted_;
  }
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override;

  // The lesson numbers of the titles seen, in order.
  const std::vector<int>& lessonsSeen() const { return lessonsSeen_; }
  // The lessons whose "done" line (the pupil's own goal) showed.
  const std::vector<int>& lessonsDone() const { return lessonsDone_; }
  // Every line the field's talk row showed, in order of first showing.
  const std::vector<std::string>& linesSeen() const { return linesSeen_; }
  // The poll at which the game's menu first showed after the tutorial (0: not yet).
  std::uint64_t handedBackAt() const { return handedBackAt_; }
  // The field as the only lesson began and as its demonstration reached the goal.
  const State* atStart() const { return atStart_ ? &*atStart_ : nullptr; }
  const State* atShown() const { return atShown_ ? &*atShown_ : nullptr; }
  // Games started so far: 1 for the tutorial, 2 once it has handed back.
  int gamesStarted() const { return gamesStarted_; }

 private:
  void onTextScreen(const std::string& title, std::vector<Keystroke>& out);
  void onField(const Game& g, std::uint64_t poll, std::vector<Keystroke>& out);
  void followHint(const Game& g, const std::string& line, std::uint64_t poll,
                  std::vector<Keystroke>& out);
  bool sees(const Game& g, const std::string& line) const;

  Way way_;
  int onlyLesson_;
  std::optional<State> atStart_, atShown_;
  const Game* game_ = nullptr;
  int gamesStarted_ = 0;
  int lesson_ = 0;
  bool askedThisLesson_ = false;
  std::vector<int> lessonsSeen_;
  std::vector<int> lessonsDone_;
  std::vector<std::string> linesSeen_;
  std::string lastLine_;
  std::uint64_t lastAction_ = 0;
  std::uint64_t lastRead_ = 0;
  std::uint64_t handedBackAt_ = 0;
  int machinePresses_ = 0;
  std::string weekEndPlan_;  // what the week's end lessons said to do in the machine and after
  std::string hintLine_;     // the hint being followed, and how far
  bool firstDone_ = false, secondDone_ = false;
};

}  // namespace zf::test
