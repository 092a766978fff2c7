// The computer player's view of the field: its rows of figures, each number read from its
// own cells, the stores' grids mark by mark, the moving pictures and the shield.
#include "computer/view_field.h"

#include <algorithm>

#include "computer/shield_view.h"

namespace zf::computer {
namespace {

// A company's cash line at the bottom of the field.
int cashShown(const Screen& screen, int co, CellMemo* memo) {
  return numberAt(screen, 24, 21 * co - 11, 7, memo).value_or(0);
}

}  // namespace

// A company's price at the top of the field and of the price entry.
int priceShown(const Screen& screen, int co, CellMemo* memo) {
  return numberAt(screen, 4, 21 * co - 11, 6, memo).value_or(0);  // 0: a buyer walks over it
}

// The field's rows of figures: the prices (row 4), the paint price (14), the sellers (20),
// the cash lines (24); each read again only when its cells may have changed since the last
// look.
void fieldFigures(const Screen& screen, View& v, Readings* rows, const View* before) {
  const int co = v.company;
  const int other = 3 - co;
  const bool fresh = rows == nullptr || before == nullptr || before->phase != Phase::kField;
  CellMemo* memo = rows != nullptr ? &rows->cells : nullptr;
  // A row unchanged since the last look holds what it held then (the last look's values).
  const std::uint64_t lastLook = rows != nullptr ? rows->figuresAt : 0;
  auto rowSame = [&](int row) { return !fresh && screen.rowChangedAt(row) <= lastLook; };
  const bool pricesSame = rowSame(4), paintSame = rowSame(14), sellersSame = rowSame(20),
             cashSame = rowSame(24);
  if (rows != nullptr) {
    rows->figuresAt = screen.version();
  }
  // Whether a number of `width` cells from (row, column) is to be read afresh.
  auto again = [&](PartSeen& part, int row, int column, int width) {
    return part.changed(screen, row, column, column + width - 1) || fresh;
  };
  if (rows == nullptr || (!pricesSame && again(rows->price[co], 4, 21 * co - 11, 6))) {
    v.price = priceShown(screen, co, memo);
  } else {
    v.price = before->rawPrice;
  }
  if (rows == nullptr || (!pricesSame && again(rows->price[other], 4, 21 * other - 11, 6))) {
    v.otherPrice = priceShown(screen, other, memo);
  } else {
    v.otherPrice = before->rawOtherPrice;
  }
  v.rawPrice = v.price;
  v.rawOtherPrice = v.otherPrice;
  if (rows == nullptr || (!cashSame && again(rows->cash[co], 24, 21 * co - 11, 7))) {
    v.cash = cashShown(screen, co, memo);
  } else {
    v.cash = before->cash;
  }
  if (rows == nullptr || (!cashSame && again(rows->cash[other], 24, 21 * other - 11, 7))) {
    v.otherCash = cashShown(screen, other, memo);
  } else {
    v.otherCash = before->otherCash;
  }
  for (int k = 1; k <= 6; ++k) {
    if (rows == nullptr ||
        (!sellersSame && again(rows->sellers[static_cast<std::size_t>(k)], 20, 6 * k - 2, 2))) {
      v.sellerPrice[k] = numberAt(screen, 20, 6 * k - 2, 2, memo).value_or(0);
    } else {
      v.sellerPrice[k] = before->sellerPrice[k];
    }
  }
  // Hyam Mighty's paint price stands under him: on the left in the weeks of a launch offer.
  // A piece standing over it hides it (0 and -1: not seen now).
  if (rows != nullptr &&
      (paintSame ||
       !(rows->paintPrice.changed(screen, {{14, 7, 14, 9}, {14, 29, 14, 31}}) || fresh))) {
    v.paintPrice = before->rawPaintPrice;
    v.weekParity = before->rawWeekParity;
  } else if (const auto left = numberAt(screen, 14, 7, 3, memo); left) {
    v.weekParity = 0;
    v.paintPrice = *left;
  } else if (const auto right = numberAt(screen, 14, 29, 3, memo); right) {
    v.weekParity = 1;
    v.paintPrice = *right;
  } else {
    v.weekParity = -1;
  }
  v.rawPaintPrice = v.paintPrice;
  v.rawWeekParity = v.weekParity;
}

// The stores' grids, read again only when their cells may have changed.
constexpr Cells kStock1 = gridCells(1, 71), kStock2 = gridCells(2, 71);
constexpr Cells kRufs1 = gridCells(1, 0), kRufs2 = gridCells(2, 0);

void gridsRead(const Screen& screen, View& v, Readings* kept) {
  const int co = v.company;
  const int other = 3 - co;
  if (kept == nullptr) {
    v.stock = gridMarks(screen, co, 71);
    v.otherStock = gridMarks(screen, other, 71);
    v.rufsHeld = gridMarks(screen, co, 0);
    v.newestRufMark = rufMarkQuality(screen, co, v.rufsHeld);
    return;
  }
  // The grids' rows unchanged since they were last asked about: they show what they showed.
  static constexpr Cells rows = gridRows();
  std::uint64_t rowsAt = 0;
  for (int r = rows.row1; r <= rows.row2; ++r) {
    rowsAt = std::max(rowsAt, screen.rowChangedAt(r));
  }
  if (kept->gridsRead && rowsAt <= kept->gridsAt) {
    v.stock = kept->stock;
    v.otherStock = kept->otherStock;
    v.rufsHeld = kept->rufsHeld;
    v.newestRufMark = kept->newestRufMark;
    return;
  }
  kept->gridsRead = true;
  kept->gridsAt = screen.version();
  if (kept->stockGrid.changed(screen, {co == 1 ? kStock1 : kStock2})) {
    kept->stock = gridMarks(screen, co, 71);
  }
  if (kept->otherStockGrid.changed(screen, {other == 1 ? kStock1 : kStock2})) {
    kept->otherStock = gridMarks(screen, other, 71);
  }
  if (kept->rufGrid.changed(screen, {co == 1 ? kRufs1 : kRufs2})) {
    kept->rufsHeld = gridMarks(screen, co, 0);
    kept->newestRufMark = rufMarkQuality(screen, co, kept->rufsHeld);
  }
  v.stock = kept->stock;
  v.otherStock = kept->otherStock;
  v.rufsHeld = kept->rufsHeld;
  v.newestRufMark = kept->newestRufMark;
}

void fieldView(const Screen& screen, const Sight& sight, View& v, bool withShield, Readings* kept) {
  const int co = v.company;
  const int other = 3 - co;
  v.own = sight.pieces[co];
  v.other = sight.pieces[other];
  v.rufs = sight.rufs;
  v.conveyorOn = sight.lampLit;
  v.buyerWalking = sight.buyerWalking;
  v.buyerX = sight.buyerX;
  v.auctionOpen = sight.canShown;
  v.canOffset = sight.canOffset;
  v.passesLeft = std::max(0, (296 - sight.clockX) * 85);
  gridsRead(screen, v, kept);
  for (int k = 1; k <= 6; ++k) {
    v.sellerX[k] = 29 + 48 * (k - 1);
  }
  if (withShield) {
    v.shield = readShield(screen, sight, co, true);
  }
}

}  // namespace zf::computer
