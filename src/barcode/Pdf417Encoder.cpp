/*
 * Turns bytes into PDF417 codewords. Each compaction builds its data codewords with slot 0
 * reserved for the length descriptor. sizeAndPad then chooses the rows from the columns, the
 * error-correction level and the minimum rows, pads the cells with 900, fills in the descriptor
 * and has genEC append the error correction modulo 929. The level decides both the count of
 * error-correction codewords, 2 << level, and which coefficient table genEC uses. sizeAndPad
 * records the rows it used in m_symbolRows, and findChar and toXSecuence stand apart from the
 * rest.
 */
#include "barcode/Pdf417Encoder.h"

#include <algorithm>
#include <stdexcept>

namespace barvek {

namespace {

constexpr int kPrime = 929;
constexpr int kMaxRows = 90;
constexpr int kMaxCells = 928;
constexpr int kMaxColumns = 30;
// 900 pads unused cells, 901 and 924 latch to byte compaction (924 when the byte count is a
// multiple of six), and 902 latches to numeric compaction.
constexpr std::int16_t kPad = 900;
constexpr std::int16_t kLatchByte = 901;
constexpr std::int16_t kLatchByteMultipleOf6 = 924;
constexpr std::int16_t kLatchNumeric = 902;
constexpr std::size_t kDigitsPerGroup = 44;

enum SubMode : std::uint8_t { Upper = 0, Lower = 1, Mixed = 2, Punctuation = 3 };
constexpr std::uint8_t kLatchLower = 27; // from upper and mixed; from lower it shifts to upper
constexpr std::uint8_t kLatchMixed = 28; // from upper and lower; from mixed it latches to upper
constexpr std::uint8_t kShiftPunctuation = 29;

// The sign of % follows the dividend, so a negative value is brought back into 0 to 928: -1 gives
// 928.
int mod929(int v)
{
    v %= kPrime;
    return v < 0 ? v + kPrime : v;
}

// "1" followed by the digits, written in base 900, most significant first.
void appendNumericGroup(std::span<const std::uint8_t> digits, std::vector<std::int16_t>& out)
{
    // The leading 1 plus up to 44 digits fills the 45 places. The number stays below 900 to the
    // 15th power, so at most 15 base-900 digits come out.
    std::uint8_t decimal[kDigitsPerGroup + 1];
    std::size_t count = 0;
    decimal[count++] = 1;
    for (std::uint8_t d : digits)
        decimal[count++] = static_cast<std::uint8_t>(d - '0');

    std::int16_t base900[16];
    int produced = 0;
    std::size_t first = 0;
    // Each pass divides the decimal number in place by 900 and keeps the quotient in decimal. The
    // remainder is the next base-900 digit, least significant first, and leading zeros are then
    // skipped. For "000" the number 1000 gives 100, then 1, so 1, 100 is appended.
    while (first < count) {
        int remainder = 0;
        for (std::size_t i = first; i < count; ++i) {
            int current = remainder * 10 + decimal[i];
            decimal[i] = static_cast<std::uint8_t>(current / 900);
            remainder = current % 900;
        }
        base900[produced++] = static_cast<std::int16_t>(remainder);
        while (first < count && decimal[first] == 0)
            ++first;
    }
    for (int i = produced - 1; i >= 0; --i)
        out.push_back(base900[i]);
}

// The division one codeword after another, each register updated from the one before: for
// levels without rows of unit remainders and for data longer than a symbol holds. t is left
// unreduced (below 2 * 929) and each register takes one reduction: subtracting t * coef from a
// multiple of 929 above every such product keeps the sum positive and gives the same remainder.
void chainEC(const std::vector<std::int16_t>& data, int length, const std::vector<std::int16_t>& coef, int* ec)
{
    const int k = static_cast<int>(coef.size());
    constexpr int kAboveProducts = kPrime * 2 * kPrime;
    std::fill(ec, ec + k, 0);
    for (int j = 0; j < length; ++j) {
        // ec[k - 1] is the register that feeds back: each codeword is added to it, and the sum t
        // multiplies every coefficient as the registers shift up by one.
        const int t = mod929(data[j]) + ec[k - 1];
        for (int i = k - 1; i >= 1; --i)
            ec[i] = (ec[i - 1] + kAboveProducts - t * coef[i]) % kPrime;
        ec[0] = (kAboveProducts - t * coef[0]) % kPrime;
    }
}

} // namespace

// Starts on the level 0 table; afterwards only setPdfECLevel moves this pointer, always to an
// entry of the shared tables.
Pdf417Encoder::Pdf417Encoder()
    : m_tables(Pdf417Tables::shared())
    , m_ecCoefficients(&m_tables.ecLevelTables[0])
{
}

void Pdf417Encoder::setPdfECLevel(std::int16_t level)
{
    m_pdfECLevel = level;
    // Any value is stored, so pdfECLevel reads it back. The coefficient pointer follows only a
    // valid level, and an invalid one keeps the previous table, which the level checks in the
    // compactions and genEC then refuse to use.
    if (levelIsValid(level))
        m_ecCoefficients = &m_tables.ecLevelTables[level];
}

// A length of 0 is allowed and gives an empty input; a negative one, or one past the array, throws
// std::out_of_range instead of giving no symbol.
std::size_t Pdf417Encoder::checkedLength(std::span<const std::uint8_t> B, std::int16_t length)
{
    if (length < 0 || static_cast<std::size_t>(length) > B.size())
        throw std::out_of_range("byte count outside the data array");
    return static_cast<std::size_t>(length);
}

std::optional<CodewordArray> Pdf417Encoder::PDF417_compact_text(std::span<const std::uint8_t> B,
                                                                std::int16_t length, std::int16_t& datacols)
{
    const std::size_t count = checkedLength(B, length);
    if (!levelIsValid(m_pdfECLevel))
        return std::nullopt;

    // At most two sub-mode values per character, plus the odd-count filler.
    std::vector<std::uint8_t> values;
    values.reserve(2 * count + 1);
    std::uint8_t current = Upper;
    std::uint8_t remembered = Upper;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t code = m_tables.textCodeOfByte[B[i]];
        // Bytes without a text code are dropped, so the symbol holds only the encodable
        // characters.
        if (code == Pdf417Tables::kNoTextCode)
            continue;
        // A shift to upper case lasts one character.
        if (remembered == Lower && current == Upper)
            current = Lower;
        // A text code carries its sub-mode in the top three bits and its value in the low five.
        const std::uint8_t letter = code >> 5;
        const std::uint8_t value = code & 0x1F;
        if (letter == current) {
            values.push_back(value);
        } else if (letter == Punctuation) {
            values.push_back(kShiftPunctuation);
            values.push_back(value);
        } else if (letter == Mixed) {
            values.push_back(kLatchMixed);
            values.push_back(value);
            current = Mixed;
        } else if (letter == Lower) {
            values.push_back(kLatchLower);
            values.push_back(value);
            current = remembered = Lower;
        } else {
            // Reached only from Lower or Mixed, because from Upper the letter would match current.
            // From Lower, 27 shifts one character to upper and remembered stays Lower, so the
            // check above returns to lower for the next character; from Mixed, 28 latches to upper
            // until another latch.
            if (current == Lower) {
                values.push_back(kLatchLower); // the shift to upper case
            } else {
                values.push_back(kLatchMixed); // mixed latches back to upper case
                remembered = Upper;
            }
            values.push_back(value);
            current = Upper;
        }
    }
    // Values pair into codewords as 30 * first + second, so an odd count is filled with 29; three
    // values become four and then two codewords after the descriptor.
    if (values.size() % 2 != 0)
        values.push_back(kShiftPunctuation);

