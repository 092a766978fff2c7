// Drawing the watch's control bar and finding what a click on it asks for.
//
//   rows 2..10   the timeline: the record from its start to its end, a tick at every week's
//                start, a mark at every event (yellow: an auction won, cyan: a launch,
//                white: the winner), the part watched lighter, the watcher's place a line
//                With the keys shown, the timeline is shorter: company 1's last keys stand
//                left of it and company 2's right of it, the newest nearest the timeline.
//   rows 13..20  cells of 8 pixels: [II or >] pause, [>|] a poll on, [>>] a second on,
//                [-] speed [+], the week and the poll (or the jump being typed), [K] keys
#include "host/sdl/watch_bar.h"

#include <algorithm>
#include <cstdlib>

#include "platform/font.h"

namespace zf::sdl {
namespace {

constexpr Rgb kBack = 0x101018, kTrack = 0x303040, kWatched = 0x606078, kTick = 0x9090a0;
constexpr Rgb kPlace = 0xffffff, kText = 0xd0d0d0, kButton = 0xffff55, kEntry = 0x55ffff;
constexpr Rgb kAuction = 0xffd030, kLaunch = 0x40e0ff, kWinner = 0xffffff;
constexpr Rgb kKeyOld = 0x8080a0, kKeyNew = 0xffffff, kKeysOff = 0x707070;
constexpr int kTrackTop = 2, kTrackRows = 9, kTrackLeft = 4, kTrackRight = kBarWidth - 5;
constexpr int kTextTop = 14, kCells = kBarWidth / 8;
// The cells of the buttons.
constexpr int kPauseCell = 0, kStepPollCell = 3, kStepSecondCell = 6, kSlowerCell = 9;
constexpr int kSpeedCell = 10, kFasterCell = 15, kReadoutCell = 17, kKeysCell = kCells - 1;
// With the keys shown: their cells on each side, and the timeline between them.
constexpr int kKeyCells = static_cast<int>(watch::LastKeys::kShown);
constexpr int kShortLeft = kKeyCells * 8 + 4, kShortRight = kBarWidth - kKeyCells * 8 - 5;

Rgb eventColour(watch::EventKind kind) {
  switch (kind) {
    case watch::EventKind::kAuctionWon:
      return kAuction;
    case watch::EventKind::kLaunch:
      return kLaunch;
    case watch::EventKind::kWinner:
      return kWinner;
  }
  return kText;
}

}  // namespace

int WatchBar::timelineX(std::uint64_t poll) const {
  const std::uint64_t p = std::min(poll, endPoll_);
  return left_ + static_cast<int>(p * static_cast<std::uint64_t>(right_ - left_) / endPoll_);
}

void WatchBar::fill(int x, int y, int w, int h, Rgb colour) {
  for (int row = std::max(0, y); row < std::min(kBarRows, y + h); ++row) {
    for (int col = std::max(0, x); col < std::min(kBarWidth, x + w); ++col) {
      pixels_[static_cast<std::size_t>(row) * kBarWidth + col] = colour;
    }
  }
}

void WatchBar::text(int cell, const std::string& s, Rgb colour, int top, int end) {
  for (std::size_t i = 0; i < s.size() && cell + static_cast<int>(i) < std::min(end, kCells); ++i) {
    const Glyph& g = glyphOf(static_cast<std::uint8_t>(s[i]));
    const int x0 = (cell + static_cast<int>(i)) * 8;
    for (int row = 0; row < 8; ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        if (g[row] & (0x80 >> bit)) {
          pixels_[static_cast<std::size_t>(top + row) * kBarWidth + x0 + bit] = colour;
        }
      }
    }
  }
}

void WatchBar::text(int cell, const std::string& s, Rgb colour) {
  text(cell, s, colour, kTextTop, kCells);
}

void WatchBar::drawKeys(const BarState& state) {
  // Company 1's run up to the timeline's left end, company 2's away from its right end: each
  // company's newest key is the one nearest the timeline.
  const std::string& one = state.keys[0];
  const int first = kKeyCells - static_cast<int>(one.size());
  for (std::size_t i = 0; i < one.size(); ++i) {
    text(first + static_cast<int>(i), one.substr(i, 1), i + 1 == one.size() ? kKeyNew : kKeyOld,
         kTrackTop, kKeyCells);
  }
  const std::string& two = state.keys[1];
  for (std::size_t i = 0; i < two.size(); ++i) {
    const std::size_t newestFirst = two.size() - 1 - i;
    text(kCells - kKeyCells + static_cast<int>(i), two.substr(newestFirst, 1),
         i == 0 ? kKeyNew : kKeyOld, kTrackTop, kCells);
  }
}

