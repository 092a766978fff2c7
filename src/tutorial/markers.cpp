// The tutorial's markers: a 5 x 3 arrow pointing down, in magenta, over each of the pupil's
// things on the field.
#include "tutorial/markers.h"

#include <algorithm>
#include <string_view>

#include "tutorial/field_places.h"

namespace zf {
namespace {

constexpr int kArrowW = 5, kArrowH = 3;

// The arrow as an image in the game's own format (two bits a pixel, rows on whole bytes).
const Image& arrow() {
  static const Image image = [] {
    constexpr std::string_view rows[kArrowH] = {"22222", ".222.", "..2.."};
    Image img(static_cast<std::size_t>(imageWords(kArrowW, kArrowH)), 0);
    img[0] = 2 * kArrowW;
    img[1] = kArrowH;
    const int rowBytes = (2 * kArrowW + 7) / 8;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(rowBytes * kArrowH), 0);
    for (int y = 0; y < kArrowH; ++y) {
      for (int x = 0; x < kArrowW; ++x) {
        const int colour = rows[y][x] == '.' ? 0 : rows[y][x] - '0';
        bytes[static_cast<std::size_t>(y * rowBytes + x / 4)] |=
            static_cast<std::uint8_t>(colour << (6 - 2 * (x % 4)));
      }
    }
    for (std::size_t b = 0; b < bytes.size(); ++b) {
      img[2 + b / 2] = static_cast<std::int16_t>(img[2 + b / 2] | (bytes[b] << (8 * (b % 2))));
    }
    return img;
  }();
  return image;
}

// Where the arrows stand now: just above each thing, pointing at it.
std::vector<std::pair<int, int>> wanted(const State& s, LessonId lesson) {
  std::vector<std::pair<int, int>> at;
  switch (lesson) {
    case LessonId::kFetching:
      if (const int i = nextOwnRuf(s); i != 0) {
        at.emplace_back(s.rufX[i], s.rufY[i] - 5);  // the next of the pupil's Rufs
      }
      break;
    case LessonId::kConveyor:
      at.emplace_back(8, 59);  // over company 1's switch lamp at (6, 64)
      break;
    case LessonId::kSelling:
      at.emplace_back(136, 59);  // over company 1's advertising lamp at (134, 64)
      break;
    case LessonId::kAuction:
      if (s.auctionActive != 0) {
        at.emplace_back(s.auctioneerX + 8,
                        96);  // at the left end of Hyam Mighty's board, level with the bid row
      }
      break;
    default:
      break;
  }
  return at;
}

}  // namespace

void Markers::update(Game& g, LessonId lesson) {
  if (!g.m.screen.graphicsMode() || g.s.whatIfMode != 0) {
    return;
  }
  const auto want = wanted(g.s, lesson);
  if (want == drawn_) {
    return;
  }
  for (const auto& [x, y] : drawn_) {
    if (std::find(want.begin(), want.end(), std::pair{x, y}) == want.end()) {
      g.m.screen.putImage(x, y, arrow(), PutAction::Xor);
    }
  }
  for (const auto& [x, y] : want) {
    if (std::find(drawn_.begin(), drawn_.end(), std::pair{x, y}) == drawn_.end()) {
      g.m.screen.putImage(x, y, arrow(), PutAction::Xor);
    }
  }
  drawn_ = want;
}

void Markers::erase(Game& g) {
  for (const auto& [x, y] : drawn_) {
    g.m.screen.putImage(x, y, arrow(), PutAction::Xor);
  }
  drawn_.clear();
}

}  // namespace zf
