#include "barcode/Barvekx.h"

#include "barcode/AnsiCodePage.h"
#include "barcode/AutomationValues.h"
#include "barcode/BitmapFile.h"
#include "barcode/PropertyBag.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QtEndian>
#include <array>
#include <cstring>
#include <limits>

namespace barvek {

namespace {

const QString kNewInstanceCode = QStringLiteral("This is a PDF417 Barcode");
const QString kStoredInstanceCode = QStringLiteral("This is a test");
constexpr char kPatternColors[] = "bwbwbwbw";
constexpr char kStopColors[] = "bwbwbwbwb";

qint16 checkedInt16(int value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw AutomationError(AutomationError::Overflow, "Overflow");
    return static_cast<qint16>(value);
}

int modulesOf(char widthCode)
{
    if (widthCode == '1' || widthCode == 'n' || widthCode == 'w')
        return 1;
    if (widthCode >= '2' && widthCode <= '8')
        return widthCode - '0';
    return 0;
}

// A colour as the surface stores it: blue, green, red.
struct Bgr {
    explicit Bgr(QRgb rgb)
        : b(uchar(qBlue(rgb)))
        , g(uchar(qGreen(rgb)))
        , r(uchar(qRed(rgb)))
    {
    }
    void put(uchar* at) const
    {
        at[0] = b;
        at[1] = g;
        at[2] = r;
    }
    uchar b, g, r;
};

void fillPixels(uchar* line, int x0, int x1, QRgb rgb)
{
    const Bgr color(rgb);
    for (uchar *p = line + 3 * x0, *end = line + 3 * x1; p != end; p += 3)
        color.put(p);
}

// Sets (or clears) the plane's bits for pixels x0 to x1, first pixel highest.
void fillBits(uchar* line, int x0, int x1, bool set)
{
    if (x0 >= x1)
        return;
    const int first = x0 >> 3;
    const int last = (x1 - 1) >> 3;
    const uchar head = uchar(0xFFu >> (x0 & 7));
    const uchar tail = uchar(0xFFu << (7 - ((x1 - 1) & 7)));
    const auto put = [set](uchar& byte, uchar mask) { byte = set ? uchar(byte | mask) : uchar(byte & ~mask); };
    if (first == last) {
        put(line[first], uchar(head & tail));
        return;
    }
    put(line[first], head);
    if (last > first + 1)
        std::memset(line + first + 1, set ? 0xFF : 0x00, std::size_t(last - first - 1));
    put(line[last], tail);
}

// Puts count bits (at most 57), the highest first, at pixel x: one big-endian 64-bit read and
// write of the bytes they fall in, which the plane's spare bytes keep inside it.
void putBits(uchar* line, int x, std::uint64_t bits, int count)
{
    if (count <= 0)
        return;
    uchar* at = line + (x >> 3);
    const int shift = 64 - (x & 7) - count;
    const std::uint64_t mask = (~std::uint64_t(0) >> (64 - count)) << shift;
    const std::uint64_t word = qFromBigEndian<std::uint64_t>(at);
    qToBigEndian<std::uint64_t>((word & ~mask) | ((bits << shift) & mask), at);
}

// A run string read as painting reads it, one bit per module, 1 for a bar, first module highest.
// A pattern has at most eight runs of up to eight modules, so 64 bits hold it.
struct Modules {
    std::uint64_t bars = 0;
    int count = 0;
};

Modules modulesOfRuns(std::string_view colors, std::string_view runs)
{
    Modules out;
    for (std::size_t i = 0; i < colors.size() && i < runs.size(); ++i) {
        for (int m = modulesOf(runs[i]); m > 0; --m) {
            out.bars = (out.bars << 1) | (colors[i] == 'b' ? 1 : 0);
            ++out.count;
        }
    }
    return out;
}

// Every pattern the symbol is made of, as modules.
struct ModuleTables {
    std::string startRuns = Pdf417Encoder::toXSecuence(kStartPattern);
    Modules start = modulesOfRuns(kPatternColors, startRuns);
    Modules stop = modulesOfRuns(kStopColors, kStopRuns);
    std::array<std::array<Modules, kCodewordCount>, kClusterCount> patterns;

