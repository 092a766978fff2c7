// Delivering the sources' keystrokes before each poll, and recording what the polls return.
#include "host/sources/key_delivery.h"

#include <algorithm>

namespace zf {

void KeyScriptSource::keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) {
  script_.keysBefore(poll, out);
}

void KeyDelivery::add(std::shared_ptr<KeySource> source) {
  if (source) {
    sources_.push_back(std::move(source));
  }
}

void KeyDelivery::remove(const KeySource* source) {
  std::erase_if(sources_, [source](const auto& s) { return s.get() == source; });
  std::erase(started_, source);
}

void KeyDelivery::recordTo(const std::filesystem::path& file, const std::string& header) {
  recorder_ = std::make_unique<KeyRecorder>(file, header);
}

void KeyDelivery::beforePoll(Keyboard* keyboard, Host& host) {
  ++polls_;
  clock_.host = &host;
  for (const auto& source : sources_) {
    if (std::find(started_.begin(), started_.end(), source.get()) == started_.end()) {
      started_.push_back(source.get());
      source->start(clock_);
    }
  }
  // A source may add or remove sources while it types (a lost peer hands its company to the
  // computer player), so the list is walked by a copy, kept between polls so that a poll
  // allocates nothing.
  walking_.assign(sources_.begin(), sources_.end());
  for (const auto& source : walking_) {
    typed_.clear();
    source->keysBefore(polls_, typed_);
    if (keyboard) {
      for (const Keystroke& k : typed_) {
        keyboard->press(k);
      }
    }
  }
  walking_.clear();  // a removed source is let go now, not at the next poll
}

void KeyDelivery::afterPoll(const std::string& key) {
  if (recorder_) {
    recorder_->polled(polls_, key);
  }
}

}  // namespace zf
