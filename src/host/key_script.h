// Key scripts: lines "N KEY" that put keystroke KEY into the type-ahead buffer just before
// the N-th poll of the keyboard. Read by --keys and written by --record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace zf {

// A bad line of a key script; the message names the line number.
class KeyScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct KeyScript {
  // Keystrokes by the poll (counted from 1) before which they reach the buffer, in order.
  std::multimap<std::uint64_t, Keystroke> keys;

  // KEY is one printable non-blank ASCII character, "#C" for the character with decimal
  // code C, or "F1". Blank lines and lines starting with ";" are ignored.
  static KeyScript parse(std::string_view text);
  static KeyScript load(const std::filesystem::path& file);
};

// The script spelling of what pollKey returned ("a", "#13", "F1"); "" for no key.
std::string keyScriptName(const std::string& polled);

// Writes every keystroke the game polled, line by line as it goes, so a crash loses nothing.
class KeyRecorder {
 public:
  explicit KeyRecorder(const std::filesystem::path& file);
  void polled(std::uint64_t poll, const std::string& key);

 private:
  std::ofstream out_;
};

}  // namespace zf
