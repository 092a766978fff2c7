// The tutorial's text screens: a screen of explanation in the text grid, and the keys that
// answer it.
#pragma once

#include <string_view>

#include "frame/game.h"
#include "tutorial/lesson_texts.h"

namespace zf {

enum class TextAnswer { kGoOn, kShowMe, kSkip };

// Clears the screen, prints the title and the lines, and waits for an answer: space or Enter
// goes on, "?" asks to be shown, "n" skips the lesson, "_" leaves the tutorial. After a long
// wait it goes on by itself.
TextAnswer showTextScreen(Game& g, std::string_view title, const TextScreen& lines);

// The stop key's way out: the game starts afresh.
[[noreturn]] void leaveTutorial(Game& g);

}  // namespace zf
