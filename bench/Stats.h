/*
 * Times a span on the steady clock and boils samples down to one figure.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

inline double millisecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

/* An even count takes the upper middle: {1, 2, 3, 4} gives 3. */
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double largest(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}
