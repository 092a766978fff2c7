// A real to a whole power, the same to the last bit on every processor and C library.
#pragma once

namespace zf::computer {

// x to the power n (n >= 0), rounded once from a product kept to about 100 bits, so that it is
// the nearest double to the exact power for every input the computer player gives it (the
// launch's survival table). Made of additions and multiplications alone: the C libraries'
// pow differ from each other in the last bit for some of those inputs.
double wholePower(double x, int n);

}  // namespace zf::computer
