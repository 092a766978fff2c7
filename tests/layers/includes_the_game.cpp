// A platform file that includes the game above it: it must not compile.
#include "frame/game.h"
