// The game as a hostile file, a broken environment and a new user meet it: the real program
// run with a changed environment, one case a row. Each row gives the exit status, what the
// terminal says and the files of the chosen folder afterwards; no file outside that folder
// may change in any row, and no file the player made is lost.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/outputs/game_folder.h"
#include "support/saved_games.h"
#include "support/test_host.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// Every file and folder under `root` but the folder `except`, with its contents and mode.
std::map<std::string, std::string> snapshot(const fs::path& root, const fs::path& except) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::path path = it->path();
    if (!except.empty() && (path == except || path.string().rfind(except.string() + "/", 0) == 0)) {
      if (path == except) {
        it.disable_recursion_pending();
      }
      continue;
    }
    // The chosen folder's own parents are made with it.
    if (path.filename() == "err.txt" ||
        (!except.empty() && except.string().rfind(path.string() + "/", 0) == 0)) {
      continue;
    }
    struct stat info {};
    ::lstat(path.c_str(), &info);
    std::string what = "mode " + std::to_string(info.st_mode) + " ";
    if (S_ISREG(info.st_mode) && (info.st_mode & 0400)) {
      what += std::to_string(std::hash<std::string>{}(test::readFile(path)));
    }
    files[fs::relative(path, root).string()] = what;
  }
  return files;
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

struct Case {
  const char* name;
  // Makes the files of the case under the root (ROOT in the strings below).
  std::function<void(const fs::path&)> setUp;
  std::string env;   // the whole environment besides PATH ("-" none)
  std::string args;  // the game's options
  bool asUser;       // run as an unprivileged account, for permissions to count
  int status;
  const char* says;                // a piece of what the terminal says ("" anything)
  const char* folder;              // the chosen folder under ROOT ("" none)
  std::vector<std::string> after;  // the chosen folder's names afterwards
};

// A new game whose first week is saved at once.
constexpr const char* kSaveKeys = "1 p\n2 1\n3 (\n";
// A load from the menu, then a new game saved at once.
constexpr const char* kLoadThenSaveKeys = "1 l\n2 p\n3 1\n4 (\n";

void keysFile(const fs::path& root, const char* keys) { test::writeFile(root / "keys", keys); }

// A file of the case, its folders made first.
void place(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  test::writeFile(file, text);
}

