// The places of the play field where a press of the plunger acts, as the tutorial points
// them out, steers to them and explains a press that took nothing.
#pragma once

#include "controls/company_keys.h"
#include "frame/state.h"

namespace zf {

// The piece corners (x0..x1, y0..y1) from which the plunger acts on a place.
struct FieldPlace {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// Seller k's stall (docking from the row above it), Ruf slot i, the company's conveyor
// switch, its advertising spot and its bid spot at Hyam Mighty's board.
FieldPlace stallPlace(const State& s, int seller);
FieldPlace rufPlace(const State& s, int slot);
FieldPlace switchPlace(int co);
FieldPlace advertisingPlace(int co);
FieldPlace bidPlace(const State& s, int co);

// The pupil's next Ruf to fetch, the one the tutorial's arrow points at: its leftmost Ruf
// on the field (slot 1..5), 0 when none is left.
int nextOwnRuf(const State& s);

// The open stall nearest the pupil's piece that company 2 does not hold, the one its hints and
// its demonstration steer to; 0 when every stall is closed or taken.
int nearestOpenStall(const State& s);

// The key that turns the company's piece toward the wanted direction (-1, 0, 1 on each axis,
// one of them 0; both 0 stops it), or 0 when it already goes that way.
char turnKey(const State& s, int co, int wantX, int wantY);

// The key that takes the piece toward the place, along the field below the shields first
// (so it paints nothing on the way); 0 when on its way. `there` tells whether it stands in
// the place.
char steerKey(const State& s, int co, const FieldPlace& place, bool& there);

}  // namespace zf
