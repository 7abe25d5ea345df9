#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Una orden del guion, tal como está escrita, con su número de línea.
struct LineaGuion {
    int numero = 0;
    QString texto;

    // La palabra de la orden.
    QString orden() const;
    // Las palabras que siguen a la orden, separadas por blancos.
    QStringList argumentos() const;
    // Lo que sigue a las n primeras palabras y al blanco que las separa,
    // tal cual (el texto de ESCRIBE, con sus blancos).
    QString restoTras(int palabras) const;
};

// Lee un guion en UTF-8: una orden por línea; las líneas en blanco y las que
// empiezan por "#" no cuentan. Acepta finales de línea CR LF y una marca de
// orden de bytes al principio. Devuelve false si no puede leer el fichero.
bool LeeGuion(const QString& ruta, QVector<LineaGuion>& lineas);
