// The conveyors that turn held Rufs into Synannas in the stores.
#include "field/conveyors.h"

#include "frame/helpers.h"
#include "frame/status.h"

namespace zf {
namespace {

constexpr Int kTakeAt = 0;
constexpr Int kDeliverAt = 8;
constexpr int kTrackY = 37;
constexpr int kLampY = 65;

// The lamp on the company's conveyor switch; lit and put out by the same XOR put.
void toggleLamp(Game& g, int co) {
  g.m.screen.putImage(g.s.spotX[co] + 1, kLampY, g.s.markerSprite);
}

void stepOneConveyor(Game& g, int co) {
  State& s = g.s;
  if (s.rufsHeld(co) <= 0 && s.conveyorOn[co] == 1) {
    s.conveyorOn[co] = 0;
    toggleLamp(g, co);
  }
  if (s.conveyorOn[co] == 0) {
    return;
  }
  // Both ends are tested on the position the step began with, delivery first, so a step
  // does one or the other.
  const Int startPos = s.conveyorPos[co];
  if (startPos == kDeliverAt) {
    toggleConveyorMark(g);
    // The tally is only kept for the saved game, but its draw moves the random sequence.
    s.madeTally(co) = static_cast<Int>(s.madeTally(co) + FNR(g, 2));
    s.conveyorDir[co] = -1;
    s.stock(co) = static_cast<Int>(s.stock(co) + 1);
    stockMark(g, co, s.stock(co), 71, 5);
  }
  if (startPos == kTakeAt) {
    toggleConveyorMark(g);
    s.conveyorDir[co] = 1;
    // The top mark of the Ruf grid goes before the count drops.
    stockMark(g, co, s.rufsHeld(co), 0, 4);
    s.rufsHeld(co) = static_cast<Int>(s.rufsHeld(co) - 1);
  }
  s.conveyorPos[co] = static_cast<Int>(s.conveyorPos[co] + s.conveyorDir[co]);
  toggleConveyorMark(g);
}

}  // namespace

void switchConveyorOn(Game& g) {
  State& s = g.s;
  const int co = s.co;
  if (s.conveyorOn[co] != 0) {
    return;
  }
  s.conveyorOn[co] = 1;
  g.m.speaker.soundTone(1000, 1.0f);
  toggleLamp(g, co);
}

void stepConveyors(Game& g) {
  State& s = g.s;
  for (int co = 1; co <= s.companyCount; ++co) {
    s.co = static_cast<Int>(co);
    stepOneConveyor(g, co);
  }
}

void toggleConveyorMark(Game& g) {
  const State& s = g.s;
  const int co = s.co;
  const int p = s.conveyorPos[co];
  // Company 1's track runs right from x 61, company 2's left from x 259.
  const int x = co == 1 ? 3 * p + 61 : 259 - 3 * p;
  g.m.screen.putImage(x, kTrackY, s.conveyorSprite);
}

}  // namespace zf
