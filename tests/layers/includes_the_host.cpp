// A game-side file that includes a host header: it must not compile.
#include "host/sources/key_delivery.h"
