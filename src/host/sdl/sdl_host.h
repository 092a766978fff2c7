// The SDL2 host: a window showing the 320x200 frame at the display's 4:3 shape, the keys by
// their place on the keyboard, and the speaker as a band-limited square wave.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/sources/computer_seats.h"
#include "host/sources/key_delivery.h"
#include "host/sources/key_script.h"
#include "platform/host.h"

namespace zf {

struct SdlOptions {
  std::optional<KeyScript> script;  // a demo playback: the player's keys are ignored
  // Typed after the script, in this order (the computer player, a gamepad, a peer).
  std::vector<std::shared_ptr<KeySource>> sources;
  std::optional<std::filesystem::path> record;
  std::string recordHeader;  // the record's comment lines at its top
  // When set, the person's keys go here instead of into the buffer (a network game
  // schedules them for a later poll).
  std::function<void(Keystroke)> capture;
  std::filesystem::path gameFolder = ".";
  std::filesystem::path programFolder = ".";
  // Who plays each company; F2 and F3 hand company 2 and 1 to the computer and back.
  std::shared_ptr<ComputerSeats> seats;
};

class SdlHost : public Host {
 public:
  // Opens the window and the audio device; nullptr when no display can be opened.
  static std::unique_ptr<SdlHost> open(SdlOptions options);
  ~SdlHost() override;

  void attach(const Screen& screen, Keyboard& keyboard) override;
  PitTicks now() override;
  void waitUntil(PitTicks until, bool wakeOnKey) override;
  void beforePoll() override;
  void afterPoll(Key key) override;
  void playTone(const ToneSpan& tone) override;
  std::filesystem::path gameFolder() override;
  std::filesystem::path programFolder() override;
  // The keystroke sources, for adding or removing one during the run.
  KeyDelivery& keys();
  // The companies a person plays, in the order the gamepads take them (pad 1 the first):
  // {1, 2} unless told otherwise; the computer's companies are left out.
  void setPersonCompanies(const std::vector<int>& companies);
  // Tells the player something about the run (a network game's peer lost) in the title bar.
  void showNotice(const std::string& text);
  // While a network game waits for the other machine's keys: the window keeps drawing and
  // taking events, and its title says "waiting for the other player" until told the wait
  // is over.
  void waitingForPeer(bool waiting);

  struct Impl;

 private:
  explicit SdlHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace zf
