#pragma once

#include "barcode/Pdf417ClusterPatterns.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace barvek {

inline constexpr int kEcLevelCount = 9;
inline constexpr int kTextTablePairs = 95;

// 17-module start pattern, runs 8 1 1 1 1 1 1 3 from a bar.
inline constexpr std::uint32_t kStartPattern = 0x1FEA8;
// The stop pattern is 18 modules wide, so it is only ever drawn from its run string.
inline constexpr char kStopRuns[] = "711311121";

// Tables shared by every encoder. They never change once built, so one copy serves the whole
// process; the first control instance builds them.
struct Pdf417Tables {
    // Flat list: character at an even index, its sub-mode code ("A0", "C26", "D10"...) after it.
    std::vector<std::string> textTable;
    // Generator polynomial coefficients of levels 0 to 8, lowest power first, leading 1 left out.
    std::array<std::vector<std::int16_t>, kEcLevelCount> ecLevelTables;
    // For the levels with at most kMaxEcOfUnitCodewords error-correction codewords: what a data
    // codeword of 1 followed by m others of 0 leaves in the k registers, row m for m below
    // kCodewordCount. The registers are linear in the data, so they are the sum of these rows
    // times the data codewords, with no chain from one codeword to the next. Empty otherwise.
    static constexpr int kMaxEcOfUnitCodewords = 16;
    std::array<std::vector<std::int16_t>, kEcLevelCount> ecOfUnit;
    const std::array<std::array<std::uint32_t, kCodewordCount>, kClusterCount>& clusterPatterns;

    // textTable decoded per byte so that compaction needs no string search: sub-mode letter index
    // (0 = A .. 3 = D) in the high bits, sub-mode value in the low five; kNoTextCode when absent.
    static constexpr std::uint8_t kNoTextCode = 0xFF;
    std::array<std::uint8_t, 256> textCodeOfByte;

    // Each cluster pattern as the run string Pdf417Encoder::toXSecuence gives it, cut to the
    // eight runs a pattern has and padded with '\0', so that painting builds no string.
    using PatternRuns = std::array<char, 8>;
    std::array<std::array<PatternRuns, kCodewordCount>, kClusterCount> patternRuns;

    static const Pdf417Tables& shared();

private:
    Pdf417Tables();
};

} // namespace barvek
