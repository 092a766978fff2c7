// What a poll of the keyboard returns: nothing, one character, or code 0 and the scan code
// of a key that has no character. The tick loop polls once a pass and tests the key some ten
// times, so it is a small value of its own rather than a string; it reads like the string it
// stands for (compares with "w", converts to std::string where one is needed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zf {

class Key {
 public:
  constexpr Key() = default;
  // The key spelt as a string: "", one character, or "\0" plus a scan code.
  explicit constexpr Key(std::string_view text) {
    if (text.size() > 2) {
      throw std::invalid_argument("a key is at most two characters");
    }
    word_ = pack(text.size() > 0 ? text[0] : '\0', text.size() > 1 ? text[1] : '\0', text.size());
  }
  static constexpr Key character(char c) { return Key(pack(c, '\0', 1)); }
  static constexpr Key extended(std::uint8_t scan) {
    return Key(pack('\0', static_cast<char>(scan), 2));
  }

  constexpr bool empty() const { return size() == 0; }
  constexpr std::size_t size() const { return word_ >> 16; }
  constexpr char operator[](std::size_t i) const {
    return static_cast<char>((word_ >> (8 * i)) & 0xFF);
  }
  // Whether it is the one character c.
  constexpr bool is(char c) const { return word_ == pack(c, '\0', 1); }
  std::string str() const {
    std::string text;
    for (std::size_t i = 0; i < size(); ++i) {
      text += (*this)[i];
    }
    return text;
  }
  operator std::string() const { return str(); }  // NOLINT: reads as the string it stands for

  friend constexpr bool operator==(const Key& a, const Key& b) { return a.word_ == b.word_; }
  friend constexpr bool operator==(const Key& k, std::string_view text) {
    if (text.size() != k.size()) {
      return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != k[i]) {
        return false;
      }
    }
    return true;
  }
  friend std::string operator+(const Key& k, std::string_view text) { return k.str().append(text); }
  friend std::string operator+(std::string_view text, const Key& k) {
    return std::string(text).append(k.str());
  }
  friend std::ostream& operator<<(std::ostream& out, const Key& k) { return out << k.str(); }

 private:
  // One word, not bytes stored one by one: the key is made and read back at every poll, and
  // a word goes through the processor's store buffer whole.
  explicit constexpr Key(std::uint32_t word) : word_(word) {}
  static constexpr std::uint32_t pack(char first, char second, std::size_t size) {
    return static_cast<std::uint8_t>(first) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(second)) << 8 |
           static_cast<std::uint32_t>(size) << 16;
  }

  std::uint32_t word_ = 0;  // first character, second, length: one byte each
};

}  // namespace zf
