#pragma once

#include <array>
#include <cstdint>

namespace barvek {

inline constexpr int kClusterCount = 3;
inline constexpr int kCodewordCount = 929;

// Patterns of clusters 0, 3 and 6, in that order, indexed by codeword value.
extern const std::array<std::array<std::uint32_t, kCodewordCount>, kClusterCount> kClusterPatterns;

} // namespace barvek
