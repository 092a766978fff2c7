// Writes the game state as JSON for the headless runner and the tests.
#include "frame/state_json.h"

#include <nlohmann/json.hpp>

namespace zf {
namespace {

using nlohmann::ordered_json;

// Turns a State into indented JSON text, one key per value, in the order the lines below add them,
// since ordered_json keeps insertion order. Tables pass through fromOne, which drops the unused
// index 0, so an Int[3] becomes two elements with company 1 first. Images are reduced to their
// sizes, and the state itself is only read.
template <typename T, std::size_t N>
ordered_json fromOne(const T (&values)[N]) {
  ordered_json a = ordered_json::array();
  for (std::size_t i = 1; i < N; ++i) {
    a.push_back(values[i]);
  }
  return a;
}

ordered_json imageSize(const Image& image) {
  ordered_json o;
  // The first element halved is the width, so 32 gives 16; an image with fewer than two elements
  // reports 0 by 0 instead of being read out of bounds.
  o["width"] = image.size() >= 2 ? image[0] / 2 : 0;
  o["height"] = image.size() >= 2 ? image[1] : 0;
  return o;
}

}  // namespace

std::string stateJson(const State& s) {
  ordered_json j;
// The key is the member's own spelling, so renaming a member in State renames its JSON key too.
// The text forms join a "$" to it, as in "titleTune$".
#define ZF_VALUE(name) j[#name] = s.name
#define ZF_TABLE(name) j[#name] = fromOne(s.name)
#define ZF_TEXT(name) j[#name "$"] = s.name
#define ZF_TEXTS(name) j[#name "$"] = fromOne(s.name)
#define ZF_IMAGE(name) j[#name] = imageSize(s.name)
  ZF_VALUE(co);
  for (int r = 1; r <= kFigureRows; ++r) {
    // Two numbers in braces make a JSON array: company 1's figure, then company 2's.
    j[kFigureRowNames[r]] = {s.figure[1][r], s.figure[2][r]};
  }
  // Reals are widened to double, so 0.1f prints as 0.10000000149011612; a NaN or infinity would be
  // dumped as null.
  ZF_TABLE(quality);
  ZF_TABLE(rufQuality);
  ZF_TABLE(pieceX);
  ZF_TABLE(pieceY);
  ZF_TABLE(dirX);
  ZF_TABLE(dirY);
  ZF_TABLE(oldX);
  ZF_TABLE(oldY);
  ZF_TABLE(movePeriod);
  ZF_TABLE(moveStep);
  ZF_TABLE(pieceFrame);
  ZF_TABLE(sellerOf);
  ZF_TABLE(conveyorOn);
  ZF_TABLE(conveyorPos);
  ZF_TABLE(conveyorDir);
  ZF_TABLE(buyerDeal);
  ZF_TABLE(whatIfSel);
  ZF_TABLE(whatIfLeft);
  ZF_TABLE(predictionError);
  ZF_TABLE(rocketVY);
  ZF_TABLE(failHeight);
  // The slots run from 5 * co - 4 to 5 * co, so JSON positions 0 to 4 are company 1's Rufs and 5
  // to 9 company 2's. An x of 0 marks an empty slot.
  ZF_TABLE(rufX);
  ZF_TABLE(rufY);
  ZF_TABLE(rufPrice);
  ZF_TABLE(rufSellerX);
  ZF_TABLE(rufSellerQuality);
  ZF_TABLE(qualityValue);
  ZF_TABLE(storeLineX);
  ZF_TABLE(groundLineY);
  ZF_TABLE(spotX);
  ZF_TABLE(targetX);
  ZF_TABLE(targetY);
  ZF_VALUE(tick);
  ZF_VALUE(weekNumber);
  ZF_VALUE(weekParity);
  ZF_VALUE(weekTicks);
  ZF_VALUE(whatIfMode);
  ZF_VALUE(whatIfDone);
  ZF_VALUE(saveRequested);
  ZF_VALUE(baseStep);
  ZF_VALUE(clockX);
  ZF_VALUE(stormsAllowed);
  ZF_VALUE(rufSurcharge);
  ZF_VALUE(paintPeriod);
  ZF_VALUE(companyCount);
  ZF_VALUE(buyersPerWeek);
  ZF_VALUE(buyerCount);
  ZF_VALUE(buyerActive);
  ZF_VALUE(buyerStep);
  ZF_VALUE(buyerX);
  ZF_VALUE(buyerOldX);
  ZF_VALUE(saleCompany);
  ZF_VALUE(saleLineColor);
  ZF_VALUE(dealQuality);
  ZF_VALUE(dealValue);
  ZF_VALUE(auctionActive);
  ZF_VALUE(paintPrice);
  ZF_VALUE(paintBasePrice);
  ZF_VALUE(highBidder);
  ZF_VALUE(bidTimer);
  ZF_VALUE(canOffset);
  ZF_VALUE(auctioneerX);
  ZF_VALUE(haggleInterval);
  ZF_VALUE(conveyorInterval);
  ZF_VALUE(buyerInterval);
  ZF_VALUE(auctionOdds);
  ZF_VALUE(basePeriod);
  ZF_VALUE(buyerStepInterval);
  ZF_VALUE(idleDelayLoops);
  ZF_VALUE(bidStepInterval);
  ZF_VALUE(launchWindow);
  ZF_TEXTS(figureLabel);
  ZF_TEXTS(newsEvent);
  ZF_TEXTS(rating);
  ZF_TEXTS(markDraw);
  ZF_TEXT(titleTune);
  ZF_IMAGE(buyerWalk0);
  ZF_IMAGE(buyerWalk1);
  ZF_IMAGE(buyerWalk2);
  ZF_IMAGE(buyerWalk3);
  ZF_IMAGE(buyerWalk4);
  ZF_IMAGE(buyerWalk5);
  ZF_IMAGE(buyerWalk6);
  ZF_IMAGE(store1Picture);
  ZF_IMAGE(store2Picture);
  ZF_IMAGE(conveyorSprite);
  ZF_IMAGE(paintCanSprite);
  ZF_IMAGE(bannerSprite);
  ZF_IMAGE(spotSprite);
  ZF_IMAGE(markerSprite);
  ZF_IMAGE(rufSprite);
  ZF_IMAGE(hyamSprite);
  ZF_IMAGE(rufStallSprite);
  ZF_IMAGE(pieceImageA);
  ZF_IMAGE(pieceImageB);
  ZF_IMAGE(paintDot);
  ZF_IMAGE(groundLineSprite);
  // Written by hand because Key has to be turned into a string first.
  j["key$"] = s.key.str();
  ZF_VALUE(fnrN);
  ZF_VALUE(fnX);
  ZF_VALUE(fnY);
  ZF_VALUE(itemIndex);
  ZF_VALUE(loopI);
  ZF_VALUE(loopJ);
  ZF_VALUE(tmpA);
  ZF_VALUE(tmpB);
  ZF_VALUE(spotKind);
  ZF_VALUE(sellerCol);
  ZF_VALUE(surveyScore);
  ZF_VALUE(priceTimer);
  ZF_VALUE(paintCans);
  ZF_VALUE(titleSlideLen);
  ZF_VALUE(slideStepIn);
#undef ZF_VALUE
#undef ZF_TABLE
#undef ZF_TEXT
#undef ZF_TEXTS
#undef ZF_IMAGE
  // Keys can hold any byte (code 0 plus a scan code): keep the dump valid UTF-8.
  return j.dump(2, ' ', true, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace zf
