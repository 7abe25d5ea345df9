// Every symbol the control paints must scan: symbols are painted and exported with the printed
// application's settings and read back by an independent decoder, in process for the large table
// and through barvek-simbolo and ZXingReader for a smaller one.
#define ZX_USE_UTF8
#include "barcode/Barvekx.h"

#include <ZXing/ReadBarcode.h>

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <random>

using namespace barvek;

namespace {

// The numeric values go as they are to setPdfMode and, as text, to the tool's first argument, so
// the order must stay Byte, Text, Numeric.
enum Mode { Byte = 0, Text = 1, Numeric = 2 };

struct Sample {
    // Used as a printf-style %s in test row names, so it must point at a null-terminated literal.
    const char* name;
    QString text;
};

// Texts as the printed application passes them: already normalised, accents written "&a".
const QList<Sample>& samples()
{
    // Combination keeps pointers into this list. They stay valid because the list is built once
    // and never changed. withZXingReader_data and darkDesktopStillPrintsDarkBars pick entries by
    // index, so reordering changes which text those rows use.
    static const QList<Sample> list = {
        {"upper", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"lower", "abcdefghijklmnopqrstuvwxyz"},
        {"mixed", "0123456789&,:#-.$/+%*=^ "},
        {"punctuation", ";<>@[\\]_`~!\"|()?{}'"},
        {"shifts", "aBcDeF gH1 2iJ'kL; Mn&O p.Q"},
        {"digits", "000123456789012345678901234567890123456789012345678901"},
        {"spanish", "Solicitud de traslado al Servicio de Urgencias del Hospital Universitario de "
                    "Le&on, Consejer&ia de Sanidad. Pe&na   C&ia.  Calle N. 5 , planta 3&a; "
                    "Ense&nanza y formaci&on continuada: 120 horas (2019-2024)."},
        {"first sheet", "12345678Z00123A15/12/202614:05:09P001Garc&ia|L&opez|Mar&ia Jos&e|12345678Z|"
                        "19700101|C/ Mayor 12, 3. B|28013|Madrid|600123456|00123|A|S|N|A|S|D|20250101|"
                        "00000000|N|||S|1|00456|N|0|||||||||||||F"},
        {"place sheet", "12345678Z00123A15/12/202614:05:09V002003612345003700678003800001000100099"
                        "0040  12300412345600420098700430011100440022200450033300460044400470055500480066"
                        "60049007770050008880051009990052001010053002020054003030055004040056005050057006"
                        "06F"},
        {"latin-1 bytes", "Peña & Cía. Nº 5 — 100 € · ¿ñ?"},
    };
    return list;
}

// Only ASCII 0 to 9 count. An empty text gives true, since all_of holds for no elements. Decides
// whether a sample also gets numeric-mode symbols.
bool isDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

QByteArray ansi(const QString& text)
{
    // The texts above hold no character outside Windows-1252's Latin-1 range but the dash and
    // the euro sign.
    QByteArray bytes;
    // Any other character keeps only the low byte of its UTF-16 code, which for U+0000 to U+00FF
    // is its Latin-1 byte, so "ñ" becomes 0xF1.
    for (QChar c : text)
        bytes.append(c == QChar(0x2014) ? '\x97' : c == QChar(0x20AC) ? '\x80' : char(c.unicode()));
    return bytes;
}

// What the decoder must give back: text compaction drops what its table lacks.
QByteArray expectedBytes(const QString& text, int mode)
{
    QByteArray bytes = ansi(text);
    // Tab, newline and every byte above 126 vanish, so "Peña" is expected back as "Pea" in text
    // mode, while byte mode keeps all four bytes.
    if (mode == Text)
        bytes.removeIf([](char c) { return uchar(c) < 32 || uchar(c) > 126; });
    return bytes;
}

struct Painted {
    std::optional<CodewordArray> symbol;
    QString file; // without ".bmp"
};

// Gives every symbol the geometry the size arithmetic in the tests relies on: bars one pixel wide,
// rows four pixels high, ten-pixel left and top margins and a white background.
void applicationSettings(Barvekx& control, int mode, int level, int columns, const QString& text)
{
    control.setStandAlone(true);
    control.setPdfMode(qint16(mode));
    control.setPdfECLevel(qint16(level));
    control.setPdfColumns(qint16(columns));
    control.setPdfcode(text);
    control.setPdfbarHeight(4);
    control.setPdfleftMargin(10);
    control.setPdftopMargin(10);
    control.setPdfbarWidth(1);
    control.setPdfbackColor(0xFFFFFF);
}

// Dispatches on the control's current mode, and any mode other than Byte and Text goes to numeric.
// An empty optional means the text does not fit at the set level and column count, which fits()
// relies on.
std::optional<CodewordArray> compact(Barvekx& control, const QByteArray& bytes)
{
    qint16 columns = control.pdfColumns();
    const auto length = qint16(bytes.size());
    switch (control.pdfMode()) {
    case Byte:
        return control.PDF417_compact_binary(bytes, length, columns);
    case Text:
        return control.PDF417_compact_text(bytes, length, columns);
    default:
        return control.PDF417_compact_numeric(bytes, length, columns);
    }
}

QByteArray decodeInProcess(const QString& bmp)
{
    // Grayscale8 stores one byte per pixel, matching ZXing's Lum format. A missing or unreadable
    // file gives a null image.
    const QImage image = QImage(bmp).convertToFormat(QImage::Format_Grayscale8);
    if (image.isNull())
        return "<no picture>";
    // The stride comes from bytesPerLine because QImage pads each row to four bytes. Width alone
    // would skew every row after the first whenever the width is not a multiple of four.
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                int(image.bytesPerLine()));
    // Only PDF417 is searched and rotation is off, since the control paints upright symbols.
    const ZXing::Result result
        = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::PDF417).setTryRotate(false));
    // The marker strings make a failure visible in QCOMPARE's output instead of showing an empty
    // array.
    if (!result.isValid())
        return "<not decoded>";
    // These are raw decoded bytes, not text, so the comparison is byte for byte against the
    // Windows-1252 bytes from expectedBytes.
    const auto& bytes = result.bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

