// The modelled PC: its parts, the pace of the game's loops and the ending of the program.
#include "platform/machine.h"

#include "platform/failure.h"

namespace zf {

Machine::Machine(Host& h) : host(h), speaker(h), keyboard(h), file(h) {
  host.attach(screen, keyboard);
  lastPace_ = host.now();
}

void Machine::runProgram(std::string_view name) {
  file.closeFile();
  // Both programs run on this same PC and host: the run starts the named one afresh.
  if (name != "main" && name != "cdemo") {
    fail(failure::kFileNotFound);
  }
  throw ProgramRun{std::string(name)};
}

void Machine::stopProgram() {
  if (screen.cursorColumn() != 1) {
    screen.printItems({}, true);
  }
  screen.printItems({"STOP"}, true);
  file.closeFile();
  throw ProgramStop{};
}

// The game never fills its string space, so the figure stays where a freshly started game
// of this size would find it.
float Machine::freeSpace() const { return 60877.0f; }

}  // namespace zf
