// barvek-simbolo MODO NIVEL COLUMNAS TEXTO FICHERO
//
// Paints TEXTO (UTF-8) with the printed application's settings, writes FICHERO.bmp and prints
// the codeword array, or NULL, on one line. Exits with saveToBMP's result.
#include "barcode/AnsiCodePage.h"
#include "barcode/Barvekx.h"

#include <QApplication>
#include <cstdio>
#include <string>

using barvek::Barvekx;

namespace {

bool toInt16(const char* text, qint16& value)
{
    bool ok = false;
    value = QByteArray(text).toShort(&ok);
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    qint16 mode = 0;
    qint16 level = 0;
    qint16 columns = 0;
    if (argc != 6 || !toInt16(argv[1], mode) || !toInt16(argv[2], level) || !toInt16(argv[3], columns)) {
        std::fprintf(stderr, "usage: barvek-simbolo MODO NIVEL COLUMNAS TEXTO FICHERO\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    Barvekx control;
    control.setStandAlone(true);
    control.setPdfMode(mode);
    control.setPdfECLevel(level);
    control.setPdfColumns(columns);
    control.setPdfcode(QString::fromUtf8(argv[4]));
    control.setPdfbarHeight(4);
    control.setPdfleftMargin(10);
    control.setPdftopMargin(10);
    control.setPdfbarWidth(1);
    control.setPdfbackColor(0xFFFFFF);

    // The compaction the paint is about to make, to print it and to size the control around it.
    const QString code = control.pdfcode();
    const auto ansi = barvek::toAnsiBytes({reinterpret_cast<const char16_t*>(code.utf16()), std::size_t(code.size())});
    const QByteArray bytes(reinterpret_cast<const char*>(ansi.data()), qsizetype(ansi.size()));
    const auto length = static_cast<qint16>(bytes.size());
    std::optional<barvek::CodewordArray> symbol;
    switch (control.pdfMode()) {
    case 0:
        symbol = control.PDF417_compact_binary(bytes, length, columns);
        break;
    case 1:
        symbol = control.PDF417_compact_text(bytes, length, columns);
        break;
    case 2:
        symbol = control.PDF417_compact_numeric(bytes, length, columns);
        break;
    }

    std::string line;
    if (!symbol) {
        line = "NULL";
    } else {
        for (std::int16_t codeword : *symbol)
            line += (line.empty() ? "" : " ") + std::to_string(codeword);
    }
    std::printf("%s\n", line.c_str());

    const int rowWidth = (17 * (columns + 3) + 18) * control.pdfbarWidth();
    const int rows = std::max<int>(control.symbolRows(), 1);
    control.resize(2 * control.pdfleftMargin() + rowWidth, 2 * control.pdftopMargin() + rows * control.pdfbarHeight());
    return control.saveToBMP(QString::fromUtf8(argv[5]));
}