    std::vector<std::int16_t> data;
    data.reserve(values.size() / 2 + 1);
    data.push_back(0); // the length descriptor, filled in by the sizing
    for (std::size_t i = 0; i < values.size(); i += 2)
        data.push_back(static_cast<std::int16_t>(30 * values[i] + values[i + 1]));
    return sizeAndPad(data, datacols);
}

std::optional<CodewordArray> Pdf417Encoder::PDF417_compact_binary(std::span<const std::uint8_t> B,
                                                                  std::int16_t length, std::int16_t& datacols)
{
    const std::size_t count = checkedLength(B, length);
    if (!levelIsValid(m_pdfECLevel))
        return std::nullopt;

    std::vector<std::int16_t> data;
    data.reserve(2 + 5 * (count / 6) + count % 6);
    data.push_back(0);
    // 924 is chosen when the count is a multiple of six, an empty input included, and 901 when
    // single bytes follow the last group.
    data.push_back(count % 6 == 0 ? kLatchByteMultipleOf6 : kLatchByte);
    std::size_t i = 0;
    // Six bytes read big-endian make a 48-bit number, written as five base-900 digits, most
    // significant first. Eight bytes give the latch, five codewords, then one codeword for each of
    // the last two bytes.
    for (; i + 6 <= count; i += 6) {
        std::uint64_t group = 0;
        for (std::size_t j = 0; j < 6; ++j)
            group = (group << 8) | B[i + j];
        std::int16_t digits[5];
        for (int j = 4; j >= 0; --j) {
            digits[j] = static_cast<std::int16_t>(group % 900);
            group /= 900;
        }
        data.insert(data.end(), digits, digits + 5);
    }
    for (; i < count; ++i)
        data.push_back(B[i]);
    return sizeAndPad(data, datacols);
}

