// The saved game file "data": 1081 lines of numbers, the figures, qualities, conveyors, the
// store pictures, a block of per-company state and the level's values.
#include "startup/saved_game.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/failure.h"
#include "platform/file_replace.h"
#include "startup/tables.h"

namespace zf {
namespace {

// One number of a line: an integer or a real of the state.
struct Slot {
  Int* integer = nullptr;
  Real* real = nullptr;
};
using Line = std::vector<Slot>;

constexpr int kPairs = 1050;
constexpr int kStorePairs = 980;
constexpr int kStallWordsSaved = 70;
constexpr int kPaintDotWordsSaved = 6;

// Pictures held in a file are read into arrays of their full room, whatever the state had.
void fitRooms(State& s) {
  auto fit = [](Image& image, std::size_t room) {
    if (image.size() < room) {
      image.resize(room, 0);
    }
  };
  fit(s.store1Picture, room::kStorePicture);
  fit(s.store2Picture, room::kStorePicture);
  fit(s.rufStallSprite, room::kRufStallSprite);
  fit(s.pieceImageA, room::kPieceImage);
  fit(s.pieceImageB, room::kPieceImage);
  fit(s.paintDot, room::kPaintDot);
}

// The 70 values that go beside the stall's words in pairs 981..1050.
std::vector<Int*> sideList(State& s) {
  std::vector<Int*> list = {&s.predictionError[1], &s.predictionError[2], &s.rufQuality[1],
                            &s.rufQuality[2],      &s.whatIfSel[1],       &s.whatIfSel[2],
                            &s.whatIfLeft[1],      &s.whatIfLeft[2],      &s.pieceFrame[1],
                            &s.pieceFrame[2]};
  for (int i = 0; i < room::kPieceImage; ++i) {
    list.push_back(&s.pieceImageA[i]);
  }
  for (int i = 0; i < room::kPieceImage; ++i) {
    list.push_back(&s.pieceImageB[i]);
  }
  for (int i = 0; i < kPaintDotWordsSaved; ++i) {
    list.push_back(&s.paintDot[i]);
  }
  return list;
}

// The file, line by line, as slots of the state (whose pictures have their full room).
std::vector<Line> fileLines(State& s) {
  std::vector<Line> lines;
  lines.reserve(1081);
  for (int co = 1; co <= 2; ++co) {
    for (int r = 1; r <= kFigureRows; ++r) {
      lines.push_back({Slot{&s.figure[co][r]}});
    }
  }
  for (int co = 1; co <= 2; ++co) {
    lines.push_back({Slot{nullptr, &s.quality[co]}, Slot{&s.conveyorPos[co]},
                     Slot{&s.conveyorDir[co]}});
  }
  for (int i = 0; i < kStorePairs; ++i) {
    lines.push_back({Slot{&s.store1Picture[i]}, Slot{&s.store2Picture[i]}});
  }
  const std::vector<Int*> side = sideList(s);
  for (int i = 0; i < kPairs - kStorePairs; ++i) {
    lines.push_back({Slot{&s.rufStallSprite[i]}, Slot{side[i]}});
  }
  lines.push_back({Slot{&s.paintPeriod}, Slot{&s.weekTicks}, Slot{&s.paintBasePrice}});
  return lines;
}

FileItem itemOf(const Slot& slot) {
  if (slot.real) {
    return FileItem(*slot.real);
  }
  return FileItem(static_cast<int>(*slot.integer));
}

void writeLine(FileChannel& file, const Line& line) {
  switch (line.size()) {
    case 1:
      file.writeItems({itemOf(line[0])});
      break;
    case 2:
      file.writeItems({itemOf(line[0]), itemOf(line[1])});
      break;
    default:
      file.writeItems({itemOf(line[0]), itemOf(line[1]), itemOf(line[2])});
      break;
  }
}

std::string refusal(int lineNumber, const char* problem) {
  return "Bad saved game, line " + std::to_string(lineNumber) + ": " + problem;
}

// Line numbers of the values a sound file must hold, counted from 1.
constexpr int kQualityLine = 29;                      // and 30 for company 2
constexpr int kStoreHeaderLine = 31;                  // pairs 1 and 2: width word, height
constexpr int kStallHeaderLine = 30 + 981;            // pairs 981 and 982
constexpr int kPieceAHeaderLine = 30 + 980 + 11;      // list entries 11 and 12
constexpr int kPieceBHeaderLine = 30 + 980 + 38;      // list entries 38 and 39
constexpr int kPaintDotHeaderLine = 30 + 980 + 65;    // list entries 65 and 66
constexpr int kWhatIfSelLine = 30 + 980 + 5;         // side entries 5 and 6
constexpr int kLevelLine = 1081;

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
  if (s.paintPeriod < 1) {
    return refusal(kLevelLine, "paint speed");
  }
  if (s.weekTicks < 1) {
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

// The players learn that their game was not saved; the last good save is still there.
void reportFailedSave(Game& g, const MachineFailure& failure) {
  Screen& screen = g.m.screen;
  // The last good save is still there; only this week's is missing.
  std::string text = std::string("Not saved: ") + failure.what();
  text.resize(34, ' ');  // over the whole of "Saving to disk" and its blanks
  screen.locate(24, 3);
  screen.printItems({text});
  // Hold the message long enough to be read, in the speaker's own time, as the game pauses.
  const bool foreground = g.m.speaker.foreground();
  g.m.speaker.playMusic("mfp1p1");
  g.m.speaker.playMusic(foreground ? "mf" : "mb");
}

}  // namespace

void saveGame(Game& g) {
  State snapshot = g.s;
  fitRooms(snapshot);
  FileChannel& file = g.m.file;
  try {
    file.openFile(replacementName(kSavedGameFile), FileMode::Output);
    for (const Line& line : fileLines(snapshot)) {
      writeLine(file, line);
    }
    file.closeFile();
    commitReplacement(g.m.host, kSavedGameFile);
  } catch (const MachineFailure& failure) {
    try {
      file.closeFile();
    } catch (const MachineFailure&) {
      // The channel is closed either way; the unfinished file goes next.
    }
    discardReplacement(g.m.host, kSavedGameFile);
    reportFailedSave(g, failure);
  }
}

std::optional<std::string> loadGame(Game& g) {
  FileChannel& file = g.m.file;
  try {
    file.openFile(kSavedGameFile, FileMode::Input);
  } catch (const MachineFailure& failure) {
    if (std::strcmp(failure.what(), failure::kFileNotFound) == 0) {
      return std::string("No saved game: no file \"data\"");
    }
    return std::string("Saved game unreadable: ") + failure.what();
  }
  // Everything is read into a copy first: a refused file leaves the game as it was.
  State next = g.s;
  fitRooms(next);
  const std::vector<Line> lines = fileLines(next);
  int lineNumber = 0;
  try {
    for (const Line& line : lines) {
      ++lineNumber;
      for (const Slot& slot : line) {
        if (slot.real) {
          file.readItems(*slot.real);
        } else {
          file.readItems(*slot.integer);
        }
      }
    }
  } catch (const MachineFailure& failure) {
    file.closeFile();
    return refusal(lineNumber, readProblem(failure));
  }
  file.closeFile();
  if (auto problem = impossibleValue(next)) {
    return problem;
  }
  g.s = std::move(next);
  return std::nullopt;
}

}  // namespace zf
