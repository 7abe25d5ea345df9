/*
 * Tests the Barvekx PDF417 control by painting through saveToBMP and reading the saved picture
 * back pixel by pixel. readRow matches each 17-module run against the row's cluster table to
 * recover codeword values, which are compared with what the compaction methods return for the same
 * text. applicationSettings gives the layout the application prints with: 15 columns, 4-pixel rows
 * and 10-pixel margins. Further tests cover the property bag, value coercion and error numbers
 * through invoke by dispatch id, the repaint rule in design mode, and the exact bytes of the
 * exported bitmap under file-size limits.
 */
#include "LimiteTamano.h"
#include "barcode/AutomationError.h"
#include "barcode/Barvekx.h"
#include "barcode/PropertyBag.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <map>

using namespace barvek;

namespace {

constexpr std::uint32_t kStopFirst17 = 0x1FD14; // 711311121 without its last bar module

// The names writeProperties stores, in the order it stores them; standAlone is not among them.
const QStringList kBagOrder = {"pdfCode", "pdfMode", "pdfECLevel", "pdfbarWidth", "pdfbarHeight", "pdfleftMargin",
                               "pdftopMargin", "pdfColumns", "pdfRows", "pdfbackColor", "pdfForeColor"};

// The settings the application prints with.
void applicationSettings(Barvekx& control, const QString& text)
{
    control.setStandAlone(true);
    control.setPdfMode(1);
    control.setPdfcode(text);
    control.setPdfbarHeight(4);
    control.setPdfColumns(15);
    control.setPdfleftMargin(10);
    control.setPdftopMargin(10);
    control.setPdfbackColor(0xFFFFFF);
    // The extender's 6000 by 2600 twips give the 400 by 173 pixel control that
    // applicationSymbolGeometry checks, at 15 twips per pixel.
    control.setExtenderHeight(2600);
    control.setExtenderWidth(6000);
}

QImage savedPicture(Barvekx& control)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("picture");
    // saveToBMP adds the .bmp extension to the base it is given; a non-zero result is only warned
    // about, and the image then loads as null when no file was written.
    const qint16 result = control.saveToBMP(base);
    if (result != 0)
        qWarning("saveToBMP returned %d", result);
    // The temporary directory is removed when this returns, but the return expression has already
    // read the file into the QImage.
    return QImage(base + ".bmp");
}

// A file already under the picture's name, which a failed export must leave as it is.
bool writeOlderPicture(const QString& base)
{
    QFile older(base + ".bmp");
    // Five bytes that are no bitmap, so a test can tell the older file survived byte for byte.
    return older.open(QIODevice::WriteOnly) && older.write("older") == 5;
}

bool dark(const QImage& image, int x, int y)
{
    // Pixels with a grey level below 128 count as bar modules, whatever the exact colours.
    return qGray(image.pixel(x, y)) < 128;
}

std::uint32_t modulesAt(const QImage& image, int x, int y, int count)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < count; ++i)
        bits = (bits << 1) | ((x + i < image.width() && dark(image, x + i, y)) ? 1 : 0);
    return bits;
}

// One painted row read back: the codeword values between start and stop (indicators included),
// -1 for a pattern of no codeword; empty when the row does not begin with a start pattern.
struct PaintedRow {
    std::vector<int> values;
    // True only when the 18th stop module is a bar that follows a light module.
    bool stop = false;
    int end = 0; // x after the stop pattern
};

PaintedRow readRow(const QImage& image, const Pdf417Tables& tables, int row, int x, int y)
{
    PaintedRow painted;
    // Nothing is read unless the row opens with the start pattern at x, and the caller then sees
    // an empty values list.
    if (modulesAt(image, x, y, 17) != kStartPattern)
        return painted;
    std::map<std::uint32_t, int> values;
    // Rows cycle through three clusters, row r using table r % 3; the map inverts that cluster's
    // table so a painted pattern gives back its codeword value.
    for (int v = 0; v < kCodewordCount; ++v)
        values[tables.clusterPatterns[row % 3][v]] = v;
    // Steps one codeword, 17 modules, at a time and stops before a run that would pass the right
    // edge.
    for (x += 17; x + 17 <= image.width(); x += 17) {
        const std::uint32_t pattern = modulesAt(image, x, y, 17);
        // The stop pattern is 18 modules long; its first 17 are matched here and the 18th is
        // checked apart.
        if (pattern == kStopFirst17) {
            // In 711311121 module 16 is the end of the two-module space and module 17 the final
            // one-module bar.
            painted.stop = dark(image, x + 17, y) && !dark(image, x + 16, y);
            // end is x after the whole stop: with 15 columns and a 10-pixel margin, 10 + 17 × 18 +
            // 18 = 334.
            painted.end = x + 18;
            break;
        }
        const auto found = values.find(pattern);
        painted.values.push_back(found == values.end() ? -1 : found->second);
    }
    return painted;
}

std::optional<CodewordArray> compactLikePaint(Barvekx& control)
{
    const QByteArray bytes = control.pdfcode().toLatin1();
    // The compactors can change the column count they are given (methodsByDispatch shows it coming
    // back changed), so a local copy is passed and pdfColumns stays as set.
    qint16 columns = control.pdfColumns();
    switch (control.pdfMode()) {
    case 0:
        return control.PDF417_compact_binary(bytes, qint16(bytes.size()), columns);
    case 1:
        return control.PDF417_compact_text(bytes, qint16(bytes.size()), columns);
    // Every mode other than 0 and 1 falls to numeric compaction here.
    default:
        return control.PDF417_compact_numeric(bytes, qint16(bytes.size()), columns);
    }
}

// Counts paintEvent calls so repaintRule can tell how many paints each property change causes.
class CountingBarvekx : public Barvekx {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        Barvekx::paintEvent(event);
    }
};

} // namespace

