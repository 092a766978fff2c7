// A real to a whole power in double-double arithmetic: each product is kept as a sum of two
// doubles (Dekker's exact product), and only the end result is rounded.
#include "computer/exact_power.h"

namespace zf::computer {
namespace {

struct Wide {
  double hi, lo;  // the value is hi + lo, |lo| at most half an ulp of hi
};

// a + b as hi + lo exactly, for |a| >= |b|.
Wide quickSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a's upper 26 bits and the rest, so that the halves' products are exact.
void split(double a, double& high, double& low) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  high = c - (c - a);
  low = a - high;
}

// a x b as hi + lo exactly, without a fused multiply-add (which not every processor has).
Wide exactProduct(double a, double b) {
  const double p = a * b;
  double ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

Wide times(Wide a, Wide b) {
  Wide p = exactProduct(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return quickSum(p.hi, p.lo);
}

}  // namespace

double wholePower(double x, int n) {
  Wide result{1.0, 0.0};
  Wide square{x, 0.0};
  while (n > 0) {
    if (n & 1) {
      result = times(result, square);
    }
    n >>= 1;
    if (n > 0) {
      square = times(square, square);
    }
  }
  return result.hi + result.lo;
}

}  // namespace zf::computer
