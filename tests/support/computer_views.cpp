// Small views for the computer player's decision tests.
#include "support/computer_views.h"

#include <gtest/gtest.h>

namespace zf::computer::test {

// Builds a field-phase view for either company, swapping the two pieces' places between them, and
// runs tables of views through decide, comparing the keys as text so that a mismatch prints
// readably.
View calmField(int company) {
  View v;
  v.phase = Phase::kField;
  v.company = company;
  v.own = {company == 1 ? 137 : 172, 86, 0, 0};
  v.other = {company == 1 ? 172 : 137, 86, 0, 0};
  v.cash = 1000;
  v.stock = 40;
  v.price = v.otherPrice = 40;
  // Sellers count from 1, so slot 0 is only padding; seller 6 stands at 29 + 48 * 5 = 269.
  const int prices[7] = {0, 33, 5, 14, 12, 6, 35};
  const int qualities[7] = {0, 3, 1, 2, 2, 1, 3};
  for (int k = 1; k <= 6; ++k) {
    v.sellerPrice[k] = prices[k];
    v.sellerQuality[k] = qualities[k];
    v.sellerX[k] = 29 + 48 * (k - 1);
  }
  v.seen.weekOpeningPaint = 70;  // the first week's
  v.passesLeft = 10000;
  v.weekTicks = 15500;
  v.weekParity = 1;
  v.auctioneerX = 206;
  v.shield.firstX = company == 1 ? 35 : 212;
  v.shield.columns = company == 1 ? 35 : 34;
  v.shield.pixels = 1632;
  return v;
}

// An empty key reads "none", which no one-character name can equal.
std::string keyName(Key k) { return k ? std::string(1, *k) : std::string("none"); }

void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(keyName(decide(c.view, skillOf(c.level), true, 2)), keyName(c.expected)) << c.what;
  }
}

}  // namespace zf::computer::test