    ModuleTables()
    {
        const Pdf417Tables& tables = Pdf417Tables::shared();
        for (int cluster = 0; cluster < kClusterCount; ++cluster) {
            for (int value = 0; value < kCodewordCount; ++value) {
                const auto& runs = tables.patternRuns[cluster][value];
                patterns[cluster][value] = modulesOfRuns(kPatternColors, {runs.data(), runs.size()});
            }
        }
    }
};

const ModuleTables& moduleTables()
{
    static const ModuleTables tables;
    return tables;
}

// Each step of the paint routine that fails is skipped and the paint goes on.
template <class F>
void skipOnError(F&& step)
{
    try {
        step();
    } catch (...) {
    }
}

QByteArray ansiBytesOf(const QString& text)
{
    const auto bytes = toAnsiBytes({reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())});
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

int pixelsOfTwips(float twips)
{
    const double pixels = std::nearbyint(double(twips) / Barvekx::kTwipsPerPixel);
    if (!(pixels >= 0 && pixels <= QWIDGETSIZE_MAX))
        throw AutomationError(AutomationError::InvalidPropertyValue, "Invalid property value");
    return static_cast<int>(pixels);
}

} // namespace

Barvekx::Barvekx(QWidget* parent)
    : QWidget(parent)
    , m_pdfcode(kNewInstanceCode)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPdfECLevel(0);
}

Barvekx::~Barvekx() = default;

void Barvekx::applyRepaintRule()
{
    if (!m_standAlone && m_designMode)
        repaint();
}

void Barvekx::setStandAlone(bool value)
{
    m_standAlone = value;
}

void Barvekx::setPdfRows(qint16 value)
{
    m_encoder.setPdfRows(value);
    applyRepaintRule();
}

void Barvekx::setPdfColumns(qint16 value)
{
    m_pdfColumns = value;
    applyRepaintRule();
}

void Barvekx::setPdfECLevel(qint16 value)
{
    m_encoder.setPdfECLevel(value);
}

void Barvekx::setPdfMode(qint16 value)
{
    m_pdfMode = value;
    applyRepaintRule();
}

void Barvekx::setPdfbarWidth(qint16 value)
{
    m_pdfbarWidth = value;
    applyRepaintRule();
}

void Barvekx::setPdfbarHeight(qint16 value)
{
    m_pdfbarHeight = value;
    applyRepaintRule();
}

void Barvekx::setPdfcode(const QString& value)
{
    m_pdfcode = value;
    applyRepaintRule();
}

void Barvekx::setPdftopMargin(qint16 value)
{
    m_pdftopMargin = value;
    applyRepaintRule();
}

void Barvekx::setPdfleftMargin(qint16 value)
{
    m_pdfleftMargin = value;
    applyRepaintRule();
}

void Barvekx::setPdfforeColor(OleColor value)
{
    m_pdfforeColor = value;
    applyRepaintRule();
}

void Barvekx::setPdfbackColor(OleColor value)
{
    // Also the colour the surface is cleared to. The widget's palette is left alone: changing it
    // would repaint the control, which only the repaint rule may do.
    m_pdfbackColor = value;
    applyRepaintRule();
}

std::optional<CodewordArray> Barvekx::PDF417_compact_text(const QByteArray& B, qint16 length, qint16& datacols)
{
    return withAutomationErrors([&] {
        return m_encoder.PDF417_compact_text({reinterpret_cast<const std::uint8_t*>(B.constData()),
                                              static_cast<std::size_t>(B.size())},
                                             length, datacols);
    });
}

std::optional<CodewordArray> Barvekx::PDF417_compact_binary(const QByteArray& B, qint16 length, qint16& datacols)
{
    return withAutomationErrors([&] {
        return m_encoder.PDF417_compact_binary({reinterpret_cast<const std::uint8_t*>(B.constData()),
                                                static_cast<std::size_t>(B.size())},
                                               length, datacols);
    });
}