std::vector<Case> cases() {
  const std::string home = "HOME=ROOT/home";
  const std::string play = "--headless --keys ROOT/keys --polls 3000";
  const std::string forever = "--headless --polls 18446744073709551615 --dir ROOT/game";
  const std::string x5000 = std::string(5000, '7');
  auto saving = [](const fs::path& root) {
    keysFile(root, kSaveKeys);
    place(root / "cwd" / "data", "the player's own file named data");
  };
  const std::vector<std::string> none;
  // clang-format off
  return {
    // The game's folder from the environment.
    {"the default folder under HOME", saving, home, play, false, 0, "",
     "home/.local/share/zimbro-fandle", {"data"}},
    {"HOME unset, no home in the password database: no saving, never the current folder",
     saving, "-", play, true, 0, "the game plays without saving", "", none},
    {"XDG_DATA_HOME a file",
     [saving](const fs::path& root) { saving(root); place(root / "xdg", "a file"); },
     home + " XDG_DATA_HOME=ROOT/xdg", play, false, 0,
     "zimbro-fandle: Not a directory; the game plays without saving", "", none},
    {"$XDG_DATA_HOME/zimbro-fandle a file",
     [saving](const fs::path& root) {
       saving(root);
       place(root / "xdg" / "zimbro-fandle", "a file");
     },
     home + " XDG_DATA_HOME=ROOT/xdg", play, false, 0, "the game plays without saving", "", none},
    {"a relative XDG_DATA_HOME is ignored", saving, home + " XDG_DATA_HOME=xdg", play, false, 0,
     "", "home/.local/share/zimbro-fandle", {"data"}},
    {"a relative HOME saves nothing", saving, "HOME=home", play, false, 0,
     "HOME is not an absolute folder (home); the game plays without saving", "", none},
    // --dir.
    {"--dir under a read-only parent",
     [saving](const fs::path& root) {
       saving(root);
       fs::create_directory(root / "locked");
       fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
     },
     home, play + " --dir ROOT/locked/game", true, 2,
     "--dir: cannot make the folder ROOT/locked/game: Permission denied", "", none},
    {"--dir a file", saving, home, play + " --dir ROOT/cwd/data", false, 2, "not a folder", "",
     none},
    // What stands in the folder.
    {"a folder named data where the save goes",
     [](const fs::path& root) {
       keysFile(root, kSaveKeys);
       fs::create_directories(root / "game" / "data");
     },
     home, play + " --dir ROOT/game", false, 0,
     "not saved: ROOT/game/data: a folder stands where the file goes (Device I/O Error)", "game",
     {"data"}},
    {"data a link to a file elsewhere: the link is replaced, never written through",
     [](const fs::path& root) {
       keysFile(root, kSaveKeys);
       place(root / "elsewhere", "the player's other file");
       fs::create_directories(root / "game");
       fs::create_symlink(root / "elsewhere", root / "game" / "data");
     },
     home, play + " --dir ROOT/game", false, 0, "", "game", {"data"}},
    {"an unreadable pics",
     [](const fs::path& root) {
       keysFile(root, kSaveKeys);
       place(root / "game" / "pics", "1,2,3");
       fs::permissions(root / "game" / "pics", fs::perms::none);
     },
     home, play + " --dir ROOT/game", true, 1,
     "picture file ROOT/game/pics: cannot be read (Permission denied): Device I/O Error", "game",
     {"pics"}},
    {"a refused load, then a new game saved: the refused file kept aside",
     [](const fs::path& root) {
       keysFile(root, kLoadThenSaveKeys);
       place(root / "game" / "data", "not a saved game");
     },
     home, play + " --dir ROOT/game", false, 0,
     "saved game ROOT/game/data not loaded: Bad saved game, line 1: not a number; the next save "
     "keeps it aside as data.refused", "game", {"data", "data.refused"}},
    {"a load with no saved game names the file",
     [](const fs::path& root) { keysFile(root, "1 l\n"); fs::create_directories(root / "game"); },
     home, play + " --dir ROOT/game", false, 0, "no saved game: ROOT/game/data: cannot be read",
     "game", none},
    {"temporaries of killed saves go at the next save, nothing else",
     [](const fs::path& root) {
       keysFile(root, kSaveKeys);
       for (const char* name : {".data.999999-3.tmp", ".data.1-3.tmp", ".data.999999-x.tmp",
                                ".pics.999999-1.tmp", "data.999999-1.tmp"}) {
         place(root / "game" / name, "left");
       }
     },
     home, play + " --dir ROOT/game", false, 0, "", "game",
     {".data.1-3.tmp", ".data.999999-x.tmp", ".pics.999999-1.tmp", "data", "data.999999-1.tmp"}},
    // The outputs, checked at the start.
    {"--text naming the saved game", saving, home, play + " --dir ROOT/game --text ROOT/game/data",
     false, 2, "--text ROOT/game/data names the saved game", "game", none},
    {"--screen naming the picture file", saving, home,
     play + " --dir ROOT/game --screen ROOT/game/pics", false, 2,
     "--screen ROOT/game/pics names the picture file", "game", none},
    {"--record naming the key script", saving, home, play + " --dir ROOT/game --record ROOT/keys",
     false, 2, "--record ROOT/keys names the key script", "game", none},
    {"two outputs naming one file", saving, home,
     play + " --dir ROOT/game --state ROOT/out --text ROOT/cwd/../out", false, 2,
     "--text and --state name one file", "game", none},
    {"--state into a missing folder", saving, home, forever + " --state ROOT/none/s.json", false, 2,
     "cannot write ROOT/none/s.json: No such file or directory", "game", none},
    {"--screen into a folder that takes no file", saving, home, forever + " --screen /proc/s.png",
     false, 2, "cannot write /proc/s.png", "game", none},
    {"--text onto a folder",
     [saving](const fs::path& root) { saving(root); fs::create_directories(root / "a-folder"); },
     home, forever + " --text ROOT/a-folder", false, 2,
     "cannot write ROOT/a-folder: it is a folder", "game", none},
    {"--record /dev/full says why", saving, home, play + " --dir ROOT/game --record /dev/full",
     false, 1, "cannot write /dev/full: No space left on device", "game", none},
    // The command line.
    {"--computer-level without --computer", saving, home,
     "--headless --dir ROOT/game --computer-level hard", false, 2,
     "--computer-level requires --computer", "game", none},
    {"--tutorial twice", saving, home, "--headless --dir ROOT/game --tutorial --tutorial", false, 2,
     "--tutorial", "game", none},
    {"--computer twice", saving, home, "--headless --dir ROOT/game --computer 1 --computer 2",
     false, 2, "--computer", "game", none},
    {"a long --host", saving, home, "--dir ROOT/game --host " + x5000, false, 2,
     "--host: a port from 0 to 65535", "game", none},
    {"a long --computer", saving, home, "--headless --dir ROOT/game --computer " + x5000, false, 2,
     "7777777777...", "game", none},
    {"a long --computer-level", saving, home,
     "--headless --dir ROOT/game --computer 1 --computer-level " + x5000, false, 2,
     "7777777777...", "game", none},
    {"a long --join port", saving, home, "--dir ROOT/game --join host:" + x5000, false, 2,
     "7777777777...", "game", none},
    {"--keys a FIFO with no writer says what it waits for",
     [](const fs::path& root) { ::mkfifo((root / "fifo").c_str(), 0666); },
     home, "--headless --dir ROOT/game --keys ROOT/fifo --polls 5", false, 124,
     "waiting for keys on FIFO ROOT/fifo", "game", none},
  };
  // clang-format on
}

