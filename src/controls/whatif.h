// The WHAT IF prediction machine between the weeks, and the profit formula.
#pragma once

#include "frame/game.h"

namespace zf {

// Reads the figures; sets co (2 at the end), whatIfMode's screen, realProfit and
// predictedProfit of both companies.
// Draws the machine over the newspaper's screen with both companies' figures and profits.
void whatIfOpen(Game& g);
// Reads co; sets whatIfSel[co], then as whatIfAdjust with step 0.
// Company co's selected row moves up (step -1) or down (+1); row 1 stays on row 1.
void whatIfSelectRow(Game& g, int step);
// Reads co, whatIfSel[co]; sets that figure of co, realProfit(co), predictedProfit(co).
// Company co's selected figure changes by step (-1, 0, +1), never below 0, and its profit
// line shows the profit it would give.
void whatIfAdjust(Game& g, int step);
// Reads co, whatIfLeft of the other company; sets whatIfLeft[co], and whatIfDone once both
// have left. Company co leaves the machine; it closes when both have.
void whatIfLeave(Game& g);
// Reads price, unitsSold, rufsBought, costPerRuf, advertising of company co; sets
// realProfit(co): the profit those figures give, in 16-bit arithmetic.
void computeProfit(Game& g, int co);

}  // namespace zf
