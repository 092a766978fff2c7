// The computer players of a run and the person's keys they take over.
#include "host/sources/computer_seats.h"

#include "controls/company_keys.h"

namespace zf {
namespace {

const char* levelName(ComputerLevel level) {
  switch (level) {
    case ComputerLevel::kEasy:
      return "easy";
    case ComputerLevel::kNormal:
      return "normal";
    case ComputerLevel::kHard:
      return "hard";
  }
  // Reached only by a value outside the enum.
  return "normal";
}

}  // namespace

// An unknown name is no error here: it counts as normal.
ComputerLevel computerLevelNamed(const std::string& name) {
  if (name == "easy") {
    return ComputerLevel::kEasy;
  }
  if (name == "hard") {
    return ComputerLevel::kHard;
  }
  return ComputerLevel::kNormal;
}

// Any name but expert and tycoon gives 1.
int gameLevelNumber(const std::string& name) {
  if (name == "expert") {
    return 2;
  }
  return name == "tycoon" ? 3 : 1;
}

// A seat gets a player if it was asked for or may be switched on later. With only computer1 asked
// for and `switchable` set, both players exist but only the first is active. Without `switchable`,
// the second stays null and toggle() cannot start it.
ComputerSeats::ComputerSeats(const Options& options, bool switchable) {
  const ComputerLevel level = computerLevelNamed(options.computerLevel);
  const int menuLevel = gameLevelNumber(options.gameLevel);
  const bool asked[3] = {false, options.computer1, options.computer2};
  for (int co = 1; co <= 2; ++co) {
    if (asked[co] || switchable) {
      players_[co] = std::make_shared<ComputerPlayer>(co, level, false, menuLevel);
      players_[co]->setActive(asked[co]);
    }
  }
  updateMenuAnswer();
}

// Players switched off are included, so a later toggle() needs no new list of sources.
std::vector<std::shared_ptr<KeySource>> ComputerSeats::sources() const {
  std::vector<std::shared_ptr<KeySource>> out;
  for (int co = 1; co <= 2; ++co) {
    if (players_[co]) {
      out.push_back(players_[co]);
    }
  }
  return out;
}

void ComputerSeats::watch(const Game& game) {
  for (int co = 1; co <= 2; ++co) {
    if (players_[co]) {
      players_[co]->watch(game);
    }
  }
}

// A seat with no player and one switched off both count as the person's. The company is used as an
// index and must be 1 or 2.
bool ComputerSeats::computerPlays(int company) const {
  return players_[company] && players_[company]->active();
}

void ComputerSeats::toggle(int company) {
  if (players_[company]) {
    players_[company]->setActive(!players_[company]->active());
    // The menu's answer depends on both seats, so each switch works it out again.
    updateMenuAnswer();
  }
}

void ComputerSeats::updateMenuAnswer() {
  // With both companies its own, the computer starts the games too.
  const bool both = computerPlays(1) && computerPlays(2);
  // Only company 1's player is ever told to answer, so the two never both do.
  if (players_[1]) {
    players_[1]->setAnswersMenu(both);
  }
  if (players_[2]) {
    players_[2]->setAnswersMenu(false);
  }
}

// Keys belonging to neither company pass even when the computer plays both.
bool ComputerSeats::personMayType(Keystroke key) const {
  if (key.code == 0) {
    return true;
  }
  const int co = companyOfKey(static_cast<char>(key.code));
  return co == 0 || !computerPlays(co);
}

// For example "Zimbro Fandle - 1: computer (hard), 2: person".
std::string ComputerSeats::title() const {
  std::string t = "Zimbro Fandle";
  for (int co = 1; co <= 2; ++co) {
    t += co == 1 ? " - " : ", ";
    t += std::to_string(co) + ": ";
    if (computerPlays(co)) {
      t += std::string("computer (") + levelName(players_[co]->level()) + ")";
    } else {
      t += "person";
    }
  }
  return t;
}

}  // namespace zf
