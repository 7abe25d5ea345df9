/*
 * Qt tests for a PDF417 encoder and a Windows-1252 converter. They cover the text-table lookups,
 * the Reed-Solomon coefficient and cluster bar-pattern tables, the binary, text and numeric
 * compaction modes, error correction, size limits and refusals. Each result is checked by
 * arithmetic written in this file rather than by trusting the encoder: roots of the generator over
 * GF(929), base-900 decoding back to bytes or digits, and run widths of bar patterns. The tests
 * read a symbol as one length codeword, then data, then padding 900s, then 2<<level
 * error-correction codewords. The encoder writes the column count back through its reference
 * argument, and symbolRows() reports the last size it computed, even when the symbol is refused.
 */
#include "barcode/AnsiCodePage.h"
#include "barcode/Pdf417Encoder.h"

#include <QTest>
#include <numeric>
#include <random>
#include <set>

using namespace barvek;

namespace {

// Views the array's bytes as unsigned bytes without copying, so the span is only valid while the
// QByteArray lives; a temporary made from a literal lasts until the end of the call it is passed
// to.
std::span<const std::uint8_t> bytesOf(const QByteArray& b)
{
    return {reinterpret_cast<const std::uint8_t*>(b.constData()), static_cast<std::size_t>(b.size())};
}

// Computes base^exponent mod 929 by repeated multiplication. An exponent of zero or less gives 1.
// Each product stays below 929*929, which fits in an int. Example: power929(3, 2) = 9.
int power929(int base, int exponent)
{
    int result = 1;
    for (int i = 0; i < exponent; ++i)
        result = result * base % 929;
    return result;
}

// A Reed-Solomon codeword over GF(929) has the generator's roots 3^1..3^k as its own roots.
bool hasGeneratorRoots(const CodewordArray& codewords, int k)
{
    // Treats the first codeword as the highest coefficient and evaluates the polynomial by
    // Horner's rule at each root 3^i. Any non-zero value means the codewords are not a multiple of
    // the generator. For k = 2 the roots are 3 and 9.
    for (int i = 1; i <= k; ++i) {
        const int root = power929(3, i);
        int value = 0;
        for (std::int16_t c : codewords)
            value = (value * root + c) % 929;
        if (value != 0)
            return false;
    }
    return true;
}

// Decimal digits of a number written in base 900, most significant first.
QByteArray decimalOf(const std::vector<std::int16_t>& base900)
{
    // Multiplies the whole decimal number by 900 and adds each codeword, carrying upward. Example:
    // {1, 0} gives 1, then 1*900 + 0 = 900, so the digits are {0, 0, 9} and the text is "900".
    // Empty input returns "0".
    std::vector<int> digits{0}; // least significant first
    for (std::int16_t c : base900) {
        int carry = c;
        for (int& d : digits) {
            const int v = d * 900 + carry;
            d = v % 10;
            carry = v / 10;
        }
        // Any carry left after the top digit becomes new high digits.
        while (carry) {
            digits.push_back(carry % 10);
            carry /= 10;
        }
    }
    QByteArray text;
    // Digits are stored least significant first, so they are read in reverse to print the most
    // significant digit first.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it)
        text.append(char('0' + *it));
    return text;
}

// Drops the leading length codeword, the trailing 2<<level error-correction codewords and then any
// trailing 900 padding. What remains is the data codewords alone.
CodewordArray dataCodewords(const CodewordArray& symbol, int level)
{
    // Level 0 gives 2 codewords and level 8 gives 512.
    const int e = 2 << level;
    CodewordArray data(symbol.begin() + 1, symbol.end() - e);
    while (!data.empty() && data.back() == 900)
        data.pop_back();
    return data;
}

} // namespace

