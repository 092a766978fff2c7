// Plain images for tests: one colour throughout, so the screen tells each image apart.
#pragma once

#include "platform/screen.h"

namespace zf::test {

// A w x h image whose every pixel has the colour.
Image solidImage(int width, int height, int colour);

}  // namespace zf::test
