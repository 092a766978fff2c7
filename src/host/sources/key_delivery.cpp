// Delivering the sources' keystrokes before each poll, and recording what the polls return.
#include "host/sources/key_delivery.h"

#include <algorithm>

namespace zf {

void KeyScriptSource::keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) {
  script_.keysBefore(poll, out);
  // A script is asked again only at its next line's poll: most polls of a game have none.
  setQuietBefore(script_.nextKeyAfter(poll));
}

void KeyDelivery::add(std::shared_ptr<KeySource> source) {
  if (source) {
    sources_.push_back(std::move(source));
    changed();
  }
}

bool KeyDelivery::anyMayType() const {
  return std::any_of(sources_.begin(), sources_.end(), [](const auto& s) { return !s->idle(); });
}

void KeyDelivery::remove(const KeySource* source) {
  for (auto& s : sources_) {
    if (s.get() == source && walking_) {
      retired_.push_back(s);  // asked to the end of this poll's walk, as it began with it
    }
  }
  std::erase_if(sources_, [source](const auto& s) { return s.get() == source; });
  std::erase(started_, source);
  changed();
}

void KeyDelivery::changed() {
  unstarted_ = true;
  // The walk of a poll keeps the order it began with; the new order is taken after it.
  if (walking_) {
    orderStale_ = true;
    return;
  }
  order_.clear();
  for (const auto& s : sources_) {
    order_.push_back(s.get());
  }
}

void KeyDelivery::recordTo(const std::filesystem::path& file, const std::string& header) {
  recorder_ = std::make_unique<KeyRecorder>(file, header);
  recording_ = true;
}

void KeyDelivery::deliver(Keyboard* keyboard, Host& host) {
  // The sources read the clock as they start and as they type, both only from here.
  clock_.host = &host;
  // Only a poll after the sources changed looks for one not yet started.
  if (unstarted_) {
    unstarted_ = false;
    for (const auto& source : sources_) {
      if (std::find(started_.begin(), started_.end(), source.get()) == started_.end()) {
        started_.push_back(source.get());
        source->start(clock_);
      }
    }
  }
  // A source may add or remove sources while it types (a lost peer hands its company to the
  // computer player): the walk goes by the order as it stood when the poll began, and a
  // source removed meanwhile is kept alive until the walk is over. No poll touches a
  // reference count or allocates.
  struct Walk {
    KeyDelivery& d;
    explicit Walk(KeyDelivery& delivery) : d(delivery) { d.walking_ = true; }
    // Also when a source throws (a lost peer ends the run).
    ~Walk() {
      d.walking_ = false;
      if (d.orderStale_) {
        d.orderStale_ = false;
        d.changed();
      }
      d.retired_.clear();  // a removed source is let go now, not at the next poll
    }
  } walk(*this);
  for (KeySource* source : order_) {
    if (source->quietBefore() > polls_) {
      continue;
    }
    typed_.clear();
    source->keysBefore(polls_, typed_);
    if (keyboard) {
      for (const Keystroke& k : typed_) {
        keyboard->press(k);
      }
    }
  }
}

void KeyDelivery::record(Key key) {
  if (recorder_) {
    recorder_->polled(polls_, key);
  }
  if (alsoRecord_ && !key.empty()) {
    alsoRecord_(polls_, keyScriptName(key));
  }
}

}  // namespace zf
