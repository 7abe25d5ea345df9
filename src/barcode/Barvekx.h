#pragma once

#include "barcode/BarvekExport.h"
#include "barcode/DispatchIds.h"
#include "barcode/OleColor.h"
#include "barcode/Pdf417Encoder.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace barvek {

class PropertyBag;

enum class InvokeKind { Method, PropertyGet, PropertyPut };

// The PDF417 barcode control. Hosts drive it through invoke() by dispatch identifier or through
// the typed members below, which share one implementation. Errors reach the caller as
// AutomationError; only paintBarCode and saveToBMP keep theirs to themselves.
class BARVEK_EXPORT Barvekx : public QWidget {
    Q_OBJECT

public:
    static constexpr char kProgId[] = "Barvek.Barvekx";
    static constexpr int kTwipsPerPixel = 15;

    explicit Barvekx(QWidget* parent = nullptr);
    ~Barvekx() override;

    // Properties. A Let stores what it is given; painting copes with any value.
    bool standAlone() const { return m_standAlone; }
    void setStandAlone(bool value);
    qint16 pdfRows() const { return m_encoder.pdfRows(); }
    void setPdfRows(qint16 value);
    qint16 pdfColumns() const { return m_pdfColumns; }
    void setPdfColumns(qint16 value);
    qint16 pdfECLevel() const { return m_encoder.pdfECLevel(); }
    void setPdfECLevel(qint16 value);
    qint16 pdfMode() const { return m_pdfMode; }
    void setPdfMode(qint16 value);
    qint16 pdfbarWidth() const { return m_pdfbarWidth; }
    void setPdfbarWidth(qint16 value);
    qint16 pdfbarHeight() const { return m_pdfbarHeight; }
    void setPdfbarHeight(qint16 value);
    QString pdfcode() const { return m_pdfcode; }
    void setPdfcode(const QString& value);
    qint16 pdftopMargin() const { return m_pdftopMargin; }
    void setPdftopMargin(qint16 value);
    qint16 pdfleftMargin() const { return m_pdfleftMargin; }
    void setPdfleftMargin(qint16 value);
    OleColor pdfforeColor() const { return m_pdfforeColor; }
    void setPdfforeColor(OleColor value);
    OleColor pdfbackColor() const { return m_pdfbackColor; }
    void setPdfbackColor(OleColor value);

    // State of the last paint.
    qint16 symbolRows() const { return m_encoder.symbolRows(); }
    bool firstPaint() const { return m_firstPaint; }
    bool designMode() const { return m_designMode; }
    qint16 cursorX() const { return m_cursorX; }
    qint16 cursorY() const { return m_cursorY; }

    // Encoding (see Pdf417Encoder); a null optional is the automation interface's Null.
    std::optional<CodewordArray> PDF417_compact_text(const QByteArray& B, qint16 length, qint16& datacols);
    std::optional<CodewordArray> PDF417_compact_binary(const QByteArray& B, qint16 length, qint16& datacols);
    std::optional<CodewordArray> PDF417_compact_numeric(const QByteArray& B, qint16 length, qint16& datacols);
    void genEC(CodewordArray& data, qint16 length) const;
    qint16 findChar(const QStringList& table, qint16 length, const QString& c) const;
    QString toXSecuence(qint32 cword) const;
    const Pdf417Tables& tables() const { return m_encoder.tables(); }
    const std::vector<std::int16_t>& ecCoefficients() const { return m_encoder.ecCoefficients(); }

    // Drawing, in pixels of the control's surface.
    void setSize(qint16 w, qint16 h);
    void paintBarCode();
    void paintCharWithHeight(const QString& patternColor, const QString& patternBars, qint16 y, qint16 Height);
    void addBarWithHeight(qint16 w, bool black, qint16 y, qint16 Height);
    // Writes f + ".bmp"; returns 0 or the number of the error that stopped it.
    qint16 saveToBMP(const QString& f);

    // The container's side: persisted properties, its user-mode flag, and the extender's size
    // in twips.
    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;
    bool ambientUserMode() const { return m_ambientUserMode; }
    void setAmbientUserMode(bool userMode) { m_ambientUserMode = userMode; }
    float extenderHeight() const;
    void setExtenderHeight(float twips);
    float extenderWidth() const;
    void setExtenderWidth(float twips);

    // Late-bound call by dispatch identifier. Arguments are by reference: an argument the member
    // changes is written back into args.
    QVariant invoke(qint32 dispId, InvokeKind kind, QVariantList& args);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // 24 bits per pixel, blue first: what the control shows. The exported picture has only the
    // fore and back colours, so painting keeps a plane of one bit per pixel beside the surface
    // (set where the fore colour was painted) and the export writes that plane.
    static constexpr QImage::Format kSurfaceFormat = QImage::Format_BGR888;

    void applyRepaintRule();
    template <class Paint>
    void drawRuns(std::string_view colors, std::string_view runs, Paint&& paint);
    template <class Paint>
    void fillBar(int w, bool black, Paint&& paint);
    void drawModules(std::uint64_t bars, int count, std::string_view colors, std::string_view runs, uchar* line,
                     uchar* plane);
    void fillBox(int x0, int x1, QRgb color, int y);
    uchar* surfaceLine(int y) const { return m_bits + y * m_stride; }
    uchar* planeLine(int y) { return m_plane.data() + y * m_planeStride; }
    void fillSpan(uchar* line, uchar* planeLine, int x0, int x1, QRgb color);
    void fillBackground(int from, int to);
    void prepareSurface();
    void bindSurface();
    void refreshPaintColors();
    void writeBitmap(const QString& path) const;

    Pdf417Encoder m_encoder;
    bool m_standAlone = false;
    qint16 m_pdfColumns = 10;
    qint16 m_pdfMode = 0;
    bool m_firstPaint = true;
    qint16 m_cursorX = 0;
    qint16 m_cursorY = 0;
    qint16 m_pdfbarWidth = 1;
    qint16 m_pdfbarHeight = 7;
    QString m_pdfcode;
    qint16 m_pdftopMargin = 10;
    qint16 m_pdfleftMargin = 10;
    bool m_designMode = false;
    OleColor m_pdfforeColor = kSystemButtonText;
    OleColor m_pdfbackColor = kSystemButtonFace;

    bool m_ambientUserMode = true;
    bool m_persistentImage = false;
    QImage m_surface;
    // The surface's pixels and size, taken once per paint instead of once per bar.
    uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    QRgb m_foreRgb = 0;
    QRgb m_backRgb = 0;
    // The pixels of four one-pixel modules, indexed by their bits (1 = bar, first module highest).
    std::array<std::array<uchar, 12>, 16> m_fourModules{};
    // One surface line in the background colour, padding included, copied onto every line the
    // symbol leaves blank; rebuilt when the width or the colour changes.
    QByteArray m_backLine;
    QRgb m_backLineRgb = 0;
    // One bit per pixel, first pixel highest, lines padded to four bytes as the bitmap file's
    // rows are, plus a few spare bytes so that a whole pattern is put with one 64-bit access.
    std::vector<uchar> m_plane;
    qsizetype m_planeStride = 0;
    // Set while an export paints: only the plane is painted, the surface is left as it was.
    bool m_planeOnly = false;
};

} // namespace barvek
