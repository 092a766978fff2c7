// Packs the art under assets/pics into the picture file "pics" and the built-in words.
// Usage: pack_pictures PICS_DIR OUTPUT_PICS OUTPUT.cpp
//
// Each image is one file PICS_DIR/<imageName>.txt, one character a pixel, one line a row:
// '.' = 0 (background), 'c' = 1 (cyan), 'm' = 2 (magenta), 'w' = 3 (white). Every file holds
// exactly its image's width x height; a trailing CR on a line is allowed, and so are empty
// lines after the last row. Faulty art stops the build with a message naming the file and
// the line, and exit status 1.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ArtError {
  std::string where;
  std::string message;
};

// One image of the game with its size in pixels and its room in words.
struct ImageSize {
  const char* name;
  int width;
  int height;
  int room;
};

// The images in the order of the picture file's blocks. Images of one block are given
// together and interleaved word by word: first word of each, then the second of each, ...
struct PictureBlock {
  std::vector<ImageSize> images;
};

const std::vector<PictureBlock>& blocks() {
  static const std::vector<PictureBlock> table = {
      {{{"buyerWalk0", 16, 25, 55},
        {"buyerWalk1", 16, 25, 55},
        {"buyerWalk2", 16, 25, 55},
        {"buyerWalk3", 16, 25, 55},
        {"buyerWalk4", 16, 25, 55},
        {"buyerWalk5", 16, 25, 55},
        {"buyerWalk6", 16, 25, 55}}},
      {{{"store1Picture", 121, 63, 980}, {"store2Picture", 121, 63, 980}}},
      {{{"conveyorSprite", 3, 4, 10}}},
      {{{"paintCanSprite", 11, 13, 23}}},
      {{{"bannerSprite", 24, 8, 28}}},
      {{{"spotSprite", 10, 16, 28}}},
      {{{"markerSprite", 7, 7, 15}}},
      {{{"rufSprite", 5, 5, 10}}},
      {{{"hyamSprite", 63, 21, 175}}},
      {{{"rufStallSprite", 32, 43, 180}}},
      {{{"pieceImageA", 11, 15, 27}, {"pieceImageB", 11, 15, 27}}},
      {{{"paintDot", 2, 2, 10}}},
      {{{"groundLineSprite", 105, 1, 20}}},
  };
  return table;
}

constexpr std::size_t kPictureWords = 2898;

int pixelValue(char c) {
  switch (c) {
    case '.':
      return 0;
    case 'c':
      return 1;
    case 'm':
      return 2;
    case 'w':
      return 3;
    default:
      return -1;
  }
}

// The rows of one image's art, checked against its size.
std::vector<std::string> readArt(const fs::path& file, const ImageSize& size) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw ArtError{file.string(), "missing or unreadable (the art of " + std::string(size.name) +
                                      ", " + std::to_string(size.width) + " x " +
                                      std::to_string(size.height) + ")"};
  }
  std::vector<std::string> rows;
  std::string line;
  int lineNo = 0;
  int blankAfterArt = 0;
  auto where = [&] { return file.string() + ":" + std::to_string(lineNo); };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.empty() && static_cast<int>(rows.size()) == size.height) {
      ++blankAfterArt;
      continue;
    }
    if (blankAfterArt > 0 || static_cast<int>(rows.size()) == size.height) {
      throw ArtError{where(), "more than " + std::to_string(size.height) + " rows"};
    }
    if (static_cast<int>(line.size()) != size.width) {
      throw ArtError{where(), "row is " + std::to_string(line.size()) + " pixels wide, " +
                                  std::string(size.name) + " is " + std::to_string(size.width)};
    }
    for (std::size_t x = 0; x < line.size(); ++x) {
      if (pixelValue(line[x]) < 0) {
        throw ArtError{where(), "column " + std::to_string(x + 1) + ": '" +
                                    std::string(1, line[x]) +
                                    "' is not a pixel ('.', 'c', 'm' or 'w')"};
      }
    }
    rows.push_back(line);
  }
  if (static_cast<int>(rows.size()) != size.height) {
    throw ArtError{file.string() + ":" + std::to_string(lineNo),
                   "only " + std::to_string(rows.size()) + " rows, " + std::string(size.name) +
                       " has " + std::to_string(size.height)};
  }
  return rows;
}

