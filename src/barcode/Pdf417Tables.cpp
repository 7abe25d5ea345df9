#include "barcode/Pdf417Tables.h"

#include "barcode/Pdf417Encoder.h"

#include <algorithm>

#include <string_view>

namespace barvek {

namespace {

constexpr int kPrime = 929;

// Values 10 to 24 of the mixed sub-mode (CR and HT are never in the table).
constexpr std::string_view kMixedFrom10 = "&\r\t,:#-.$/+%*=^";
// Values 0 to 28 of the punctuation sub-mode.
constexpr std::string_view kPunctuation = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";

// One entry per printable ASCII character. The mixed sub-mode wins over punctuation where both
// hold a character, and the space is always the mixed one.
std::string textCodeOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return "A" + std::to_string(c - 'A');
    if (c >= 'a' && c <= 'z')
        return "B" + std::to_string(c - 'a');
    if (c >= '0' && c <= '9')
        return "C" + std::to_string(c - '0');
    if (c == ' ')
        return "C26";
    if (auto p = kMixedFrom10.find(c); p != std::string_view::npos)
        return "C" + std::to_string(10 + p);
    return "D" + std::to_string(kPunctuation.find(c));
}

// Coefficients of the product of (x - 3^i), i = 1..k, over GF(929).
std::vector<std::int16_t> generatorCoefficients(int k)
{
    std::vector<int> g{1}; // lowest power first
    int root = 1;
    for (int i = 1; i <= k; ++i) {
        root = root * 3 % kPrime;
        std::vector<int> next(g.size() + 1, 0);
        for (std::size_t j = 0; j < g.size(); ++j) {
            next[j + 1] = (next[j + 1] + g[j]) % kPrime;
            next[j] = (next[j] + kPrime - g[j] * root % kPrime) % kPrime;
        }
        g = std::move(next);
    }
    g.pop_back(); // the leading 1
    return {g.begin(), g.end()};
}

// The registers the division leaves after a 1 and then m zeros, for every m below
// kCodewordCount: each row is the one before moved along by a zero.
std::vector<std::int16_t> ecOfUnitRows(const std::vector<std::int16_t>& coef)
{
    const std::size_t k = coef.size();
    std::vector<std::int16_t> rows(k * kCodewordCount);
    std::vector<int> ec(k, 0);
    for (int m = 0; m < kCodewordCount; ++m) {
        const int t = (m == 0 ? 1 : 0) + ec[k - 1];
        for (std::size_t i = k - 1; i >= 1; --i)
            ec[i] = (ec[i - 1] + kPrime * kPrime - t * coef[i] % kPrime) % kPrime;
        ec[0] = (kPrime * kPrime - t * coef[0] % kPrime) % kPrime;
        std::copy(ec.begin(), ec.end(), rows.begin() + std::ptrdiff_t(k) * m);
    }
    return rows;
}

} // namespace

Pdf417Tables::Pdf417Tables()
    : clusterPatterns(kClusterPatterns)
{
    textTable.reserve(2 * kTextTablePairs);
    textCodeOfByte.fill(kNoTextCode);
    for (int c = 32; c <= 126; ++c) {
        std::string code = textCodeOf(static_cast<char>(c));
        textTable.emplace_back(1, static_cast<char>(c));
        textCodeOfByte[c] = static_cast<std::uint8_t>(((code[0] - 'A') << 5) | std::stoi(code.substr(1)));
        textTable.push_back(std::move(code));
    }
    for (int level = 0; level < kEcLevelCount; ++level)
        ecLevelTables[level] = generatorCoefficients(2 << level);
    for (int level = 0; level < kEcLevelCount && (2 << level) <= kMaxEcOfUnitCodewords; ++level)
        ecOfUnit[level] = ecOfUnitRows(ecLevelTables[level]);
    for (int cluster = 0; cluster < kClusterCount; ++cluster) {
        for (int value = 0; value < kCodewordCount; ++value) {
            const std::string runs = Pdf417Encoder::toXSecuence(std::int32_t(clusterPatterns[cluster][value]));
            PatternRuns& out = patternRuns[cluster][value];
            out.fill('\0');
            std::copy_n(runs.begin(), std::min(runs.size(), out.size()), out.begin());
        }
    }
}

const Pdf417Tables& Pdf417Tables::shared()
{
    static const Pdf417Tables tables;
    return tables;
}

} // namespace barvek
