#pragma once

#include <QDate>
#include <QString>

// Fecha escrita por el usuario como día, mes y año ("7/3/1985", "07-03-85",
// "7.3.1985"): uno o dos dígitos para el día y el mes, dos o cuatro para el año
// (con dos, de 1930 a 2029). Una fecha que no existe, o cualquier otro texto,
// da una fecha no válida.
QDate FechaTexto(const QString& texto);
