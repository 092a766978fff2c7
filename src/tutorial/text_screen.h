// The tutorial's text screens: a screen of explanation in the text grid, and the keys that
// answer it.
#pragma once

#include <string_view>

#include "frame/game.h"
#include "tutorial/lesson_texts.h"

namespace zf {

enum class TextAnswer { kGoOn, kShowMe, kSkip };

// What a screen is: a lesson's (where "?" and "n" mean something), the welcome or the
// goodbye.
enum class ScreenKind { kLesson, kWelcome, kGoodbye };

// Clears the screen, prints the title and the lines, and waits for an answer: space or Enter
// goes on, in a lesson "?" asks to be shown and "n" skips it, "_" leaves the tutorial. After
// a long wait it goes on by itself.
TextAnswer showTextScreen(Game& g, std::string_view title, const TextScreen& lines,
                          ScreenKind kind = ScreenKind::kLesson);

// The stop key's way out: the game starts afresh.
[[noreturn]] void leaveTutorial(Game& g);

}  // namespace zf
