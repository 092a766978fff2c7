// Stands for a library that sets the process's locale from the environment as it loads, as a
// toolkit's start or a window decoration plugin does: the window test preloads it into the
// game, so that the game runs with LC_NUMERIC of a German or French environment.
#include <clocale>

namespace {

struct SetsTheLocale {
  SetsTheLocale() { std::setlocale(LC_ALL, ""); }
} setsTheLocale;

}  // namespace
