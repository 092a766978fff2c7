// The picture file: every image of the game, word for word, from "pics" or the words built in.
#include "startup/pictures.h"

#include <functional>
#include <initializer_list>
#include <string>

#include "platform/failure.h"
#include "startup/tables.h"

namespace zf {

// Written by the picture packer from the art under assets/pics.
extern const std::int16_t kBuiltinPictureWords[];
extern const std::size_t kBuiltinPictureWordCount;

namespace {

// One block of the file: images of the same room whose words come interleaved, the first
// word of each, then the second of each, and so on.
struct Block {
  std::initializer_list<Image State::*> images;
  int room;
};

constexpr Block kBlocks[] = {
    {{&State::buyerWalk0, &State::buyerWalk1, &State::buyerWalk2, &State::buyerWalk3,
      &State::buyerWalk4, &State::buyerWalk5, &State::buyerWalk6},
     room::kBuyerWalk},
    {{&State::store1Picture, &State::store2Picture}, room::kStorePicture},
    {{&State::conveyorSprite}, room::kConveyorSprite},
    {{&State::paintCanSprite}, room::kPaintCanSprite},
    {{&State::bannerSprite}, room::kBannerSprite},
    {{&State::spotSprite}, room::kSpotSprite},
    {{&State::markerSprite}, room::kMarkerSprite},
    {{&State::rufSprite}, room::kRufSprite},
    {{&State::hyamSprite}, room::kHyamSprite},
    {{&State::rufStallSprite}, room::kRufStallSprite},
    {{&State::pieceImageA, &State::pieceImageB}, room::kPieceImage},
    {{&State::paintDot}, room::kPaintDot},
    {{&State::groundLineSprite}, room::kGroundLineSprite},
};

void fillImages(State& s, const std::function<Int()>& nextWord) {
  for (const Block& block : kBlocks) {
    for (Image State::*image : block.images) {
      (s.*image).assign(block.room, 0);
    }
    for (int i = 0; i < block.room; ++i) {
      for (Image State::*image : block.images) {
        (s.*image)[i] = nextWord();
      }
    }
  }
}

// Far more than 2898 words take with any separators a hand-made file may put between them.
constexpr std::uint64_t kLargestPictureFile = 1024 * 1024;

}  // namespace

std::span<const std::int16_t> builtinPictureWords() {
  return {kBuiltinPictureWords, kBuiltinPictureWordCount};
}

void loadPictures(Game& g) {
  if (g.m.file.fileExists("pics")) {
    FileChannel& file = g.m.file;
    const std::string where = "picture file " + file.pathOf("pics");
    try {
      file.openFile("pics", FileMode::Input, kLargestPictureFile);
    } catch (const MachineFailure& failure) {
      // The file channel names the file and why: no access, a pipe, longer than 1 MiB.
      throw MachineFailure(failure.what(), "picture file " + failure.where());
    }
    std::size_t words = 0;
    try {
      fillImages(g.s, [&file, &words] {
        Int word = 0;
        ++words;
        file.readItems(word);
        return word;
      });
    } catch (const MachineFailure& failure) {
      file.closeFile();
      // The player learns which file and which of its words the game stopped at.
      throw MachineFailure(failure.what(), where + ", word " + std::to_string(words) + " of " +
                                               std::to_string(builtinPictureWords().size()));
    }
    file.closeFile();
    return;
  }
  // No picture file beside the game: the same words, built in, read by the same rules.
  const std::span<const std::int16_t> words = builtinPictureWords();
  std::size_t next = 0;
  fillImages(g.s, [&] {
    if (next >= words.size()) {
      fail(failure::kInputPastEnd);
    }
    return words[next++];
  });
}

}  // namespace zf
