// The tutorial's demonstrations, typing a lesson's task at a pace a pupil can follow.
#include "tutorial/demonstrator.h"

namespace zf {
namespace {

// Polls between two of the demonstration's keys: a tenth of a second at the lessons' slow
// pace, so each key can be seen to act before the next.
constexpr std::uint64_t kKeyGap = 10;

}  // namespace

void Demonstrator::show(LessonId lesson) {
  showing_ = true;
  setQuietBefore(0);
  lesson_ = lesson;
  memory_ = {};
  doing_ = {};
  keysTyped_ = 0;
  lastKeyPoll_ = 0;
}

void Demonstrator::keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) {
  if (!showing_ || !game_) {
    return;  // costs nothing while no lesson asks for it
  }
  if (keysTyped_ > 0 && poll < lastKeyPoll_ + kKeyGap) {
    return;
  }
  ++looks_;
  const DemoStep step = demonstrationStep(lesson_, game_->s, memory_);
  doing_ = step.doing;
  if (step.key != 0) {
    if (!replaying_) {
      out.push_back(Keystroke::character(step.key));
    }
    lastKeyPoll_ = poll;
    ++keysTyped_;
    setQuietBefore(poll + kKeyGap);  // the gap before its next key is waited out unasked
  }
}

}  // namespace zf
