// The parts of the computer player's view read on the field (and the price entry's prices),
// each from the cells it stands in and kept while they have not changed.
#pragma once

#include "computer/screen_text.h"
#include "computer/sight.h"
#include "computer/view.h"
#include "computer/view_readings.h"

namespace zf::computer {

// A company's price at the top of the field and of the price entry (0: a picture over it).
int priceShown(const Screen& screen, int co, CellMemo* memo = nullptr);
// The field's figures, with `rows` and `before` as for buildView.
void fieldFigures(const Screen& screen, View& v, Readings* rows, const View* before);
// The stores' grids of the company and the other company's stock.
void gridsRead(const Screen& screen, View& v, Readings* kept);
// The moving pictures, the grids and, with `withShield`, the shield.
void fieldView(const Screen& screen, const Sight& sight, View& v, bool withShield, Readings* kept);

}  // namespace zf::computer
