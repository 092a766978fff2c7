// The web host: the game in a browser tab. The frame goes to a canvas, the keys come from
// the page's keydown events, the speaker plays through WebAudio, and every wait yields to
// the page's event loop.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "host/present/page_waits.h"
#include "host/sources/computer_seats.h"
#include "host/sources/key_delivery.h"
#include "host/web/web_picture.h"
#include "platform/host.h"

namespace zf {

class WebHost : public Host {
 public:
  WebHost();

  void attach(const Screen& screen, Keyboard& keyboard) override;
  PitTicks now() override;
  void waitUntil(PitTicks until, bool wakeOnKey) override;
  void beforePoll() override;
  void afterPoll(Key key) override { delivery_.afterPoll(key); }
  void playTone(const ToneSpan& tone) override;
  void fileWritten() override;
  std::filesystem::path gameFolder() override { return "/data"; }
  std::filesystem::path programFolder() override { return "/"; }

  // Shows the frame now, whatever changed.
  void presentNow();
  // The keystroke sources, for adding or removing one during the run.
  KeyDelivery& keys() { return delivery_; }
  // Who plays each company (its computer players type as sources of keys()): the page's F2
  // and F3 and its buttons hand the companies over, the person's keys of the computer's
  // companies are left out.
  void seat(std::shared_ptr<ComputerSeats> seats);
  // Called each time the page goes out of sight (a tab hidden, the page being left).
  void onHidden(std::function<void()> hidden) { onHidden_ = std::move(hidden); }
  // A network game: the person's keys go to `to` (its lockstep), not into the buffer.
  void capture(std::function<void(Keystroke)> to) { capture_ = std::move(to); }

 private:
  // The page's keys into the keyboard; whether any came.
  bool takeKeys();
  void present(bool force);
  // Real time since the page started the game, and the pace the page asks for now (a hidden
  // tab stands still, Tab held runs fast).
  PitTicks realNow() const;
  void followPage();

  const Screen* screen_ = nullptr;
  Keyboard* keyboard_ = nullptr;
  double startMs_ = 0;
  PageWaits waits_;
  WebPicture picture_;
  std::uint64_t shownVersion_ = ~0ull;
  bool shownBlink_ = false;
  KeyDelivery delivery_;
  std::shared_ptr<ComputerSeats> seats_;
  bool padsConnected_ = false;
  std::function<void()> onHidden_;
  bool hidden_ = false;
  std::function<void(Keystroke)> capture_;
};

}  // namespace zf