std::optional<CodewordArray> Barvekx::PDF417_compact_numeric(const QByteArray& B, qint16 length, qint16& datacols)
{
    return withAutomationErrors([&] {
        return m_encoder.PDF417_compact_numeric({reinterpret_cast<const std::uint8_t*>(B.constData()),
                                                 static_cast<std::size_t>(B.size())},
                                                length, datacols);
    });
}

void Barvekx::genEC(CodewordArray& data, qint16 length) const
{
    withAutomationErrors([&] { m_encoder.genEC(data, length); });
}

qint16 Barvekx::findChar(const QStringList& table, qint16 length, const QString& c) const
{
    std::vector<std::string> flat;
    flat.reserve(table.size());
    for (const QString& entry : table)
        flat.push_back(entry.toStdString());
    return Pdf417Encoder::findChar(flat, length, c.toStdString());
}

QString Barvekx::toXSecuence(qint32 cword) const
{
    return QString::fromStdString(Pdf417Encoder::toXSecuence(cword));
}

void Barvekx::setSize(qint16 w, qint16 h)
{
    resize(width(), h);
    resize(w, height());
}

void Barvekx::refreshPaintColors()
{
    // The picture is made for printing: system colours resolve against the light palette, so
    // that a dark desktop theme does not give white bars on the white page.
    const QPalette& p = m_persistentImage ? printPalette() : palette();
    m_foreRgb = translateOleColor(m_pdfforeColor, p).rgb();
    m_backRgb = translateOleColor(m_pdfbackColor, p).rgb();
}

void Barvekx::prepareSurface()
{
    if (m_surface.size() != size())
        m_surface = QImage(size(), kSurfaceFormat);
}

void Barvekx::bindSurface()
{
    // Non-const access detaches a shared surface: done here once, not for every bar.
    m_bits = m_surface.bits();
    m_stride = m_surface.bytesPerLine();
    m_width = m_surface.width();
    m_height = m_surface.height();
    m_planeStride = (qsizetype(m_width) + 31) / 32 * 4;
    const std::size_t planeSize = std::size_t(m_planeStride) * std::size_t(m_height) + sizeof(std::uint64_t);
    if (m_plane.size() != planeSize)
        m_plane.assign(planeSize, 0);
}

void Barvekx::fillSpan(uchar* line, uchar* planeLine, int x0, int x1, QRgb color)
{
    if (line)
        fillPixels(line, x0, x1, color);
    fillBits(planeLine, x0, x1, color == m_foreRgb);
}

void Barvekx::fillBackground(int from, int to)
{
    if (from >= to)
        return;
    std::memset(planeLine(from), 0, std::size_t(m_planeStride) * std::size_t(to - from));
    if (m_planeOnly)
        return;
    if (m_backLine.size() != m_stride || m_backLineRgb != m_backRgb) {
        m_backLine = QByteArray(m_stride, '\0'); // the padding stays zero, as the file wants it
        fillPixels(reinterpret_cast<uchar*>(m_backLine.data()), 0, m_width, m_backRgb);
        m_backLineRgb = m_backRgb;
    }
    for (int y = from; y < to; ++y)
        std::memcpy(surfaceLine(y), m_backLine.constData(), size_t(m_stride));
}

