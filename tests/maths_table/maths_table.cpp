// The library maths the game relies on for a real result, for every input the game can give
// it, with each result's bits: printed as a table, or checked against the table in this
// folder, which holds the results of the x86 build with GNU libc. A build that gives other
// bits plays another game. Usage: zimbro_maths_table [--check FILE]
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "computer/decisions.h"
#include "computer/shield_view.h"
#include "computer/sight.h"
#include "field/rufs.h"
#include "frame/game.h"
#include "host/headless/headless_host.h"
#include "startup/tables.h"

namespace {

std::string line(const char* what, const std::string& input, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char text[96];
  std::snprintf(text, sizeof text, "%s %s = %08x %.9g", what, input.c_str(),
                static_cast<unsigned>(bits), static_cast<double>(value));
  return text;
}

std::string line(const char* what, const std::string& input, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char text[96];
  std::snprintf(text, sizeof text, "%s %s = %016llx %.17g", what, input.c_str(),
                static_cast<unsigned long long>(bits), value);
  return text;
}

// Each input taken from the game's own set-up, so that the table follows the game.
std::vector<std::string> table() {
  zf::HeadlessHost host{zf::HeadlessOptions{}};
  zf::Machine machine(host);
  zf::Game g(machine);
  zf::setUpTables(g);
  std::vector<std::string> rows;

  // A seller's asking price: its quality (a fixed table, never saved or changed) to the 3.1.
  const std::set<int> qualities(g.s.rufSellerQuality + 1, g.s.rufSellerQuality + 7);
  for (int q : qualities) {
    rows.push_back(line("rufBasePrice", std::to_string(q), zf::rufBasePrice(zf::Int(q))));
  }

  // The computer player's launch: the chance its shield survives, for every count of bare
  // pixels the shield's area can show (the same area for both companies).
  std::set<int> areas;
  for (int company = 1; company <= 2; ++company) {
    areas.insert(
        zf::computer::readShield(g.m.screen, zf::computer::sightOf(g, company), company, false)
            .pixels);
  }
  for (int pixels : areas) {
    for (int bare = 0; bare <= pixels; ++bare) {
      rows.push_back(line("launchSurvival", std::to_string(bare) + "/" + std::to_string(pixels),
                          zf::computer::launchSurvival(bare, pixels)));
    }
  }
  return rows;
}

int check(const char* file) {
  std::ifstream in(file);
  if (!in) {
    std::cerr << "maths table: cannot read " << file << "\n";
    return 2;
  }
  std::vector<std::string> expected;
  for (std::string row; std::getline(in, row);) {
    if (!row.empty() && row[0] != '#') {
      expected.push_back(row);
    }
  }
  const std::vector<std::string> rows = table();
  int differ = 0;
  for (std::size_t i = 0; i < rows.size() || i < expected.size(); ++i) {
    const std::string want = i < expected.size() ? expected[i] : "(nothing)";
    const std::string got = i < rows.size() ? rows[i] : "(nothing)";
    if (want != got) {
      if (++differ <= 20) {
        std::cout << "expected " << want << "\n     got " << got << "\n";
      }
    }
  }
  if (differ > 0) {
    std::cout << "maths table: " << differ << " of " << expected.size()
              << " results differ: this build plays another game\n";
    return 1;
  }
  std::cout << "maths table: all " << rows.size() << " results the same to the bit\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--check") {
    return check(argv[2]);
  }
  if (argc != 1) {
    std::cerr << "usage: zimbro_maths_table [--check FILE]\n";
    return 2;
  }
  for (const std::string& row : table()) {
    std::cout << row << "\n";
  }
  return 0;
}
