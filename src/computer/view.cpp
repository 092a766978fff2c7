// Building the computer player's view from the screen: its text as the eye reads it, the
// stores' grids, the shield's pixels and the moving pictures of the field.
#include "computer/view.h"

#include <algorithm>
#include <string_view>

#include "computer/screen_text.h"
#include "computer/shield_view.h"
#include "computer/sight.h"
#include "computer/view_readings.h"

namespace zf::computer {
namespace {

// The cells of every title phaseOf reads.
constexpr std::initializer_list<Cells> kTitleCells = {
    {1, 7, 1, 33}, {8, 12, 8, 28}, {10, 6, 10, 32}, {15, 3, 15, 37}, {24, 6, 24, 30}};

Phase phaseOf(const Screen& screen) {
  if (!screen.graphicsMode()) {
    return textAt(screen, 1, 7, "WHAT IF  Prediction Machine") ? Phase::kWhatIf : Phase::kNothing;
  }
  if (textAt(screen, 8, 12, "P = Play new game")) {
    return Phase::kMenu;
  }
  if (textAt(screen, 10, 6, "1=Beginner")) {
    return Phase::kLevelChoice;
  }
  if (textAt(screen, 15, 3, "Set your price for the coming week.")) {
    return Phase::kPriceEntry;
  }
  if (textAt(screen, 10, 9, "To launch, press button.")) {
    return Phase::kLaunchOffer;
  }
  // The field: both cash lines at the bottom and the week clock's frame at the top.
  if (textAt(screen, 24, 6, "Cash") && textAt(screen, 24, 27, "Cash")) {
    return Phase::kField;
  }
  return Phase::kNothing;
}

// The phase as the last look read it, unless a title's cells or the mode may have changed.
Phase phaseKept(const Screen& screen, Readings* kept) {
  if (kept == nullptr) {
    return phaseOf(screen);
  }
  if (kept->phaseCells.changed(screen, kTitleCells) || kept->graphics != screen.graphicsMode()) {
    kept->phase = phaseOf(screen);
    kept->graphics = screen.graphicsMode();
  }
  return kept->phase;
}

// A company's price at the top of the field and of the price entry.
int priceShown(const Screen& screen, int co) {
  return numberAt(screen, 4, 21 * co - 11, 6).value_or(0);  // 0: a buyer walks over it
}

int cashShown(const Screen& screen, int co) {
  return numberAt(screen, 24, 21 * co - 11, 7).value_or(0);
}

// The rating a word of the survey names, 1 Poor .. 5 Super; 0 for none.
int ratingAt(const Screen& screen, int row, int column) {
  static constexpr std::string_view kWords[6] = {"", "Poor", "Fair", "Good", "Great", "Super"};
  for (int r = 1; r <= 5; ++r) {
    if (textAt(screen, row, column, kWords[r])) {
      return r;
    }
  }
  return 0;
}

// The middle of the ratings the other store's column shows so far (0: none yet).
int surveyMiddle(const Screen& screen, int other) {
  int counts[6] = {};
  int n = 0;
  for (int row = 4; row <= 21; ++row) {
    const int r = ratingAt(screen, row, 21 * other - 15);
    counts[r] += r > 0 ? 1 : 0;
    n += r > 0 ? 1 : 0;
  }
  for (int r = 1, seen = 0; r <= 5; ++r) {
    seen += counts[r];
    if (n > 0 && 2 * seen >= n) {
      return r;
    }
  }
  return 0;
}

bool rowShows(const Screen& screen, int row, std::string_view word) {
  for (int column = 1; column + static_cast<int>(word.size()) - 1 <= kTextColumns; ++column) {
    if (textAt(screen, row, column, word)) {
      return true;
    }
  }
  return false;
}

// Screens without keys: the newspaper and the survey, read for what a player learns there.
void readingMatter(const Screen& screen, View& v) {
  if (screen.graphicsMode()) {
    return;
  }
  if (textAt(screen, 6, 8, "Monkey Business Weekly")) {
    v.newspaper = true;
    v.holidayNews = rowShows(screen, 12, "holiday");
  } else if (textAt(screen, 7, 16, "Survey")) {
    v.surveyOtherRating = surveyMiddle(screen, 3 - v.company);
  }
}

// The field's rows of figures: the prices (row 4), the paint price (14), the sellers (20),
// the cash lines (24); each read again only when its cells may have changed since the last
// look.
void fieldFigures(const Screen& screen, View& v, Readings* rows, const View* before) {
  const int co = v.company;
  const int other = 3 - co;
  const bool fresh = rows == nullptr || before == nullptr || before->phase != Phase::kField;
  // Whether a number of `width` cells from (row, column) is to be read afresh.
  auto again = [&](PartSeen& part, int row, int column, int width) {
    return part.changed(screen, {{row, column, row, column + width - 1}}) || fresh;
  };
  if (rows == nullptr || again(rows->price[co], 4, 21 * co - 11, 6)) {
    v.price = priceShown(screen, co);
  } else {
    v.price = before->rawPrice;
  }
  if (rows == nullptr || again(rows->price[other], 4, 21 * other - 11, 6)) {
    v.otherPrice = priceShown(screen, other);
  } else {
    v.otherPrice = before->rawOtherPrice;
  }
  v.rawPrice = v.price;
  v.rawOtherPrice = v.otherPrice;
  if (rows == nullptr || again(rows->cash[co], 24, 21 * co - 11, 7)) {
    v.cash = cashShown(screen, co);
  } else {
    v.cash = before->cash;
  }
  if (rows == nullptr || again(rows->cash[other], 24, 21 * other - 11, 7)) {
    v.otherCash = cashShown(screen, other);
  } else {
    v.otherCash = before->otherCash;
  }
  for (int k = 1; k <= 6; ++k) {
    if (rows == nullptr || again(rows->sellers[static_cast<std::size_t>(k)], 20, 6 * k - 2, 2)) {
      v.sellerPrice[k] = numberAt(screen, 20, 6 * k - 2, 2).value_or(0);
    } else {
      v.sellerPrice[k] = before->sellerPrice[k];
    }
  }
  // Hyam Mighty's paint price stands under him: on the left in the weeks of a launch offer.
  // A piece standing over it hides it (0 and -1: not seen now).
  if (rows != nullptr && !(rows->paintPrice.changed(screen, {{14, 7, 14, 9}, {14, 29, 14, 31}}) ||
                           fresh)) {
    v.paintPrice = before->rawPaintPrice;
    v.weekParity = before->rawWeekParity;
  } else if (const auto left = numberAt(screen, 14, 7, 3); left) {
    v.weekParity = 0;
    v.paintPrice = *left;
  } else if (const auto right = numberAt(screen, 14, 29, 3); right) {
    v.weekParity = 1;
    v.paintPrice = *right;
  } else {
    v.weekParity = -1;
  }
  v.rawPaintPrice = v.paintPrice;
  v.rawWeekParity = v.weekParity;
}

// The stores' grids, read again only when their cells may have changed.
void gridsRead(const Screen& screen, View& v, Readings* kept) {
  const int co = v.company;
  const int other = 3 - co;
  if (kept == nullptr ||
      kept->grids.changed(screen, {gridCells(co, 71), gridCells(other, 71), gridCells(co, 0)})) {
    Readings fresh;
    Readings& r = kept != nullptr ? *kept : fresh;
    r.stock = gridMarks(screen, co, 71);
    r.otherStock = gridMarks(screen, other, 71);
    r.rufsHeld = gridMarks(screen, co, 0);
    r.newestRufMark = rufMarkQuality(screen, co, r.rufsHeld);
    if (kept == nullptr) {
      v.stock = r.stock;
      v.otherStock = r.otherStock;
      v.rufsHeld = r.rufsHeld;
      v.newestRufMark = r.newestRufMark;
      return;
    }
  }
  v.stock = kept->stock;
  v.otherStock = kept->otherStock;
  v.rufsHeld = kept->rufsHeld;
  v.newestRufMark = kept->newestRufMark;
}

void fieldView(const Screen& screen, const Sight& sight, View& v, bool withShield,
               Readings* kept) {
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

// The highlighted row of the company's panel: black on white.
int highlightedRow(const Screen& screen, int co) {
  for (int k = 1; k <= 5; ++k) {
    if (screen.cellAttribute(2 * k + 4, 19 * co - 16) == 0x70) {
      return k;
    }
  }
  return 0;
}

void whatIfView(const Screen& screen, View& v) {
  const int co = v.company;
  for (int k = 1; k <= 5; ++k) {
    v.figures[k] = numberAt(screen, 2 * k + 4, 19 * co - 4, 7).value_or(0);
  }
  v.shownProfit = numberAt(screen, 18, 19 * co - 7, 7).value_or(0);
  v.selectedRow = highlightedRow(screen, co);
  v.leftMachine = textAt(screen, 3, 19 * co - 11, "Leave");
}

}  // namespace

int ShieldView::bareCells() const {
  if (bareCount >= 0) {
    return bareCount;
  }
  int n = 0;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < columns; ++c) {
      n += isBare(c, r) ? 1 : 0;
    }
  }
  return n;
}

int buyersInWeek(int weekTicks) {
  // Buyers start every 750 passes from pass 250 and buy 280 passes after their start.
  return weekTicks > 530 ? (weekTicks - 530) / 750 + 1 : 0;
}

View buildView(const Screen& screen, const Sight& sight, int company, bool withShield,
               Readings* kept, const View* before) {
  View v;
  v.company = company;
  v.phase = phaseKept(screen, kept);
  const int other = 3 - company;
  switch (v.phase) {
    case Phase::kField:
      fieldFigures(screen, v, kept, before);
      fieldView(screen, sight, v, withShield, kept);
      break;
    case Phase::kWhatIf:
      whatIfView(screen, v);
      break;
    case Phase::kPriceEntry:
      v.price = priceShown(screen, company);
      v.otherPrice = priceShown(screen, other);
      gridsRead(screen, v, kept);
      v.newestRufMark = 0;  // read on the field only
      if (withShield) {
        v.shield = readShield(screen, sight, company, false);
      }
      break;
    case Phase::kNothing:
      readingMatter(screen, v);
      break;
    default:
      break;
  }
  return v;
}

}  // namespace zf::computer
