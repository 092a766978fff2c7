// The game: its state and the modelled PC it runs on. Every routine takes it by reference.
#pragma once

#include "frame/state.h"
#include "platform/machine.h"

namespace zf {

struct Game {
  explicit Game(Machine& machine) : m(machine) {}
  Machine& m;
  State s;
};

}  // namespace zf