void Barvekx::paintBarCode()
{
    skipOnError([&] {
        prepareSurface();
        refreshPaintColors();
    });
    bindSurface();
    m_cursorX = m_pdfleftMargin;
    m_cursorY = m_pdftopMargin;
    if (m_pdfbarHeight == 0)
        m_pdfbarHeight = 6; // stored without the Let: a refresh here would paint inside the paint

    // A text longer than a 16-bit count can never fit a symbol: it is not compacted at all.
    std::optional<QByteArray> bytes;
    skipOnError([&] {
        checkedInt16(int(m_pdfcode.size()));
        bytes = ansiBytesOf(m_pdfcode);
    });
    std::optional<CodewordArray> symbol;
    skipOnError([&] {
        if (!bytes)
            return;
        const auto length = static_cast<qint16>(bytes->size());
        switch (m_pdfMode) {
        case 0:
            symbol = PDF417_compact_binary(*bytes, length, m_pdfColumns);
            break;
        case 1:
            symbol = PDF417_compact_text(*bytes, length, m_pdfColumns);
            break;
        case 2:
            symbol = PDF417_compact_numeric(*bytes, length, m_pdfColumns);
            break;
        default:
            break;
        }
    });

    // Every bar of a row covers the same lines, so a row is painted on its first line and that
    // line is copied onto the others. Rows follow one another a bar height apart or, once the
    // cursor can no longer move, lie on the very lines of the row before: a row's lines are
    // either untouched or all alike when it starts. Lines no row reaches get the background.
    const ModuleTables& modules = moduleTables();
    for (unsigned four = 0; !m_planeOnly && four < m_fourModules.size(); ++four) {
        for (int m = 0; m < 4; ++m)
            Bgr((four >> (3 - m)) & 1 ? m_foreRgb : m_backRgb).put(m_fourModules[four].data() + 3 * m);
    }
    const int rows = symbolRows();
    const int a = (rows - 1) / 3;
    const int b = pdfECLevel() * 3 + (rows - 1) % 3;
    const int c = m_pdfColumns - 1;
    const std::string_view startRuns = modules.startRuns;
    int blankFrom = 0; // lines above it are painted
    std::size_t next = 0;
    for (int r = 0; r < rows; ++r) {
        m_cursorX = m_pdfleftMargin;
        const int cluster = r % 3;
        const int g = 30 * (r / 3);
        const int left = g + (cluster == 0 ? a : cluster == 1 ? b : c);
        const int right = g + (cluster == 0 ? c : cluster == 1 ? a : b);
        const int y0 = std::max(0, int(m_cursorY));
        const int y1 = std::min(m_height, m_cursorY + int(m_pdfbarHeight));
        // The row's first surface line (none when only the plane is painted) and plane line,
        // both null when the row lies outside the picture.
        uchar* line = nullptr;
        uchar* plane = nullptr;
        if (y0 < y1) {
            line = m_planeOnly ? nullptr : surfaceLine(y0);
            plane = planeLine(y0);
            if (y0 >= blankFrom)
                fillBackground(blankFrom, y0 + 1);
        }

        const auto pattern = [&](int value) {
            // A value without a pattern is left out and takes no room.
            if (value < 0 || value >= kCodewordCount)
                return;
            const auto& runs = tables().patternRuns[cluster][value];
            const Modules& m = modules.patterns[cluster][value];
            drawModules(m.bars, m.count, kPatternColors, {runs.data(), runs.size()}, line, plane);
        };
        skipOnError([&] { drawModules(modules.start.bars, modules.start.count, kPatternColors, startRuns, line, plane); });
        skipOnError([&] { pattern(left); });
        for (int column = 0; column < m_pdfColumns; ++column) {
            if (!symbol || next >= symbol->size())
                break;
            const int value = (*symbol)[next++];
            skipOnError([&] { pattern(value); });
        }
        skipOnError([&] { pattern(right); });
        skipOnError([&] { drawModules(modules.stop.bars, modules.stop.count, kStopColors, kStopRuns, line, plane); });

        if (plane) {
            for (int y = y0 + 1; y < y1; ++y) {
                if (line)
                    std::memcpy(surfaceLine(y), line, size_t(m_stride));
                std::memcpy(planeLine(y), plane, size_t(m_planeStride));
            }
            blankFrom = std::max(blankFrom, y1);
        }
        skipOnError([&] { m_cursorY = checkedInt16(m_cursorY + m_pdfbarHeight); });
    }
    fillBackground(blankFrom, m_height);
}

