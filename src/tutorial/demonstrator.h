// The tutorial's demonstrations: a keystroke source that does a lesson's task when the
// player asks to be shown, and gives the keys back at the lesson's goal. It reads nothing
// and types nothing until a lesson asks for it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "frame/game.h"
#include "platform/key_source.h"
#include "tutorial/demonstrations.h"
#include "tutorial/lesson_texts.h"

namespace zf {

class Demonstrator : public KeySource {
 public:
  Demonstrator() { setQuietBefore(kNever); }
  // The game whose lessons it shows: every new game of the run.
  void watch(const Game& game) { game_ = &game; }
  // Shows `lesson` from now on.
  void show(LessonId lesson);
  // The person has the keys again.
  void stop() {
    showing_ = false;
    setQuietBefore(kNever);  // not asked at all until the next show
  }
  // The run replays a record, which holds the demonstrations' keys as they were typed: it
  // shows the lessons as ever, saying what it does, but its keys stay in the record's lines.
  void replayRecord() { replaying_ = true; }
  bool showing() const { return showing_; }
  // What the demonstration is doing now, for the lesson's line.
  std::string_view doing() const { return doing_; }
  // Keys typed since the last show, and the state read for them (for the tests).
  int keysTyped() const { return keysTyped_; }
  std::uint64_t looks() const { return looks_; }

  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override;
  // While the tutorial runs it is never idle: the tutorial's screens count their passes (a
  // text screen goes on by itself after a minute), so a window gives every pass its turn.
  bool idle() const override { return !showing_ && !tutorialRuns_; }
  void setTutorialRuns(bool runs) { tutorialRuns_ = runs; }

 private:
  const Game* game_ = nullptr;
  bool showing_ = false;
  bool tutorialRuns_ = false;
  bool replaying_ = false;
  LessonId lesson_ = LessonId::kKeys;
  DemoMemory memory_;
  std::string_view doing_;
  std::uint64_t lastKeyPoll_ = 0;
  int keysTyped_ = 0;
  std::uint64_t looks_ = 0;
};

}  // namespace zf
