// The characters the game reads from a person's keyboard, in one table for every host (the
// window's key mapper and the page's): the letters and digits by their place on the
// keyboard, the rest by the character the player's layout types.
#pragma once

#include <span>
#include <string_view>

namespace zf {

enum class KeyPlace {
  kLetter,   // by its place, as on a US layout: "w a d x s" stay where the game means them
  kDigit,    // the digit row and the keypad by their place, whatever the layout puts there
  kTyped,    // the character the layout types, from whichever key (shifted or not)
  kNamedKey  // a key of its own with no printable character: Space, Enter
};

struct TypedKey {
  char character;  // as a key script types it (Space is " ", Enter "\r")
  KeyPlace place;
};

// Every character the game or the tutorial reads: a..z, 0..9, "_", "(", "?", Space, Enter.
std::span<const TypedKey> typedKeys();

// The characters that come by the character typed (kTyped), in the table's order: the page's
// key mapper holds the same string.
std::string_view typedCharacters();

// Whether `c` is one of the table's kTyped characters.
bool typedByCharacter(char c);

}  // namespace zf