void Barvekx::drawModules(std::uint64_t bars, int count, std::string_view colors, std::string_view runs,
                          uchar* line, uchar* plane)
{
    // Bars that land whole inside the line, with no position beyond 16 bits, are painted module
    // by module: the pixels the runs give, without their clipping and checks.
    const int width = m_pdfbarWidth;
    const int x = m_cursorX;
    if (width < 1 || x < 0 || x + count * width > std::min(m_width, int(std::numeric_limits<qint16>::max()))) {
        drawRuns(colors, runs, [this, line, plane](int x0, int x1, QRgb color) {
            if (plane)
                fillSpan(line, plane, x0, x1, color);
        });
        return;
    }
    if (line) {
        uchar* p = line + 3 * x;
        int m = count;
        if (width == 1) {
            // Four modules at a time, from the pixels of all sixteen bar and space combinations.
            for (; m >= 4; m -= 4, p += 12)
                std::memcpy(p, m_fourModules[(bars >> (m - 4)) & 0xF].data(), 12);
        }
        const Bgr fore(m_foreRgb);
        const Bgr back(m_backRgb);
        while (m-- > 0) {
            const Bgr& color = (bars >> m) & 1 ? fore : back;
            for (int i = 0; i < width; ++i, p += 3)
                color.put(p);
        }
    }
    if (plane) {
        if (width == 1) {
            putBits(plane, x, bars, count);
        } else {
            for (int i = 0; i < count; ++i)
                fillBits(plane, x + i * width, x + (i + 1) * width, (bars >> (count - 1 - i)) & 1);
        }
    }
    m_cursorX = static_cast<qint16>(x + count * width);
}

template <class Paint>
void Barvekx::drawRuns(std::string_view colors, std::string_view runs, Paint&& paint)
{
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const int modules = i < runs.size() ? modulesOf(runs[i]) : 0;
        if (modules == 0)
            continue;
        const int w = modules * m_pdfbarWidth;
        fillBar(checkedInt16(w), colors[i] == 'b', paint);
    }
}

template <class Paint>
void Barvekx::fillBar(int w, bool black, Paint&& paint)
{
    const qint16 nextX = checkedInt16(m_cursorX + w);
    const int x0 = std::max(0, int(m_cursorX));
    const int x1 = std::min(m_width, m_cursorX + w);
    if (x0 < x1)
        paint(x0, x1, black ? m_foreRgb : m_backRgb);
    m_cursorX = nextX;
}

void Barvekx::fillBox(int x0, int x1, QRgb color, int y)
{
    // The box is always a row high, whatever height the caller names.
    const int y0 = std::max(0, y);
    const int y1 = std::min(m_height, y + int(m_pdfbarHeight));
    for (int row = y0; row < y1; ++row)
        fillSpan(surfaceLine(row), planeLine(row), x0, x1, color);
}

void Barvekx::paintCharWithHeight(const QString& patternColor, const QString& patternBars, qint16 y, qint16 Height)
{
    refreshPaintColors();
    prepareSurface();
    const QByteArray colors = patternColor.toLatin1();
    const QByteArray runs = patternBars.toLatin1();
    bindSurface();
    drawRuns({colors.constData(), std::size_t(colors.size())}, {runs.constData(), std::size_t(runs.size())},
             [&](int x0, int x1, QRgb color) { fillBox(x0, x1, color, y); });
}

void Barvekx::addBarWithHeight(qint16 w, bool black, qint16 y, qint16 Height)
{
    refreshPaintColors();
    prepareSurface();
    bindSurface();
    fillBar(w, black, [&](int x0, int x1, QRgb color) { fillBox(x0, x1, color, y); });
}

qint16 Barvekx::saveToBMP(const QString& f)
{
    try {
        // Only an image that exists counts as switched on; a failure here must not leave the
        // control showing a picture that was never made instead of painting itself.
        if (m_surface.isNull() || m_surface.size() != size())
            m_surface = QImage(size(), kSurfaceFormat);
        if (m_surface.isNull())
            throw AutomationError(AutomationError::CannotCreateImage, "Can't create AutoRedraw image");
        m_persistentImage = true;
        m_firstPaint = false;
        // The file is made from the plane alone: switched off again, the control paints the
        // whole surface anew before showing it. An export that fails leaves the image on, so
        // the surface then gets the picture too, as the control shows it from there on.
        m_planeOnly = true;
        const auto surfaceIfStillOn = qScopeGuard([this] {
            m_planeOnly = false;
            if (m_persistentImage)
                skipOnError([this] { paintBarCode(); });
        });
        paintBarCode();
        writeBitmap(f + QLatin1String(".bmp"));
        m_persistentImage = false;
        return 0;
    } catch (const AutomationError& e) {
        return static_cast<qint16>(e.number());
    } catch (const std::bad_alloc&) {
        return AutomationError::OutOfMemory;
    }
}

