// cifra ENTRADA SALIDA
//
// Cifra un catálogo llano para la carpeta de ficheros del programa: resta a
// cada byte de cada línea el desplazamiento que el programa suma al leerlo.
// Las líneas de la entrada acaban en CR LF, CR o LF; las de la salida, en CR LF.

#include "catalogues/Descifrado.h"

#include "plataforma/nucleo/ErrorPrograma.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

using namespace ModCargaFicheros;

namespace {

int falla(const QString& texto)
{
    std::fprintf(stderr, "cifra: %s\n", qPrintable(texto));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3)
        return falla(QStringLiteral("uso: cifra ENTRADA SALIDA"));

    QFile entrada(QString::fromLocal8Bit(argv[1]));
    if (!entrada.open(QIODevice::ReadOnly))
        return falla(QStringLiteral("no se puede leer %1: %2").arg(entrada.fileName(), entrada.errorString()));
    QByteArray datos = entrada.readAll();
    datos.replace("\r\n", "\r").replace('\n', '\r');

    QByteArray cifrado;
    cifrado.reserve(datos.size() + datos.size() / 16);
    int numero = 0;
    QString error;
    ParteLineas(datos, [&](QByteArrayView linea) {
        ++numero;
        if (!error.isEmpty())
            return;
        QByteArray bytes = linea.toByteArray();
        try {
            DesplazaBytes(bytes, static_cast<qint16>(-kDesplazamiento));
        } catch (const plataforma::ErrorPrograma&) {
            error = QStringLiteral("línea %1: hay un byte que no se puede cifrar").arg(numero);
            return;
        }
        // Un CR o un LF cifrados partirían la línea al leerla.
        if (bytes.contains('\r') || bytes.contains('\n')) {
            error = QStringLiteral("línea %1: hay un byte que cifrado sería un fin de línea").arg(numero);
            return;
        }
        cifrado.append(bytes).append("\r\n");
    });
    if (!error.isEmpty())
        return falla(error);

    QSaveFile salida(QString::fromLocal8Bit(argv[2]));
    if (!salida.open(QIODevice::WriteOnly) || salida.write(cifrado) != cifrado.size() || !salida.commit())
        return falla(QStringLiteral("no se puede escribir %1: %2").arg(salida.fileName(), salida.errorString()));
    return 0;
}
