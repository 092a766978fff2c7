// The checks of a saved game: the file itself, the form of its lines, and the values the game
// can have written. Each bound and its reason is listed in docs/FIDELITY.md.
#include "startup/saved_game_checks.h"

#include <cstring>

#include "startup/levels.h"
#include "startup/saved_game.h"
#include "startup/tables.h"

namespace zf {

std::string refusal(int lineNumber, const char* problem) {
  return "Bad saved game, line " + std::to_string(lineNumber) + ": " + problem;
}

namespace {

// Line numbers of the values a sound file must hold, counted from 1.
constexpr int kPriceLine = 1;                       // and 15 for company 2
constexpr int kUnitFactorLine = 14;                 // and 28 for company 2
constexpr int kQualityLine = 29;                    // and 30 for company 2
constexpr int kStoreHeaderLine = 31;                // pairs 1 and 2: width word, height
constexpr int kStallHeaderLine = 30 + 981;          // pairs 981 and 982
constexpr int kRufQualityLine = 30 + 980 + 3;       // side entries 3 and 4
constexpr int kWhatIfSelLine = 30 + 980 + 5;        // side entries 5 and 6
constexpr int kWhatIfLeftLine = 30 + 980 + 7;       // side entries 7 and 8
constexpr int kPieceFrameLine = 30 + 980 + 9;       // side entries 9 and 10
constexpr int kPieceAHeaderLine = 30 + 980 + 11;    // list entries 11 and 12
constexpr int kPieceBHeaderLine = 30 + 980 + 38;    // list entries 38 and 39
constexpr int kPaintDotHeaderLine = 30 + 980 + 65;  // list entries 65 and 66
constexpr int kLevelLine = 1081;

// The painting paces of the three levels (the Beginner's is also the start-up's), and the
// week's length: from the longest level's down to the week end's floor.
bool aLevelsPaintPeriod(Int period) {
  for (const Level& level : kLevels) {
    if (level.paintPeriod == period) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The first value, by line, that the game itself could never have written.
std::optional<std::string> impossibleValue(const State& s) {
  for (int co = 1; co <= 2; ++co) {
    const int line = kQualityLine + co - 1;
    if (!(s.quality[co] >= 1.0f && s.quality[co] <= 3.0f)) {
      return refusal(line, "quality");
    }
    if (s.conveyorPos[co] < 0 || s.conveyorPos[co] > 8 || s.conveyorDir[co] < -1 ||
        s.conveyorDir[co] > 1) {
      return refusal(line, "conveyor");
    }
    // The machine's row counter never falls below 0; a negative one would choose a row
    // before the first.
    if (s.whatIfSel[co] < 0) {
      return refusal(kWhatIfSelLine + co - 1, "machine row");
    }
    // 40 at start-up, then what the price entry leaves, which is never below 1.
    if (s.price(co) < 1) {
      return refusal(kPriceLine + 14 * (co - 1), "price");
    }
    // Set once at start-up and never changed.
    if (s.unitFactor(co) != 1) {
      return refusal(kUnitFactorLine + 14 * (co - 1), "unit factor");
    }
    // The quality of a seller's Rufs: 1, 2 or 3 (it picks the stock mark's drawing).
    if (s.rufQuality[co] < 1 || s.rufQuality[co] > 3) {
      return refusal(kRufQualityLine + co - 1, "Ruf quality");
    }
    // A flag: 1 once the company has left the machine, else 0.
    if (s.whatIfLeft[co] != 0 && s.whatIfLeft[co] != 1) {
      return refusal(kWhatIfLeftLine + co - 1, "machine left");
    }
    // The piece shows image A (1) or B (2), in turn.
    if (s.pieceFrame[co] != 1 && s.pieceFrame[co] != 2) {
      return refusal(kPieceFrameLine + co - 1, "piece frame");
    }
  }
  // Every saved picture keeps the size set-up gave it.
  struct Header {
    const Image& image;
    const CaptureArea& area;
    int line;
  };
  const Header headers[] = {{s.store1Picture, area::kStore1Picture, kStoreHeaderLine},
                            {s.store2Picture, area::kStore2Picture, kStoreHeaderLine},
                            {s.rufStallSprite, area::kRufStallSprite, kStallHeaderLine},
                            {s.pieceImageA, area::kPieceImageA, kPieceAHeaderLine},
                            {s.pieceImageB, area::kPieceImageB, kPieceBHeaderLine},
                            {s.paintDot, area::kPaintDot, kPaintDotHeaderLine}};
  for (const Header& h : headers) {
    if (h.image[0] != 2 * h.area.width()) {
      return refusal(h.line, "picture size");
    }
    if (h.image[1] != h.area.height()) {
      return refusal(h.line + 1, "picture size");
    }
  }
  if (!aLevelsPaintPeriod(s.paintPeriod)) {
    return refusal(kLevelLine, "paint speed");
  }
  if (s.weekTicks < kShortestWeek || s.weekTicks > kLongestWeek) {
    return refusal(kLevelLine, "week length");
  }
  return std::nullopt;
}

const char* readProblem(const MachineFailure& failure) {
  if (std::strcmp(failure.what(), failure::kInputPastEnd) == 0) {
    return "cut short";
  }
  if (std::strcmp(failure.what(), failure::kOverflow) == 0) {
    return "too big";
  }
  return "not a number";
}

std::optional<std::string> unfitFile(const FileChannel& file) {
  using State = FileChannel::FileState;
  switch (file.inspect(kSavedGameFile, kLargestSavedGame)) {
    case State::Missing:
    case State::Readable:
      return std::nullopt;  // the open says whether there is a saved game
    case State::Folder:
      return std::string("Saved game unreadable: a folder");
    case State::NotAFile:
      return std::string("Saved game unreadable: no file");
    case State::TooBig:
      return std::string("Saved game unreadable: too big");
    case State::NoAccess:
      return std::string("Saved game unreadable: no access");
    case State::Unreadable:
      break;
  }
  return std::string("Saved game unreadable: read error");
}

const char* misplaced(FileChannel& file, bool lastOfLine, bool lastLine) {
  using End = FileChannel::ItemEnd;
  if (file.lastItemHadLead() || file.lastItemEnd() == End::Blank) {
    return "stray blank";
  }
  const End end = file.lastItemEnd();
  if (!lastOfLine) {
    if (end == End::Comma) {
      return nullptr;
    }
    return file.atFileEnd() ? "cut short" : "too few";
  }
  if (end == End::Comma) {
    return "too many";
  }
  if (lastLine && !file.atFileEnd()) {
    return "extra text";
  }
  return nullptr;
}

}  // namespace zf
