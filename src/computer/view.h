// What the computer player sees: a small record of what the screen shows a player of one
// company (and what that player remembers of earlier screens), built from the screen alone.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "frame/piece.h"
#include "platform/screen.h"

namespace zf::computer {

// The screen that waits for keys now.
enum class Phase {
  kNothing,      // a screen without keys (title, graph, newspaper, flight) or none at all
  kMenu,         // "P = Play new game"
  kLevelChoice,  // "1=Beginner  2=Expert  3=Tycoon"
  kField,        // the week's play field (or its pause, which looks the same)
  kWhatIf,       // the WHAT IF  Prediction Machine
  kPriceEntry,   // "Set your price for the coming week."
  kLaunchOffer,  // "To launch, press button."
};

struct PieceView {
  int x = 0, y = 0;        // top-left corner; y kDockedY = in a stall
  int dirX = 0, dirY = 0;  // the way it is going, as a player sees it move
};

struct RufView {
  int x = 0, y = 0;
};

// A company's own Rufs lying on the field: five at most, one launch's worth. Kept in place,
// so that a view is copied without an allocation.
class RufsSeen {
 public:
  static constexpr std::size_t kMost = 5;
  RufsSeen() = default;
  RufsSeen(std::initializer_list<RufView> rufs) {
    for (const RufView& r : rufs) {
      push_back(r);
    }
  }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const RufView& operator[](std::size_t i) const { return at_[i]; }
  const RufView* begin() const { return at_.data(); }
  const RufView* end() const { return at_.data() + count_; }
  void push_back(RufView r) {
    if (count_ < kMost) {
      at_[count_++] = r;
    }
  }
  // `n` Rufs at `r` (as many as it holds).
  void assign(std::size_t n, RufView r) {
    count_ = 0;
    for (std::size_t i = 0; i < n; ++i) {
      push_back(r);
    }
  }

 private:
  std::array<RufView, kMost> at_{};
  std::size_t count_ = 0;
};

// The company's shield as paint cells: cell (c, r) is what the piece paints standing at
// (firstX + 2c, 56 + 2r); a cell is bare while one of its pixels in the shield is.
struct ShieldView {
  static constexpr int kRows = 12;
  static constexpr int kMaxColumns = 35;
  static constexpr int kFirstY = 56;
  int firstX = 0;
  int columns = 0;
  std::bitset<kMaxColumns * kRows> bare;  // cell (c, r) at r * kMaxColumns + c
  int barePixels = 0;                     // bare pixels of the area the launch tests (68 x 24)
  int pixels = 0;

  int bareCount = -1;  // the bare cells as counted when read off the screen; -1: not counted

  bool isBare(int c, int r) const { return bare[static_cast<std::size_t>(r * kMaxColumns + c)]; }
  int bareCells() const;
};

// The figures the WHAT IF machine showed when it opened this week: the week just ended.
struct WeekFigures {
  bool known = false;
  int price = 0, units = 0, rufs = 0, costPerRuf = 0, advertising = 0;
};

// What a player remembers from screens gone by, and the estimates it makes from them; the
// player keeps it, the view carries it.
struct Recollection {
  WeekFigures weekEnded;
  int barePixels = -1;  // -1: the shield not seen yet
  int shieldPixels = 1632;
  int refusedSellers = 0;         // bit k: seller k would not take this company this week
  int dockPrice = 0;              // the price when the piece went into its stall
  int adsThisBuyer = 0;           // advertising presses for the buyer walking now
  int otherFieldPrice = 0;        // the other company's price in the week gone by (0: not seen)
  int rufsHeld = 0;               // its Rufs waiting for the conveyor, as its grid last showed them
  int stock = 0, otherStock = 0;  // both stores' Synanna grids, as last seen
  int cash = 0;                   // its cash line, as last seen
  int price = 0, otherPrice = 0;  // both prices (price entry or field), as last seen
  int paintPrice = 0, weekParity = -1;  // Hyam Mighty's price and side, as last seen
  // Its own reckoning of what no screen shows as a figure.
  float quality = 2.0f;    // from the marks of the Rufs it fetched, as the game mixes them
  int lastRufQuality = 2;  // the quality of the Rufs it bought last
  int paint = 50;          // bought at auctions, less a unit for every step over its shield
  int otherRating = 3;     // the other store's rating in the last survey seen (3: none yet)
  std::array<int, 7> sellerQuality{};  // learned from the marks and the price bands; 0: not yet
  std::array<int, 7> lowestOpening{};  // each seller's lowest new-week price seen; 0: none
  int boundSeller = 0;                 // the seller it docked at this week
  int costPerRuf = 0;                  // the price it paid this week (0: not bought)
  int highBidder = 0;                  // whose bid raised the paint price last (0: no bid yet)
  int weekTicks = 0;         // this week's length, as the clock's star started (0: not seen)
  int weekOpeningPaint = 0;  // the paint price the week opened at (0: not seen)
  bool fewBuyers = false;    // the newspaper's holiday for the coming week
  int plannedPrice = 0;      // the price it left the machine with (0: none this week)
  int plannedRufs = -1;      // the Rufs it keyed into the machine (-1: none this week)
  int prediction = 0;        // the last profit the machine showed it: 0 in a new game
  // The week so far as it counts it: its sales (its cash rising by its price), the Rufs it
  // bought (appearing on the field), its advertising (its cash falling by 1 at the poster).
  int unitsThisWeek = 0, rufsThisWeek = 0, adsThisWeek = 0;
  bool launchPressed = false;
  int pressedBidAt = -1000;  // the field look at which it last pressed at its bid spot
  int looksInField = 0;      // its field looks so far
  bool freshWeek = true;     // the next field is a new week's, its sellers freshly priced
  int passesLeft = 0;        // the week clock at the last look at the field
};

struct View {
  Phase phase = Phase::kNothing;
  int company = 1;

