// The watch's control bar under the game's picture: the pause, the steps and the speed, what
// the watcher stands at, a timeline of the record with its weeks and events, and (turned on
// with K) each company's last keys beside the timeline. Drawn here
// at the 320-pixel width of the game's shape, in our own colours and with the game's font;
// the window scales it into its strip.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/watch/watch_core.h"
#include "platform/screen.h"

namespace zf::sdl {

inline constexpr int kBarWidth = 320;
inline constexpr int kBarRows = 24;  // rows of the game's 320x240 shape

// What the bar shows.
struct BarState {
  std::uint64_t poll = 0;
  std::int64_t week = 0;
  int speed = watch::kNormalSpeed;
  bool paused = false, seeking = false, ended = false;
  std::string entry;  // a jump being typed: "" none, "w12" a week, "p340" a poll
  // The record's end, where the timeline ends, and how many weeks and events it has (a live
  // game's grow).
  std::uint64_t endPoll = 0;
  std::size_t marks = 0;
  // Each company's last keys, the newest last (company 1's, then company 2's), when shown.
  bool showKeys = false;
  std::string keys[2];
  bool operator==(const BarState&) const = default;
};

// What a click on the bar asks for.
struct BarAction {
  enum class Kind {
    kNone,
    kPause,
    kStepPoll,
    kStepSecond,
    kSlower,
    kFaster,
    kKeys,
    kJump
  } kind = Kind::kNone;
  watch::Mark mark;  // for kJump
};

class WatchBar {
 public:
  explicit WatchBar(const watch::RecordIndex& index) : index_(index) {}

  // Draws the bar; returns whether it differs from the last one drawn.
  bool draw(const BarState& state);
  const std::vector<Rgb>& pixels() const { return pixels_; }  // kBarWidth x kBarRows

  // The action at a point of the bar (in its own 320 x kBarRows pixels).
  BarAction hit(int x, int y) const;

 private:
  int timelineX(std::uint64_t poll) const;
  void fill(int x, int y, int w, int h, Rgb colour);
  // Text from cell `cell` on (8 pixels each) at pixel row `top`, cut at cell `end`.
  void text(int cell, const std::string& s, Rgb colour, int top, int end);
  void text(int cell, const std::string& s, Rgb colour);
  void drawKeys(const BarState& state);

  const watch::RecordIndex& index_;
  std::vector<Rgb> pixels_ = std::vector<Rgb>(kBarWidth * kBarRows);
  std::optional<BarState> drawn_;
  std::uint64_t endPoll_ = 1;
  int left_ = 4, right_ = kBarWidth - 5;  // the timeline's first and last pixel column
};

}  // namespace zf::sdl