// The image's words: 2 x width, height, then the rows packed four pixels a byte (leftmost
// pixel in the highest bits, each row on a byte of its own), the bytes low byte first into
// the words; zeros up to the room.
std::vector<std::uint16_t> packImage(const std::vector<std::string>& rows, const ImageSize& size) {
  const int rowBytes = (2 * size.width + 7) / 8;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(rowBytes) * size.height, 0);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const int v = pixelValue(rows[y][x]);
      bytes[static_cast<std::size_t>(y) * rowBytes + x / 4] |=
          static_cast<std::uint8_t>(v << (6 - 2 * (x % 4)));
    }
  }
  const std::size_t needed = 2 + (bytes.size() + 1) / 2;
  if (needed > static_cast<std::size_t>(size.room)) {
    throw ArtError{size.name, "needs " + std::to_string(needed) + " words, its room is " +
                                  std::to_string(size.room)};
  }
  std::vector<std::uint16_t> words(size.room, 0);
  words[0] = static_cast<std::uint16_t>(2 * size.width);
  words[1] = static_cast<std::uint16_t>(size.height);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    words[2 + i / 2] |= static_cast<std::uint16_t>(bytes[i] << (8 * (i % 2)));
  }
  return words;
}

std::vector<std::int16_t> packAll(const fs::path& dir) {
  std::vector<std::int16_t> out;
  for (const PictureBlock& block : blocks()) {
    std::vector<std::vector<std::uint16_t>> images;
    for (const ImageSize& size : block.images) {
      images.push_back(packImage(readArt(dir / (std::string(size.name) + ".txt"), size), size));
    }
    const int room = block.images.front().room;
    for (int i = 0; i < room; ++i) {
      for (const auto& words : images) {
        out.push_back(static_cast<std::int16_t>(words[i]));
      }
    }
  }
  return out;
}

bool writePicsFile(const fs::path& file, const std::vector<std::int16_t>& words) {
  std::ofstream out(file, std::ios::binary);
  for (std::int16_t w : words) {
    out << w << "\r\n";
  }
  out.close();
  return static_cast<bool>(out);
}

bool writeSource(const fs::path& file, const std::vector<std::int16_t>& words) {
  std::ofstream out(file, std::ios::binary);
  out << "// Generated by pack_pictures from assets/pics: do not edit.\n"
         "#include <cstddef>\n#include <cstdint>\n\nnamespace zf {\n\n"
         "extern const std::int16_t kBuiltinPictureWords[];\n"
         "extern const std::size_t kBuiltinPictureWordCount;\n\n"
         "const std::int16_t kBuiltinPictureWords[] = {\n";
  for (std::size_t i = 0; i < words.size(); ++i) {
    // -32768 cannot be written as a literal of its own.
    if (words[i] == INT16_MIN) {
      out << "INT16_MIN,";
    } else {
      out << words[i] << ",";
    }
    out << ((i % 12 == 11 || i + 1 == words.size()) ? "\n" : " ");
  }
  out << "};\n\nconst std::size_t kBuiltinPictureWordCount = " << words.size()
      << ";\n\n}  // namespace zf\n";
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: pack_pictures PICS_DIR OUTPUT_PICS OUTPUT.cpp\n";
    return 2;
  }
  std::vector<std::int16_t> words;
  try {
    words = packAll(argv[1]);
  } catch (const ArtError& e) {
    std::cerr << "pack_pictures: " << e.where << ": " << e.message << "\n";
    return 1;
  }
  if (words.size() != kPictureWords) {
    std::cerr << "pack_pictures: the images make " << words.size() << " words, the picture file "
              << "holds " << kPictureWords << "\n";
    return 1;
  }
  if (!writePicsFile(argv[2], words)) {
    std::cerr << "pack_pictures: cannot write " << argv[2] << "\n";
    return 1;
  }
  if (!writeSource(argv[3], words)) {
    std::cerr << "pack_pictures: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
