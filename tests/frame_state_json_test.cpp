// The state as the headless runner writes it: every value under its name in the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/startup.h"
#include "frame/state_json.h"
#include "startup/tables.h"
#include "support/test_host.h"

namespace zf {
namespace {

class StateJson : public ::testing::Test {
 protected:
  StateJson() {
    setTuningConstants(rig.g);
    setUpTables(rig.g);
    s.cash(2) = 777;
    s.rufX[10] = 99;
    s.key = Key::character('(');
  }
  nlohmann::json dump() const { return nlohmann::json::parse(stateJson(s)); }
  test::Rig rig;
  State& s = rig.g.s;
};

TEST_F(StateJson, FiguresAppearUnderTheirRowNamesForBothCompanies) {
  const auto j = dump();
  for (int r = 1; r <= kFigureRows; ++r) {
    SCOPED_TRACE(kFigureRowNames[r]);
    ASSERT_TRUE(j.contains(kFigureRowNames[r]));
    EXPECT_EQ(j[kFigureRowNames[r]], nlohmann::json({s.figure[1][r], s.figure[2][r]}));
  }
  EXPECT_EQ(j["cash"][1], 777);
}

TEST_F(StateJson, TablesCountFromOneTextsKeepTheirDollarImagesShowTheirSize) {
  const auto j = dump();
  EXPECT_EQ(j["rufX"].size(), 10u);
  EXPECT_EQ(j["rufX"][9], 99);
  EXPECT_EQ(j["rufSellerX"][5], 269);
  EXPECT_EQ(j["quality"], nlohmann::json({2.0, 2.0}));
  EXPECT_EQ(j["key$"], "(");
  EXPECT_EQ(j["figureLabel$"].size(), 6u);
  EXPECT_EQ(j["figureLabel$"][3], "Cost per Ruf");
  EXPECT_EQ(j["markDraw$"].size(), 5u);
  EXPECT_EQ(j["titleTune$"].get<std::string>().size(), 94u);
  EXPECT_EQ(j["markerSprite"], nlohmann::json({{"width", 7}, {"height", 7}}));
  EXPECT_EQ(j["store2Picture"], nlohmann::json({{"width", 121}, {"height", 63}}));
}

// One value of the State record as frame/state.h declares it.
struct Declared {
  std::string type;  // Int, Real, std::string or Image
  std::string name;
  int length = 0;  // the table's length as declared (counted from 0); 0 for a single value
};

// Every value the State record declares, read from the header itself, so that a value added
// to the game and left out of the dump is found.
std::vector<Declared> declaredValues() {
  std::ifstream in(std::filesystem::path(ZIMBRO_SOURCE_DIR) / "src/frame/state.h");
  std::string line;
  bool inState = false;
  std::vector<Declared> values;
  const std::regex declaration(R"(^\s+(Int|Real|std::string|Key|Image)\s+([^()]*);)");
  const std::regex one(R"(^\s*(\w+)(\[(\w+)\])?(\[[^\]]*\])?)");
  while (std::getline(in, line)) {
    if (line.starts_with("struct State {")) {
      inState = true;
      continue;
    }
    if (inState && line.starts_with("};")) {
      break;
    }
    line = line.substr(0, line.find("//"));
    std::smatch m;
    if (!inState || !std::regex_search(line, m, declaration)) {
      continue;
    }
    std::stringstream names(m[2].str());
    std::string part;
    while (std::getline(names, part, ',')) {
      std::smatch n;
      if (!std::regex_search(part, n, one)) {
        continue;
      }
      const std::string bound = n[3].str();
      const int length = bound.empty()            ? 0
                         : bound == "kFigureRows" ? kFigureRows + 1
                                                  : std::stoi(bound);
      values.push_back({m[1].str(), n[1].str(), length});
    }
  }
  return values;
}

TEST_F(StateJson, EveryValueTheStateDeclaresIsThereInItsShapeAndNothingElse) {
  const auto j = dump();
  const std::vector<Declared> values = declaredValues();
  ASSERT_GT(values.size(), 100u) << "state.h read as expected";
  std::set<std::string> expected;
  for (const Declared& v : values) {
    SCOPED_TRACE(v.name);
    if (v.name == "figure") {
      // The figures are dumped by their rows' names, checked above.
      for (int r = 1; r <= kFigureRows; ++r) {
        expected.insert(kFigureRowNames[r]);
      }
      continue;
    }
    // A text is dumped under its name with "$"; the key read in a pass (a Key) is one too.
    const bool text = v.type == "std::string" || v.type == "Key";
    const std::string key = text ? v.name + "$" : v.name;
    expected.insert(key);
    if (!j.contains(key)) {
      ADD_FAILURE() << "the dump has no " << key;
      continue;
    }
    const auto& value = j[key];
    if (v.length > 0) {
      // Tables count from 1, as the game numbers them.
      EXPECT_TRUE(value.is_array());
      EXPECT_EQ(value.size(), static_cast<std::size_t>(v.length - 1));
    } else if (v.type == "Image") {
      EXPECT_TRUE(value.contains("width") && value.contains("height"));
    } else if (text) {
      EXPECT_TRUE(value.is_string());
    } else {
      EXPECT_TRUE(value.is_number());
    }
  }
  for (const auto& [key, value] : j.items()) {
    EXPECT_TRUE(expected.count(key)) << key << " is no value of the State";
  }
}

TEST_F(StateJson, AValueChangedAnywhereChangesTheDumpUnderItsOwnName) {
  // A value of each kind: a single one, a table's last entry, a text, an image's size.
  const auto before = dump();
  s.slideStepIn = 41;
  s.groundLineY[8] = -3;
  s.rating[5] = "Superb";
  s.paintDot.assign(10, 0);
  s.paintDot[0] = 8;
  s.paintDot[1] = 9;
  const auto after = dump();
  std::set<std::string> changed;
  for (const auto& [key, value] : after.items()) {
    if (before[key] != value) {
      changed.insert(key);
    }
  }
  EXPECT_EQ(changed, (std::set<std::string>{"slideStepIn", "groundLineY", "rating$", "paintDot"}));
  EXPECT_EQ(after["slideStepIn"], 41);
  EXPECT_EQ(after["groundLineY"][7], -3);
  EXPECT_EQ(after["rating$"][4], "Superb");
  EXPECT_EQ(after["paintDot"], nlohmann::json({{"width", 4}, {"height", 9}}));
}

}  // namespace
}  // namespace zf
