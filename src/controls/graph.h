// The week-end profit graph of both companies.
#pragma once

#include "frame/game.h"

namespace zf {

// Reads the week's figures of both companies; sets realProfit of both (the counted profit)
// and co. The week end's profit graph: tallies, dots and the bar, counted off to the tunes.
void profitGraph(Game& g);

// The steps of the graph, for both companies, each panel at its own offset.
// Reads figure(co, figureRow) of both companies; sets co (2 at the end).
// A column of figure(co, figureRow) tally marks at x0 of each company's panel.
void graphTally(Game& g, int x0, int figureRow);
// Reads figure(co, rowsFigure) and figure(co, dotsFigure); sets co (2 at the end).
// figure(co, rowsFigure) rows of figure(co, dotsFigure) dots from x0, running right
// (sign +1) or left (sign -1).
void graphArea(Game& g, int x0, int rowsFigure, int dotsFigure, int sign);
// Reads the same figures as graphArea; sets co (2 at the end) and realProfit of both.
// Counts the dots of graphArea off one by one, moving realProfit by sign a dot, with the bar
// drawn at the profit's height in barColour.
void graphCount(Game& g, int x0, int rowsFigure, int dotsFigure, int sign, int barColour);
// Reads figureLabel[label] and figure(co, figureRow) of both companies; sets nothing.
// The caption line under each panel.
void showFigureLine(Game& g, int label, int figureRow);

}  // namespace zf