std::optional<CodewordArray> Pdf417Encoder::PDF417_compact_numeric(std::span<const std::uint8_t> B,
                                                                   std::int16_t length, std::int16_t& datacols)
{
    const std::size_t count = checkedLength(B, length);
    if (!levelIsValid(m_pdfECLevel))
        return std::nullopt;
    const auto digits = B.first(count);
    // One non-digit refuses the whole input; an empty input passes and gives only the latch.
    if (!std::all_of(digits.begin(), digits.end(), [](std::uint8_t b) { return b >= '0' && b <= '9'; }))
        return std::nullopt;

    std::vector<std::int16_t> data;
    data.reserve(2 + count / 3 + count / kDigitsPerGroup + 1);
    data.push_back(0);
    data.push_back(kLatchNumeric);
    // Each group of up to 44 digits gets its own leading 1, so 100 digits are encoded as groups of
    // 44, 44 and 12.
    for (std::size_t i = 0; i < count; i += kDigitsPerGroup)
        appendNumericGroup(digits.subspan(i, std::min(kDigitsPerGroup, count - i)), data);
    return sizeAndPad(data, datacols);
}

std::optional<CodewordArray> Pdf417Encoder::sizeAndPad(const std::vector<std::int16_t>& data,
                                                       std::int16_t& datacols)
{
    // An out-of-range column count is replaced by 1, and the caller sees the change.
    if (datacols < 1 || datacols > kMaxColumns)
        datacols = 1;
    const int columns = datacols;
    const int d = static_cast<int>(data.size());
    const int e = 2 << m_pdfECLevel;

    // e is the error-correction count, and rows is the least that holds data and error correction,
    // never below 3. For 10 data codewords with the descriptor, level 2 (e = 8) and 5 columns,
    // rows = max(3, 22 / 5) = 4.
    int rows = std::max(3, (d + e + columns - 1) / columns);
    if (rows > kMaxRows)
        return std::nullopt;
    // A minimum row count beyond the standard's 90 rows would give row indicators that have no
    // pattern, so it is refused like data that needs too many rows.
    if (m_pdfRows > kMaxRows)
        return std::nullopt;
    // A minimum of at least the needed rows wins; a smaller or negative m_pdfRows is ignored.
    if (m_pdfRows < rows) {
        m_symbolRows = static_cast<std::int16_t>(rows);
    } else {
        m_symbolRows = m_pdfRows;
        rows = m_pdfRows;
    }

    const int cells = rows * columns;
    if (cells > kMaxCells)
        return std::nullopt;

    CodewordArray symbol(static_cast<std::size_t>(cells), kPad);
    std::copy(data.begin() + 1, data.end(), symbol.begin() + 1);
    // The descriptor counts every codeword before the error correction, pads included: 4 rows of 5
    // give 20 cells, the descriptor 12, and genEC fills cells 12 to 19.
    symbol[0] = static_cast<std::int16_t>(cells - e);
    genEC(symbol, static_cast<std::int16_t>(cells - e));
    return symbol;
}