// Each private slot is one QtTest case; a slot ending in _data supplies the rows for the slot of
// the same name.
class TestPdf417Encoder : public QObject {
    Q_OBJECT

private slots:
    // Each code is a sub-mode letter and a value. The row names tie A to upper, B to lower, C to
    // mixed and D to punctuation. A character present in both mixed and punctuation is expected
    // under mixed.
    void textTableEntries_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("code");
        QTest::newRow("upper") << "A" << "A0";
        QTest::newRow("Z") << "Z" << "A25";
        QTest::newRow("lower") << "z" << "B25";
        QTest::newRow("digit") << "7" << "C7";
        QTest::newRow("space is mixed only") << " " << "C26";
        QTest::newRow("ampersand mixed") << "&" << "C10";
        QTest::newRow("comma mixed over punctuation") << "," << "C13";
        QTest::newRow("caret mixed") << "^" << "C24";
        QTest::newRow("equals mixed") << "=" << "C23";
        QTest::newRow("backslash") << "\\" << "D5";
        QTest::newRow("double quote") << "\"" << "D20";
        QTest::newRow("question mark") << "?" << "D25";
        QTest::newRow("apostrophe") << "'" << "D28";
        QTest::newRow("tilde") << "~" << "D9";
        QTest::newRow("exclamation") << "!" << "D10";
        QTest::newRow("closing brace") << "}" << "D27";
    }

    void textTableEntries()
    {
        QFETCH(QString, character);
        QFETCH(QString, code);
        const auto& table = Pdf417Tables::shared().textTable;
        // findChar returns the index of the matching pair, or -1. The code string is the second
        // member of that pair.
        const std::int16_t pair = Pdf417Encoder::findChar(table, kTextTablePairs, character.toStdString());
        QVERIFY(pair >= 0);
        QCOMPARE(QString::fromStdString(table[2 * pair + 1]), code);
    }

    void textTableCoversPrintableAsciiOnce()
    {
        const auto& table = Pdf417Tables::shared().textTable;
        // The table is a flat list of strings, two per pair: character, then code.
        QCOMPARE(table.size(), std::size_t(2 * kTextTablePairs));
        std::set<std::string> codes;
        // Every printable ASCII character from 32 to 126 must be found. The number of distinct
        // codes collected must equal the pair count.
        for (int c = 32; c <= 126; ++c) {
            const std::int16_t pair = Pdf417Encoder::findChar(table, kTextTablePairs, std::string(1, char(c)));
            QVERIFY2(pair >= 0, qPrintable(QString("character %1").arg(c)));
            codes.insert(table[2 * pair + 1]);
        }
        QCOMPARE(codes.size(), std::size_t(kTextTablePairs)); // no two characters share a code
        // Control characters, DEL, a Latin-1 byte and the empty string are all absent.
        for (const char* absent : {"\r", "\n", "\t", "\x7f", "\xe9", ""})
            QCOMPARE(Pdf417Encoder::findChar(table, kTextTablePairs, absent), std::int16_t(-1));
    }

    void findCharBounds()
    {
        const auto& table = Pdf417Tables::shared().textTable;
        // The indices follow ASCII order from space: 'A' is 65 - 32 = 33, 'a' is 97 - 32 = 65 and
        // '~' is 126 - 32 = 94.
        QCOMPARE(Pdf417Encoder::findChar(table, kTextTablePairs, "A"), std::int16_t(33));
        QCOMPARE(Pdf417Encoder::findChar(table, kTextTablePairs, "a"), std::int16_t(65)); // case matters
        // A count of 33 searches pairs 0 to 32 only, so 'A' at index 33 is not reached. A count
        // larger than the table is clamped, and a negative count finds nothing.
        QCOMPARE(Pdf417Encoder::findChar(table, 33, "A"), std::int16_t(-1)); // only the first pairs
        QCOMPARE(Pdf417Encoder::findChar(table, 30000, "~"), std::int16_t(94)); // never past the table
        QCOMPARE(Pdf417Encoder::findChar(table, -1, " "), std::int16_t(-1));
    }

    // The first three levels are compared with fixed values. Every level is then checked to be a
    // degree-k monic polynomial whose roots are 3^1 to 3^k.
    void ecCoefficientsOfStandard()
    {
        const auto& levels = Pdf417Tables::shared().ecLevelTables;
        QCOMPARE(levels[0], (std::vector<std::int16_t>{27, 917}));
        QCOMPARE(levels[1], (std::vector<std::int16_t>{522, 568, 723, 809}));
        QCOMPARE(levels[2], (std::vector<std::int16_t>{237, 308, 436, 284, 646, 653, 428, 379}));
        for (int level = 0; level < kEcLevelCount; ++level) {
            const auto& coef = levels[level];
            const int k = 2 << level;
            QCOMPARE(int(coef.size()), k);
            // x^k + sum coef[j] x^j vanishes at every root 3^i.
            for (int i = 1; i <= k; ++i) {
                const int root = power929(3, i);
                int value = 1;
                // Horner's rule starts from the implicit leading 1 of x^k, so coef[j] is the
                // coefficient of x^j.
                for (int j = k - 1; j >= 0; --j)
                    value = (value * root + coef[j]) % 929;
                QVERIFY2(value == 0, qPrintable(QString("level %1 root %2").arg(level).arg(i)));
            }
        }
    }

    // Every pattern in a cluster must fit in 17 bits, have bit 16 set and bit 0 clear, split into
    // 8 runs of width 1 to 6 summing to 17 modules, and be unique among its 929 values.
    void clusterPatternsAreWellFormed()
    {
        const auto& clusters = Pdf417Tables::shared().clusterPatterns;
        for (int cluster = 0; cluster < kClusterCount; ++cluster) {
            std::set<std::uint32_t> seen;
            for (int value = 0; value < kCodewordCount; ++value) {
                const std::uint32_t pattern = clusters[cluster][value];
                QVERIFY(pattern < (1u << 17) && (pattern >> 16) == 1 && (pattern & 1) == 0);
                const std::string runs = Pdf417Encoder::toXSecuence(std::int32_t(pattern));
                QCOMPARE(runs.size(), std::size_t(8));
                int modules = 0;
                for (char r : runs) {
                    QVERIFY(r >= '1' && r <= '6');
                    modules += r - '0';
                }
                QCOMPARE(modules, 17);
                // The standard's cluster number of a pattern: (b1 - b2 + b3 - b4 + 9) mod 9.
                const int k = (runs[0] - runs[2] + runs[4] - runs[6] + 9) % 9;
                // Cluster indices 0, 1 and 2 correspond to the standard's clusters 0, 3 and 6.
                QCOMPARE(k, 3 * cluster);
                seen.insert(pattern);
            }
            QCOMPARE(seen.size(), std::size_t(kCodewordCount));
        }
    }

    void runStrings_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QString>("runs");
        // The start pattern's runs 8+1+1+1+1+1+1+3 make 17 modules. A zero pattern is one run of
        // 17, written as the digits "17". Bits above bit 16 do not change the result.
        QTest::newRow("start") << int(kStartPattern) << "81111113";
        QTest::newRow("cluster 0, codeword 0") << int(kClusterPatterns[0][0]) << "31111136";
        QTest::newRow("cluster 6, codeword 928") << int(kClusterPatterns[2][928]) << "33611111";
        QTest::newRow("all spaces") << 0 << "17";
        QTest::newRow("bits above 17 ignored") << int(0x7FFE0000 | kStartPattern) << "81111113";
    }

    void runStrings()
    {
        QFETCH(int, pattern);
        QFETCH(QString, runs);
        QCOMPARE(QString::fromStdString(Pdf417Encoder::toXSecuence(pattern)), runs);
    }

    void textCompaction_data()
    {
        // Each data codeword packs two sub-mode values as 30*first + second. For "AB 12", the
        // values 0 1 28 26 1 2 give 1, 866 and 32. An odd count is padded with 29, so "Ab" ends in
        // 1*30 + 29 = 59.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<int>>("codewords");
        // sub-mode values in comments
        QTest::newRow("A B space 1 2") << QByteArray("AB 12") << QList<int>{1, 866, 32};       // 0 1 28 26 1 2
        QTest::newRow("odd count padded") << QByteArray("Ab") << QList<int>{27, 59};         // 0 27 1 29
        // In lower, 27 shifts to upper for a single letter: 27 0 is the latch and 'a', and 27 1 is
        // the shift and 'B'.
        QTest::newRow("one-character shift") << QByteArray("aBc") << QList<int>{810, 811, 89}; // 27 0 27 1 2 29
        QTest::newRow("shift per upper letter") << QByteArray("aBCD") << QList<int>{810, 811, 812, 813};
        QTest::newRow("space latches to mixed") << QByteArray("a b") << QList<int>{810, 866, 811}; // 27 0 28 26 27 1
        // From mixed, 28 latches back to upper, so "1A" gives 28*30 + 1 = 841 and 28*30 + 0 = 840.
        QTest::newRow("mixed back to upper") << QByteArray("1A") << QList<int>{841, 840};      // 28 1 28 0
        QTest::newRow("punctuation shift") << QByteArray("A!B") << QList<int>{29, 301};        // 0 29 10 1
        QTest::newRow("punctuation from lower") << QByteArray("a?b") << QList<int>{810, 895, 59}; // 27 0 29 25 1 29
        // Bytes outside the text table are dropped, so the space here is reached directly through
        // the mixed latch 28.
        QTest::newRow("accent skipped") << QByteArray("A\xe9 B") << QList<int>{28, 808, 59};   // 0 28 26 28 1 29
        QTest::newRow("control skipped") << QByteArray("A\r\nB") << QList<int>{1};
        QTest::newRow("empty") << QByteArray() << QList<int>{};
    }

    void textCompaction()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<int>, codewords);
        Pdf417Encoder encoder;
        std::int16_t columns = 10;
        // dataCodewords is told level 0, so these rows expect the default encoder to add two
        // error-correction codewords.
        const auto symbol = encoder.PDF417_compact_text(bytesOf(text), std::int16_t(text.size()), columns);
        QVERIFY(symbol);
        const CodewordArray data = dataCodewords(*symbol, 0);
        QCOMPARE(QList<int>(data.begin(), data.end()), codewords);
    }

    // For "AB 12" on 15 columns, the minimum of 3 rows gives 45 cells. The length codeword is 45 -
    // 2 = 43, and 45 - 1 - 3 - 2 = 39 cells are padding. No latch codeword precedes text data.
    void wholeSymbol()
    {
        Pdf417Encoder encoder;
        std::int16_t columns = 15;
        const auto symbol = encoder.PDF417_compact_text(bytesOf("AB 12"), 5, columns);
        QVERIFY(symbol);
        QCOMPARE(symbol->size(), std::size_t(45));
        QCOMPARE(encoder.symbolRows(), std::int16_t(3));
        QCOMPARE((*symbol)[0], std::int16_t(43));
        // The last two codewords are the level-0 error correction of this symbol.
        QCOMPARE(std::count(symbol->begin(), symbol->end(), 900), 39);
        QCOMPARE((*symbol)[43], std::int16_t(781));
        QCOMPARE((*symbol)[44], std::int16_t(800));
    }

    void emptyData_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("latch");
        // Rows give the mode for compact and the codeword expected right after the length. Text's
        // 900 looks the same as padding.
        QTest::newRow("text") << 1 << 900;
        QTest::newRow("byte") << 0 << 924;
        QTest::newRow("numeric") << 2 << 902;
    }

    void emptyData()
    {
        QFETCH(int, mode);
        QFETCH(int, latch);
        Pdf417Encoder encoder;
        std::int16_t columns = 10;
        const auto symbol = compact(encoder, mode, {}, columns);
        QVERIFY(symbol);
        QCOMPARE(encoder.symbolRows(), std::int16_t(3));
        QCOMPARE(symbol->size(), std::size_t(30));
        // 10 columns by the minimum 3 rows make 30 cells, and 30 - 2 error-correction codewords =
        // 28.
        QCOMPARE((*symbol)[0], std::int16_t(28));
        QCOMPARE((*symbol)[1], std::int16_t(latch));
        // Everything between the latch and the two error-correction codewords is padding.
        QVERIFY(std::all_of(symbol->begin() + 2, symbol->end() - 2, [](auto c) { return c == 900; }));
    }

    void columnsOutsideRangeBecomeOne_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("columns");
        for (int mode : {0, 1, 2})
            for (int columns : {0, 31, -4})
                QTest::addRow("mode %d, %d columns", mode, columns) << mode << columns;
    }

    void columnsOutsideRangeBecomeOne()
    {
        QFETCH(int, mode);
        QFETCH(int, columns);
        Pdf417Encoder encoder;
        auto datacols = std::int16_t(columns);
        const auto symbol = compact(encoder, mode, "123456789", datacols);
        QVERIFY(symbol);
        QCOMPARE(datacols, std::int16_t(1));
        // With one column, the symbol has exactly as many codewords as rows.
        QCOMPARE(symbol->size(), std::size_t(encoder.symbolRows()));
    }

    void errorCorrectionPerLevel_data()
    {
        QTest::addColumn<int>("level");
        for (int level = 0; level < kEcLevelCount; ++level)
            QTest::addRow("level %d", level) << level;
    }

    void errorCorrectionPerLevel()
    {
        QFETCH(int, level);
        Pdf417Encoder encoder;
        encoder.setPdfECLevel(std::int16_t(level));
        // Setting a level resizes the coefficient list to 2<<level.
        QCOMPARE(encoder.ecCoefficients().size(), std::size_t(2 << level));
        std::int16_t columns = 30;
        const QByteArray text("Solicitud 12345678Z00123A 15/12/2026 14:05:09 P001 F");
        const auto symbol = encoder.PDF417_compact_text(bytesOf(text), std::int16_t(text.size()), columns);
        QVERIFY(symbol);
        const int e = 2 << level;
        // The length codeword counts every cell except the e error-correction codewords.
        QCOMPARE(int((*symbol)[0]), int(symbol->size()) - e);
        QVERIFY(hasGeneratorRoots(*symbol, e));
    }

    void genECOverRandomData()
    {
        // The fixed seed makes the random data the same on every run.
        std::mt19937 random(929);
        for (int level = 0; level < kEcLevelCount; ++level) {
            Pdf417Encoder encoder;
            encoder.setPdfECLevel(std::int16_t(level));
            const int e = 2 << level;
            // 928 - e data codewords plus e error-correction codewords fill the largest symbol of
            // 928 cells.
            CodewordArray data(std::size_t(928 - e));
            for (auto& c : data)
                c = std::int16_t(random() % 929);
            encoder.genEC(data, std::int16_t(data.size())); // grows to hold the codewords
            QCOMPARE(data.size(), std::size_t(928));
            QVERIFY(hasGeneratorRoots(data, e));
        }
    }

    void byteCompaction_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("latch");
        // Sizes that are a multiple of 6 expect latch 924; the 5- and 7-byte rows expect 901. The
        // first row needs an explicit length because it holds a NUL byte.
        QTest::newRow("6 bytes") << QByteArray("\x00\xff\x80 Az", 6) << 924;
        QTest::newRow("7 bytes") << QByteArray("\xff\xff\xff\xff\xff\xff\x07", 7) << 901;
        // The literal is split so the hex escapes do not absorb the following letters; it holds 12
        // bytes.
        QTest::newRow("12 bytes") << QByteArray("Pe\xf1" "a & C\xed" "a.!") << 924;
        QTest::newRow("5 bytes") << QByteArray("\x01\x02\x03\x04\x05") << 901;
    }

    void byteCompaction()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, latch);
        Pdf417Encoder encoder;
        std::int16_t columns = 5;
        const auto symbol = encoder.PDF417_compact_binary(bytesOf(bytes), std::int16_t(bytes.size()), columns);
        QVERIFY(symbol);
        const auto groups = bytes.size() / 6;
        const auto rest = bytes.size() % 6;
        QCOMPARE(int((*symbol)[1]), latch);
        // Decode: each group of 5 base-900 codewords holds 6 bytes, the rest one byte each.
        QByteArray decoded;
        for (qsizetype g = 0; g < groups; ++g) {
            // 900^5 exceeds 2^48, so a 48-bit value decoded from five codewords fits in 64 bits.
            // Its bytes are read most significant first.
            std::uint64_t value = 0;
            for (int i = 0; i < 5; ++i)
                value = value * 900 + std::uint64_t((*symbol)[2 + 5 * g + i]);
            for (int i = 5; i >= 0; --i)
                decoded.append(char((value >> (8 * i)) & 0xFF));
        }
        for (qsizetype i = 0; i < rest; ++i)
            decoded.append(char((*symbol)[2 + 5 * groups + i]));
        QCOMPARE(decoded, bytes);
        // For 7 bytes, the group fills codewords 2 to 6, the leftover byte is codeword 7 and
        // padding starts at 8.
        QCOMPARE(int((*symbol)[2 + 5 * groups + rest]), 900); // padding follows at once
    }

    void numericCompaction_data()
    {
        QTest::addColumn<QByteArray>("digits");
        QTest::addColumn<int>("codewords");
        // A group of n digits takes n/3 + 1 codewords. 44 digits need 15, 45 digits need 15 + 1 =
        // 16, and 100 digits split as 44, 44 and 12 for 15 + 15 + 5.
        QTest::newRow("44 digits") << QByteArray(44, '9') << 15;
        QTest::newRow("45 digits") << QByteArray("000000000000000000000000000000000000000000001") << 16;
        QTest::newRow("leading zeros") << QByteArray("000123") << 3;
        QTest::newRow("one digit") << QByteArray("7") << 1;
        QTest::newRow("100 digits") << QByteArray(100, '5') << 15 + 15 + 5;
    }

    void numericCompaction()
    {
        QFETCH(QByteArray, digits);
        QFETCH(int, codewords);
        Pdf417Encoder encoder;
        std::int16_t columns = 12;
        const auto symbol = encoder.PDF417_compact_numeric(bytesOf(digits), std::int16_t(digits.size()), columns);
        QVERIFY(symbol);
        QCOMPARE(int((*symbol)[1]), 902);
        // The length codeword minus itself and the latch equals the data codewords plus the
        // padding before the two level-0 error-correction codewords.
        QCOMPARE(int((*symbol)[0]) - 2, codewords + std::count(symbol->begin() + 2, symbol->end() - 2, 900));
        // Each group of 44 digits comes back as "1" followed by its digits.
        QByteArray decoded;
        std::size_t at = 2;
        for (qsizetype i = 0; i < digits.size(); i += 44) {
            const qsizetype count = std::min<qsizetype>(44, digits.size() - i);
            const std::size_t groupCodewords = count / 3 + 1;
            // A leading 1 keeps leading zeros. "000123" becomes 1000123 = 1*900^2 + 211*900 + 223,
            // so the codewords are {1, 211, 223} and decode back to "1000123".
            const QByteArray group = decimalOf({symbol->begin() + at, symbol->begin() + at + groupCodewords});
            QCOMPARE(group.left(1), QByteArray("1"));
            decoded += group.mid(1);
            at += groupCodewords;
        }
        QCOMPARE(decoded, digits);
        QCOMPARE(int(at) - 2, codewords);
    }

    void minimumRows()
    {
        Pdf417Encoder encoder;
        // A requested row count larger than the data needs is honoured. 20 rows by 4 columns make
        // 80 cells: 2 for error correction, 1 for the length, 1 for "AB" and 76 for padding.
        encoder.setPdfRows(20);
        std::int16_t columns = 4;
        auto symbol = encoder.PDF417_compact_text(bytesOf("AB"), 2, columns);
        QVERIFY(symbol);
        QCOMPARE(encoder.symbolRows(), std::int16_t(20));
        QCOMPARE(symbol->size(), std::size_t(80));
        QCOMPARE(std::count(symbol->begin(), symbol->end() - 2, 900), 80 - 2 - 2);

        encoder.setPdfRows(2); // below what the data needs: no effect
        symbol = encoder.PDF417_compact_text(bytesOf("AB"), 2, columns);
        QCOMPARE(encoder.symbolRows(), std::int16_t(3));

        // The request is refused, yet symbolRows still reports the 40 rows that were tried.
        columns = 30; // 40 rows of 30 cells is past 928 cells
        encoder.setPdfRows(40);
        QVERIFY(!encoder.PDF417_compact_text(bytesOf("AB"), 2, columns));
        QCOMPARE(encoder.symbolRows(), std::int16_t(40));

        columns = 1; // beyond the standard's 90 rows: refused, last size kept
        encoder.setPdfRows(91);
        QVERIFY(!encoder.PDF417_compact_text(bytesOf("AB"), 2, columns));
        // An out-of-range row request leaves the previous symbolRows value in place.
        QCOMPARE(encoder.symbolRows(), std::int16_t(40));
    }

    void dataThatDoesNotFit()
    {
        Pdf417Encoder encoder;
        std::int16_t columns = 5;
        QVERIFY(encoder.PDF417_compact_text(bytesOf("AB"), 2, columns));
        QCOMPARE(encoder.symbolRows(), std::int16_t(3));

        // 120 bytes need 102 codewords + 2: more than 90 rows of 1 column.
        const QByteArray bytes(120, 'x');
        columns = 1;
        QVERIFY(!encoder.PDF417_compact_binary(bytesOf(bytes), 120, columns));
        // This refusal leaves symbolRows at the 3 of the previous call.
        QCOMPARE(encoder.symbolRows(), std::int16_t(3));

        // 2000 bytes fit 56 rows of 30 columns, but not 928 cells.
        const QByteArray many(2000, 'x');
        columns = 30;
        QVERIFY(!encoder.PDF417_compact_binary(bytesOf(many), 2000, columns));
        // 333 six-byte groups give 1665 codewords, plus 2 leftover bytes, latch, length and 2
        // error-correction codewords, for 1671. That needs 56 rows of 30, or 1680 cells.
        QCOMPARE(encoder.symbolRows(), std::int16_t(56));

        // The largest symbol: 928 cells.
        encoder.setPdfECLevel(8);
        // 830 letters give 415 codewords. With the length codeword and 512 error-correction
        // codewords that is exactly 928 = 32 rows * 29 columns. Lowercase needs one extra latch
        // value, which tips it to 929.
        const QByteArray most(std::size_t(928 - 512 - 1) * 2, 'a');
        columns = 29;
        QVERIFY(!encoder.PDF417_compact_text(bytesOf(most), std::int16_t(most.size()), columns)); // the latch
        const QByteArray upper(most.size(), 'A');
        const auto symbol = encoder.PDF417_compact_text(bytesOf(upper), std::int16_t(upper.size()), columns);
        QVERIFY(symbol);
        QCOMPARE(symbol->size(), std::size_t(928));
        QCOMPARE(encoder.symbolRows(), std::int16_t(32));
    }

    void dataThatCannotBeEncoded_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("level");
        QTest::addColumn<QByteArray>("bytes");
        for (int mode : {0, 1, 2}) {
            // Levels outside 0 to 8 are expected to make every mode refuse.
            QTest::addRow("mode %d, level 9", mode) << mode << 9 << QByteArray("123");
            QTest::addRow("mode %d, level -1", mode) << mode << -1 << QByteArray("123");
            QTest::addRow("mode %d, level 32767", mode) << mode << 32767 << QByteArray("123");
        }
        QTest::newRow("numeric with a letter") << 2 << 0 << QByteArray("12a4");
        QTest::newRow("numeric with a blank") << 2 << 0 << QByteArray("12 4");
        QTest::newRow("numeric with a sign") << 2 << 0 << QByteArray("-1");
    }

    void dataThatCannotBeEncoded()
    {
        QFETCH(int, mode);
        QFETCH(int, level);
        QFETCH(QByteArray, bytes);
        Pdf417Encoder encoder;
        std::int16_t columns = 2;
        // This first call sets symbolRows to 3, so the later checks can show that a refusal leaves
        // that value untouched.
        QVERIFY(encoder.PDF417_compact_text(bytesOf("AB"), 2, columns));
        encoder.setPdfECLevel(std::int16_t(level));
        // An out-of-range level leaves the coefficient list at its level-0 size, yet compaction is
        // still refused.
        QCOMPARE(encoder.ecCoefficients().size(), std::size_t(2)); // the level-0 list stays
        columns = 7;
        QVERIFY(!compact(encoder, mode, bytes, columns));
        QCOMPARE(encoder.symbolRows(), std::int16_t(3));
        // On refusal the column count is not rewritten.
        QCOMPARE(columns, std::int16_t(7));
    }

    void badLengths()
    {
        Pdf417Encoder encoder;
        std::int16_t columns = 3;
        const QByteArray bytes("12345");
        for (int mode : {0, 1, 2}) {
            // A count larger than the buffer or below zero throws. -1 reaches the encoder because
            // compact reserves only -2 to mean the whole buffer.
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, compact(encoder, mode, bytes, columns, 6));
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, compact(encoder, mode, bytes, columns, -1));
            QVERIFY(compact(encoder, mode, bytes, columns, 4)); // a shorter count reads the first bytes
        }
        CodewordArray data{1, 2, 3};
        // genEC also checks its count against the array's size and checks the stored level,
        // throwing invalid_argument for level 9.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, encoder.genEC(data, 4));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, encoder.genEC(data, -1));
        encoder.setPdfECLevel(9);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, encoder.genEC(data, 1));
    }

    void anyInputGivesAValidSymbolOrNone()
    {
        // Random data, levels, column and row counts: whatever comes out is a whole, consistent
        // symbol, or nothing.
        std::mt19937 random(928);
        QByteArray bytes(2000, '\0');
        for (int round = 0; round < 3000; ++round) {
            for (char& b : bytes)
                b = char(round % 3 == 2 ? '0' + random() % 10 : random() % 256);
            Pdf417Encoder encoder;
            // Levels range from -2 to 10, rows from -5 to 104 and columns from -5 to 40. Lengths
            // run up to 1999 on every tenth round and up to 299 otherwise.
            const auto level = std::int16_t(int(random() % 13) - 2);
            encoder.setPdfECLevel(level);
            encoder.setPdfRows(std::int16_t(int(random() % 110) - 5));
            auto columns = std::int16_t(int(random() % 46) - 5);
            const auto length = std::int16_t(random() % (round % 10 == 0 ? 2000 : 300));
            const auto symbol = compact(encoder, round % 3, bytes, columns, length);
            // Whenever a symbol comes back, the column count written back must lie between 1 and
            // 30.
            QVERIFY((columns >= 1 && columns <= 30) || !symbol);
            if (!symbol)
                continue;
            QVERIFY(level >= 0 && level <= 8);
            QVERIFY(encoder.symbolRows() >= 3 && encoder.symbolRows() <= 90);
            QCOMPARE(symbol->size(), std::size_t(encoder.symbolRows() * columns));
            QVERIFY(symbol->size() <= 928);
            QVERIFY(std::all_of(symbol->begin(), symbol->end(), [](auto c) { return c >= 0 && c <= 928; }));
            // Every produced symbol must satisfy the same length and Reed-Solomon rules as the
            // fixed cases.
            QCOMPARE(int((*symbol)[0]), int(symbol->size()) - (2 << level));
            QVERIFY(hasGeneratorRoots(*symbol, 2 << level));
        }
    }

    void ansiBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // Latin-1 characters keep their own byte value. Characters in the 0x80-0x9F block map to
        // their Windows-1252 bytes, and the undefined positions 0x81 and 0x9D pass through.
        QTest::newRow("ascii") << "AB 12~" << QByteArray("AB 12~");
        QTest::newRow("latin-1") << "Peña Nº ¿ü?" << QByteArray("Pe\xf1" "a N\xba \xbf\xfc?");
        QTest::newRow("windows-1252 only") << "€ — “x” ‰" << QByteArray("\x80 \x97 \x93x\x94 \x89");
        QTest::newRow("undefined positions kept") << QString(QChar(0x81)) + QChar(0x9D) << QByteArray("\x81\x9d");
        // Each UTF-16 unit outside the code page becomes one '?', so a surrogate pair gives two.
        QTest::newRow("not in the code page") << "āΩ中" << QByteArray("???");
        QTest::newRow("outside the BMP, two units") << QString::fromUcs4(U"\U0001F600") << QByteArray("??");
    }

    void ansiBytes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const auto ansi = toAnsiBytes({reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())});
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(ansi.data()), qsizetype(ansi.size())), bytes);
    }

private:
    // Routes mode 0 to binary, 1 to text and any other value to numeric compaction. A length of -2
    // means the whole buffer. Any other value is passed on unchanged as the count, after narrowing
    // to int16.
    static std::optional<CodewordArray> compact(Pdf417Encoder& encoder, int mode, const QByteArray& bytes,
                                                std::int16_t& columns, int length = -2)
    {
        const auto count = std::int16_t(length == -2 ? bytes.size() : length);
        switch (mode) {
        case 0:
            return encoder.PDF417_compact_binary(bytesOf(bytes), count, columns);
        case 1:
            return encoder.PDF417_compact_text(bytesOf(bytes), count, columns);
        default:
            return encoder.PDF417_compact_numeric(bytesOf(bytes), count, columns);
        }
    }
};

// Runs the test class with a console application object, so no GUI is needed.
QTEST_GUILESS_MAIN(TestPdf417Encoder)
#include "tst_pdf417encoder.moc"
