// The host as a network game sees it: the real host, except that the lockstep source (or a
// watcher's source) hears every poll, and the menu's load reads the saved game both machines
// share.
#pragma once

#include "host/sources/net/lockstep_source.h"
#include "platform/host.h"

namespace zf::net {

template <typename Source>
class NetHost : public Host {
 public:
  NetHost(Host& inner, Source& source) : inner_(inner), source_(source) {}

  void attach(const Screen& screen, Keyboard& keyboard) override {
    inner_.attach(screen, keyboard);
  }
  PitTicks now() override { return inner_.now(); }
  void waitUntil(PitTicks until, bool wakeOnKey) override { inner_.waitUntil(until, wakeOnKey); }
  void beforePoll() override {
    source_.beforePoll();
    inner_.beforePoll();
  }
  void afterPoll(zf::Key key) override {
    inner_.afterPoll(key);
    source_.afterPoll(key);
  }
  void playTone(const ToneSpan& tone) override { inner_.playTone(tone); }
  void fileWritten() override { inner_.fileWritten(); }
  void report(const std::string& line) override { inner_.report(line); }
  std::filesystem::path gameFolder() override {
    return source_.loadFolder().value_or(inner_.gameFolder());
  }
  std::filesystem::path programFolder() override { return inner_.programFolder(); }

 private:
  Host& inner_;
  Source& source_;
};

}  // namespace zf::net