class TestBarvekx : public QObject {
    Q_OBJECT

private slots:
    void newInstance()
    {
        Barvekx control;
        QCOMPARE(control.standAlone(), false);
        QCOMPARE(control.pdfRows(), qint16(0));
        QCOMPARE(control.symbolRows(), qint16(0));
        QCOMPARE(control.pdfColumns(), qint16(10));
        QCOMPARE(control.pdfECLevel(), qint16(0));
        QCOMPARE(control.pdfMode(), qint16(0));
        QCOMPARE(control.firstPaint(), true);
        QCOMPARE(control.pdfbarWidth(), qint16(1));
        QCOMPARE(control.pdfbarHeight(), qint16(7));
        QCOMPARE(control.pdfcode(), QString("This is a PDF417 Barcode"));
        QCOMPARE(control.pdftopMargin(), qint16(10));
        QCOMPARE(control.pdfleftMargin(), qint16(10));
        QCOMPARE(control.designMode(), false);
        QCOMPARE(control.pdfforeColor(), kSystemButtonText);
        QCOMPARE(control.pdfbackColor(), kSystemButtonFace);
        // Error-correction level 0 selects the first coefficient table.
        QCOMPARE(control.ecCoefficients(), control.tables().ecLevelTables[0]);
    }

    void newInstancePaintsItsText()
    {
        Barvekx control;
        control.resize(400, 200);
        // With the constructor's defaults (mode 0, 10 columns, 7-pixel bars) the default text is
        // painted at the 10-pixel margins.
        const QImage picture = savedPicture(control);
        QVERIFY(!picture.isNull());
        const auto symbol = compactLikePaint(control);
        QVERIFY(symbol);
        // With 10 columns the codeword count divides exactly into rows of 10.
        QCOMPARE(control.symbolRows(), qint16(symbol->size() / 10));
        const PaintedRow first = readRow(picture, control.tables(), 0, 10, 10);
        // 12 values per row: the left indicator, 10 data codewords and the right indicator, so
        // values[1] is the first data codeword.
        QCOMPARE(first.values.size(), std::size_t(12));
        QCOMPARE(first.values[1], int((*symbol)[0]));
        QCOMPARE(first.values[2], 924); // byte compaction of 24 bytes
    }

    void emptyBagGivesDefaults()
    {
        Barvekx control;
        control.setPdfbackColor(0x123456);
        // A bag with no entries gives each reader's default, and that default text differs from
        // the constructor's "This is a PDF417 Barcode".
        control.readProperties(PropertyBag());
        QCOMPARE(control.pdfcode(), QString("This is a test"));
        QCOMPARE(control.pdfMode(), qint16(0));
        QCOMPARE(control.pdfbarHeight(), qint16(7));
        QCOMPARE(control.pdfColumns(), qint16(10));
        QCOMPARE(control.pdfbackColor(), OleColor(0x123456)); // the current colour stays
        QCOMPARE(control.pdfforeColor(), kSystemButtonText);
    }

    void propertyBagRoundTrip()
    {
        Barvekx stored;
        stored.setPdfcode("Peña");
        stored.setPdfMode(2);
        stored.setPdfECLevel(5);
        stored.setPdfbarWidth(3);
        stored.setPdfbarHeight(9);
        stored.setPdfleftMargin(4);
        stored.setPdftopMargin(6);
        stored.setPdfColumns(12);
        stored.setPdfRows(8);
        stored.setPdfbackColor(0xFFFFFF);
        stored.setPdfforeColor(0x0000FF);
        // standAlone is set here but never written to the bag, so the loaded control keeps its
        // false default.
        stored.setStandAlone(true);
        PropertyBag bag;
        stored.writeProperties(bag);
        QCOMPARE(bag.names(), kBagOrder);

        Barvekx loaded;
        loaded.readProperties(bag);
        QCOMPARE(loaded.pdfcode(), QString("Peña"));
        QCOMPARE(loaded.pdfMode(), qint16(2));
        QCOMPARE(loaded.pdfECLevel(), qint16(5));
        // Loading level 5 also loads coefficient table 5, not only the number.
        QCOMPARE(loaded.ecCoefficients(), loaded.tables().ecLevelTables[5]);
        QCOMPARE(loaded.pdfbarWidth(), qint16(3));
        QCOMPARE(loaded.pdfbarHeight(), qint16(9));
        QCOMPARE(loaded.pdfleftMargin(), qint16(4));
        QCOMPARE(loaded.pdftopMargin(), qint16(6));
        QCOMPARE(loaded.pdfColumns(), qint16(12));
        QCOMPARE(loaded.pdfRows(), qint16(8));
        QCOMPARE(loaded.pdfbackColor(), OleColor(0xFFFFFF));
        QCOMPARE(loaded.pdfforeColor(), OleColor(0x0000FF));
        QCOMPARE(loaded.standAlone(), false); // not persisted
    }

