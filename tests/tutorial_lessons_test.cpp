// Each lesson of the tutorial: what its set-up puts on the real field, and its goal judged
// from the state at its start and a state after, done or not.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frame/startup.h"
#include "startup/pictures.h"
#include "startup/tables.h"
#include "support/test_host.h"
#include "tutorial/hints.h"
#include "tutorial/lesson_texts.h"
#include "tutorial/lessons.h"
#include "tutorial/markers.h"

namespace zf {
namespace {

const Lesson& lessonOf(LessonId id) {
  for (const Lesson& lesson : lessons()) {
    if (lesson.id == id) {
      return lesson;
    }
  }
  throw std::logic_error("no such lesson");
}

// The lesson's field as the tutorial sets it up, from the start-up's values.
struct LessonRig : test::Rig {
  explicit LessonRig(LessonId id) {
    setTuningConstants(g);
    setUpTables(g);
    loadPictures(g);
    const State startValues = g.s;
    const Lesson& lesson = lessonOf(id);
    lessonWeek(g, startValues, lesson.weekNumber);
    lesson.setUp(g);
  }
};

struct GoalCase {
  const char* name;
  LessonId lesson;
  std::function<void(State&)> change;
  bool done;
};

class LessonGoal : public testing::TestWithParam<GoalCase> {};

TEST_P(LessonGoal, IsJudgedFromTheStateBeforeAndAfter) {
  const GoalCase& c = GetParam();
  LessonRig rig(c.lesson);
  const State before = rig.g.s;
  State after = before;
  c.change(after);
  EXPECT_EQ(lessonOf(c.lesson).done(before, after), c.done);
}

void clearRufs(State& s, int co) {
  for (int i = 5 * co - 4; i <= 5 * co; ++i) {
    s.rufX[i] = 0;
    s.rufY[i] = 0;
  }
}

const GoalCase kGoalCases[] = {
    {"KeysNothingMoved", LessonId::kKeys, [](State&) {}, false},
    {"KeysCompany1Moved", LessonId::kKeys, [](State& s) { s.pieceX[1] += 6; }, true},
    // The pupil is company 1: what company 2 does is no goal of the pupil's.
    {"KeysCompany2Moved", LessonId::kKeys, [](State& s) { s.pieceY[2] -= 6; }, false},
    {"SteeringCompany2AtTheEdge", LessonId::kSteering, [](State& s) { s.pieceX[2] = 304; }, false},
    {"SteeringHalfway", LessonId::kSteering, [](State& s) { s.pieceX[1] = 41; }, false},
    {"SteeringLeftEdge", LessonId::kSteering, [](State& s) { s.pieceX[1] = 5; }, true},
    {"SteeringRightEdge", LessonId::kSteering, [](State& s) { s.pieceX[1] = 304; }, true},
    {"DockingOnlyDocked", LessonId::kDocking,
     [](State& s) {
       s.pieceY[1] = 163;
       s.sellerOf[1] = 3;
     },
     false},
    {"DockingBought", LessonId::kDocking,
     [](State& s) {
       s.rufsBought(1) = 5;
       s.costPerRuf(1) = 20;
     },
     true},
    {"FetchingFourOfFive", LessonId::kFetching,
     [](State& s) {
       s.rufsHeld(1) = 4;
       clearRufs(s, 1);
       s.rufX[5] = 100;
       s.rufY[5] = 100;
     },
     false},
    {"FetchingAllFive", LessonId::kFetching,
     [](State& s) {
       s.rufsHeld(1) = 5;
       clearRufs(s, 1);
     },
     true},
    {"FetchingCompany2", LessonId::kFetching,
     [](State& s) {
       s.rufsHeld(2) = 5;
       clearRufs(s, 2);
     },
     false},
    {"ConveyorOnlySwitchedOn", LessonId::kConveyor, [](State& s) { s.conveyorOn[1] = 1; }, false},
    {"ConveyorMadeOne", LessonId::kConveyor, [](State& s) { s.stock(1) += 1; }, true},
    {"SellingNothingSold", LessonId::kSelling, [](State& s) { s.buyerActive = 1; }, false},
    // "Advertise, and sell": a sale without advertising is only half of it.
    {"SellingSoldWithoutAdvertising", LessonId::kSelling, [](State& s) { s.unitsSold(1) = 1; },
     false},
    {"SellingAdvertisedNotSold", LessonId::kSelling, [](State& s) { s.advertising(1) = 3; }, false},
    {"SellingOneAdvertisedTheOtherSold", LessonId::kSelling,
     [](State& s) {
       s.advertising(1) = 3;
       s.unitsSold(2) = 1;
     },
     false},
    {"SellingAdvertisedAndSold", LessonId::kSelling,
     [](State& s) {
       s.advertising(1) = 1;
       s.unitsSold(1) = 1;
     },
     true},
    {"SellingCompany2AdvertisedAndSold", LessonId::kSelling,
     [](State& s) {
       s.advertising(2) = 1;
       s.unitsSold(2) = 1;
     },
     false},
    {"AuctionCompany2Won", LessonId::kAuction, [](State& s) { s.paint(2) += 150; }, false},
    {"AuctionOnlyBid", LessonId::kAuction,
     [](State& s) {
       s.highBidder = 1;
       s.bidTimer = 5;
     },
     false},
    {"AuctionWon", LessonId::kAuction, [](State& s) { s.paint(1) += 150; }, true},
    {"PaintingNineDabs", LessonId::kPainting, [](State& s) { s.paint(1) -= 9; }, false},
    {"PaintingTenDabs", LessonId::kPainting, [](State& s) { s.paint(1) -= 10; }, true},
    {"StormNoRepaint", LessonId::kStorm, [](State& s) { s.pieceX[1] += 6; }, false},
    // "Paint ten dabs again": the first dab is not yet the goal, nor company 2's ten.
    {"StormOneDab", LessonId::kStorm, [](State& s) { s.paint(1) -= 1; }, false},
    {"StormCompany2TenDabs", LessonId::kStorm, [](State& s) { s.paint(2) -= 10; }, false},
    {"StormTenDabs", LessonId::kStorm, [](State& s) { s.paint(1) -= 10; }, true},
    {"WeekEndMachineOpen", LessonId::kWeekEnd,
     [](State& s) {
       s.weekNumber += 1;
       s.whatIfMode = 1;
     },
     false},
    {"WeekEndNewWeek", LessonId::kWeekEnd, [](State& s) { s.weekNumber += 1; }, true},
    {"LaunchOnlyLaunched", LessonId::kLaunch, [](State& s) { s.rocketVY[1] = -1; }, false},
    {"LaunchNewWeekWithoutFlight", LessonId::kLaunch, [](State& s) { s.weekNumber += 1; }, false},
    {"LaunchCompany1AtTheTop", LessonId::kLaunch, [](State& s) { s.pieceY[1] = 1; }, true},
    {"LaunchCompany2AtTheTop", LessonId::kLaunch, [](State& s) { s.pieceY[2] = 1; }, false},
};

INSTANTIATE_TEST_SUITE_P(EveryLesson, LessonGoal, testing::ValuesIn(kGoalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LessonSetUp, NoLessonStartsDone) {
  for (const Lesson& lesson : lessons()) {
    SCOPED_TRACE(std::string(lessonText(lesson.id).title));
    LessonRig rig(lesson.id);
    EXPECT_FALSE(lesson.done(rig.g.s, rig.g.s));
  }
}

TEST(LessonSetUp, PutsWhatEachLessonNeedsOnTheWeeksField) {
  {
    LessonRig rig(LessonId::kKeys);
    // The week's own set-up: the pieces at their start, Beginner cash, the sellers priced.
    EXPECT_EQ(rig.g.s.pieceX[1], 137);
    EXPECT_EQ(rig.g.s.pieceY[2], 86);
    EXPECT_EQ(rig.g.s.cash(1), 1200);
    EXPECT_EQ(rig.g.s.weekTicks, 15500);
    for (int k = 1; k <= 6; ++k) {
      EXPECT_GT(rig.g.s.rufPrice[k], 0) << k;
    }
    EXPECT_NE(rig.textRow(24).find("Cash 1200"), std::string::npos) << rig.textRow(24);
  }
  {
    LessonRig rig(LessonId::kFetching);
    for (int i = 1; i <= 10; ++i) {
      EXPECT_NE(rig.g.s.rufX[i], 0) << i;  // five Rufs a company, bought at a stall
    }
    EXPECT_EQ(rig.g.s.rufsBought(1), 5);
    EXPECT_LT(rig.g.s.cash(1), 1200);
  }
  {
    LessonRig rig(LessonId::kConveyor);
    EXPECT_EQ(rig.g.s.rufsHeld(1), 5);
    EXPECT_EQ(rig.g.s.rufsHeld(2), 5);
  }
  {
    // Only the pupil's store has Synannas, so the buyers come to the pupil.
    LessonRig rig(LessonId::kSelling);
    EXPECT_GT(rig.g.s.stock(1), 0);
    EXPECT_EQ(rig.g.s.stock(2), 0);
  }
  {
    LessonRig rig(LessonId::kAuction);
    EXPECT_EQ(rig.g.s.auctionActive, 1);
    EXPECT_EQ(rig.g.s.paint(1), 0);
  }
  {
    LessonRig rig(LessonId::kWeekEnd);
    EXPECT_EQ(rig.g.s.weekNumber, 1);
    EXPECT_GT(rig.g.s.tick, rig.g.s.weekTicks - 2200);
    EXPECT_LT(rig.g.s.tick, rig.g.s.weekTicks);
  }
  {
    // The launch lesson's week ends odd-numbered, with the survey and the launch offer, and
    // its shields hold all the way up.
    LessonRig rig(LessonId::kLaunch);
    EXPECT_EQ(rig.g.s.weekNumber % 2, 0);
    // The band that the shield test samples: rows 28..51 of each ship, x 41..108 and
    // 217..284 on the field.
    for (int y = 53; y <= 76; ++y) {
      for (int x : {41, 70, 108, 217, 250, 284}) {
        EXPECT_EQ(rig.m.screen.pointColour(x, y), 3) << x << "," << y;
      }
    }
  }
}

TEST(LessonTexts, FitTheTextGridAScreenAtATime) {
  auto fits = [](std::string_view line) {
    EXPECT_LE(line.size(), static_cast<std::size_t>(kLineLength)) << line;
  };
  auto screenFits = [&](const TextScreen& screen) {
    EXPECT_LE(screen.size(), static_cast<std::size_t>(kScreenLines));
    for (std::string_view line : screen) {
      fits(line);
    }
  };
  screenFits(welcomeText());
  screenFits(goodbyeText());
  for (std::string_view line :
       {kPromptKeys, kPromptWelcome, kPromptGoodbye, kPromptLeave, kShowing, kShown, kYourTurn}) {
    fits(line);
  }
  for (const Lesson& lesson : lessons()) {
    const LessonText& text = lessonText(lesson.id);
    SCOPED_TRACE(std::string(text.title));
    EXPECT_FALSE(text.screens.empty());
    fits(text.title);
    fits(text.task);
    fits(text.done);
    for (const TextScreen& screen : text.screens) {
      screenFits(screen);
    }
  }
}

// The tutorial's arrows point at the pupil's things and, taken away, leave the field as the
// game drew it.
TEST(LessonMarkers, PointAtThePupilsThingsAndLeaveTheFieldAsItWas) {
  struct Case {
    LessonId lesson;
    int arrows;
  } cases[] = {{LessonId::kFetching, 1}, {LessonId::kConveyor, 1}, {LessonId::kSelling, 1},
               {LessonId::kAuction, 1},  {LessonId::kKeys, 0},     {LessonId::kPainting, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(lessonText(c.lesson).title));
    LessonRig rig(c.lesson);
    const std::vector<std::uint8_t> field = rig.m.screen.pixels();
    Markers markers;
    markers.update(rig.g, c.lesson);
    ASSERT_EQ(markers.drawn().size(), static_cast<std::size_t>(c.arrows));
    EXPECT_EQ(rig.m.screen.pixels() != field, c.arrows > 0);
    if (c.lesson == LessonId::kFetching) {
      // Over the leftmost of company 1's Rufs, and on to the next once it is picked up.
      const auto [x, y] = markers.drawn()[0];
      int leftmost = 1;
      for (int i = 2; i <= 5; ++i) {
        leftmost = rig.g.s.rufX[i] < rig.g.s.rufX[leftmost] ? i : leftmost;
      }
      EXPECT_EQ(x, rig.g.s.rufX[leftmost]);
      EXPECT_EQ(y, rig.g.s.rufY[leftmost] - 5);
      rig.g.s.rufX[leftmost] = 0;
      markers.update(rig.g, c.lesson);
      EXPECT_NE(markers.drawn()[0].first, x);
    }
    markers.erase(rig.g);
    EXPECT_EQ(rig.m.screen.pixels(), field);
  }
}

// A press that takes nothing says why, from where the piece stands.
TEST(LessonHints, APressThatTakesNothingSaysWhy) {
  LessonRig rig(LessonId::kFetching);
  State& s = rig.g.s;
  auto at = [&](int x, int y) {
    s.pieceX[1] = static_cast<Int>(x);
    s.pieceY[1] = static_cast<Int>(y);
    return std::string(pressTookNothing(LessonId::kFetching, s));
  };
  // Right on company 2's first Ruf: not the pupil's.
  EXPECT_EQ(at(s.rufX[6] - 3, s.rufY[6] - 6), "Not your Ruf: the arrow shows yours.");
  // Near one of the pupil's own, out of reach.
  for (int i = 6; i <= 10; ++i) {
    s.rufX[i] = 0;
  }
  EXPECT_EQ(at(s.rufX[1] - 3 + 9, s.rufY[1] - 6), "Come closer: stop right on the Ruf.");
  LessonRig lamp(LessonId::kConveyor);
  lamp.g.s.pieceX[1] = 5;
  lamp.g.s.pieceY[1] = 90;
  EXPECT_EQ(std::string(pressTookNothing(LessonId::kConveyor, lamp.g.s)),
            "Come closer: stop beside the lamp.");
}

// The hints and the demonstrations' lines are written where they are chosen; each fits the
// line under the field, which would cut a longer one short.
TEST(LessonTexts, EveryHintAndDemonstrationLineFitsTheRow) {
  for (const char* file : {"src/tutorial/hints.cpp", "src/tutorial/demonstrations.cpp"}) {
    const std::string text = test::readFile(std::filesystem::path(ZIMBRO_SOURCE_DIR) / file);
    int lines = 0;
    for (std::size_t at = text.find('"'); at != std::string::npos;) {
      const std::size_t end = text.find('"', at + 1);
      const std::string literal = text.substr(at + 1, end - at - 1);
      if (literal.find('/') == std::string::npos && literal.find('.') != std::string::npos) {
        ++lines;
        EXPECT_LE(literal.size(), static_cast<std::size_t>(kLineLength)) << file << ": " << literal;
      }
      at = text.find('"', end + 1);
    }
    EXPECT_GT(lines, 10) << file;
  }
}

}  // namespace
}  // namespace zf