QString modeName(int mode)
{
    return mode == Byte ? "byte" : mode == Text ? "text" : "numeric";
}

} // namespace

// Symbols and tool output share one temporary folder, named by a counter common to all tests so
// that no file is overwritten.
class TestRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
    }

    void inProcess_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("columns");
        for (const Combination& c : combinations()) {
            QTest::addRow("%s, %s, level %d, %d columns", c.sample->name, qPrintable(modeName(c.mode)), c.level,
                          c.columns)
                << c.sample->text << c.mode << c.level << c.columns;
        }
    }

    void inProcess()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(int, level);
        QFETCH(int, columns);
        Barvekx control;
        applicationSettings(control, mode, level, columns, text);
        // Compaction must succeed, and it runs before resize, which reads symbolRows().
        QVERIFY(compact(control, ansi(text)));
        // In a PDF417 row the start pattern, both row indicators and each data column are 17
        // modules wide and the stop pattern is 18. With bar width 1, 15 columns give 17 × 18 + 18
        // = 324 pixels.
        const int rowWidth = 17 * (columns + 3) + 18;
        // Adds ten pixels of margin on each side and four pixels per row, matching the settings,
        // so the whole symbol and a quiet zone land in the picture.
        control.resize(20 + rowWidth, 20 + 4 * control.symbolRows());
        const QString file = m_dir.filePath(QString("symbol-%1").arg(++m_count));
        // The name is given without extension, and the picture is read back from the same name
        // plus ".bmp". Zero is the success code.
        QCOMPARE(control.saveToBMP(file), qint16(0));
        QCOMPARE(decodeInProcess(file + ".bmp"), expectedBytes(text, mode));
    }

    // Checks only the table: after levels are lowered to fit, all nine levels 0 to 8 and all
    // thirty column counts 1 to 30 must still appear among the inProcess rows.
    void everyLevelAndColumnCountDecoded()
    {
        QSet<int> levels, columns;
        for (const Combination& c : combinations()) {
            levels.insert(c.level);
            columns.insert(c.columns);
        }
        QCOMPARE(levels.size(), 9);
        QCOMPARE(columns.size(), 30);
    }

    void randomTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("columns");
        // Printable ASCII in runs of one class or another, so that every latch and shift of text
        // compaction follows every other, with now and then a character the table lacks.
        const QString classes[] = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", "0123456789 &,:#-.$/+%*=^",
                                   ";<>@[\\]_`~!\"|()?{}'", "éñ\t\n"};
        // The fixed seed gives the same sixty rows on every run, so a failing row can be
        // reproduced by its name.
        std::mt19937 random(15438);
        for (int i = 0; i < 60; ++i) {
            QString text;
            // Targets 1 to 150 characters. The last run may overshoot the target by up to three.
            const int length = 1 + int(random() % 150);
            while (text.size() < length) {
                const QString& chars = classes[random() % 5];
                for (int run = 1 + int(random() % 4); run > 0; --run)
                    text += chars[int(random() % chars.size())];
            }
            // Levels 0 to 4 and column counts 5 to 30.
            QTest::addRow("random %d", i) << text << int(random() % 5) << 5 + int(random() % 26);
        }
    }

    void randomTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, level);
        QFETCH(int, columns);
        Barvekx control;
        // Always text compaction, so the fifth class's characters fall outside its table and must
        // come back dropped.
        applicationSettings(control, Text, level, columns, text);
        QVERIFY(compact(control, ansi(text)));
        control.resize(20 + 17 * (columns + 3) + 18, 20 + 4 * control.symbolRows());
        const QString file = m_dir.filePath(QString("random-%1").arg(++m_count));
        QCOMPARE(control.saveToBMP(file), qint16(0));
        QCOMPARE(decodeInProcess(file + ".bmp"), expectedBytes(text, Text));
    }

    // A smaller table, since each row starts two external processes.
    void withZXingReader_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("text");
        const auto& s = samples();
        QTest::newRow("first sheet, as printed") << int(Text) << 0 << 15 << s[7].text;
        QTest::newRow("place sheet, as printed") << int(Text) << 0 << 15 << s[8].text;
        QTest::newRow("spanish, level 8, 30 columns") << int(Text) << 8 << 30 << s[6].text;
        QTest::newRow("punctuation, level 3, 1 column") << int(Text) << 3 << 1 << s[3].text;
        QTest::newRow("shifts, level 5, 7 columns") << int(Text) << 5 << 7 << s[4].text;
        QTest::newRow("latin-1 bytes, level 2, 4 columns") << int(Byte) << 2 << 4 << s[9].text;
        QTest::newRow("upper bytes, level 6, 22 columns") << int(Byte) << 6 << 22 << s[0].text;
        QTest::newRow("digits, numeric, level 4, 10 columns") << int(Numeric) << 4 << 10 << s[5].text;
        QTest::newRow("digits, numeric, level 1, 2 columns") << int(Numeric) << 1 << 2 << s[5].text;
    }

    void withZXingReader()
    {
        QFETCH(int, mode);
        QFETCH(int, level);
        QFETCH(int, columns);
        QFETCH(QString, text);
        const QString reader = QStandardPaths::findExecutable("ZXingReader");
        QVERIFY2(!reader.isEmpty(), "ZXingReader (package zxing-cpp-tools) is needed");

        const QString file = m_dir.filePath(QString("tool-%1").arg(++m_count));
        // The tool takes the mode, level, column count, text and output name without extension, in
        // this order.
        const QStringList args{QString::number(mode), QString::number(level), QString::number(columns), text, file};
        // Its standard output must list the symbol's codewords as decimal numbers separated by
        // spaces and ending in a newline, the same list the control computes in process below.
        const auto [exitCode, output] = run(BARVEK_SIMBOLO, args);
        QCOMPARE(exitCode, 0);

        Barvekx control;
        applicationSettings(control, mode, level, columns, text);
        const auto symbol = compact(control, ansi(text));
        QVERIFY(symbol);
        QStringList numbers;
        for (auto c : *symbol)
            numbers << QString::number(c);
        // Matching codewords show that the tool and the control build the same symbol from the
        // same settings.
        QCOMPARE(output, numbers.join(' ').toLatin1() + '\n');

        // ZXingReader's standard output is compared directly with expectedBytes.
        const auto [readerExit, decoded] = run(reader, {"-bytes", "-format", "PDF417", file + ".bmp"});
        QCOMPARE(readerExit, 0);
        QCOMPARE(decoded, expectedBytes(text, mode));
    }

    // Under a dark desktop theme the system colour of button text is light. A picture made for
    // printing still has dark bars: its system colours resolve against the light palette.
    void darkDesktopStillPrintsDarkBars_data()
    {
        QTest::addColumn<bool>("whiteBackground");
        QTest::newRow("the application's white background") << true;
        QTest::newRow("both colours left to the system") << false;
    }

    void darkDesktopStillPrintsDarkBars()
    {
        QFETCH(bool, whiteBackground);
        // The palette is swapped for the whole application, so the old one is kept and restored
        // once the control is gone.
        const QPalette before = QApplication::palette();
        QPalette dark(QColor(0x35, 0x35, 0x35));
        dark.setColor(QPalette::ButtonText, Qt::white);
        dark.setColor(QPalette::WindowText, Qt::white);
        dark.setColor(QPalette::Text, Qt::white);
        QApplication::setPalette(dark);

        const QString text = samples().at(7).text;
        QByteArray decoded;
        QRgb bar = 0, background = 0;
        {
            Barvekx control;
            applicationSettings(control, Text, 0, 15, text);
            // Makes the background a system colour too, so both colours must resolve.
            if (!whiteBackground)
                control.setPdfbackColor(kSystemButtonFace);
            // The control starts with the system button-text colour as foreground, which the dark
            // palette sets to white.
            QCOMPARE(control.pdfforeColor(), kSystemButtonText);
            QVERIFY(compact(control, ansi(text)));
            control.resize(20 + 17 * 18 + 18, 20 + 4 * control.symbolRows());
            const QString file = m_dir.filePath("dark");
            QCOMPARE(control.saveToBMP(file), qint16(0));
            decoded = decodeInProcess(file + ".bmp");
            const QImage picture(file + ".bmp");
            // With left and top margins of ten at bar width 1, pixel (10, 10) is the first module
            // of the first row.
            bar = picture.pixel(10, 10);       // the start pattern's first bar
            background = picture.pixel(0, 0); // the margin
        }
        QApplication::setPalette(before);

        QCOMPARE(decoded, expectedBytes(text, Text));
        QCOMPARE(QColor(bar), QColor(Qt::black));
        // kSystemButtonFace must resolve to light grey F0F0F0, not to the dark palette's colour.
        QCOMPARE(QColor(background), whiteBackground ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0));
    }

    // Text mode at level 8 with one column cannot be compacted. The tool must report this as
    // "NULL" on standard output, exit normally with zero and still write a picture.
    void toolReportsNull()
    {
        const QString file = m_dir.filePath("too-long");
        const auto [exitCode, output] = run(BARVEK_SIMBOLO, {"1", "8", "1", "ABC", file});
        QCOMPARE(output, QByteArray("NULL\n"));
        QCOMPARE(exitCode, 0);
        QVERIFY(QFile::exists(file + ".bmp"));
    }

    void toolIntoMissingFolder()
    {
        // The "missing" subfolder is never created, so saving fails. The tool has to exit non-zero
        // and leave no file behind.
        const QString file = m_dir.filePath("missing/x");
        const auto [exitCode, output] = run(BARVEK_SIMBOLO, {"1", "0", "15", "AB 12", file});
        QVERIFY(exitCode != 0);
        QVERIFY(!QFile::exists(file + ".bmp"));
    }

