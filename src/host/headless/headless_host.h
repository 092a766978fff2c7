// The headless host: a virtual clock that jumps to each wait's end at once, keys from a
// script, and the screen, text grid, sound and state written to files. Every run is the same.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/sources/key_delivery.h"
#include "host/sources/key_script.h"
#include "platform/host.h"

namespace zf {

struct HeadlessOptions {
  KeyScript keys;
  // Typed after the script, in this order (the computer player, a peer).
  std::vector<std::shared_ptr<KeySource>> sources;
  std::optional<std::uint64_t> polls;  // end right after this poll returns
  std::optional<double> untilSeconds;  // end at the first wait that reaches this time
  std::filesystem::path gameFolder = ".";
  std::filesystem::path programFolder = ".";
  std::optional<std::filesystem::path> record;
  std::string recordHeader;  // the record's comment lines at its top
  // Where each tone of the speaker goes as it is played (the --audio WAV); none by default,
  // so that a run's memory does not grow with its length.
  std::function<void(const ToneSpan&)> onTone;
  // Keeps every tone in memory for timeline(), for tests that look at what was played.
  bool keepTimeline = false;
};

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(HeadlessOptions options);

  void attach(const Screen& screen, Keyboard& keyboard) override;
  PitTicks now() override { return clock_.now; }
  void waitUntil(PitTicks until, bool wakeOnKey) override;
  void beforePoll() override;
  void afterPoll(Key key) override;
  void playTone(const ToneSpan& tone) override;
  std::filesystem::path gameFolder() override { return options_.gameFolder; }
  std::filesystem::path programFolder() override { return options_.programFolder; }
  void report(const std::string& line) override {
    if (onReport_) {
      onReport_(line);
    } else {
      Host::report(line);
    }
  }
  // Where the terminal's lines go instead of stderr (a fuzzer keeps its log for its own).
  void onReport(std::function<void(const std::string&)> to) { onReport_ = std::move(to); }

  // For tests and the runner: what the run did.
  std::uint64_t polls() const { return delivery_.polls(); }
  std::uint64_t waits() const { return clock_.waits; }
  // Every tone played so far; only for a host made with keepTimeline (else a logic_error).
  const std::vector<ToneSpan>& timeline() const;
  const Screen* screen() const { return screen_; }
  // Moves the virtual clock on, as time passing outside any wait would.
  void advance(PitTicks ticks) { clock_.now += ticks; }
  // The keystroke sources, for adding or removing one during the run.
  KeyDelivery& keys() { return delivery_; }

 private:
  HeadlessOptions options_;
  const Screen* screen_ = nullptr;
  Keyboard* keyboard_ = nullptr;
  InstantClock clock_;
  std::uint64_t lastPoll_ = std::numeric_limits<std::uint64_t>::max();  // --polls, or none
  std::vector<ToneSpan> timeline_;
  KeyDelivery delivery_;
  std::function<void(const std::string&)> onReport_;
};

}  // namespace zf
