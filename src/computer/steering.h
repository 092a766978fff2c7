// Driving the company's piece over the field to a place, through its direction keys.
#pragma once

#include "computer/decisions.h"

namespace zf::computer {

// A place: the rectangle of piece corners (x0..x1, y0..y1) where the plunger acts on it.
struct Place {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool holds(const PieceView& p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// The key that takes the piece to the place and, with `press`, presses the plunger there
// (without it, stops the piece there); none while the piece is on its way.
Key steerTo(const View& v, const Place& place, bool press);

// The places of the field for this company.
Place stallPlace(const View& v, int seller);
Place rufPlace(const RufView& ruf);
Place switchPlace(const View& v);
Place advertisingPlace(const View& v);
Place bidPlace(const View& v);

}  // namespace zf::computer
