// A draw of FNR on a copy of the generator.
#include "support/random_draws.h"

namespace zf::test {

int drawFrom(Random& rng, int n) {
  // The product in single precision, as the game works it.
  return static_cast<int>(floorReal(rng.next() * static_cast<float>(n))) + 1;
}

}  // namespace zf::test
