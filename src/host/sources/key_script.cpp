// Reading key scripts: every line checked, then played from the file or held in poll order.
#include "host/sources/key_script.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace zf {
namespace {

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

// The next field of a line, blanks (as a stream's >> takes them) passed over; empty at the end.
std::string_view nextField(std::string_view& rest) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  const std::size_t start = std::min(rest.find_first_not_of(kBlanks), rest.size());
  const std::size_t end = std::min(rest.find_first_of(kBlanks, start), rest.size());
  const std::string_view field = rest.substr(start, end - start);
  rest.remove_prefix(end);
  return field;
}

// One line of a script: false for a blank line or a comment, a key line into poll and key,
// anything else refused with its number. Read field by field in place: a script is checked
// whole at its start, every line of it.
bool parseLine(std::string& line, int number, std::uint64_t& poll, Keystroke& key) {
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  if (line.find_first_not_of(" \t") == std::string::npos || line[0] == ';') {
    return false;
  }
  std::string_view rest = line;
  const std::string_view pollText = nextField(rest);
  const std::string_view keyText = nextField(rest);
  const std::string_view extra = nextField(rest);
  bool keyOk = false;
  if (!keyText.empty()) {
    key = parseKey(keyText, keyOk);
  }
  if (!parseNumber(pollText, poll) || poll == 0 || !keyOk || !extra.empty()) {
    throw KeyScriptError("key script line " + std::to_string(number) +
                         ": expected \"N KEY\" (N from 1; KEY a character, #CODE or F1)");
  }
  return true;
}

// A line longer than any key line can be is no key line; reading it whole could take all
// the memory there is.
constexpr std::size_t kLongestLine = 4096;

// Reads the next line of at most kLongestLine characters; false at the end of the file.
bool readLine(std::istream& in, std::string& line, int number) {
  line.clear();
  for (int c = in.get(); c != EOF; c = in.get()) {
    if (c == '\n') {
      return true;
    }
    if (line.size() == kLongestLine) {
      throw KeyScriptError("key script line " + std::to_string(number) + ": too long");
    }
    line += static_cast<char>(c);
  }
  return !line.empty();
}

// A record's header is a few short comment lines; comments beyond these are not kept.
constexpr std::size_t kLongestHeader = 32 * 256;

// The read loop of every reading of a script: the next key line of the stream into `poll`
// and `key`, passing over blank lines and comments; false at the end of the stream.
// `number` counts the lines read so far; a bad line throws, naming it. With `header`, the
// comment lines before the first key line are kept there.
bool nextKeyLine(std::istream& in, int& number, std::uint64_t& poll, Keystroke& key,
                 std::string* header = nullptr) {
  std::string line;
  while (readLine(in, line, ++number)) {
    if (parseLine(line, number, poll, key)) {
      return true;
    }
    if (header && !line.empty() && line[0] == ';' &&
        header->size() + line.size() < kLongestHeader) {
      *header += line + "\n";
    }
  }
  return false;
}

}  // namespace

KeyScript KeyScript::parse(std::string_view text) {
  KeyScript script;
  std::istringstream in{std::string(text)};
  int number = 0;
  std::uint64_t poll = 0;
  Keystroke key{};
  while (nextKeyLine(in, number, poll, key)) {
    script.keys.emplace(poll, key);
  }
  return script;
}

namespace {

// Every key of the stream, put in poll order; a bad line throws. `expected` keys are made
// room for at once, so that the memory is not doubled by growing.
// With `header`, the comment lines before the first key line are kept there.
std::vector<KeyScript::HeldKey> holdKeys(std::istream& in, std::size_t expected,
                                         std::string* header = nullptr) {
  std::vector<KeyScript::HeldKey> keys;
  keys.reserve(expected);
  int number = 0;
  std::uint64_t poll = 0;
  Keystroke key{};
  while (nextKeyLine(in, number, poll, key, keys.empty() ? header : nullptr)) {
    if (keys.size() == std::numeric_limits<std::uint32_t>::max()) {
      throw KeyScriptError("key script line " + std::to_string(number) + ": too many keys");
    }
    keys.push_back({poll, static_cast<std::uint32_t>(keys.size()), key});
  }
  // Sorted in place (a stable sort would take as much memory again).
  std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
    return a.poll != b.poll ? a.poll < b.poll : a.order < b.order;
  });
  keys.shrink_to_fit();
  return keys;
}

}  // namespace

KeyScript KeyScript::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw KeyScriptError("cannot read key script " + file.string());
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str());
}

KeyScript KeyScript::open(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw KeyScriptError("cannot read key script " + file.string());
  }
  KeyScript script;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    // A pipe can be read only once.
    script.held = holdKeys(in, 0, &script.header);
    return script;
  }
  // The first reading checks every line and whether the polls come in order.
  int number = 0;
  std::uint64_t poll = 0, last = 0;
  Keystroke key{};
  bool inOrder = true;
  std::size_t count = 0;
  while (nextKeyLine(in, number, poll, key, count == 0 ? &script.header : nullptr)) {
    inOrder = inOrder && poll >= last;
    last = poll;
    ++count;
  }
  if (in.bad()) {
    throw KeyScriptError("cannot read key script " + file.string());
  }
  if (inOrder) {
    script.reader = std::make_shared<KeyScriptReader>(file);
  } else {
    in.clear();
    in.seekg(0);
    script.held = holdKeys(in, count);
  }
  return script;
}

void KeyScript::keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) const {
  if (reader) {
    reader->keysBefore(poll, out);
  }
  auto it = std::lower_bound(held.begin(), held.end(), poll,
                             [](const HeldKey& entry, std::uint64_t p) { return entry.poll < p; });
  for (; it != held.end() && it->poll == poll; ++it) {
    out.push_back(it->key);
  }
  const auto [first, end] = keys.equal_range(poll);
  for (auto k = first; k != end; ++k) {
    out.push_back(k->second);
  }
}

std::uint64_t KeyScript::nextKeyAfter(std::uint64_t poll) const {
  std::uint64_t next = reader ? reader->nextPoll() : std::numeric_limits<std::uint64_t>::max();
  const auto later = [](std::uint64_t p, const HeldKey& entry) { return p < entry.poll; };
  const auto heldNext = std::upper_bound(held.begin(), held.end(), poll, later);
  if (heldNext != held.end()) {
    next = std::min(next, heldNext->poll);
  }
  const auto keyNext = keys.upper_bound(poll);
  if (keyNext != keys.end()) {
    next = std::min(next, keyNext->first);
  }
  return next;
}

KeyScriptReader::KeyScriptReader(const std::filesystem::path& file) : in_(file, std::ios::binary) {
  if (!in_) {
    throw KeyScriptError("cannot read key script " + file.string());
  }
  havePending_ = next();
}

bool KeyScriptReader::next() { return nextKeyLine(in_, lineNumber_, pendingPoll_, pendingKey_); }

void KeyScriptReader::keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) {
  // Lines for polls already gone by are passed over, as a poll is asked only once.
  while (havePending_ && pendingPoll_ <= poll) {
    if (pendingPoll_ == poll) {
      out.push_back(pendingKey_);
    }
    havePending_ = next();
  }
}

}  // namespace zf
