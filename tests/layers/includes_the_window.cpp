// A file of the headless program that includes the window's host: it must not compile, so
// that the headless program never needs SDL.
#include "host/sdl/sdl_host.h"