    void bagValuesAreCoerced_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("error");
        QTest::addColumn<qlonglong>("expected");
        QTest::newRow("number as text") << "pdfMode" << QVariant("2") << 0 << 2LL;
        // 12.5 rounds to the even 12, not up to 13.
        QTest::newRow("half to even") << "pdfColumns" << QVariant(12.5) << 0 << 12LL;
        // The level is stored as given even past 8, while the coefficient table stays at level 0,
        // as checked below.
        QTest::newRow("level outside 0..8") << "pdfECLevel" << QVariant(12) << 0 << 12LL;
        // -2147483630 read as an unsigned 32-bit value is 2^31 + 18 = 0x80000012, so a negative
        // bag value keeps its bits as a colour.
        QTest::newRow("system colour as signed") << "pdfForeColor" << QVariant(-2147483630) << 0 << 0x80000012LL;
        // Text that is no number fails with 13, and 40000 passes qint16's 32767, which fails with
        // 6.
        QTest::newRow("not a number") << "pdfbarHeight" << QVariant("abc") << 13 << 0LL;
        QTest::newRow("beyond 16 bits") << "pdfRows" << QVariant(40000) << 6 << 0LL;
    }

    void bagValuesAreCoerced()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(int, error);
        QFETCH(qlonglong, expected);
        PropertyBag bag;
        bag.writeProperty(name, value);
        Barvekx control;
        // A non-zero error means readProperties must throw with that number; zero means it must
        // return normally.
        try {
            control.readProperties(bag);
            QCOMPARE(error, 0);
        } catch (const AutomationError& e) {
            QCOMPARE(e.number(), error);
            return;
        }
        QVariantList none;
        // Only the four names that read without error get this far, and pdfECLevel takes the last
        // branch.
        const int dispId = name == "pdfForeColor" ? dispid::pdfforeColor
            : name == "pdfMode"                   ? dispid::pdfMode
            : name == "pdfColumns"                ? dispid::pdfColumns
                                                  : dispid::pdfECLevel;
        // Read back through PropertyGet so the value is seen as a dispatch caller sees it.
        QCOMPARE(control.invoke(dispId, InvokeKind::PropertyGet, none).toLongLong(), expected);
        if (name == "pdfECLevel")
            QCOMPARE(control.ecCoefficients(), control.tables().ecLevelTables[0]);
    }

    void applicationSymbolGeometry()
    {
        Barvekx control;
        applicationSettings(control, "12345678Z00123A15/12/202614:05:09P001Pe&na   C&ia.|S|N|A|F");
        // 6000 and 2600 twips at 15 per pixel are 400 by 173.
        QCOMPARE(control.size(), QSize(400, 173));
        const QImage picture = savedPicture(control);
        QCOMPARE(picture.size(), QSize(400, 173)); // the whole client area
        const auto symbol = compactLikePaint(control);
        QVERIFY(symbol);
        const int rows = control.symbolRows();
        // The symbol fills its rows exactly, 15 codewords per row.
        QCOMPARE(int(symbol->size()), rows * 15);

        for (int r = 0; r < rows; ++r) {
            // Each row is 4 pixels high, starting at y = 10 + 4r.
            for (int y = 10 + 4 * r; y < 14 + 4 * r; ++y) {
                // x = 9 is the last margin pixel and x = 10 the first module of the start pattern.
                QVERIFY(!dark(picture, 9, y));
                QVERIFY(dark(picture, 10, y));
                // The 17 codewords are 15 data plus two indicators, and 10 + 324 − 1 = 333 is the
                // last bar pixel of the stop.
                QVERIFY(dark(picture, 333, y)); // 324 pixels: start, 17 codewords, stop
                for (int x = 334; x < picture.width(); ++x)
                    QVERIFY(!dark(picture, x, y));
            }
            const PaintedRow painted = readRow(picture, control.tables(), r, 10, 10 + 4 * r);
            QVERIFY(painted.stop);
            QCOMPARE(painted.end, 334);
            // Dropping the two indicators leaves the row's data, which must equal the symbol's
            // codewords 15r to 15r + 14.
            const std::vector<int> data(painted.values.begin() + 1, painted.values.end() - 1);
            QCOMPARE(data, std::vector<int>(symbol->begin() + 15 * r, symbol->begin() + 15 * (r + 1)));
        }
        // Below the last row only background remains, down to the bottom of the picture.
        for (int y = 10 + 4 * rows; y < picture.height(); ++y)
            QVERIFY(!dark(picture, 10, y) && !dark(picture, 100, y));
    }

    void moduleWidthMarginsAndColours_data()
    {
        QTest::addColumn<int>("barWidth");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<uint>("fore");
        QTest::addColumn<uint>("back");
        // OLE colours are 0x00BBGGRR, so 0x0000FF is red and 0x00FFFF yellow.
        QTest::newRow("2 pixels, margins 3 and 7, red on yellow") << 2 << 3 << 7 << 0x0000FFu << 0x00FFFFu;
        QTest::newRow("3 pixels, no margins, navy on grey") << 3 << 0 << 0 << 0x800000u << 0xC0C0C0u;
    }

    // The application's picture, taken as the reference, stretched module by module and moved
    // to the new margins: every bar in the bar colour, everything else in the background colour.
    void moduleWidthMarginsAndColours()
    {
        QFETCH(int, barWidth);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(uint, fore);
        QFETCH(uint, back);
        const QString text = "12345678Z00123A15/12/202614:05:09V002003612345003700678004000123Pe&na   C&ia.F";
        const QSize size(1100, 40);
        Barvekx reference;
        applicationSettings(reference, text);
        reference.resize(size);
        const QImage narrow = savedPicture(reference);
        const int rows = reference.symbolRows();
        // More than three rows, so the comparison reaches rows that reuse a cluster.
        QVERIFY(rows > 3);

        Barvekx control;
        applicationSettings(control, text);
        control.resize(size);
        control.setPdfbarWidth(qint16(barWidth));
        control.setPdfleftMargin(qint16(left));
        control.setPdftopMargin(qint16(top));
        control.setPdfforeColor(fore);
        control.setPdfbackColor(back);
        // Converted to RGB32 so the comparison with the built image is pixel for pixel.
        const QImage wide = savedPicture(control).convertToFormat(QImage::Format_RGB32);

        // Turns an OLE value 0x00BBGGRR into a QRgb by taking red from the low byte and blue from
        // the third.
        const auto rgb = [](uint ole) { return qRgb(ole & 0xFF, (ole >> 8) & 0xFF, (ole >> 16) & 0xFF); };
        QImage expected(size, QImage::Format_RGB32);
        expected.fill(rgb(back));
        // 324 modules: start, 15 data columns and two indicators, then the 18-module stop.
        const int rowWidth = 17 * (15 + 3) + 18;
        // The bar height stays 4 pixels per row; only the module width grows, and rows past the
        // 40-pixel height are cut.
        for (int y = top; y < std::min(size.height(), top + 4 * rows); ++y) {
            for (int x = left; x < std::min(size.width(), left + rowWidth * barWidth); ++x) {
                // Each wide pixel maps back to module (x − left) / barWidth of the reference,
                // whose symbol starts at 10, 10: with barWidth 2 and left 3, x = 7 reads reference
                // x = 12.
                if (dark(narrow, 10 + (x - left) / barWidth, 10 + y - top))
                    expected.setPixel(x, y, rgb(fore));
            }
        }
        QCOMPARE(wide, expected);
    }

    void rowIndicators_data()
    {
        QTest::addColumn<int>("minimumRows");
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<int>>("left");
        QTest::addColumn<QList<int>>("right");
        // With R rows, level L and C columns, row r starts from 30 × (r / 3); the left indicator
        // adds (R − 1) / 3, L × 3 + (R − 1) % 3 or C − 1 as r % 3 is 0, 1 or 2, and the right one
        // uses the same three terms rotated. For 4 rows, row 3 gives 30 + 1 = 31 on the left and
        // 30 + 14 = 44 on the right.
        QTest::newRow("3 rows") << 0 << 0 << QList<int>{0, 2, 14} << QList<int>{14, 0, 2};
        QTest::newRow("4 rows") << 4 << 0 << QList<int>{1, 0, 14, 31} << QList<int>{14, 1, 0, 44};
        // Level 2 changes only the cluster-1 term: 2 × 3 + 0 = 6.
        QTest::newRow("4 rows, level 2") << 4 << 2 << QList<int>{1, 6, 14, 31} << QList<int>{14, 1, 6, 44};
    }

    void rowIndicators()
    {
        QFETCH(int, minimumRows);
        QFETCH(int, level);
        QFETCH(QList<int>, left);
        QFETCH(QList<int>, right);
        Barvekx control;
        applicationSettings(control, "AB 12");
        // pdfRows is a least number of rows: 4 adds a row to the three that "AB 12" takes with 0.
        control.setPdfRows(qint16(minimumRows));
        control.setPdfECLevel(qint16(level));
        const QImage picture = savedPicture(control);
        QCOMPARE(int(control.symbolRows()), left.size());
        for (int r = 0; r < left.size(); ++r) {
            const PaintedRow painted = readRow(picture, control.tables(), r, 10, 10 + 4 * r);
            // 17 values after the start: two indicators around 15 data columns.
            QCOMPARE(painted.values.size(), std::size_t(17));
            QCOMPARE(painted.values.front(), left[r]);
            QCOMPARE(painted.values.back(), right[r]);
        }
    }

    void symbolBeyondClientAreaIsCut()
    {
        Barvekx control;
        applicationSettings(control, "AB 12");
        // 200 pixels is less than the 334 a row needs, so the symbol is clipped, not shrunk.
        control.resize(200, 20);
        const QImage picture = savedPicture(control);
        QCOMPARE(picture.size(), QSize(200, 20));
        // A dark pixel among the three last columns shows bars still run to the right edge.
        QVERIFY(dark(picture, 199, 10) || dark(picture, 198, 10) || dark(picture, 197, 10));
    }

    void barHeightZeroIsSix()
    {
        Barvekx control;
        applicationSettings(control, "AB 12");
        control.setPdfbarHeight(0);
        const QImage picture = savedPicture(control);
        // 0 is read back as 6, so three rows take 18 pixels: y = 27 is the last bar row and y = 28
        // background.
        QCOMPARE(control.pdfbarHeight(), qint16(6));
        QVERIFY(dark(picture, 10, 10 + 3 * 6 - 1));
        QVERIFY(!dark(picture, 10, 10 + 3 * 6));
    }

    void columnsOutsideRangeBecomeOne_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("columns");
        // 0 and 35 columns in each of the three modes.
        for (int mode : {0, 1, 2})
            for (int columns : {0, 35})
                QTest::addRow("mode %d, %d columns", mode, columns) << mode << columns;
    }

    void columnsOutsideRangeBecomeOne()
    {
        QFETCH(int, mode);
        QFETCH(int, columns);
        Barvekx control;
        applicationSettings(control, "2026");
        control.setPdfMode(qint16(mode));
        control.setPdfColumns(qint16(columns));
        const QImage picture = savedPicture(control);
        // Both values become 1 column, in every mode.
        QCOMPARE(control.pdfColumns(), qint16(1));
        const PaintedRow painted = readRow(picture, control.tables(), 0, 10, 10);
        QCOMPARE(painted.values.size(), std::size_t(3));
        // One data codeword and two indicators after the start: 10 + 17 × 4 + 18 = 96.
        QCOMPARE(painted.end, 10 + 17 * 4 + 18);
    }

    void symbolThatDoesNotFitDrawsItsLastRows()
    {
        Barvekx control;
        applicationSettings(control, QString(3000, 'x'));
        QImage picture = savedPicture(control);
        // A first paint that fails has no earlier rows to reuse, so only the white background is
        // drawn, matching blank().
        QCOMPARE(control.symbolRows(), qint16(0)); // nothing sized yet: a blank picture
        QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), blank(picture.size()));

        // A successful paint of "AB 12" sets 3 rows first.
        control.setPdfcode("AB 12");
        savedPicture(control);
        control.setPdfcode(QString(3000, 'x'));
        picture = savedPicture(control);
        // The failed paint keeps those 3 rows and draws only their indicators, with no data
        // between.
        QCOMPARE(control.symbolRows(), qint16(3));
        for (int r = 0; r < 3; ++r) {
            const PaintedRow painted = readRow(picture, control.tables(), r, 10, 10 + 4 * r);
            QVERIFY(painted.stop);
            QCOMPARE(painted.values.size(), std::size_t(2)); // the two indicators only
        }
    }

    void modeWithoutCompactorDrawsLastRows()
    {
        Barvekx control;
        applicationSettings(control, "AB 12");
        savedPicture(control);
        // Mode 3 has no compactor, so the paint falls back to the last row count.
        control.setPdfMode(3);
        control.setPdfcode("anything else");
        const QImage picture = savedPicture(control);
        QCOMPARE(control.symbolRows(), qint16(3));
        const PaintedRow painted = readRow(picture, control.tables(), 1, 10, 14);
        // Row 1 of a 3-row symbol at level 0 has left indicator 2 and right 0, as in
        // rowIndicators.
        QCOMPARE(painted.values, (std::vector<int>{2, 0}));
    }

    void textTooLongForACount()
    {
        Barvekx control;
        applicationSettings(control, "AB 12");
        savedPicture(control);
        control.setPdfMode(0);
        // 40000 characters pass qint16's 32767, so no byte count can be given and the paint keeps
        // the previous 3 rows.
        control.setPdfcode(QString(40000, '1'));
        const QImage picture = savedPicture(control);
        QCOMPARE(control.symbolRows(), qint16(3));
        QCOMPARE(readRow(picture, control.tables(), 0, 10, 10).values.size(), std::size_t(2));
    }

    void oddSizesDoNotBreakPainting_data()
    {
        QTest::addColumn<int>("barWidth");
        QTest::addColumn<int>("barHeight");
        QTest::addColumn<int>("margin");
        // Widths, heights and margins at zero, negative or near qint16's limit, and modules cut at
        // either edge.
        QTest::newRow("huge module") << 30000 << 4 << 10;
        QTest::newRow("zero module") << 0 << 4 << 10;
        QTest::newRow("negative module") << -3 << 4 << 10;
        QTest::newRow("negative height") << 1 << -5 << 10;
        QTest::newRow("huge height") << 1 << 32000 << 10;
        QTest::newRow("negative margins") << 2 << 4 << -100;
        QTest::newRow("margins near the limit") << 1 << 4 << 32767;
        QTest::newRow("two-pixel modules") << 2 << 3 << 10;
        QTest::newRow("three-pixel modules cut at the right") << 3 << 4 << 5;
        QTest::newRow("modules cut at the left") << 1 << 4 << -7;
    }

    void oddSizesDoNotBreakPainting()
    {
        QFETCH(int, barWidth);
        QFETCH(int, barHeight);
        QFETCH(int, margin);
        Barvekx control;
        applicationSettings(control, "AB 12");
        control.setPdfbarWidth(qint16(barWidth));
        control.setPdfbarHeight(qint16(barHeight));
        control.setPdfleftMargin(qint16(margin));
        control.setPdftopMargin(qint16(margin));
        QTemporaryDir dir;
        // Every case exports with result 0, at the control's own size.
        QCOMPARE(control.saveToBMP(dir.filePath("odd")), qint16(0));
        const QImage saved(dir.filePath("odd.bmp"));
        QCOMPARE(saved.size(), control.size());
        // The file's two-colour picture is the very picture the control shows.
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
                 control.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    void saveToBmpOnAFullDisk_data()
    {
        QTest::addColumn<bool>("older");
        QTest::newRow("over an older picture") << true;
        QTest::newRow("under a new name") << false;
    }

    // The disk fills up halfway through the export: an older picture of that name stays whole,
    // no new or temporary file is left, and the export returns the disk-full number. The image
    // stays on after the failure, so the control shows the picture it was painting.
    void saveToBmpOnAFullDisk()
    {
        QFETCH(bool, older);
        QTemporaryDir dir;
        const QString base = dir.filePath("20260515143005");
        if (older)
            QVERIFY(writeOlderPicture(base));
        Barvekx control;
        applicationSettings(control, "AB 12");
        qint16 result = 0;
        {
            // The limit object lives only in this block, so the export after it runs without a
            // limit; 400 × 173 needs 62 + 52 × 173 = 9058 bytes, far past 1000.
            LimiteTamano limit{1000};
            QVERIFY(limit.puesto());
            result = control.saveToBMP(base);
        }
        QCOMPARE(result, qint16(AutomationError::DiskFull));
        // Hidden files are listed too, so a temporary file left behind would show up.
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        if (older) {
            QCOMPARE(left, QStringList{"20260515143005.bmp"});
            QFile file(base + ".bmp");
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("older"));
        } else {
            QCOMPARE(left, QStringList());
        }
        // The picture shown after the failure is the one a later export writes.
        const QImage shown = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(control.saveToBMP(base), qint16(0));
        QCOMPARE(QImage(base + ".bmp").convertToFormat(QImage::Format_RGB32), shown);
    }

    void bitmapFileBytes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("rows without padding") << 416 << 173;
        QTest::newRow("one padding byte, last byte in part") << 401 << 50;
        QTest::newRow("two padding bytes") << 400 << 173;
        QTest::newRow("three padding bytes, last byte in part") << 389 << 30;
    }

    // The exported file byte for byte, made here from the picture the control shows: header, the
    // back and fore colours as the palette, pixel rows bottom-up at one bit per pixel, set for
    // the fore colour, each row padded with zeros to four bytes. Every pixel shown is one of the
    // two colours, so the file's picture is the shown one.
    void bitmapFileBytes()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        Barvekx control;
        applicationSettings(control, "12345678Z00123A15/12/202614:05:09P001Garc&ia|L&opez");
        control.setPdfforeColor(0x203040);
        control.setPdfbackColor(0xF0E0D0);
        control.resize(width, height);
        const QImage shown = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(width, height));
        const QRgb fore = qRgb(0x40, 0x30, 0x20);
        const QRgb back = qRgb(0xD0, 0xE0, 0xF0);

        // Rows are padded to whole 32-bit words: 416 fills 52 bytes exactly, 401 uses 51 plus one
        // padding byte, 400 uses 50 plus two, 389 uses 49 plus three.
        const int stride = (width + 31) / 32 * 4;
        QByteArray expected;
        // Little-endian, from a 64-bit value: the eight-byte run of zeros below shifts by up to 56 bits.
        const auto put = [&expected](quint64 value, int bytes) {
            for (int i = 0; i < bytes; ++i)
                expected.append(char(value >> (8 * i)));
        };
        // A 14-byte file header, a 40-byte info header and two 4-byte palette entries put the
        // pixel data at 62.
        expected.append("BM");
        put(62 + stride * height, 4);
        put(0, 4);
        put(62, 4);
        put(40, 4);
        put(width, 4);
        put(height, 4);
        // One plane and one bit per pixel, no compression, and two palette colours.
        put(1, 2);
        put(1, 2);
        put(0, 4);
        put(stride * height, 4);
        // 3780 pixels per metre is about 96 per inch (96 / 0.0254 ≈ 3779.5).
        put(3780, 4);
        put(3780, 4);
        put(2, 4);
        put(0, 4);
        // Palette entries are blue, green, red, zero: OLE 0xF0E0D0 is red D0, green E0, blue F0,
        // so index 0 is the back colour and index 1 the fore colour.
        expected.append("\xF0\xE0\xD0\x00\x20\x30\x40\x00", 8);
        int foreCount = 0;
        // Bottom row first.
        for (int y = height - 1; y >= 0; --y) {
            QByteArray row(stride, '\0');
            for (int x = 0; x < width; ++x) {
                // Alpha forced to 255 so the grabbed pixel compares with the opaque qRgb values.
                const QRgb pixel = shown.pixel(x, y) | 0xFF000000u;
                QVERIFY2(pixel == fore || pixel == back, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
                if (pixel == fore) {
                    // Leftmost pixel in the high bit: x = 9 sets 0x40 in byte 1.
                    row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
                    ++foreCount;
                }
            }
            expected.append(row);
        }
        // At least one fore pixel, so palette index 1 is exercised.
        QVERIFY(foreCount > 0);

        QTemporaryDir dir;
        QCOMPARE(control.saveToBMP(dir.filePath("picture")), qint16(0));
        QFile saved(dir.filePath("picture.bmp"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), expected);
        QCOMPARE(QImage(dir.filePath("picture.bmp")).convertToFormat(QImage::Format_RGB32), shown);
    }

    void saveToBmpAtTheSizeLimit_data()
    {
        QTest::addColumn<int>("spare");
        QTest::addColumn<bool>("older");
        QTest::newRow("one byte short, older picture") << -1 << true;
        QTest::newRow("just the size, older picture") << 0 << true;
        QTest::newRow("one byte short, new name") << -1 << false;
        QTest::newRow("just the size, new name") << 0 << false;
    }

    // A file-size limit that leaves out only the last byte still fails the whole export and
    // keeps the older file (or leaves none); a limit of exactly the file's size lets it through.
    void saveToBmpAtTheSizeLimit()
    {
        QFETCH(int, spare);
        QFETCH(bool, older);
        QTemporaryDir dir;
        const QString base = dir.filePath("picture");
        if (older)
            QVERIFY(writeOlderPicture(base));
        Barvekx control;
        applicationSettings(control, "AB 12");
        // At the default 400 × 173 this is 62 + 52 × 173 = 9058 bytes, so the limits are 9057 and
        // 9058.
        const int fileSize = 62 + (control.width() + 31) / 32 * 4 * control.height();
        qint16 result = -1;
        {
            LimiteTamano limit{rlim_t(fileSize + spare)};
            QVERIFY(limit.puesto());
            result = control.saveToBMP(base);
        }
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        if (spare < 0) {
            QCOMPARE(result, qint16(AutomationError::DiskFull));
            // A limit one byte short fails the whole export as a full disk does.
            QCOMPARE(left, older ? QStringList{"picture.bmp"} : QStringList());
            if (older) {
                QFile saved(base + ".bmp");
                QVERIFY(saved.open(QIODevice::ReadOnly));
                QCOMPARE(saved.readAll(), QByteArray("older"));
            }
        } else {
            QCOMPARE(result, qint16(0));
            QCOMPARE(left, QStringList{"picture.bmp"});
            QCOMPARE(QFileInfo(base + ".bmp").size(), qint64(fileSize));
            QCOMPARE(QImage(base + ".bmp").size(), control.size());
        }
    }

    void saveToBmpFailures()
    {
        QTemporaryDir dir;
        Barvekx control;
        applicationSettings(control, "AB 12");
        const QString missing = dir.filePath("missing/folder/picture");
        // A missing folder gives PathNotFound and no file.
        QCOMPARE(control.saveToBMP(missing), qint16(AutomationError::PathNotFound));
        QVERIFY(!QFile::exists(missing + ".bmp"));

        const QString isFolder = dir.filePath("folder");
        QVERIFY(QDir().mkpath(isFolder + ".bmp"));
        // A folder already under the .bmp name gives FileAccess.
        QCOMPARE(control.saveToBMP(isFolder), qint16(AutomationError::FileAccess));

        Barvekx empty;
        applicationSettings(empty, "AB 12");
        // A 0 by 0 control has no image to make.
        empty.resize(0, 0);
        QCOMPARE(empty.saveToBMP(dir.filePath("empty")), qint16(AutomationError::CannotCreateImage));
        QVERIFY(!QFile::exists(dir.filePath("empty.bmp")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());

        // That export stopped before its persistent image was on, so the control paints itself.
        empty.resize(300, 80);
        const QImage shown = empty.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown, savedPicture(empty).convertToFormat(QImage::Format_RGB32));
    }

    void repaintRule_data()
    {
        QTest::addColumn<bool>("userMode");
        QTest::addColumn<bool>("standAlone");
        QTest::addColumn<bool>("repaints");
        // userMode true is run time; designMode is its opposite, as checked below.
        QTest::newRow("run time") << true << false << false;
        QTest::newRow("design mode") << false << false << true;
        QTest::newRow("design mode, stand-alone") << false << true << false;
    }

    void repaintRule()
    {
        QFETCH(bool, userMode);
        QFETCH(bool, standAlone);
        QFETCH(bool, repaints);
        CountingBarvekx control;
        control.setAmbientUserMode(userMode);
        control.resize(300, 80);
        control.show();
        // Waits for the first paint, after which firstPaint is false and designMode is settled.
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        QTRY_VERIFY(control.paints > 0);
        QCOMPARE(control.designMode(), !userMode);
        QCOMPARE(control.firstPaint(), false);
        control.setStandAlone(standAlone);
        QCoreApplication::processEvents();

        const int before = control.paints;
        control.setPdfcode("x");
        control.setPdfColumns(3);
        control.setPdfbackColor(0xFFFFFF);
        QCoreApplication::processEvents();
        // Three setters give three paints in design mode, so each repaints on its own rather than
        // sharing one queued update; at run time or stand-alone none repaint.
        QCOMPARE(control.paints - before, repaints ? 3 : 0);

        const int afterLets = control.paints;
        control.setPdfECLevel(2); // never repaints
        // Turning standAlone on or off is itself no repaint.
        control.setStandAlone(!standAlone);
        QCoreApplication::processEvents();
        QCOMPARE(control.paints, afterLets);
    }

    void designModeSettledOnce()
    {
        Barvekx exported;
        exported.setAmbientUserMode(false);
        exported.resize(100, 40);
        // Because the export is the first paint, designMode keeps its false default even though
        // the ambient mode is design, and showing the control later does not change it.
        savedPicture(exported); // the export counts as the first paint
        exported.show();
        QVERIFY(QTest::qWaitForWindowExposed(&exported));
        QCOMPARE(exported.designMode(), false);
    }

    void paintCharWidthCodes_data()
    {
        QTest::addColumn<QString>("colors");
        QTest::addColumn<QString>("bars");
        QTest::addColumn<int>("barWidth");
        QTest::addColumn<int>("advance");
        // Digits are module widths: 8+1+1+1+1+1+1+3 = 17.
        QTest::newRow("digits") << "bwbwbwbw" << "81111113" << 1 << 17;
        // n and w count one module each: 3 modules × 2 pixels = 6.
        QTest::newRow("letters are one module") << "bwb" << "1nw" << 2 << 3;
        // Only the 2 moves the cursor, 2 modules × 3 pixels = 6, so 9, x and 0 take no room.
        QTest::newRow("unknown codes take no room") << "bwbw" << "9x02" << 3 << 2;
        // Only the two widths given count: 3 + 4 = 7.
        QTest::newRow("fewer widths than colours") << "bwbwb" << "34" << 1 << 7;
        // 7+1+1+3+1+1+1+2+1 = 18 modules.
        QTest::newRow("stop pattern") << "bwbwbwbwb" << "711311121" << 1 << 18;
    }

    void paintCharWidthCodes()
    {
        QFETCH(QString, colors);
        QFETCH(QString, bars);
        QFETCH(int, barWidth);
        QFETCH(int, advance);
        Barvekx control;
        control.resize(100, 30);
        control.setPdfbarWidth(qint16(barWidth));
        const qint16 start = control.cursorX();
        control.paintCharWithHeight(colors, bars, 0, 99);
        // The cursor advances by modules × barWidth.
        QCOMPARE(control.cursorX() - start, advance * barWidth);
        control.addBarWithHeight(5, true, 0, 1);
        // addBarWithHeight adds its width in pixels, not scaled by barWidth.
        QCOMPARE(control.cursorX() - start, advance * barWidth + 5);
    }

    void extenderSizeInTwips()
    {
        Barvekx control;
        control.setExtenderHeight(1170);
        control.setExtenderWidth(6000);
        // At 15 twips per pixel, 6000 / 15 = 400 and 1170 / 15 = 78.
        QCOMPARE(control.size(), QSize(400, 78));
        QCOMPARE(control.extenderWidth(), 6000.0f);
        QCOMPARE(control.extenderHeight(), 1170.0f);
        try {
            control.setExtenderHeight(-15);
            QFAIL("a negative height was taken");
        } catch (const AutomationError& e) {
            QCOMPARE(e.number(), int(AutomationError::InvalidPropertyValue));
        }
        // setSize takes pixels directly.
        control.setSize(120, 45);
        QCOMPARE(control.size(), QSize(120, 45));
    }

    void propertiesByDispatch_data()
    {
        QTest::addColumn<int>("dispId");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("standAlone") << dispid::standAlone << QVariant(true);
        QTest::newRow("pdfECLevel") << dispid::pdfECLevel << QVariant(4);
        QTest::newRow("pdfbarHeight") << dispid::pdfbarHeight << QVariant(4);
        QTest::newRow("pdfbarWidth") << dispid::pdfbarWidth << QVariant(2);
        QTest::newRow("pdfMode") << dispid::pdfMode << QVariant(1);
        QTest::newRow("pdfcode") << dispid::pdfcode << QVariant("Solicitud");
        QTest::newRow("pdfColumns") << dispid::pdfColumns << QVariant(15);
        QTest::newRow("pdfleftMargin") << dispid::pdfleftMargin << QVariant(11);
        QTest::newRow("pdftopMargin") << dispid::pdftopMargin << QVariant(12);
        QTest::newRow("pdfRows") << dispid::pdfRows << QVariant(5);
        QTest::newRow("pdfforeColor") << dispid::pdfforeColor << QVariant(0x80000012u);
        QTest::newRow("pdfbackColor") << dispid::pdfbackColor << QVariant(0xFFFFFFu);
    }

    void propertiesByDispatch()
    {
        QFETCH(int, dispId);
        QFETCH(QVariant, value);
        Barvekx control;
        QVariantList args{value};
        // A Let returns an empty QVariant.
        QVERIFY(!control.invoke(dispId, InvokeKind::PropertyPut, args).isValid());
        QVariantList none;
        const QVariant read = control.invoke(dispId, InvokeKind::PropertyGet, none);
        // Compared as text so the integer, unsigned and string cases share one check.
        QCOMPARE(read.toString(), value.toString());
        // Calling a property as a method throws.
        QVERIFY_THROWS_EXCEPTION(AutomationError, control.invoke(dispId, InvokeKind::Method, none));
    }

    void printRoutineByDispatch()
    {
        // What the print routine does: Lets by number, the extender's size, then the export.
        Barvekx control;
        const auto let = [&](qint32 id, const QVariant& v) {
            QVariantList args{v};
            control.invoke(id, InvokeKind::PropertyPut, args);
        };
        let(dispid::standAlone, true);
        let(dispid::pdfMode, 1);
        let(dispid::pdfcode, "12345678Z00123A15/12/202614:05:09V002003612345F");
        let(dispid::pdfbarHeight, 4);
        let(dispid::pdfColumns, 15);
        let(dispid::pdfleftMargin, 10);
        let(dispid::pdftopMargin, 10);
        let(dispid::pdfbackColor, 0xFFFFFF);
        control.setExtenderHeight(1170);
        control.setExtenderWidth(6000);
        QTemporaryDir dir;
        QVariantList path{dir.filePath("2026121514050905")};
        // By dispatch too, saveToBMP returns 0 and the bitmap has the 400 × 78 extender size.
        QCOMPARE(control.invoke(dispid::saveToBMP, InvokeKind::Method, path).toInt(), 0);
        QCOMPARE(QImage(dir.filePath("2026121514050905.bmp")).size(), QSize(400, 78));
    }

    void methodsByDispatch()
    {
        Barvekx control;
        QVariantList args{QByteArray("AB 12"), 5, 31};
        const QVariant symbol = control.invoke(dispid::PDF417_compact_text, InvokeKind::Method, args);
        // The by-reference column count writes back into args: 31 comes back as 1.
        QCOMPARE(args[2].toInt(), 1); // datacols comes back changed
        const auto codewords = symbol.value<QList<qint16>>();
        // With one column, 6 rows of 1 codeword.
        QCOMPARE(codewords.size(), 6 * 1);
        QCOMPARE(codewords.mid(1, 3), (QList<qint16>{1, 866, 32}));

        args = {QByteArray("12a"), 3, 10};
        // A non-digit makes numeric compaction return null.
        QVERIFY(control.invoke(dispid::PDF417_compact_numeric, InvokeKind::Method, args).isNull());
        args = {QByteArray("\x01\x02", 2), 2, 4};
        // After 901 the two bytes come out as their own values 1 and 2.
        QCOMPARE(control.invoke(dispid::PDF417_compact_binary, InvokeKind::Method, args).value<QList<qint16>>().mid(1, 3),
                 (QList<qint16>{901, 1, 2}));

        args = {QVariant::fromValue(QList<qint16>{4, 1, 866, 32}), 4};
        // Four data codewords plus the two correction codewords of level 0 give 6.
        control.invoke(dispid::genEC, InvokeKind::Method, args);
        QCOMPARE(args[0].value<QList<qint16>>().size(), 6);

        args = {QStringList{"x", "A1", "y", "A2"}, 2, "y"};
        // The list is read as two pairs; "y" is the key of the second, index 1.
        QCOMPARE(control.invoke(dispid::findChar, InvokeKind::Method, args).toInt(), 1);
        args = {0x1FEA8};
        // The 17-bit pattern comes back as its eight bar and space widths, summing to 17.
        QCOMPARE(control.invoke(dispid::toXSecuence, InvokeKind::Method, args).toString(), QString("81111113"));

        args = {3, 4};
        control.invoke(dispid::setSize, InvokeKind::Method, args);
        QCOMPARE(control.size(), QSize(3, 4));
        args = {};
        // The painting methods are only called through dispatch here; a 3 × 4 control leaves
        // nothing to compare.
        control.invoke(dispid::paintBarCode, InvokeKind::Method, args);
        args = {"bw", "22", 0, 0};
        control.invoke(dispid::paintCharWithHeight, InvokeKind::Method, args);
        args = {2, false, 0, 0};
        control.invoke(dispid::addBarWithHeight, InvokeKind::Method, args);
    }

    void dispatchErrors_data()
    {
        QTest::addColumn<int>("dispId");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<int>("error");
        // 438 for an unknown id or a Let on a method, 449 for a missing argument, 450 for one too
        // many, 13 for a wrong type, 6 for overflow and 9 for a count past the data.
        QTest::newRow("unknown member") << 0x6003FFFF << int(InvokeKind::Method) << QVariantList{} << 438;
        QTest::newRow("Let of a method") << dispid::saveToBMP << int(InvokeKind::PropertyPut) << QVariantList{1} << 438;
        QTest::newRow("missing argument") << dispid::setSize << int(InvokeKind::Method) << QVariantList{1} << 449;
        QTest::newRow("extra argument") << dispid::pdfRows << int(InvokeKind::PropertyGet) << QVariantList{1} << 450;
        QTest::newRow("text for a number") << dispid::pdfRows << int(InvokeKind::PropertyPut) << QVariantList{"x"} << 13;
        // 70000 passes qint16's 32767.
        QTest::newRow("overflow") << dispid::pdfColumns << int(InvokeKind::PropertyPut) << QVariantList{70000} << 6;
        QTest::newRow("bytes not an array") << dispid::PDF417_compact_text << int(InvokeKind::Method)
                                            << QVariantList{"AB", 2, 3} << 13;
        // Count 3 for a two-byte array.
        QTest::newRow("count past the bytes") << dispid::PDF417_compact_binary << int(InvokeKind::Method)
                                              << QVariantList{QByteArray("AB"), 3, 3} << 9;
        // genEC asked for 5 codewords from a 2-element list.
        QTest::newRow("genEC past the data") << dispid::genEC << int(InvokeKind::Method)
                                             << QVariantList{QVariantList{1, 2}, 5} << 9;
    }

    void dispatchErrors()
    {
        QFETCH(int, dispId);
        QFETCH(int, kind);
        QFETCH(QVariantList, args);
        QFETCH(int, error);
        Barvekx control;
        try {
            control.invoke(dispId, InvokeKind(kind), args);
            QFAIL("no error");
        } catch (const AutomationError& e) {
            QCOMPARE(e.number(), error);
        }
    }

private:
    static QImage blank(QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        // White is the 0xFFFFFF background that applicationSettings sets.
        image.fill(Qt::white);
        return image;
    }
};

QTEST_MAIN(TestBarvekx)
#include "tst_barvekx.moc"
