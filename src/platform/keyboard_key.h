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
  // The key spelt as a string: "" , one character, or "\0" plus a scan code.
  explicit constexpr Key(std::string_view text) : size_(static_cast<std::uint8_t>(text.size())) {
    if (text.size() > 2) {
      throw std::invalid_argument("a key is at most two characters");
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
      bytes_[i] = text[i];
    }
  }
  static constexpr Key character(char c) {
    Key k;
    k.bytes_[0] = c;
    k.size_ = 1;
    return k;
  }
  static constexpr Key extended(std::uint8_t scan) {
    Key k;
    k.bytes_[1] = static_cast<char>(scan);
    k.size_ = 2;
    return k;
  }

  constexpr bool empty() const { return size_ == 0; }
  constexpr std::size_t size() const { return size_; }
  constexpr char operator[](std::size_t i) const { return bytes_[i]; }
  // Whether it is the one character c.
  constexpr bool is(char c) const { return size_ == 1 && bytes_[0] == c; }
  constexpr std::string_view view() const { return {bytes_, size_}; }
  std::string str() const { return std::string(view()); }
  operator std::string() const { return str(); }  // NOLINT: reads as the string it stands for

  friend constexpr bool operator==(const Key& a, const Key& b) { return a.view() == b.view(); }
  friend constexpr bool operator==(const Key& k, std::string_view text) { return k.view() == text; }
  friend std::string operator+(const Key& k, std::string_view text) { return k.str().append(text); }
  friend std::string operator+(std::string_view text, const Key& k) {
    return std::string(text).append(k.view());
  }
  friend std::ostream& operator<<(std::ostream& out, const Key& k) { return out << k.view(); }

 private:
  char bytes_[2] = {0, 0};
  std::uint8_t size_ = 0;
};

}  // namespace zf
