// The symbol both barcode benchmarks draw: a first-sheet text as the application prints it, with
// the printed application's settings (level 0, 15 columns, one pixel per module, four-pixel rows).
#pragma once

#include "barcode/Barvekx.h"

#include <QByteArray>
#include <QString>

namespace bench_symbol {

// The text cut or padded with blanks to the given length.
inline QByteArray applicationText(int length)
{
    QByteArray text = "12345678Z00123A15/12/202614:05:09P001Garc&ia|L&opez|Mar&ia Jos&e|12345678Z|19700101|"
                      "C/ Mayor 12, 3. B|28013|Madrid|600123456|00123|A|S|N|A|S|D|20250101|00000000|N|||S|1|"
                      "00456|N|0|Servicio de Urgencias del Hospital Universitario de Le&on|Consejer&ia de "
                      "Sanidad|Ense&nanza y formaci&on continuada: 120 horas (2019-2024)|||||F";
    text.resize(length, ' ');
    return text;
}

inline void prepare(barvek::Barvekx& control, int length)
{
    control.setStandAlone(true);
    control.setPdfMode(1);
    control.setPdfcode(QString::fromLatin1(applicationText(length)));
    control.setPdfbarHeight(4);
    control.setPdfColumns(15);
    control.setPdfleftMargin(10);
    control.setPdftopMargin(10);
    control.setPdfbackColor(0xFFFFFF);
    control.setExtenderHeight(2600);
    control.setExtenderWidth(6000);
}

} // namespace bench_symbol
