// The state as the headless runner writes it: every value under its name in the game.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "frame/startup.h"
#include "frame/state_json.h"
#include "startup/tables.h"
#include "support/test_host.h"

namespace zf {
namespace {

class StateJson : public ::testing::Test {
 protected:
  StateJson() {
    setTuningConstants(rig.g);
    setUpTables(rig.g);
    s.cash(2) = 777;
    s.rufX[10] = 99;
    s.key = Key::character('(');
  }
  nlohmann::json dump() const { return nlohmann::json::parse(stateJson(s)); }
  test::Rig rig;
  State& s = rig.g.s;
};

TEST_F(StateJson, FiguresAppearUnderTheirRowNamesForBothCompanies) {
  const auto j = dump();
  for (int r = 1; r <= kFigureRows; ++r) {
    SCOPED_TRACE(kFigureRowNames[r]);
    ASSERT_TRUE(j.contains(kFigureRowNames[r]));
    EXPECT_EQ(j[kFigureRowNames[r]], nlohmann::json({s.figure[1][r], s.figure[2][r]}));
  }
  EXPECT_EQ(j["cash"][1], 777);
}

TEST_F(StateJson, TablesCountFromOneTextsKeepTheirDollarImagesShowTheirSize) {
  const auto j = dump();
  EXPECT_EQ(j["rufX"].size(), 10u);
  EXPECT_EQ(j["rufX"][9], 99);
  EXPECT_EQ(j["rufSellerX"][5], 269);
  EXPECT_EQ(j["quality"], nlohmann::json({2.0, 2.0}));
  EXPECT_EQ(j["key$"], "(");
  EXPECT_EQ(j["figureLabel$"].size(), 6u);
  EXPECT_EQ(j["figureLabel$"][3], "Cost per Ruf");
  EXPECT_EQ(j["markDraw$"].size(), 5u);
  EXPECT_EQ(j["titleTune$"].get<std::string>().size(), 94u);
  EXPECT_EQ(j["markerSprite"], nlohmann::json({{"width", 7}, {"height", 7}}));
  EXPECT_EQ(j["store2Picture"], nlohmann::json({{"width", 121}, {"height", 63}}));
}

TEST_F(StateJson, EveryValueOfTheGameIsThere) {
  const char* const names[] = {"co",
                               "quality",
                               "rufQuality",
                               "pieceX",
                               "pieceY",
                               "dirX",
                               "dirY",
                               "oldX",
                               "oldY",
                               "movePeriod",
                               "moveStep",
                               "pieceFrame",
                               "sellerOf",
                               "conveyorOn",
                               "conveyorPos",
                               "conveyorDir",
                               "buyerDeal",
                               "whatIfSel",
                               "whatIfLeft",
                               "predictionError",
                               "rocketVY",
                               "failHeight",
                               "rufX",
                               "rufY",
                               "rufPrice",
                               "rufSellerX",
                               "rufSellerQuality",
                               "qualityValue",
                               "storeLineX",
                               "groundLineY",
                               "spotX",
                               "targetX",
                               "targetY",
                               "tick",
                               "weekNumber",
                               "weekParity",
                               "weekTicks",
                               "whatIfMode",
                               "whatIfDone",
                               "saveRequested",
                               "baseStep",
                               "clockX",
                               "stormsAllowed",
                               "rufSurcharge",
                               "paintPeriod",
                               "companyCount",
                               "buyersPerWeek",
                               "buyerCount",
                               "buyerActive",
                               "buyerStep",
                               "buyerX",
                               "buyerOldX",
                               "saleCompany",
                               "saleLineColor",
                               "dealQuality",
                               "dealValue",
                               "auctionActive",
                               "paintPrice",
                               "paintBasePrice",
                               "highBidder",
                               "bidTimer",
                               "canOffset",
                               "auctioneerX",
                               "haggleInterval",
                               "conveyorInterval",
                               "buyerInterval",
                               "auctionOdds",
                               "basePeriod",
                               "buyerStepInterval",
                               "idleDelayLoops",
                               "bidStepInterval",
                               "launchWindow",
                               "figureLabel$",
                               "newsEvent$",
                               "rating$",
                               "markDraw$",
                               "titleTune$",
                               "buyerWalk0",
                               "buyerWalk6",
                               "store1Picture",
                               "store2Picture",
                               "conveyorSprite",
                               "paintCanSprite",
                               "bannerSprite",
                               "spotSprite",
                               "markerSprite",
                               "rufSprite",
                               "hyamSprite",
                               "rufStallSprite",
                               "pieceImageA",
                               "pieceImageB",
                               "paintDot",
                               "groundLineSprite",
                               "key$",
                               "fnrN",
                               "fnX",
                               "fnY",
                               "itemIndex",
                               "loopI",
                               "loopJ",
                               "tmpA",
                               "tmpB",
                               "spotKind",
                               "sellerCol",
                               "surveyScore",
                               "priceTimer",
                               "paintCans",
                               "titleSlideLen",
                               "slideStepIn"};
  const auto j = dump();
  for (const char* name : names) {
    EXPECT_TRUE(j.contains(name)) << name;
  }
}

}  // namespace
}  // namespace zf
