// Reading and writing key scripts.
#include "host/key_script.h"

#include <charconv>
#include <sstream>

namespace zf {
namespace {

// Succeeds only if the whole text is decimal digits that fit 64 bits: a sign, a blank, "12x" or an
// overflow fails.
bool parseNumber(std::string_view text, std::uint64_t& value) {
  if (text.empty()) {
    return false;
  }
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
  return err == std::errc() && end == text.data() + text.size();
}

Keystroke parseKey(std::string_view key, bool& ok) {
  ok = true;
  if (key == "F1") {
    return Keystroke::functionKey(1);
  }
  // A lone "#" is taken here as the character itself; only a longer "#13" reaches the code branch
  // below.
  if (key.size() == 1 && key[0] > ' ' && key[0] < 127) {
    return Keystroke::character(key[0]);
  }
  std::uint64_t code = 0;
  if (key.size() >= 2 && key[0] == '#' && parseNumber(key.substr(1), code) && code >= 1 &&
      code <= 255) {
    return {static_cast<std::uint8_t>(code), 0};
  }
  ok = false;
  return {};
}

}  // namespace

KeyScript KeyScript::parse(std::string_view text) {
  KeyScript script;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Without this, the blank lines of a CRLF file would hold a "\r", not count as blank and be
    // refused.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == ';') {
      continue;
    }
    std::istringstream fields(line);
    std::string poll, key, extra;
    fields >> poll >> key;
    std::uint64_t n = 0;
    bool keyOk = false;
    Keystroke stroke{};
    if (!key.empty()) {
      stroke = parseKey(key, keyOk);
    }
    // Poll 0 is refused since polls count from 1, and so is a third field: "5 a b" throws.
    if (!parseNumber(poll, n) || n == 0 || !keyOk || (fields >> extra)) {
      throw KeyScriptError("key script line " + std::to_string(number) +
                           ": expected \"N KEY\" (N from 1; KEY a character, #CODE or F1)");
    }
    // Equal polls keep their insertion order, so "5 a" followed by "5 b" types a, then b.
    script.keys.emplace(n, stroke);
  }
  return script;
}

KeyScript KeyScript::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw KeyScriptError("cannot read key script " + file.string());
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str());
}

std::string keyScriptName(const std::string& polled) {
  if (polled.empty()) {
    return "";
  }
  // A NUL and a second byte stand for an extended key; those other than F1 get no name, so
  // polled() leaves them out of the record.
  if (polled.size() == 2 && polled[0] == '\0') {
    return polled[1] == 59 ? "F1" : "";
  }
  // Unsigned, so that bytes above 127 come out as "#128" to "#255", never negative; a space
  // becomes "#32", which parseKey reads back.
  const auto c = static_cast<unsigned char>(polled[0]);
  if (c > ' ' && c < 127) {
    return std::string(1, static_cast<char>(c));
  }
  return "#" + std::to_string(c);
}

KeyRecorder::KeyRecorder(const std::filesystem::path& file) : out_(file, std::ios::binary) {
  if (!out_) {
    throw KeyScriptError("cannot write key record " + file.string());
  }
}

void KeyRecorder::polled(std::uint64_t poll, const std::string& key) {
  const std::string name = keyScriptName(key);
  if (!name.empty()) {
    out_ << poll << ' ' << name << '\n' << std::flush;
  }
}

}  // namespace zf
