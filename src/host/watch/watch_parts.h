// The inside of the watch host, shared by its clock and waits (watch_host.cpp) and its
// window keys and title (watch_keys.cpp).
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "host/sdl/sdl_parts.h"
#include "host/sources/key_delivery.h"
#include "host/watch/watch_host.h"

namespace zf {

struct WatchHost::Impl {
  WatchOptions options;
  std::filesystem::path scratch;  // the game's folder while it is watched
  std::uint64_t lastKeyPoll = 0;  // the record's last key; no week jump seeks past it
  std::unique_ptr<sdl::Video> video;
  std::unique_ptr<sdl::Clock> clock;  // real time, and the speaker's clock
  std::unique_ptr<sdl::Audio> audio;
  std::unique_ptr<KeyDelivery> delivery;
  const Screen* screen = nullptr;
  Keyboard* keyboard = nullptr;
  const Game* game = nullptr;

  // The game's clock: exactly the headless run's, moved only by the ends of waits.
  PitTicks gameTime = 0;
  // Pacing: the game's clock is due at real time realBase + (t - gameBase) / speed.
  PitTicks gameBase = 0, realBase = 0;
  int speed = kNormalSpeed;
  bool paused = false;
  // A jump under way: seeking, unpaced and unseen, until `mark` is reached.
  std::optional<WatchMark> mark;
  bool pauseAtMark = false;
  bool restart = false;
  std::string entry;  // digits typed for a jump ("p" first for a poll)
  PitTicks lastPresent = 0, lastTitle = 0;
  std::string title;
  std::uint64_t seekPumps = 0;  // while seeking, the window is looked at only now and then

  // The game's clock as the pacing has it now (between two ends of waits).
  PitTicks pacedNow(PitTicks real) const;
  // The real time at which the game's clock reaches `t`.
  PitTicks realWhen(PitTicks t) const;
  void rebase();  // the pacing goes on from now at the present speed

  bool reached() const;
  void arriveIfReached();
  // A new jump: ahead of the game it seeks on; behind it the game starts again.
  void jump(WatchMark to, bool pauseThere);

  // The window: events, keys, the picture and the title.
  void pump();
  void handle(const SDL_Event& e);
  void key(const SDL_Keysym& k);
  void present(bool now);
  void retitle(bool now);
  std::int64_t week() const;
};

namespace watch {
// The speeds as fractions.
struct Speed {
  PitTicks num, den;
  const char* name;
};
Speed speedOf(int index);
}  // namespace watch

}  // namespace zf
