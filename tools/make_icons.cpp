// Draws the desktop icons from the game's own art, scaled with nearest sampling so they
// stay crisp: the company piece for the small sizes, the landed ship for the large ones.
// Usage: make_icons PICS_DIR OUTPUT_DIR  (writes zimbro-fandle-N.png for each size)
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Art {
  int width = 0, height = 0;
  std::vector<std::string> rows;
};

bool readArt(const std::string& file, Art& art) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.empty()) {
      continue;
    }
    art.rows.push_back(line);
  }
  art.height = static_cast<int>(art.rows.size());
  art.width = art.height ? static_cast<int>(art.rows[0].size()) : 0;
  return art.height > 0;
}

// Colour of one art character as RGBA; the background is see-through.
unsigned rgba(char c) {
  switch (c) {
    case 'c':
      return 0x55FFFFFFu;
    case 'm':
      return 0xFF55FFFFu;
    case 'w':
      return 0xFFFFFFFFu;
    default:
      return 0x00000000u;
  }
}

bool writeIcon(const Art& art, int side, const std::string& file) {
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The art centred on a square as wide as its longer side.
  const int square = art.width > art.height ? art.width : art.height;
  const int left = (square - art.width) / 2, top = (square - art.height) / 2;
  std::vector<png_byte> row(static_cast<std::size_t>(side) * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int ax = x * square / side - left, ay = y * square / side - top;
      unsigned c = 0;
      if (ax >= 0 && ay >= 0 && ax < art.width && ay < art.height &&
          ax < static_cast<int>(art.rows[ay].size())) {
        c = rgba(art.rows[ay][ax]);
      }
      for (int k = 0; k < 4; ++k) {
        row[4 * x + k] = static_cast<png_byte>(c >> (24 - 8 * k));
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_icons PICS_DIR OUTPUT_DIR\n";
    return 2;
  }
  const std::string pics = argv[1], outDir = argv[2];
  Art piece, ship;
  if (!readArt(pics + "/pieceImageA.txt", piece) || !readArt(pics + "/store1Picture.txt", ship)) {
    std::cerr << "make_icons: the art of pieceImageA or store1Picture is missing\n";
    return 1;
  }
  for (int side : {16, 32, 48, 64, 128, 256}) {
    const Art& art = side <= 32 ? piece : ship;
    if (!writeIcon(art, side, outDir + "/zimbro-fandle-" + std::to_string(side) + ".png")) {
      std::cerr << "make_icons: cannot write the " << side << " pixel icon\n";
      return 1;
    }
  }
  return 0;
}
