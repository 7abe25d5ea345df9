#pragma once

#include "barcode/Pdf417Tables.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace barvek {

// Codewords of one symbol, row-major: length descriptor, data, 900 pads, error correction.
using CodewordArray = std::vector<std::int16_t>;

// The encoding half of the control: data bytes to the PDF417 codeword array. Compactors return
// no value (the control's Null) when the data cannot be encoded in a standard symbol.
//
// Bad arguments that would reach outside an array throw: std::out_of_range for a length that
// does not match its array, std::invalid_argument for an error-correction level that has no
// coefficient list.
class Pdf417Encoder {
public:
    Pdf417Encoder();

    std::int16_t pdfECLevel() const { return m_pdfECLevel; }
    // Keeps the previous coefficient list for a level outside 0..8.
    void setPdfECLevel(std::int16_t level);
    std::int16_t pdfRows() const { return m_pdfRows; }
    void setPdfRows(std::int16_t rows) { m_pdfRows = rows; }
    std::int16_t symbolRows() const { return m_symbolRows; }
    const std::vector<std::int16_t>& ecCoefficients() const { return *m_ecCoefficients; }
    const Pdf417Tables& tables() const { return m_tables; }

    // datacols outside 1..30 is replaced by 1 in the caller's variable.
    std::optional<CodewordArray> PDF417_compact_text(std::span<const std::uint8_t> B, std::int16_t length,
                                                     std::int16_t& datacols);
    std::optional<CodewordArray> PDF417_compact_binary(std::span<const std::uint8_t> B, std::int16_t length,
                                                       std::int16_t& datacols);
    // Only the digits 0 to 9 can be encoded; anything else gives no value.
    std::optional<CodewordArray> PDF417_compact_numeric(std::span<const std::uint8_t> B, std::int16_t length,
                                                        std::int16_t& datacols);

    // Writes the error-correction codewords of the current level behind data[0..length), growing
    // data when it is too short to hold them.
    void genEC(std::vector<std::int16_t>& data, std::int16_t length) const;

    // Index of the first of `length` pairs of the flat table whose character is c, or -1.
    static std::int16_t findChar(const std::vector<std::string>& table, std::int16_t length, std::string_view c);
    // Run lengths of a 17-module pattern, leftmost run first.
    static std::string toXSecuence(std::int32_t cword);

    static bool levelIsValid(int level) { return level >= 0 && level < kEcLevelCount; }

private:
    std::optional<CodewordArray> sizeAndPad(const std::vector<std::int16_t>& data, std::int16_t& datacols);
    static std::size_t checkedLength(std::span<const std::uint8_t> B, std::int16_t length);

    const Pdf417Tables& m_tables;
    std::int16_t m_pdfECLevel = 0;
    std::int16_t m_pdfRows = 0;
    std::int16_t m_symbolRows = 0;
    const std::vector<std::int16_t>* m_ecCoefficients;
};

} // namespace barvek
