#include "Programa.h"

#include <QCoreApplication>

namespace Programa {

namespace {
QString& carpetaFijada()
{
    static QString carpeta;
    return carpeta;
}
} // namespace

QString Carpeta()
{
    if (!carpetaFijada().isEmpty())
        return carpetaFijada();
    return QCoreApplication::applicationDirPath();
}

void FijaCarpeta(const QString& carpeta)
{
    carpetaFijada() = carpeta;
}

QString Version()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMayor).arg(kVersionMenor).arg(kVersionRevision);
}

} // namespace Programa