void Pdf417Encoder::genEC(std::vector<std::int16_t>& data, std::int16_t length) const
{
    if (!levelIsValid(m_pdfECLevel))
        throw std::invalid_argument("error-correction level outside 0 to 8");
    if (length < 0 || static_cast<std::size_t>(length) > data.size())
        throw std::out_of_range("codeword count outside the data array");

    const std::vector<std::int16_t>& coef = *m_ecCoefficients;
    const int k = static_cast<int>(coef.size());
    // A shorter array grows to hold the error correction after length; in a longer one only the k
    // entries from length are overwritten.
    if (data.size() < static_cast<std::size_t>(length + k))
        data.resize(static_cast<std::size_t>(length + k));

    int ec[512];
    const std::vector<std::int16_t>& unit = m_tables.ecOfUnit[std::size_t(m_pdfECLevel)];
    if (!unit.empty() && length <= kCodewordCount) {
        // Each codeword adds its multiple of the row for the codewords after it. Every product
        // is below 929 * 929 and there are at most 929 of them, so the sums stay in 32 bits.
        std::uint32_t sum[Pdf417Tables::kMaxEcOfUnitCodewords] = {};
        for (int j = 0; j < length; ++j) {
            // Codeword j uses the row for its distance from the end of the data, so the last
            // codeword uses row 0.
            const std::int16_t* row = unit.data() + std::ptrdiff_t(k) * (length - 1 - j);
            const auto d = std::uint32_t(mod929(data[j]));
            for (int i = 0; i < k; ++i)
                sum[i] += d * std::uint32_t(row[i]);
        }
        for (int i = 0; i < k; ++i)
            ec[i] = int(sum[i] % kPrime);
    } else {
        chainEC(data, length, coef, ec);
    }
    // Registers are written highest first and negated modulo 929, with 0 kept as 0: a register of
    // 5 becomes 924.
    for (int i = 0; i < k; ++i) {
        const int c = ec[k - 1 - i];
        data[length + i] = static_cast<std::int16_t>(c == 0 ? 0 : kPrime - c);
    }
}

std::int16_t Pdf417Encoder::findChar(const std::vector<std::string>& table, std::int16_t length,
                                     std::string_view c)
{
    // The table is read as pairs whose first entry is the key; length limits how many pairs are
    // searched, and a negative one searches none. With {"a","x","b","y"}, length 2 and c "b", the
    // result is 1. A repeated key gives its first pair, and no match gives -1.
    const std::size_t pairs = std::min<std::size_t>(std::max<std::int16_t>(length, 0), table.size() / 2);
    for (std::size_t i = 0; i < pairs; ++i) {
        if (table[2 * i] == c)
            return static_cast<std::int16_t>(i);
    }
    return -1;
}

std::string Pdf417Encoder::toXSecuence(std::int32_t cword)
{
    int runs[17];
    int count = 0;
    int last = cword & 1;
    int run = 0;
    // Only the low 17 bits are read, from bit 0 up. Runs of equal bits are counted, and their
    // lengths are written in decimal from the run that holds bit 16 down; cword 1 gives "161".
    for (int i = 0; i < 17; ++i) {
        const int bit = (cword >> i) & 1;
        if (bit == last) {
            ++run;
        } else {
            runs[count++] = run;
            last = bit;
            run = 1;
        }
    }
    runs[count++] = run;

    std::string out;
    for (int i = count - 1; i >= 0; --i)
        out += std::to_string(runs[i]);
    return out;
}

} // namespace barvek
