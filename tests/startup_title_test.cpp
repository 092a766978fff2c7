// The title screen: the two title lines, the 45 notes, the nine buyers in a row, the notice.
#include <gtest/gtest.h>

#include <set>

#include "startup/title.h"
#include "support/test_host.h"

namespace zf {
namespace {

constexpr const char* kTitleTune =
    "374443443944454441494849424948494449454946495251534454535142485149414243444546484948494849494"
    "9";

Image blank(int width, int height, std::size_t room) {
  Image image(room, 0);
  image[0] = static_cast<std::int16_t>(2 * width);
  image[1] = static_cast<std::int16_t>(height);
  return image;
}

struct TitleRig : test::Rig {
  TitleRig() {
    State& s = g.s;
    s.titleTune = kTitleTune;
    // Walk frames with nothing in them but the standing frame's top-left pixel, so the row of
    // buyers shows as single pixels at y 0.
    for (int k = 0; k <= 6; ++k) {
      s.buyerWalk(k) = blank(16, 25, 55);
    }
    s.buyerWalk0[2] = static_cast<std::int16_t>(0x40);  // leftmost pixel, colour 1
    s.store2Picture = blank(121, 63, 980);
    m.screen.enterGraphicsMode();
    showTitle(g);
  }
};

TEST(Title, TheTwoLinesStandInColumns16To24) {
  TitleRig rig;
  EXPECT_EQ(rig.textRow(5).substr(15, 9), "  Zimbro ");
  EXPECT_EQ(rig.textRow(7).substr(15, 9), "  Fandle ");
  EXPECT_EQ(rig.textRow(5)[14], ' ');
  EXPECT_EQ(rig.textRow(7)[14], ' ');
  EXPECT_EQ(rig.g.s.slideStepIn, 45);
}

TEST(Title, PlaysExactly45NotesOfTheTune) {
  TitleRig rig;
  std::vector<int> notes;
  for (const ToneSpan& t : rig.host.timeline()) {
    if (t.frequency != 0) {
      notes.push_back(t.frequency);
    }
  }
  ASSERT_EQ(notes.size(), 45u);
  EXPECT_EQ(notes[0], 523);   // N37
  EXPECT_EQ(notes[1], 784);   // N44
  EXPECT_EQ(notes[9], 1047);  // N49
  EXPECT_EQ(notes[44], 1047);
  // Each note of length 36: 28 units of tone.
  for (const ToneSpan& t : rig.host.timeline()) {
    if (t.frequency != 0) {
      ASSERT_EQ(t.end - t.start, 28 * kSoundUnit);
    }
  }
  // The tune is over and about four seconds have passed since, with a rest still queued.
  EXPECT_FALSE(rig.m.speaker.foreground());
}

TEST(Title, TheNineBuyersStopAtX206DownTo94) {
  TitleRig rig;
  const std::set<int> stops = {206, 192, 178, 164, 150, 136, 122, 108, 94};
  for (int x = 0; x < kScreenWidth; ++x) {
    const int banner = x >= 84 && x <= 226 ? 3 : 0;
    const int expected = banner ^ (stops.count(x) ? 1 : 0);
    ASSERT_EQ(rig.m.screen.pointColour(x, 0), expected) << "x " << x;
  }
  EXPECT_EQ(rig.g.s.buyerX, 80);
  EXPECT_EQ(rig.g.s.buyerOldX, 80);
}

TEST(Title, TheNoticeTellsTheKeysInThreeShortLines) {
  TitleRig rig;
  const std::string first = rig.textRow(21);
  const std::string second = rig.textRow(22);
  const std::string third = rig.textRow(23);
  EXPECT_EQ(first.substr(0, 3), "   ");
  EXPECT_NE(first[3], ' ');
  EXPECT_EQ(second.substr(0, 2), "  ");
  EXPECT_NE(second[2], ' ');
  EXPECT_NE(third[2], ' ');
  for (const std::string* row : {&first, &second, &third}) {
    EXPECT_EQ(row->find_last_not_of(' ') < 39, true) << *row;
  }
  EXPECT_NE(first.find(" s "), std::string::npos) << first;
  EXPECT_NE(second.find("5"), std::string::npos) << second;
  EXPECT_NE(third.find("p pause"), std::string::npos) << third;
  EXPECT_EQ(rig.textRow(24), std::string(40, ' ')) << "no line ran over";
}

TEST(Title, TakesNoKey) {
  TitleRig rig;
  EXPECT_EQ(rig.host.polls(), 0u);
}

}  // namespace
}  // namespace zf
