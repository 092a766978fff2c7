// A pad's buttons and stick as a company's keystrokes: the stick's dead zone, the repeat of a
// held direction, the save on a held Back button.
#include "host/sources/pad_keys.h"

#include <algorithm>
#include <cstdlib>

#include "controls/company_keys.h"

namespace zf {
namespace {

bool vertical(PadDirection d) { return d == PadDirection::Up || d == PadDirection::Down; }

// How far the stick leans toward `d`; negative when it leans away.
int along(PadDirection d, int x, int y) {
  switch (d) {
    case PadDirection::Up:
      return -y;
    case PadDirection::Down:
      return y;
    case PadDirection::Left:
      return -x;
    case PadDirection::Right:
      return x;
    case PadDirection::None:
      return 0;
  }
  return 0;
}

PadDirection dpadDirection(PadButton b) {
  switch (b) {
    case PadButton::Up:
      return PadDirection::Up;
    case PadButton::Left:
      return PadDirection::Left;
    case PadButton::Right:
      return PadDirection::Right;
    case PadButton::Down:
      return PadDirection::Down;
    default:
      return PadDirection::None;
  }
}

// The key a company types for a direction or its plunger; nothing for company 0.
std::optional<char> companyKey(int company, PadDirection direction) {
  if (company != 1 && company != 2) {
    return std::nullopt;
  }
  const CompanyKeys& keys = keysOfCompany(company);
  switch (direction) {
    case PadDirection::Up:
      return keys.up;
    case PadDirection::Left:
      return keys.left;
    case PadDirection::Right:
      return keys.right;
    case PadDirection::Down:
      return keys.down;
    case PadDirection::None:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<char> plungerKey(int company) {
  if (company != 1 && company != 2) {
    return std::nullopt;
  }
  return keysOfCompany(company).plunger;
}

}  // namespace

PadDirection StickDirection::update(int x, int y) {
  x = std::clamp(x, -kStickFull, kStickFull);
  y = std::clamp(y, -kStickFull, kStickFull);
  const int ax = std::abs(x);
  const int ay = std::abs(y);
  if (current_ != PadDirection::None) {
    const int held = along(current_, x, y);
    const int across = vertical(current_) ? ax : ay;
    // The other axis takes over only when it is past the press mark and half as far again as
    // the held one, so a stick swept round a corner does not flicker between the two.
    const bool takenOver = across >= kStickPress && 2 * across > 3 * held;
    if (held >= kStickRelease && !takenOver) {
      return current_;
    }
  }
  if (std::max(ax, ay) < kStickPress) {
    current_ = PadDirection::None;
  } else if (ax > ay) {
    current_ = x > 0 ? PadDirection::Right : PadDirection::Left;
  } else {
    current_ = y > 0 ? PadDirection::Down : PadDirection::Up;
  }
  return current_;
}

void PadKeys::typeDirection(PadDirection d, std::vector<Keystroke>& out) const {
  if (const auto key = companyKey(company_, d)) {
    out.push_back(Keystroke::character(*key));
  }
}

void PadKeys::startRepeat(Repeater by, PadDirection d, std::uint64_t nowMs) {
  repeater_ = by;
  repeating_ = d;
  nextRepeatMs_ = nowMs + kPadRepeatDelayMs;
}

void PadKeys::button(PadButton b, bool down, std::uint64_t nowMs, std::vector<Keystroke>& out) {
  switch (b) {
    case PadButton::Up:
    case PadButton::Left:
    case PadButton::Right:
    case PadButton::Down: {
      const PadDirection d = dpadDirection(b);
      bool& held = dpad_[static_cast<int>(d) - 1];
      if (held == down) {
        return;
      }
      held = down;
      if (down) {
        typeDirection(d, out);
        startRepeat(Repeater::DPad, d, nowMs);
      } else if (repeater_ == Repeater::DPad && repeating_ == d) {
        repeater_ = Repeater::None;
      }
      return;
    }
    case PadButton::South:
      if (down && !southHeld_) {
        if (const auto key = plungerKey(company_)) {
          out.push_back(Keystroke::character(*key));
        }
      }
      southHeld_ = down;
      return;
    case PadButton::Start:
      // The pause belongs to both companies, so even a pad that plays none may pause.
      if (down && !startHeld_) {
        out.push_back(Keystroke::character('p'));
      }
      startHeld_ = down;
      return;
    case PadButton::Back:
      if (!down) {
        backSinceMs_.reset();
      } else if (!backSinceMs_) {
        backSinceMs_ = nowMs;
        saveTyped_ = false;
      }
      return;
  }
}

void PadKeys::stick(int x, int y, std::uint64_t nowMs, std::vector<Keystroke>& out) {
  const PadDirection before = stick_.current();
  const PadDirection after = stick_.update(x, y);
  if (after == before) {
    return;
  }
  if (repeater_ == Repeater::Stick) {
    repeater_ = Repeater::None;
  }
  if (after != PadDirection::None) {
    typeDirection(after, out);
    startRepeat(Repeater::Stick, after, nowMs);
  }
}

std::optional<std::uint64_t> PadKeys::nextTickMs() const {
  std::optional<std::uint64_t> next;
  if (repeater_ != Repeater::None) {
    next = nextRepeatMs_;
  }
  if (backSinceMs_ && !saveTyped_) {
    const std::uint64_t save = *backSinceMs_ + kPadSaveHoldMs;
    next = next ? std::min(*next, save) : save;
  }
  return next;
}

void PadKeys::tick(std::uint64_t nowMs, std::vector<Keystroke>& out) {
  if (repeater_ != Repeater::None) {
    // After a stall the repeat takes up its pace from now rather than typing a burst.
    if (nowMs > nextRepeatMs_ + 4 * kPadRepeatPeriodMs) {
      nextRepeatMs_ = nowMs;
    }
    while (nowMs >= nextRepeatMs_) {
      typeDirection(repeating_, out);
      nextRepeatMs_ += kPadRepeatPeriodMs;
    }
  }
  // The save ends the week at once, so only a deliberate hold types it, once per hold.
  if (backSinceMs_ && !saveTyped_ && nowMs >= *backSinceMs_ + kPadSaveHoldMs) {
    out.push_back(Keystroke::character('('));
    saveTyped_ = true;
  }
}

}  // namespace zf
