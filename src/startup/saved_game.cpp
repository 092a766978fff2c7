// The saved game file "data": 1081 lines of numbers, the figures, qualities, conveyors, the
// store pictures, a block of per-company state and the level's values.
#include "startup/saved_game.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "startup/saved_game_checks.h"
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
    lines.push_back(
        {Slot{nullptr, &s.quality[co]}, Slot{&s.conveyorPos[co]}, Slot{&s.conveyorDir[co]}});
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
    // A fresh file of this save's own: nothing planted in the folder is written through, and
    // two games saving into one folder each rename a whole save into place.
    file.openReplacement(kSavedGameFile);
    for (const Line& line : fileLines(snapshot)) {
      writeLine(file, line);
    }
    file.closeReplacement();
  } catch (const MachineFailure& failure) {
    file.discard();
    // The screen has the PC's words; the terminal the file and the system's own reason.
    g.m.tell(
        "not saved: " + (failure.where().empty() ? file.pathOf(kSavedGameFile) : failure.where()) +
        " (" + failure.what() + ")");
    reportFailedSave(g, failure);
  }
}

namespace {

// The file as the game last read it, refused: the terminal names it and why, and the next save
// keeps it aside rather than replace a file the player may still want.
std::string refused(Game& g, std::string reason, const std::string& detail = "") {
  FileChannel& file = g.m.file;
  g.m.tell("saved game " + file.pathOf(kSavedGameFile) + " not loaded: " + reason +
           (detail.empty() ? "" : " (" + detail + ")") + "; the next save keeps it aside as " +
           kSavedGameFile + ".refused");
  file.keepAsideBeforeReplacing(kSavedGameFile);
  return reason;
}

}  // namespace

std::optional<std::string> loadGame(Game& g) {
  FileChannel& file = g.m.file;
  if (auto unfit = unfitFile(file)) {
    return refused(g, *unfit);
  }
  try {
    file.openFile(kSavedGameFile, FileMode::Input, kLargestSavedGame);
  } catch (const MachineFailure& failure) {
    if (std::strcmp(failure.what(), failure::kFileNotFound) == 0) {
      g.m.tell("no saved game: " +
               (failure.where().empty() ? file.pathOf(kSavedGameFile) : failure.where()));
      return std::string("No saved game: no file \"data\"");
    }
    if (std::strcmp(failure.what(), failure::kBadFileMode) == 0) {
      return refused(g, "Saved game \"data\" is no saved game", failure.where());
    }
    return refused(g, "Saved game \"data\" cannot be read", failure.where());
  }
  // Everything is read into a copy first: a refused file leaves the game as it was.
  State next = g.s;
  fitRooms(next);
  const std::vector<Line> lines = fileLines(next);
  int lineNumber = 0;
  try {
    for (const Line& line : lines) {
      ++lineNumber;
      for (std::size_t item = 0; item < line.size(); ++item) {
        const Slot& slot = line[item];
        if (slot.real) {
          file.readItems(*slot.real);
        } else {
          file.readItems(*slot.integer);
        }
        // The file is read only in the form the game writes it: the items of a line
        // separated by "," alone, each line ended by its line end, nothing after the last.
        if (const char* problem = misplaced(file, item + 1 == line.size(),
                                            lineNumber == static_cast<int>(lines.size()))) {
          file.closeFile();
          // Text after the last line stops fitting on the line after it.
          const bool after = std::strcmp(problem, "extra text") == 0;
          return refused(g, refusal(lineNumber + (after ? 1 : 0), problem));
        }
      }
    }
  } catch (const MachineFailure& failure) {
    file.closeFile();
    return refused(g, refusal(lineNumber, readProblem(failure)), failure.where());
  }
  file.closeFile();
  if (auto problem = impossibleValue(next)) {
    return refused(g, *problem);
  }
  g.s = std::move(next);
  return std::nullopt;
}

}  // namespace zf
