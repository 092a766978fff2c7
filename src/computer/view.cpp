// Building the computer player's view from the game's state and its screen.
#include "computer/view.h"

#include <cmath>
#include <string_view>

#include "computer/shield_view.h"
#include "platform/font.h"

namespace zf::computer {
namespace {

// Whether the cell shows the character: in text mode its code, in graphics mode its glyph
// drawn in colour 3 on black, as the eye reads it.
bool cellShows(const Screen& screen, int row, int column, char c) {
  const auto code = static_cast<std::uint8_t>(c);
  if (!screen.graphicsMode()) {
    return screen.cellCharacter(row, column) == code;
  }
  const Glyph& glyph = glyphOf(code);
  for (int r = 0; r < 8; ++r) {
    for (int x = 0; x < 8; ++x) {
      const int want = (glyph[r] & (0x80 >> x)) != 0 ? 3 : 0;
      if (screen.pointColour((column - 1) * 8 + x, (row - 1) * 8 + r) != want) {
        return false;
      }
    }
  }
  return true;
}

bool textAt(const Screen& screen, int row, int column, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!cellShows(screen, row, column + static_cast<int>(i), text[i])) {
      return false;
    }
  }
  return true;
}

Phase phaseOf(const Game& g) {
  const Screen& screen = g.m.screen;
  if (!screen.graphicsMode()) {
    if (g.s.whatIfMode == 1 && textAt(screen, 1, 7, "WHAT IF  Prediction Machine")) {
      return Phase::kWhatIf;
    }
    return Phase::kNothing;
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
  if (g.s.whatIfMode == 0 && g.s.weekTicks > 0 && g.s.pieceX[1] != 0) {
    return Phase::kField;
  }
  return Phase::kNothing;
}

// The rating a store's column of the survey mostly shows (the middle of its lifts).
int surveyRating(float quality) {
  const float score = quality + 0.25f;
  if (score > 2.7f) {
    return 5;
  }
  if (score > 2.5f) {
    return 4;
  }
  if (score > 1.9f) {
    return 3;
  }
  if (score > 1.8f) {
    return 2;
  }
  return 1;
}

PieceView pieceOf(const State& s, int c) {
  return {s.pieceX[c], s.pieceY[c], s.dirX[c], s.dirY[c]};
}

// What only the field shows; buildView has already taken the cash lines, prices and stock.
void fieldView(const Game& g, View& v, bool withShield) {
  const State& s = g.s;
  const int co = v.company;
  const int other = 3 - co;
  v.own = pieceOf(s, co);
  v.other = pieceOf(s, other);
  v.rufsHeld = s.rufsHeld(co);
  v.conveyorOn = s.conveyorOn[co] == 1;
  for (int k = 1; k <= 6; ++k) {
    v.sellerPrice[k] = s.rufPrice[k];
    v.sellerQuality[k] = s.rufSellerQuality[k];
    v.sellerX[k] = s.rufSellerX[k];
  }
  v.boundSeller = s.sellerOf[co];
  v.costPerRuf = s.costPerRuf(co);
  for (int i = 5 * co - 4; i <= 5 * co; ++i) {
    if (s.rufX[i] != 0) {
      v.rufs.push_back({s.rufX[i], s.rufY[i]});
    }
  }
  v.buyerWalking = s.buyerActive == 1 && s.buyerX > 0;
  v.buyerX = s.buyerX;
  v.auctionOpen = s.auctionActive == 1;
  v.paintPrice = s.paintPrice;
  v.auctioneerX = s.auctioneerX;
  v.canOffset = s.canOffset;
  v.highBidder = s.bidTimer > 0 ? s.highBidder : 0;
  v.passesLeft = std::max(0, (296 - s.clockX) * 85);
  if (withShield) {
    v.shield = readShield(g, co, true);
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

}  // namespace

int ShieldView::bareCells() const {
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

View buildView(const Game& g, int company, const Recollection& seen, bool withShield) {
  const State& s = g.s;
  View v;
  v.company = company;
  v.seen = seen;
  v.phase = phaseOf(g);
  const int co = company;
  const int other = 3 - co;
  v.quality = s.quality[co];
  v.otherRating = surveyRating(s.quality[other]);
  v.weekTicks = s.weekTicks;
  v.weekParity = s.weekParity;
  v.paintPeriod = s.paintPeriod;
  v.price = s.price(co);
  v.otherPrice = s.price(other);
  v.cash = s.cash(co);
  v.otherCash = s.cash(other);
  v.stock = s.stock(co);
  v.otherStock = s.stock(other);
  v.paint = s.paint(co);
  switch (v.phase) {
    case Phase::kField:
      fieldView(g, v, withShield);
      break;
    case Phase::kWhatIf:
      for (int k = 1; k <= 5; ++k) {
        v.figures[k] = s.figure[co][k];
      }
      v.shownProfit = s.realProfit(co);
      v.selectedRow = highlightedRow(g.m.screen, co);
      v.leftMachine = s.whatIfLeft[co] == 1;
      v.fewBuyers = s.buyersPerWeek < 40;
      break;
    case Phase::kPriceEntry:
      if (withShield) {
        v.shield = readShield(g, co, false);
      }
      break;
    case Phase::kLaunchOffer:
      v.launchPressed = s.rocketVY[co] == -1;
      break;
    default:
      break;
  }
  return v;
}

}  // namespace zf::computer
