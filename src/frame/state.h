// The game state: one record of every value of the game, under the game's own names.
// Integers are 16-bit and wrap; reals are single precision. Per-company arrays are indexed
// by company 1..2 and tables from 1, as the game numbers them; index 0 is unused.
#pragma once

#include <cstdint>
#include <string>

#include "platform/keyboard_key.h"
#include "platform/screen.h"

namespace zf {

using Int = std::int16_t;
using Real = float;

// The rows of the figures table: figure[co][row] and the row accessors name the same value.
enum FigureRow : int {
  kPrice = 1,
  kUnitsSold,
  kRufsBought,
  kCostPerRuf,
  kAdvertising,
  kCash,
  kStock,
  kRufsHeld,
  kPaint,
  kMadeTally,
  kSpareFigure,
  kPredictedProfit,
  kRealProfit,
  kUnitFactor,
};
inline constexpr int kFigureRows = 14;
// The row names as the game writes them, index 1..14.
extern const char* const kFigureRowNames[kFigureRows + 1];

struct State {
  // --- Company index and the figures table ---------------------------------------------
  Int co = 0;
  Int figure[3][kFigureRows + 1] = {};

  Int& price(int c) { return figure[c][kPrice]; }
  Int& unitsSold(int c) { return figure[c][kUnitsSold]; }
  Int& rufsBought(int c) { return figure[c][kRufsBought]; }
  Int& costPerRuf(int c) { return figure[c][kCostPerRuf]; }
  Int& advertising(int c) { return figure[c][kAdvertising]; }
  Int& cash(int c) { return figure[c][kCash]; }
  Int& stock(int c) { return figure[c][kStock]; }
  Int& rufsHeld(int c) { return figure[c][kRufsHeld]; }
  Int& paint(int c) { return figure[c][kPaint]; }
  Int& madeTally(int c) { return figure[c][kMadeTally]; }
  Int& spareFigure(int c) { return figure[c][kSpareFigure]; }
  Int& predictedProfit(int c) { return figure[c][kPredictedProfit]; }
  Int& realProfit(int c) { return figure[c][kRealProfit]; }
  Int& unitFactor(int c) { return figure[c][kUnitFactor]; }

  // The same rows read from a state that is only looked at.
  Int price(int c) const { return figure[c][kPrice]; }
  Int unitsSold(int c) const { return figure[c][kUnitsSold]; }
  Int rufsBought(int c) const { return figure[c][kRufsBought]; }
  Int costPerRuf(int c) const { return figure[c][kCostPerRuf]; }
  Int advertising(int c) const { return figure[c][kAdvertising]; }
  Int cash(int c) const { return figure[c][kCash]; }
  Int stock(int c) const { return figure[c][kStock]; }
  Int rufsHeld(int c) const { return figure[c][kRufsHeld]; }
  Int paint(int c) const { return figure[c][kPaint]; }
  Int madeTally(int c) const { return figure[c][kMadeTally]; }
  Int spareFigure(int c) const { return figure[c][kSpareFigure]; }
  Int predictedProfit(int c) const { return figure[c][kPredictedProfit]; }
  Int realProfit(int c) const { return figure[c][kRealProfit]; }
  Int unitFactor(int c) const { return figure[c][kUnitFactor]; }

  // --- Other per-company values ----------------------------------------------------------
  Real quality[3] = {};
  Int rufQuality[3] = {};
  Int pieceX[3] = {}, pieceY[3] = {};
  Int dirX[3] = {}, dirY[3] = {};
  Int oldX[3] = {}, oldY[3] = {};
  Int movePeriod[3] = {}, moveStep[3] = {};
  Int pieceFrame[3] = {};
  Int sellerOf[3] = {};
  Int conveyorOn[3] = {}, conveyorPos[3] = {}, conveyorDir[3] = {};
  Int buyerDeal[3] = {};
  Int whatIfSel[3] = {}, whatIfLeft[3] = {};
  Int predictionError[3] = {};
  Int rocketVY[3] = {}, failHeight[3] = {};

  // --- Play field tables ------------------------------------------------------------------
  Int rufX[11] = {}, rufY[11] = {};
  Int rufPrice[7] = {};
  Int rufSellerX[7] = {}, rufSellerQuality[7] = {};
  Int qualityValue[4] = {};
  Int storeLineX[3] = {};
  Int groundLineY[9] = {};
  Int spotX[5] = {};
  Int targetX[3] = {}, targetY[3] = {};

  // --- Week, loop and event state ------------------------------------------------------
  Int tick = 0;
  Int weekNumber = 0, weekParity = 0;
  Int weekTicks = 0;
  Int whatIfMode = 0, whatIfDone = 0;
  Int saveRequested = 0;
  Int baseStep = 0;
  Int clockX = 0;
  Int stormsAllowed = 0;
  Int rufSurcharge = 0;
  Int paintPeriod = 0;
  Int companyCount = 0;

  // --- Market state ----------------------------------------------------------------------
  Int buyersPerWeek = 0, buyerCount = 0, buyerActive = 0, buyerStep = 0;
  Int buyerX = 0, buyerOldX = 0;
  Int saleCompany = 0, saleLineColor = 0;
  Real dealQuality = 0;
  Int dealValue = 0;

  // --- Paint auction state -----------------------------------------------------------
  Int auctionActive = 0, paintPrice = 0, paintBasePrice = 0, highBidder = 0;
  Int bidTimer = 0, canOffset = 0, auctioneerX = 0;

  // --- Tuning constants (set first thing at start-up) --------------------------------------
  Int haggleInterval = 0, conveyorInterval = 0, buyerInterval = 0, auctionOdds = 0;
  Int basePeriod = 0, buyerStepInterval = 0, idleDelayLoops = 0, bidStepInterval = 0;
  Int launchWindow = 0;

  // --- Text tables ------------------------------------------------------------------------
  std::string figureLabel[7], newsEvent[7], rating[6], markDraw[6];
  std::string titleTune;

  // --- Images -----------------------------------------------------------------------------
  Image buyerWalk0, buyerWalk1, buyerWalk2, buyerWalk3, buyerWalk4, buyerWalk5, buyerWalk6;
  Image store1Picture, store2Picture;
  Image conveyorSprite, paintCanSprite, bannerSprite, spotSprite, markerSprite, rufSprite;
  Image hyamSprite, rufStallSprite, pieceImageA, pieceImageB, paintDot, groundLineSprite;

  // --- Shared scratch values -------------------------------------------------------------
  Key key;  // key$: the key read in the current pass
  Int fnrN = 0, fnX = 0, fnY = 0;
  Int itemIndex = 0;
  Int loopI = 0, loopJ = 0, tmpA = 0, tmpB = 0;
  Int spotKind = 0, sellerCol = 0;
  Real surveyScore = 0;
  Real priceTimer = 0;
  Int paintCans = 0, titleSlideLen = 0, slideStepIn = 0;

  // The walking buyer's frames in walking order: buyerWalk(0) .. buyerWalk(6).
  Image& buyerWalk(int k);
  const Image& buyerWalk(int k) const;
};

}  // namespace zf