  // --- The play field ------------------------------------------------------------------
  PieceView own, other;
  int price = 0, otherPrice = 0;
  int cash = 0, otherCash = 0;
  int stock = 0, otherStock = 0;  // marks in the Synanna grids
  int rufsHeld = 0;               // marks in the company's Ruf grid
  int paint = 0;
  float quality = 2.0f;  // the company's own, as its player reckons it from its Rufs
  int otherRating = 3;   // the other store's survey rating, 1 Poor .. 5 Super
  bool conveyorOn = false;
  std::array<int, 7> sellerPrice{}, sellerQuality{}, sellerX{};  // 1..6; price 0 = closed
  int boundSeller = 0;  // the seller this company docked at this week (0 = none)
  int costPerRuf = 0;   // its last purchase's price this week (0 = not bought yet)
  RufsSeen rufs;        // the company's own Rufs lying on the field
  bool buyerWalking = false;
  int buyerX = 0;
  bool auctionOpen = false;
  int paintPrice = 0, auctioneerX = 0, canOffset = 0;
  int highBidder = 0;  // the company whose bid the can creeps for; 0 before a bid
  int passesLeft = 0;  // the week clock's way to its end, in passes
  int weekTicks = 0;   // the week's length (where the clock started)
  int weekParity = 0;  // the auctioneer's side: 0 left (a launch offer follows this week)
  ShieldView shield;

  // --- Between the weeks -----------------------------------------------------------------
  std::array<int, 6> figures{};  // the WHAT IF rows 1..5 of this company
  int shownProfit = 0;
  int selectedRow = 0;  // the highlighted row 1..5; 0 before the first key
  bool leftMachine = false;
  bool fewBuyers = false;  // the newspaper's "Monkey holiday" for the coming week
  bool launchPressed = false;

  // The figures as read off the screen before any memory filled in what was hidden.
  int rawPrice = 0, rawOtherPrice = 0, rawPaintPrice = 0, rawWeekParity = -1;

  // --- Screens without keys, read for what they tell ---------------------------------------
  bool newspaper = false, holidayNews = false;  // "Monkey Business Weekly" and its headline
  int surveyOtherRating = 0;  // the middle rating of the other store's survey column so far
  int newestRufMark = 0;      // the shape (quality) of the top mark of its Ruf grid

  Recollection seen;  // last, so that a view is copied without it (copyScreenPart)
};

// `from` into `to` but for its memory (`seen`): what a look reads, for a view whose memory is
// filled in afresh (or, in a glance, not at all).
inline void copyScreenPart(View& to, const View& from) {
  static_assert(std::is_trivially_copyable_v<View> && std::is_standard_layout_v<View>);
  std::memcpy(static_cast<void*>(&to), &from, offsetof(View, seen));
}

struct Sight;
struct Readings;

// The view of `company` from the screen now and the moving pictures on it (`sight`); without
// `withShield` the shield is left unread (the costly part, wanted only to decide). What the
// player remembers is added by `recall`. With the readings of the last look (`kept`) and its
// view (`before`), what was read from cells that have not changed since is taken from them.
View buildView(const Screen& screen, const Sight& sight, int company, bool withShield = true,
               Readings* kept = nullptr, const View* before = nullptr);
// The remembered figures and the estimates of the player's memory, into the view.
void recall(View& v, const Recollection& seen);
// Its parts: the figures and estimates alone (all a look needs to remember by; the memory
// itself and the sellers' qualities are wanted only by a decision), and the sellers' qualities.
void recallFigures(View& v, const Recollection& seen);
void recallSellers(View& v, const Recollection& seen);

// The passes a buyer is worth, for the buyers of a week of `weekTicks` passes.
int buyersInWeek(int weekTicks);

}  // namespace zf::computer