void Barvekx::writeBitmap(const QString& path) const
{
    writeBitmapFile(path, TwoColourPicture{m_plane.data(), m_width, m_height, m_backRgb, m_foreRgb});
}

void Barvekx::paintEvent(QPaintEvent* event)
{
    if (m_firstPaint)
        m_designMode = !m_ambientUserMode;
    if (!m_persistentImage)
        paintBarCode();
    m_firstPaint = false;
    QPainter painter(this);
    painter.drawImage(event->rect(), m_surface, event->rect());
}

void Barvekx::readProperties(const PropertyBag& bag)
{
    m_pdfcode = toText(bag.readProperty(QStringLiteral("pdfCode"), kStoredInstanceCode));
    setPdfMode(toInt16(bag.readProperty(QStringLiteral("pdfMode"), 0)));
    setPdfECLevel(toInt16(bag.readProperty(QStringLiteral("pdfECLevel"), 0)));
    setPdfbarWidth(toInt16(bag.readProperty(QStringLiteral("pdfbarWidth"), 1)));
    setPdfbarHeight(toInt16(bag.readProperty(QStringLiteral("pdfbarHeight"), 7)));
    setPdfleftMargin(toInt16(bag.readProperty(QStringLiteral("pdfleftMargin"), 10)));
    setPdftopMargin(toInt16(bag.readProperty(QStringLiteral("pdftopMargin"), 10)));
    setPdfColumns(toInt16(bag.readProperty(QStringLiteral("pdfColumns"), 10)));
    setPdfRows(toInt16(bag.readProperty(QStringLiteral("pdfRows"), 0)));
    setPdfbackColor(toOleColor(bag.readProperty(QStringLiteral("pdfbackColor"), m_pdfbackColor)));
    setPdfforeColor(toOleColor(bag.readProperty(QStringLiteral("pdfForeColor"), m_pdfforeColor)));
}

void Barvekx::writeProperties(PropertyBag& bag) const
{
    bag.writeProperty(QStringLiteral("pdfCode"), m_pdfcode);
    bag.writeProperty(QStringLiteral("pdfMode"), int(m_pdfMode));
    bag.writeProperty(QStringLiteral("pdfECLevel"), int(pdfECLevel()));
    bag.writeProperty(QStringLiteral("pdfbarWidth"), int(m_pdfbarWidth));
    bag.writeProperty(QStringLiteral("pdfbarHeight"), int(m_pdfbarHeight));
    bag.writeProperty(QStringLiteral("pdfleftMargin"), int(m_pdfleftMargin));
    bag.writeProperty(QStringLiteral("pdftopMargin"), int(m_pdftopMargin));
    bag.writeProperty(QStringLiteral("pdfColumns"), int(m_pdfColumns));
    bag.writeProperty(QStringLiteral("pdfRows"), int(pdfRows()));
    bag.writeProperty(QStringLiteral("pdfbackColor"), uint(m_pdfbackColor));
    bag.writeProperty(QStringLiteral("pdfForeColor"), uint(m_pdfforeColor));
}

float Barvekx::extenderHeight() const
{
    return float(height() * kTwipsPerPixel);
}

void Barvekx::setExtenderHeight(float twips)
{
    resize(width(), pixelsOfTwips(twips));
}

float Barvekx::extenderWidth() const
{
    return float(width() * kTwipsPerPixel);
}

void Barvekx::setExtenderWidth(float twips)
{
    resize(pixelsOfTwips(twips), height());
}

} // namespace barvek
