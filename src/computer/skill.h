// What sets the computer player's levels apart: how fast it reacts and types, and how well
// it decides.
#pragma once

#include <algorithm>

#include "computer/level.h"
#include "platform/host.h"

namespace zf::computer {

struct Skill {
  PitTicks reaction = 0;     // from something new on the screen to its first key about it
  PitTicks keyInterval = 0;  // the shortest time between two keys (the highest key rate)
  // The field.
  int stockGoal = 0;         // Synannas and Rufs in hand it buys up to
  int waitDrops = 0;         // price drops it haggles for before it buys
  int qualityWorth[4] = {};  // what a Ruf of quality 1..3 is worth to it beyond its price
  int bidAbove = 0;          // how far above the week's opening paint price it bids (cash allowing)
  int adsPerBuyer = 0;       // advertising presses for one buyer, when both stores sell
  bool guardsItsBid = false;  // stays at the bid spot while the other company is near its own
  bool deniesPaint = false;   // outbids the other company even for paint it does not need
  // Paints its shield a row at a time, turning into it from below: it types too slowly to
  // steer its piece within the shield.
  bool sweepsRows = false;
  // Between the weeks.
  bool setsPriceInMachine = false;  // keys its coming price into the WHAT IF machine
  bool predictsUnits = false;       // and the units it expects to sell
  // Plays its week to its prediction: buys no more Rufs than it keyed, and late in the week
  // spends what it would earn beyond its prediction on advertising.
  bool playsToPrediction = false;
  bool optimisesPrice = false;  // the price from both stores' offers, or a plain markup
  double launchChance = 0;      // launches when its shield survives with this chance
};

// The skill of a level; `slow`: the demonstration pace, a few keys a second at most.
Skill skillOf(ComputerLevel level, bool slow = false);

}  // namespace zf::computer
