// The tournament's figures: quantiles of winning weeks, a game never won counting as never.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace tournament {

inline constexpr double kNever = 1e9;

// The quantile p (0..1) of the values, between the two nearest ranks: the median of an even
// count is the mean of the middle two. Never (kNever) when that touches a game never won.
inline double quantile(std::vector<double> values, double p) {
  if (values.empty()) {
    return kNever;
  }
  std::sort(values.begin(), values.end());
  const double h = (static_cast<double>(values.size()) - 1) * p;
  const auto lo = static_cast<std::size_t>(std::floor(h));
  const std::size_t hi = std::min(values.size() - 1, lo + 1);
  if (values[hi] >= kNever) {
    return h == static_cast<double>(lo) && values[lo] < kNever ? values[lo] : kNever;
  }
  return values[lo] + (h - static_cast<double>(lo)) * (values[hi] - values[lo]);
}

// A week as the tables show it: "3", "3.5", or "none".
inline std::string weekText(double week) {
  if (week >= kNever) {
    return "none";
  }
  char text[32];
  std::snprintf(text, sizeof text, week == std::floor(week) ? "%.0f" : "%.1f", week);
  return text;
}

}  // namespace tournament
