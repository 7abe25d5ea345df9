#pragma once

#include <QByteArray>
#include <QString>

namespace plataforma {

// Página de códigos "ANSI" (Windows-1252) y "OEM" (850). Lo que no tiene
// representación en la página de destino se escribe '?'.
QString DesdeAnsi(QByteArrayView bytes);
QByteArray HaciaAnsi(QStringView texto);
QString DesdeOem(QByteArrayView bytes);
QByteArray HaciaOem(QStringView texto);

} // namespace plataforma
