#include "Salida.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdio>
#include <cstdlib>

namespace Salida {

namespace {

// Las impresiones en segundo plano no escriben, pero el proceso puede
// terminar desde cualquier hilo que lo pida: una línea no se mezcla con otra.
QMutex& mutexSalida()
{
    static QMutex m;
    return m;
}

void escribeEn(std::FILE* destino, const QString& linea)
{
    const QByteArray utf8 = (linea + QLatin1Char('\n')).toUtf8();
    QMutexLocker bloqueo(&mutexSalida());
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), destino);
    std::fflush(destino);
}

} // namespace

void Escribe(const QString& linea)
{
    escribeEn(stdout, linea);
}

void Avisa(const QString& linea)
{
    escribeEn(stderr, linea);
}

QString EnUnaLinea(QString texto)
{
    texto.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    texto.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    texto.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    return texto;
}

void Termina(int estado)
{
    std::fflush(nullptr);
    std::exit(estado);
}

} // namespace Salida
