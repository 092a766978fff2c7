// The tutorial's words: every text it shows, kept in one file so that they read as a script.
#pragma once

#include <string_view>
#include <vector>

namespace zf {

// A screen of text: up to kScreenLines lines of at most kLineLength characters.
using TextScreen = std::vector<std::string_view>;
inline constexpr int kScreenLines = 16;
inline constexpr int kLineLength = 38;

enum class LessonId {
  kKeys,
  kSteering,
  kDocking,
  kFetching,
  kConveyor,
  kSelling,
  kAuction,
  kPainting,
  kStorm,
  kWeekEnd,
  kLaunch,
};
inline constexpr int kLessonCount = 11;

struct LessonText {
  std::string_view title;           // the lesson's name, on top of its first screen
  std::vector<TextScreen> screens;  // the explanation, a screen at a time
  std::string_view task;            // one line on the field while the player tries
  std::string_view done;            // one line when the tutorial sees it done
};

const LessonText& lessonText(LessonId lesson);

// The welcome before the first lesson and the goodbye after the last.
const TextScreen& welcomeText();
const TextScreen& goodbyeText();

// The lines every text screen ends with: the keys that mean something there.
inline constexpr std::string_view kPromptKeys = "Space: go on  ?: show me  n: skip";
inline constexpr std::string_view kPromptWelcome = "Space: go on";
inline constexpr std::string_view kPromptGoodbye = "Space: start the game";
inline constexpr std::string_view kPromptLeave = "_: leave the tutorial for the game";
// The lines of a demonstration, and of the pupil's try after it.
inline constexpr std::string_view kShowing = "Watch: the computer shows how.";
inline constexpr std::string_view kShown = "Shown! Now you try it.";
inline constexpr std::string_view kYourTurn = "Your turn. Or Space: next lesson.";

}  // namespace zf
