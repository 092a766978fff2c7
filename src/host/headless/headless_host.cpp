// The headless host's clock, keys and timeline.
#include "host/headless/headless_host.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <typeinfo>

#include "platform/keyboard.h"

namespace zf {

HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(std::move(options)) {
  delivery_.add(std::make_shared<KeyScriptSource>(std::move(options_.keys)));
  for (auto& source : options_.sources) {
    delivery_.add(std::move(source));
  }
  options_.sources.clear();
  if (options_.record) {
    delivery_.recordTo(*options_.record, options_.recordHeader);
  }
  lastPoll_ = options_.polls.value_or(std::numeric_limits<std::uint64_t>::max());
  if (options_.untilSeconds) {
    // Every wait short of the --until mark is one the run goes on after; the mark itself is
    // found by waitUntil. Kept below it where the ticks are not exact doubles.
    const double mark = *options_.untilSeconds * static_cast<double>(kPitHz);
    constexpr double kExact = 9007199254740992.0;  // 2^53
    clock_.endsAt = !(mark > 0) ? 0 : static_cast<PitTicks>(std::floor(std::min(mark, kExact)));
  }
}

void HeadlessHost::attach(const Screen& screen, Keyboard& keyboard) {
  screen_ = &screen;
  keyboard_ = &keyboard;
  // The pace then moves the clock in line. A host made from this one may watch the waits
  // (tests do), so it keeps the calls.
  if (typeid(*this) == typeid(HeadlessHost)) {
    keepInLine(&clock_);
  }
}

void HeadlessHost::waitUntil(PitTicks until, bool /*wakeOnKey*/) {
  ++clock_.waits;
  if (until > clock_.now) {
    clock_.now = until;
  }
  if (options_.untilSeconds &&
      static_cast<double>(clock_.now) >= *options_.untilSeconds * static_cast<double>(kPitHz)) {
    throw HostEndsRun{};
  }
}

void HeadlessHost::beforePoll() { delivery_.beforePoll(keyboard_, *this); }

namespace {
// Out of line, so that the poll's own path makes no room for a throw.
[[noreturn, gnu::noinline]] void endRun() { throw HostEndsRun{}; }
}  // namespace

void HeadlessHost::afterPoll(Key key) {
  delivery_.afterPoll(key);
  if (delivery_.polls() >= lastPoll_) {
    endRun();
  }
}

void HeadlessHost::playTone(const ToneSpan& tone) {
  if (options_.keepTimeline) {
    timeline_.push_back(tone);
  }
  if (options_.onTone) {
    options_.onTone(tone);
  }
}

const std::vector<ToneSpan>& HeadlessHost::timeline() const {
  if (!options_.keepTimeline) {
    // A test that forgot to ask would see no tones and might pass for the wrong reason.
    throw std::logic_error("the headless host keeps no timeline unless asked (keepTimeline)");
  }
  return timeline_;
}

}  // namespace zf
