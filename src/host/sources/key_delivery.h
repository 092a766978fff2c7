// The hosts' one way of typing for the keystroke sources: before every poll it counts the
// poll, asks each source that may type at it and presses what they type; after it, the
// record is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/sources/key_script.h"
#include "platform/key_source.h"

namespace zf {

// A key script as a source: its keys for each poll, in the script's order.
class KeyScriptSource : public KeySource {
 public:
  explicit KeyScriptSource(KeyScript script) : script_(std::move(script)) {}
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override;

 private:
  KeyScript script_;
};

class KeyDelivery {
 public:
  // Sources are asked in the order they were added; the first added types first.
  void add(std::shared_ptr<KeySource> source);
  void remove(const KeySource* source);
  // Every key that a poll returns goes to this file as a key script (--record).
  // `header` is written at its top.
  void recordTo(const std::filesystem::path& file, const std::string& header = "");
  // Every key that a poll returns also goes here, with its poll and its key script spelling
  // (the record kept among the last games').
  void alsoRecord(std::function<void(std::uint64_t, const std::string&)> line) {
    alsoRecord_ = std::move(line);
    recording_ = recorder_ || alsoRecord_;
  }

  // Called right before each poll by `host`: counts it, starts every source not yet started
  // with the host's clock, and presses every source's keys for it. In line: most polls
  // nobody types at, and those cost the count and a compare a source.
  void beforePoll(Keyboard* keyboard, Host& host) {
    ++polls_;
    bool due = unstarted_;
    for (const KeySource* source : order_) {
      due |= source->quietBefore() <= polls_;
    }
    if (due) {
      deliver(keyboard, host);
    }
  }
  // Called right after each poll with what it returned.
  void afterPoll(Key key) {
    if (recording_) {
      record(key);
    }
  }

  // Whether any source may type at the polls to come (a waiting host then gives every poll
  // its turn); false when there are none, or all are idle.
  bool anyMayType() const;

  // The polls so far; during a poll, the number of that poll.
  std::uint64_t polls() const { return polls_; }

 private:
  void changed();  // the sources were added to or removed from
  // Starts the sources not yet started and presses the keys of those that may type now.
  // Never in line: the polls that call neither keep the few registers a count and a compare
  // need, and save no more on their way in and out.
  [[gnu::noinline]] void deliver(Keyboard* keyboard, Host& host);
  [[gnu::noinline]] void record(Key key);

  // The host's clock as the sources read it.
  struct HostClock : SourceClock {
    Host* host = nullptr;
    PitTicks now() const override { return host->now(); }
  };

  std::vector<std::shared_ptr<KeySource>> sources_;
  std::vector<const KeySource*> started_;  // the sources given the clock already
  bool unstarted_ = false;                 // sources were added since the last look
  HostClock clock_;
  std::vector<KeySource*> order_;                    // the sources' order, walked at every poll
  std::vector<std::shared_ptr<KeySource>> retired_;  // removed during the poll being delivered
  bool walking_ = false;
  bool orderStale_ = false;  // sources changed during the walk: order_ is taken after it
  std::unique_ptr<KeyRecorder> recorder_;
  std::function<void(std::uint64_t, const std::string&)> alsoRecord_;
  bool recording_ = false;  // either of the two above
  std::vector<Keystroke> typed_;
  std::uint64_t polls_ = 0;
};

}  // namespace zf
