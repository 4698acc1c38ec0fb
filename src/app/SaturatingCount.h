#pragma once
// Counters kept in an int (the atom currency, play counts) stop at the ends
// of the range instead of wrapping: a stored 2147483647 plus one atom stays
// 2147483647.
#include <climits>

inline int saturatingAdd(int value, int change) {
  const long long sum = static_cast<long long>(value) + change;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}
