// The week-end profit graph of both companies.
#pragma once

#include "frame/game.h"

namespace zf {

void profitGraph(Game& g);

// The steps of the graph, for both companies, each panel at its own offset.
// A column of figure(co, r) tally marks at x0.
void graphTally(Game& g, int x0, int r);
// figure(co, r) rows of figure(co, q) dots from x0, running right (s = +1) or left (s = -1).
void graphArea(Game& g, int x0, int r, int q, int s);
// Counts the dots of graphArea off one by one, moving realProfit by s a dot, with the bar.
void graphCount(Game& g, int x0, int r, int q, int s, int barColour);
// The caption line: label k and figure row r of each company.
void showFigureLine(Game& g, int k, int r);

}  // namespace zf
