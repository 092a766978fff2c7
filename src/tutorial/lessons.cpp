// The lessons' set-ups and goals: what each puts on the real field and when it is done.
#include "tutorial/lessons.h"

#include "economy/week.h"
#include "field/auction.h"
#include "field/rufs.h"
#include "frame/status.h"
#include "frame/tick_loop.h"
#include "platform/numbers.h"
#include "startup/levels.h"

namespace zf {
namespace {

// Left and right edges as a piece stops at them from its start (6-pixel steps).
constexpr Int kLeftEdge = 8, kRightEdge = 303;
// A winning ship's height.
constexpr Int kFlightTop = 1;
// Passes before the week end in the lessons that go through it: ten seconds.
constexpr Int kWeekEndsIn = 2000;
// The seller each company buys its lesson Rufs from (the dearest: the best quality).
constexpr Int kLessonSeller[3] = {0, 3, 4};

// The pupil plays company 1: a goal counts only what that company did.
constexpr int kPupil = 1;

bool pupils(const State& before, const State& now,
            bool (*test)(const State& before, const State& now, int co)) {
  return test(before, now, kPupil);
}

void keysLesson(Game&) {}

bool pieceMoved(const State& before, const State& now, int co) {
  return now.pieceX[co] != before.pieceX[co] || now.pieceY[co] != before.pieceY[co];
}

bool atSideEdge(const State&, const State& now, int co) {
  return now.pieceX[co] <= kLeftEdge || now.pieceX[co] >= kRightEdge;
}

bool boughtRufs(const State& before, const State& now, int co) {
  return now.rufsBought(co) > before.rufsBought(co);
}

// Both companies have just bought five Rufs from a seller, as at a stall.
void rufsOnField(Game& g) {
  State& s = g.s;
  for (int co = 1; co <= 2; ++co) {
    s.co = static_cast<Int>(co);
    s.itemIndex = kLessonSeller[co];
    s.rufQuality[co] = s.rufSellerQuality[s.itemIndex];
    buyRufs(g);
    showCash(g, co);
  }
}

bool fetchedAll(const State& before, const State& now, int co) {
  bool fieldEmpty = true;
  for (int i = 5 * co - 4; i <= 5 * co; ++i) {
    fieldEmpty = fieldEmpty && now.rufX[i] == 0;
  }
  return fieldEmpty && now.rufsHeld(co) >= before.rufsHeld(co) + 5;
}

// Five Rufs of the seller's quality already in each store, with their marks.
void rufsHeld(Game& g) {
  State& s = g.s;
  for (int co = 1; co <= 2; ++co) {
    s.rufQuality[co] = s.rufSellerQuality[kLessonSeller[co]];
    for (int n = 1; n <= 5; ++n) {
      s.rufsHeld(co) = static_cast<Int>(n);
      stockMark(g, co, n, 0, s.rufQuality[co]);
    }
  }
}

bool madeSynanna(const State& before, const State& now, int co) {
  return now.stock(co) > before.stock(co);
}

// Synannas in the pupil's store, with their marks: only a store with stock sells, so the
// buyers come to the pupil.
void stockInStores(Game& g) {
  State& s = g.s;
  for (int n = 1; n <= 6; ++n) {
    s.stock(kPupil) = static_cast<Int>(n);
    stockMark(g, kPupil, n, 71, 5);
  }
}

// As the lesson says: advertise, and sell.
bool advertisedAndSold(const State& before, const State& now, int co) {
  return now.advertising(co) > before.advertising(co) && now.unitsSold(co) > before.unitsSold(co);
}

// No paint on either side, and Hyam Mighty's auction open at once.
void auctionOn(Game& g) {
  g.s.paint(1) = 0;
  g.s.paint(2) = 0;
  openAuction(g);
}

bool wonPaint(const State& before, const State& now, int co) {
  return now.paint(co) > before.paint(co);
}

constexpr Int kLessonPaint = 60;
constexpr Int kDabsToPaint = 10;

void paintHeld(Game& g) {
  g.s.paint(1) = kLessonPaint;
  g.s.paint(2) = kLessonPaint;
}

bool painted(const State& before, const State& now, int co) {
  return now.paint(co) <= before.paint(co) - kDabsToPaint;
}

// The band of a company's shield that its piece paints, dab by dab.
void paintWholeShield(Game& g, int co) {
  const int left = 176 * co - 176;
  for (int y = 53; y <= 78; y += 2) {
    for (int x = left + 39; x <= left + 109; x += 2) {
      g.m.screen.putImage(x, y, g.s.paintDot, PutAction::Pset);
    }
  }
}

constexpr int kStormAfter = 200;

void stormOverPaint(Game& g) {
  paintHeld(g);
  paintWholeShield(g, 1);
  paintWholeShield(g, 2);
  // The storm comes a second after the field is shown, so the player sees what it takes.
  for (int pass = 0; pass < kStormAfter; ++pass) {
    g.m.pace(Pace::TickLoop);
  }
  zingerStorm(g);
}

// The week end is near, after a week with some trade to count.
void weekEndNear(Game& g) {
  State& s = g.s;
  for (int co = 1; co <= 2; ++co) {
    s.unitsSold(co) = static_cast<Int>(10 + 2 * co);
    s.rufsBought(co) = 10;
    s.costPerRuf(co) = 12;
    s.advertising(co) = static_cast<Int>(5 * co);
  }
  s.tick = static_cast<Int>(s.weekTicks - kWeekEndsIn);
  // The clock stands where that count puts it.
  s.tick = static_cast<Int>(s.tick - intMod(s.tick, 170));
  g.m.screen.putImage(s.clockX, 5, s.markerSprite, PutAction::Xor);
  s.clockX = static_cast<Int>(s.clockX + 2 * (s.tick / 170));
  g.m.screen.putImage(s.clockX, 5, s.markerSprite, PutAction::Xor);
}

bool newWeekBegun(const State& before, const State& now) {
  return now.weekNumber > before.weekNumber && now.whatIfMode == 0;
}

void launchNear(Game& g) {
  weekEndNear(g);
  paintWholeShield(g, 1);
  paintWholeShield(g, 2);
}

bool flewToTheTop(const State&, const State& now, int co) { return now.pieceY[co] == kFlightTop; }

const Lesson kLessons[kLessonCount] = {
    {LessonId::kKeys, 0, keysLesson,
     [](const State& b, const State& n) { return pupils(b, n, pieceMoved); }, false},
    {LessonId::kSteering, 0, keysLesson,
     [](const State& b, const State& n) { return pupils(b, n, atSideEdge); }, false},
    {LessonId::kDocking, 0, keysLesson,
     [](const State& b, const State& n) { return pupils(b, n, boughtRufs); }, false},
    {LessonId::kFetching, 0, rufsOnField,
     [](const State& b, const State& n) { return pupils(b, n, fetchedAll); }, false},
    {LessonId::kConveyor, 0, rufsHeld,
     [](const State& b, const State& n) { return pupils(b, n, madeSynanna); }, false},
    {LessonId::kSelling, 0, stockInStores,
     [](const State& b, const State& n) { return pupils(b, n, advertisedAndSold); }, false},
    {LessonId::kAuction, 0, auctionOn,
     [](const State& b, const State& n) { return pupils(b, n, wonPaint); }, false},
    {LessonId::kPainting, 0, paintHeld,
     [](const State& b, const State& n) { return pupils(b, n, painted); }, false},
    {LessonId::kStorm, 0, stormOverPaint,
     [](const State& b, const State& n) { return pupils(b, n, painted); }, false},
    {LessonId::kWeekEnd, 1, weekEndNear, newWeekBegun, true},
    {LessonId::kLaunch, 2, launchNear,
     [](const State& b, const State& n) { return pupils(b, n, flewToTheTop); }, true},
};

}  // namespace

const Lesson (&lessons())[kLessonCount] { return kLessons; }

void lessonWeek(Game& g, const State& startValues, Int weekNumber) {
  State& s = g.s;
  s = startValues;
  // The Beginner level, as the menu's "1" sets it.
  s.cash(1) = kBeginner.cash;
  s.cash(2) = kBeginner.cash;
  s.paintPeriod = kBeginner.paintPeriod;
  s.weekTicks = kBeginner.weekTicks;
  s.weekNumber = weekNumber;
  setUpWeek(g);
}

void restartWeekClock(Game& g) {
  State& s = g.s;
  g.m.screen.putImage(s.clockX, 5, s.markerSprite, PutAction::Xor);
  s.clockX = roundToInt((148.0f - static_cast<Real>(s.weekTicks) / 170.0f) * 2.0f);
  g.m.screen.putImage(s.clockX, 5, s.markerSprite, PutAction::Xor);
  s.tick = 1;
  // A week's worth of buyers again.
  s.buyerCount = 0;
}

}  // namespace zf
