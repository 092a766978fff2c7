// The three levels of the computer player.
#include "computer/skill.h"

namespace zf::computer {
namespace {

constexpr PitTicks ms(int milliseconds) {
  return static_cast<PitTicks>(milliseconds) * kPitHz / 1000;
}

}  // namespace

Skill skillOf(ComputerLevel level, bool slow) {
  Skill k;
  switch (level) {
    case ComputerLevel::kEasy:
      k.reaction = ms(450);
      k.keyInterval = ms(334);  // 3 keys a second
      k.stockGoal = 16;
      k.waitDrops = 0;
      k.qualityWorth[1] = 0;
      k.qualityWorth[2] = 4;
      k.qualityWorth[3] = 8;
      k.bidAbove = 40;
      k.adsPerBuyer = 0;
      k.sweepsRows = true;
      k.launchChance = 0.2;
      break;
    case ComputerLevel::kNormal:
      k.reaction = ms(250);
      k.keyInterval = ms(200);  // 5 keys a second
      k.stockGoal = 24;
      k.waitDrops = 1;
      k.qualityWorth[1] = 0;
      k.qualityWorth[2] = 14;
      k.qualityWorth[3] = 30;
      k.bidAbove = 90;
      k.adsPerBuyer = 1;
      k.setsPriceInMachine = true;
      k.optimisesPrice = true;
      k.launchChance = 0.35;
      break;
    case ComputerLevel::kHard:
      k.reaction = ms(120);
      k.keyInterval = ms(125);  // 8 keys a second
      k.stockGoal = 30;
      k.waitDrops = 3;
      k.qualityWorth[1] = 0;
      k.qualityWorth[2] = 18;
      k.qualityWorth[3] = 45;
      k.bidAbove = 190;
      k.adsPerBuyer = 3;
      k.guardsItsBid = true;
      k.deniesPaint = true;
      k.setsPriceInMachine = true;
      k.predictsUnits = true;
      k.playsToPrediction = true;
      k.optimisesPrice = true;
      k.launchChance = 0.15;
      break;
  }
  if (slow) {
    // A demonstration a person can follow: about two keys a second, after a good look.
    k.reaction = std::max(k.reaction, ms(700));
    k.keyInterval = std::max(k.keyInterval, ms(500));
  }
  return k;
}

}  // namespace zf::computer
