// Escribe en su carpeta temporal, comprueba que limpiar no la toma por la de
// una ejecución muerta y termina en el acto, como tras el informe de error.
// Escribe "viva" si la carpeta sigue ahí después de limpiar.

#include "plataforma/nucleo/CarpetaTemporal.h"
#include "plataforma/nucleo/Terminador.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using plataforma::CarpetaTemporal;

int main()
{
    const QString carpeta = CarpetaTemporal::ruta();
    QFile f(carpeta + QStringLiteral("/Documento1.docx"));
    if (!f.open(QIODevice::WriteOnly))
        return 2;
    f.write("12345678Z");
    f.close();
    CarpetaTemporal::limpiaAbandonadas(QFileInfo(carpeta).absolutePath());
    if (QFileInfo::exists(f.fileName()))
        std::printf("viva\n");
    plataforma::TerminaPrograma(plataforma::kSalidaConError);
}