TEST(RunFiles, EveryCaseEndsAsItShouldAndChangesNothingOutsideItsFolder) {
  const bool root = ::geteuid() == 0;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    test::TempFolder scratch;
    const fs::path base = scratch.path();
    fs::create_directories(base / "cwd");
    fs::create_directories(base / "home");
    c.setUp(base);
    auto expand = [&](std::string text) {
      replaceAll(text, "ROOT", base.string());
      return text;
    };
    std::string prefix;
    if (c.asUser) {
      if (!root) {
        // Already unprivileged: the permissions count as they are.
      } else {
        // Run as "nobody" (whose home is no folder) so that permissions count; it must be
        // able to go through the scratch folders.
        for (const auto& entry : fs::recursive_directory_iterator(base)) {
          if (entry.is_directory() && entry.path().filename() != "locked") {
            fs::permissions(entry.path(), fs::perms::all);
          }
        }
        fs::permissions(base, fs::perms::all);
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
      }
    }
    if (c.asUser && !root && std::string(c.env) == "-") {
      continue;  // the account's own home would be used: only an account without one shows it
    }
    const fs::path folder = std::string(c.folder).empty() ? fs::path() : base / c.folder;
    const auto before = snapshot(base, folder);
    const std::string command = "cd " + (base / "cwd").string() + " && env -i PATH=/usr/bin:/bin " +
                                (c.env == "-" ? "" : expand(c.env)) + " " + prefix + "timeout 5 " +
                                ZIMBRO_EXE + " " + expand(c.args) + " 2>" +
                                (base / "err.txt").string();
    const int status = std::system(command.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::string err = test::readFile(base / "err.txt");
    EXPECT_EQ(code, c.status) << err;
    EXPECT_NE(err.find(expand(c.says)), std::string::npos) << err;
    EXPECT_LT(err.size(), 600u) << "what the terminal says fits a few lines";
    EXPECT_EQ(snapshot(base, folder), before) << "a file outside the chosen folder changed";
    if (!folder.empty()) {
      EXPECT_EQ(namesIn(folder), c.after);
    }
    // The player's own files stand as they were.
    if (fs::exists(base / "cwd" / "data")) {
      EXPECT_EQ(test::readFile(base / "cwd" / "data"), "the player's own file named data");
    }
    fs::permissions(base, fs::perms::all);
    std::error_code ignored;
    fs::permissions(base / "locked", fs::perms::all, ignored);
  }
}

// With no HOME the account's home from the password database holds the folder, never the
// current folder.
TEST(RunFiles, WithoutHomeTheAccountsHomeHoldsTheFolder) {
  const passwd* account = ::getpwuid(::getuid());
  const char* home = std::getenv("HOME");
  if (!account || !home || std::string(home) != account->pw_dir) {
    GTEST_SKIP() << "HOME is not the account's own home here";
  }
  const std::string saved = home;
  const char* data = std::getenv("XDG_DATA_HOME");
  const std::string savedData = data ? data : "";
  ::unsetenv("HOME");
  ::unsetenv("XDG_DATA_HOME");
  const GameFolder folder = resolveGameFolder(std::nullopt);
  ::setenv("HOME", saved.c_str(), 1);
  if (data) {
    ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
  }
  EXPECT_EQ(folder.problem, "");
  EXPECT_EQ(folder.path, fs::path(account->pw_dir) / ".local" / "share" / "zimbro-fandle");
}

// The refused file kept aside is the player's file, byte for byte, and the new save is whole.
TEST(RunFiles, ARefusedSavedGameIsKeptAsideWholeAndAtMostThreeTimes) {
  test::TempFolder scratch;
  const fs::path base = scratch.path();
  keysFile(base, kLoadThenSaveKeys);
  const std::string command = std::string(ZIMBRO_EXE) + " --headless --dir " +
                              (base / "game").string() + " --keys " + (base / "keys").string() +
                              " --polls 3000 2>/dev/null";
  for (int run = 1; run <= 4; ++run) {
    SCOPED_TRACE(run);
    std::string refusedText = "not a saved game, run " + std::to_string(run);
    place(base / "game" / "data", refusedText);
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(test::linesOf(test::readFile(base / "game" / "data")).size(), 1081u);
  }
  // Three places: the fourth refused file takes the place of the oldest.
  EXPECT_EQ(namesIn(base / "game"),
            (std::vector<std::string>{"data", "data.refused", "data.refused-2", "data.refused-3"}));
  std::vector<std::string> kept;
  for (const char* name : {"data.refused", "data.refused-2", "data.refused-3"}) {
    kept.push_back(test::readFile(base / "game" / name));
  }
  std::sort(kept.begin(), kept.end());
  EXPECT_NE(std::find(kept.begin(), kept.end(), "not a saved game, run 4"), kept.end());
  EXPECT_NE(std::find(kept.begin(), kept.end(), "not a saved game, run 3"), kept.end());
}

}  // namespace
}  // namespace zf