private:
    // Waits up to sixty seconds. A timeout, a crash or a program that cannot start yields -1, so
    // comparisons against 0 fail. Only standard output is returned, and standard error is dropped.
    static std::pair<int, QByteArray> run(const QString& program, const QStringList& args)
    {
        QProcess process;
        process.start(program, args);
        if (!process.waitForFinished(60000))
            return {-1, "<timed out>"};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput()};
    }

    struct Combination {
        // Points into the static list from samples().
        const Sample* sample;
        int mode;
        int level;
        int columns;
    };

    // Per text and mode, thirty symbols: every column count once (7 is prime to 30) and the
    // levels in turn, offset per text so that the texts meet different pairs. Where a level makes
    // the symbol too big for the column count, the highest level that fits is taken.
    static QList<Combination> combinations()
    {
        QList<Combination> list;
        // Counts the (text, mode) pairs that get symbols. The numeric skip happens before the
        // increment, so a text with non-digits advances it by two.
        int index = 0;
        for (const Sample& sample : samples()) {
            for (int mode : {Text, Byte, Numeric}) {
                if (mode == Numeric && !isDigits(sample.text))
                    continue;
                for (int k = 0; k < 30; ++k) {
                    // Because 7 is prime to 30, as k runs from 0 to 29 the column count takes each
                    // value 1 to 30 once, and 3 × index shifts the start. For index 1, k = 0 gives
                    // 4 columns and level 1.
                    const int columns = 1 + (7 * k + 3 * index) % 30;
                    int level = (k + index) % 9;
                    // Lowers the level until the symbol fits. If not even level 0 fits, the pair
                    // is left out.
                    while (level >= 0 && !fits(sample.text, mode, level, columns))
                        --level;
                    if (level >= 0)
                        list.append({&sample, mode, level, columns});
                }
                ++index;
            }
        }
        return list;
    }

    // Builds a throwaway control with the same settings and asks only whether compaction succeeds.
    static bool fits(const QString& text, int mode, int level, int columns)
    {
        Barvekx control;
        applicationSettings(control, mode, level, columns, text);
        return compact(control, ansi(text)).has_value();
    }

    // QTemporaryDir removes the folder and every picture in it when the test object is destroyed.
    QTemporaryDir m_dir;
    // Pre-incremented before each use, so names start at 1 and never repeat within a run.
    int m_count = 0;
};

// Generates main(), which creates the application object whose palette
// darkDesktopStillPrintsDarkBars changes.
QTEST_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
