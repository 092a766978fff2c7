// Key scripts: lines "N KEY" that put keystroke KEY into the type-ahead buffer just before
// the N-th poll of the keyboard. Read by --keys and written by --record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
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

class KeyScriptReader;

struct KeyScript {
  // Keystrokes by the poll (counted from 1) before which they reach the buffer, in order.
  std::multimap<std::uint64_t, Keystroke> keys;
  // A script file whose lines come in poll order is read as it plays, a line at a time, so
  // that a long script costs no memory; its lines were all checked when it was loaded.
  // (A copy of the script shares the one reader.)
  std::shared_ptr<KeyScriptReader> reader;
  // A script file out of poll order, or one from a pipe: its keys put in poll order (the
  // file's order within a poll), 16 bytes a key.
  struct HeldKey {
    std::uint64_t poll;
    std::uint32_t order;  // the key's place in the file
    Keystroke key;
  };
  std::vector<HeldKey> held;
  // The comment lines at the script's top, as open() read them (a record's header), each
  // ending in a newline; a few lines at most.
  std::string header;

  // KEY is one printable non-blank ASCII character, "#C" for the character with decimal
  // code C, or "F1". Blank lines and lines starting with ";" are ignored.
  static KeyScript parse(std::string_view text);
  // The whole file as parse() gives it, in `keys` (for tests and tools that look at them).
  static KeyScript load(const std::filesystem::path& file);
  // A script to play (--keys): every line is checked first (a bad one throws, naming it);
  // a regular file in poll order is then read as it plays, any other is held in `held`.
  // Its keys are had through keysBefore().
  static KeyScript open(const std::filesystem::path& file);

  // The script's keys for one poll, in the script's order; polls are asked in rising order.
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) const;
  // The first poll after `poll` that has a key, once keysBefore(poll) was asked; none
  // (the largest poll there is) when the script has no more.
  std::uint64_t nextKeyAfter(std::uint64_t poll) const;
};

// Reads a checked script file line by line as the polls reach its lines.
class KeyScriptReader {
 public:
  explicit KeyScriptReader(const std::filesystem::path& file);
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out);
  // The poll of the next line not yet played; none (the largest poll there is) at the end.
  std::uint64_t nextPoll() const {
    return havePending_ ? pendingPoll_ : std::numeric_limits<std::uint64_t>::max();
  }

 private:
  bool next();  // the next key line into pending_; false at the end

  std::ifstream in_;
  int lineNumber_ = 0;
  bool havePending_ = false;
  std::uint64_t pendingPoll_ = 0;
  Keystroke pendingKey_{};
};

// The script spelling of what pollKey returned ("a", "#13", "F1"); "" for no key.
std::string keyScriptName(const std::string& polled);

// Writes every keystroke the game polled, line by line as it goes, so a crash loses nothing.
class KeyRecorder {
 public:
  // Throws std::runtime_error("cannot write FILE") when the file cannot be made, and when a
  // line cannot be written (the record is then removed: it would stop short unseen).
  // `header` (comment lines) goes first.
  explicit KeyRecorder(const std::filesystem::path& file, const std::string& header = "");
  void polled(std::uint64_t poll, const std::string& key);

 private:
  std::filesystem::path file_;
  std::ofstream out_;
};

}  // namespace zf
