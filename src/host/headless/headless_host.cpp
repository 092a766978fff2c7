// The headless host's clock, keys and timeline.
#include "host/headless/headless_host.h"

#include "platform/keyboard.h"

namespace zf {

HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(std::move(options)) {
  if (options_.record) {
    recorder_ = std::make_unique<KeyRecorder>(*options_.record);
  }
}

void HeadlessHost::attach(const Screen& screen, Keyboard& keyboard) {
  screen_ = &screen;
  keyboard_ = &keyboard;
}

void HeadlessHost::waitUntil(PitTicks until, bool /*wakeOnKey*/) {
  ++waits_;
  if (until > clock_) {
    clock_ = until;
  }
  if (options_.untilSeconds &&
      static_cast<double>(clock_) >= *options_.untilSeconds * static_cast<double>(kPitHz)) {
    throw HostEndsRun{};
  }
}

void HeadlessHost::beforePoll() {
  ++polls_;
  if (!keyboard_) {
    return;
  }
  const auto [first, last] = options_.keys.keys.equal_range(polls_);
  for (auto it = first; it != last; ++it) {
    keyboard_->press(it->second);
  }
}

void HeadlessHost::afterPoll(const std::string& key) {
  if (recorder_) {
    recorder_->polled(polls_, key);
  }
  if (options_.polls && polls_ >= *options_.polls) {
    throw HostEndsRun{};
  }
}

void HeadlessHost::playTone(const ToneSpan& tone) { timeline_.push_back(tone); }

}  // namespace zf
