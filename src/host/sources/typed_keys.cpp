// The table of the characters the game reads, shared by the window and the page.
#include "host/sources/typed_keys.h"

#include <array>

namespace zf {
namespace {

constexpr std::string_view kTypedCharacters = "_(?";

constexpr auto kTable = [] {
  std::array<TypedKey, 26 + 10 + kTypedCharacters.size() + 2> table{};
  std::size_t n = 0;
  for (char c = 'a'; c <= 'z'; ++c) {
    table[n++] = {c, KeyPlace::kLetter};
  }
  for (char c = '0'; c <= '9'; ++c) {
    table[n++] = {c, KeyPlace::kDigit};
  }
  for (char c : kTypedCharacters) {
    table[n++] = {c, KeyPlace::kTyped};
  }
  table[n++] = {' ', KeyPlace::kNamedKey};
  table[n++] = {'\r', KeyPlace::kNamedKey};
  return table;
}();

}  // namespace

std::span<const TypedKey> typedKeys() { return kTable; }

std::string_view typedCharacters() { return kTypedCharacters; }

bool typedByCharacter(char c) { return kTypedCharacters.find(c) != std::string_view::npos; }

}  // namespace zf
