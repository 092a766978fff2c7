// The readings of the computer player's last look, each kept until the part of the screen it
// was read from may have changed: a look at a screen that changed elsewhere reads nothing
// again.
#pragma once

#include <array>
#include <cstdint>

#include "computer/screen_text.h"
#include "computer/view.h"

namespace zf::computer {

inline constexpr std::size_t kTitles = 7;

struct Readings {
  // Every graphics cell it has read a glyph from.
  CellMemo cells;
  // Which screen is up: whether each title that tells it shows.
  struct Title {
    std::uint64_t at = 0;  // the screen's version when it was read
    bool read = false;
    bool shown = false;
  };
  std::array<Title, kTitles> titles{};
  // The field's figures, each number on its own (a picture passing over one leaves the
  // others as read); their values are the last look's (`before` of buildView).
  std::array<PartSeen, 3> price, cash;  // by company
  std::array<PartSeen, 7> sellers;      // 1..6
  PartSeen paintPrice;
  std::uint64_t figuresAt = 0;  // the screen's version when the field's figures were last read
  // Both prices in the price entry, and what they showed.
  std::array<PartSeen, 3> entryPrice;
  std::array<int, 3> entryPriceShown{};
  // The stores' grids: its own Rufs and stock, the other store's stock.
  PartSeen rufGrid, stockGrid, otherStockGrid;
  int stock = 0, otherStock = 0, rufsHeld = 0, newestRufMark = 0;
  bool gridsRead = false;  // and the screen's version when they were last asked about
  std::uint64_t gridsAt = 0;
  // The newspaper's title and headline, the survey's title and the other store's ratings.
  PartSeen newspaperTitle, headline, surveyTitle, ratings;
  bool newspaper = false, holidayNews = false, survey = false;
  int otherRating = 0;

  void forget() { *this = Readings{}; }
};

}  // namespace zf::computer
