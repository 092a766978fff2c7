// Building the computer player's view from the screen: which screen is up, the field (in
// view_field.cpp), the WHAT IF machine, the price entry, the newspaper and the survey.
#include "computer/view.h"

#include <algorithm>
#include <string_view>

#include "computer/screen_text.h"
#include "computer/shield_view.h"
#include "computer/sight.h"
#include "computer/view_field.h"
#include "computer/view_readings.h"

namespace zf::computer {
namespace {

// The titles that tell which screen is up, in the order they are looked for: the text
// mode's machine, then the graphics screens (the field by both its cash lines).
struct Title {
  int row, column;
  std::string_view text;
};
constexpr std::array<Title, kTitles> kTitles = {{
    {1, 7, "WHAT IF  Prediction Machine"},
    {8, 12, "P = Play new game"},
    {10, 6, "1=Beginner"},
    {15, 3, "Set your price for the coming week."},
    {10, 9, "To launch, press button."},
    {24, 6, "Cash"},
    {24, 27, "Cash"},
}};

// Whether title i shows, read again (each cell only where it changed) only once its row has
// changed since it was last read.
[[gnu::noinline]] bool titleReadAgain(const Screen& screen, std::size_t i, Readings& kept) {
  const Title& t = kTitles[i];
  Readings::Title& title = kept.titles[i];
  title.shown = textAt(screen, t.row, t.column, t.text, &kept.cells);
  title.read = true;
  title.at = screen.version();
  return title.shown;
}

inline bool titleShows(const Screen& screen, std::size_t i, Readings* kept) {
  const Title& t = kTitles[i];
  if (kept == nullptr) {
    return textAt(screen, t.row, t.column, t.text);
  }
  const Readings::Title& title = kept->titles[i];
  if (title.read && screen.rowChangedAt(t.row) <= title.at) {
    return title.shown;
  }
  return titleReadAgain(screen, i, *kept);
}

Phase phaseKept(const Screen& screen, Readings* kept) {
  if (!screen.graphicsMode()) {
    return titleShows(screen, 0, kept) ? Phase::kWhatIf : Phase::kNothing;
  }
  static constexpr Phase kPhases[] = {Phase::kNothing, Phase::kMenu, Phase::kLevelChoice,
                                      Phase::kPriceEntry, Phase::kLaunchOffer};
  for (std::size_t i = 1; i <= 4; ++i) {
    if (titleShows(screen, i, kept)) {
      return kPhases[i];
    }
  }
  if (titleShows(screen, 5, kept) && titleShows(screen, 6, kept)) {
    return Phase::kField;
  }
  return Phase::kNothing;
}

// The rating a word of the survey names, 1 Poor .. 5 Super; 0 for none.
int ratingAt(const Screen& screen, int row, int column) {
  static constexpr std::string_view kWords[6] = {"", "Poor", "Fair", "Good", "Great", "Super"};
  for (int r = 1; r <= 5; ++r) {
    if (textAt(screen, row, column, kWords[r])) {
      return r;
    }
  }
  return 0;
}

// The middle of the ratings the other store's column shows so far (0: none yet).
int surveyMiddle(const Screen& screen, int other) {
  int counts[6] = {};
  int n = 0;
  for (int row = 4; row <= 21; ++row) {
    const int r = ratingAt(screen, row, 21 * other - 15);
    counts[r] += r > 0 ? 1 : 0;
    n += r > 0 ? 1 : 0;
  }
  for (int r = 1, seen = 0; r <= 5; ++r) {
    seen += counts[r];
    if (n > 0 && 2 * seen >= n) {
      return r;
    }
  }
  return 0;
}

bool rowShows(const Screen& screen, int row, std::string_view word) {
  for (int column = 1; column + static_cast<int>(word.size()) - 1 <= kTextColumns; ++column) {
    if (textAt(screen, row, column, word)) {
      return true;
    }
  }
  return false;
}

// Screens without keys: the newspaper and the survey, read for what a player learns there.
// Each part is read again only when its cells may have changed since the last look.
void readingMatter(const Screen& screen, View& v, Readings* kept) {
  if (screen.graphicsMode()) {
    return;
  }
  Readings fresh;
  Readings& r = kept != nullptr ? *kept : fresh;
  const int other = 3 - v.company;
  if (r.newspaperTitle.changed(screen, {{6, 8, 6, 29}})) {
    r.newspaper = textAt(screen, 6, 8, "Monkey Business Weekly");
  }
  if (r.newspaper) {
    v.newspaper = true;
    if (r.headline.changed(screen, {{12, 1, 12, kTextColumns}})) {
      r.holidayNews = rowShows(screen, 12, "holiday");
    }
    v.holidayNews = r.holidayNews;
    return;
  }
  if (r.surveyTitle.changed(screen, {{7, 16, 7, 21}})) {
    r.survey = textAt(screen, 7, 16, "Survey");
  }
  if (r.survey) {
    if (r.ratings.changed(screen, {{4, 21 * other - 15, 21, 21 * other - 11}})) {
      r.otherRating = surveyMiddle(screen, other);
    }
    v.surveyOtherRating = r.otherRating;
  }
}

// The highlighted row of the company's panel: black on white.
int highlightedRow(const Screen& screen, int co) {
  for (int k = 1; k <= 5; ++k) {
    if (screen.cellAttribute(2 * k + 4, 19 * co - 16) == 0x70) {
      return k;
    }
  }
  return 0;
}

void whatIfView(const Screen& screen, View& v) {
  const int co = v.company;
  for (int k = 1; k <= 5; ++k) {
    v.figures[k] = numberAt(screen, 2 * k + 4, 19 * co - 4, 7).value_or(0);
  }
  v.shownProfit = numberAt(screen, 18, 19 * co - 7, 7).value_or(0);
  v.selectedRow = highlightedRow(screen, co);
  v.leftMachine = textAt(screen, 3, 19 * co - 11, "Leave");
}

// A company's price in the price entry, read again only when its cells may have changed.
int entryPrice(const Screen& screen, int co, Readings* kept) {
  if (kept == nullptr) {
    return priceShown(screen, co);
  }
  const int column = 21 * co - 11;
  if (kept->entryPrice[co].changed(screen, 4, column, column + 5)) {
    kept->entryPriceShown[co] = priceShown(screen, co, &kept->cells);
  }
  return kept->entryPriceShown[co];
}

}  // namespace

int ShieldView::bareCells() const {
  if (bareCount >= 0) {
    return bareCount;
  }
  int n = 0;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < columns; ++c) {
      n += isBare(c, r) ? 1 : 0;
    }
  }
  return n;
}

int buyersInWeek(int weekTicks) {
  // Buyers start every 750 passes from pass 250 and buy 280 passes after their start.
  return weekTicks > 530 ? (weekTicks - 530) / 750 + 1 : 0;
}

View buildView(const Screen& screen, const Sight& sight, int company, bool withShield,
               Readings* kept, const View* before) {
  View v;
  v.company = company;
  v.phase = phaseKept(screen, kept);
  const int other = 3 - company;
  switch (v.phase) {
    case Phase::kField:
      fieldFigures(screen, v, kept, before);
      fieldView(screen, sight, v, withShield, kept);
      break;
    case Phase::kWhatIf:
      whatIfView(screen, v);
      break;
    case Phase::kPriceEntry:
      v.price = entryPrice(screen, company, kept);
      v.otherPrice = entryPrice(screen, other, kept);
      gridsRead(screen, v, kept);
      v.newestRufMark = 0;  // read on the field only
      if (withShield) {
        v.shield = readShield(screen, sight, company, false);
      }
      break;
    case Phase::kNothing:
      readingMatter(screen, v, kept);
      break;
    default:
      break;
  }
  return v;
}

}  // namespace zf::computer