bool WatchBar::draw(const BarState& state) {
  if (drawn_ && *drawn_ == state) {
    return false;
  }
  drawn_ = state;
  endPoll_ = std::max<std::uint64_t>(1, state.endPoll);
  left_ = state.showKeys ? kShortLeft : kTrackLeft;
  right_ = state.showKeys ? kShortRight : kTrackRight;
  std::fill(pixels_.begin(), pixels_.end(), kBack);

  // The timeline.
  fill(left_, kTrackTop, right_ - left_ + 1, kTrackRows, kTrack);
  const int place = timelineX(state.poll);
  fill(left_, kTrackTop + 3, place - left_, kTrackRows - 6, kWatched);
  for (const watch::WeekStart& w : index_.weeks) {
    fill(timelineX(w.at.poll), kTrackTop + kTrackRows - 3, 1, 3, kTick);
  }
  for (const watch::Event& e : index_.events) {
    // Company 1's events above the middle, company 2's below.
    fill(timelineX(e.at.poll), kTrackTop + (e.company == 1 ? 0 : 4), 2, 3, eventColour(e.kind));
  }
  fill(place - 1, kTrackTop - 1, 2, kTrackRows + 2, kPlace);
  if (state.showKeys) {
    drawKeys(state);
  }

  // The buttons: the first shows what a click does (pause while playing, play while paused).
  text(kPauseCell, state.paused ? " >" : "II", kButton);
  text(kStepPollCell, ">|", kButton);
  text(kStepSecondCell, ">>", kButton);
  text(kSlowerCell, "-", kButton);
  std::string speed = watch::speedOf(state.speed).name;
  speed += "x";
  text(kSpeedCell + (4 - static_cast<int>(speed.size())), speed, kText);
  text(kFasterCell, "+", kButton);

  std::string readout;
  Rgb colour = kText;
  if (!state.entry.empty()) {
    readout = (state.entry[0] == 'p' ? "go to poll " : "go to week ") + state.entry.substr(1) + "_";
    colour = kEntry;
  } else if (state.seeking) {
    readout = "seeking";
  } else {
    readout = "week " + std::to_string(state.week) + " poll " + std::to_string(state.poll);
    if (state.ended) {
      readout += " end";
    }
  }
  text(kReadoutCell, readout, colour, kTextTop, kKeysCell - 1);
  text(kKeysCell, "K", state.showKeys ? kButton : kKeysOff);
  return true;
}

BarAction WatchBar::hit(int x, int y) const {
  using Kind = BarAction::Kind;
  if (y < kTextTop - 2) {
    // On the timeline: an event's mark or a week's tick within two pixels goes exactly
    // there; anywhere else, the poll under the pointer.
    for (const watch::Event& e : index_.events) {
      if (std::abs(timelineX(e.at.poll) - x) <= 2) {
        return {Kind::kJump,
                e.byTime ? watch::Mark::atTime(e.at.time) : watch::Mark::atPoll(e.at.poll)};
      }
    }
    for (const watch::WeekStart& w : index_.weeks) {
      if (std::abs(timelineX(w.at.poll) - x) <= 1) {
        return {Kind::kJump, watch::Mark::atPoll(std::max<std::uint64_t>(1, w.at.poll))};
      }
    }
    if (x < left_ - 2 || x > right_ + 2) {
      return {};  // the keys beside the timeline
    }
    const int clamped = std::clamp(x, left_, right_);
    const std::uint64_t poll = static_cast<std::uint64_t>(clamped - left_) * endPoll_ /
                               static_cast<std::uint64_t>(right_ - left_);
    return {Kind::kJump, watch::Mark::atPoll(std::max<std::uint64_t>(1, poll))};
  }
  const int cell = x / 8;
  if (cell == kPauseCell || cell == kPauseCell + 1) {
    return {Kind::kPause, {}};
  }
  if (cell == kStepPollCell || cell == kStepPollCell + 1) {
    return {Kind::kStepPoll, {}};
  }
  if (cell == kStepSecondCell || cell == kStepSecondCell + 1) {
    return {Kind::kStepSecond, {}};
  }
  if (cell == kSlowerCell) {
    return {Kind::kSlower, {}};
  }
  if (cell == kFasterCell) {
    return {Kind::kFaster, {}};
  }
  if (cell == kKeysCell) {
    return {Kind::kKeys, {}};
  }
  return {};
}

}  // namespace zf::sdl
