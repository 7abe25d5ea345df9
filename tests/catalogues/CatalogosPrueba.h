#pragma once

#include "catalogues/Descifrado.h"

#include "plataforma/nucleo/CodePage.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// Carpeta de catálogos temporal para las pruebas: escribe ficheros cifrados
// (como los deja `cifra`) o llanos, y lee lo que quedó en ella.
class CarpetaCatalogos {
public:
    CarpetaCatalogos() { QVERIFY(m_dir.isValid()); }

    // Ruta con la barra final, como strRutaFicheros.
    QString ruta() const { return m_dir.path() + QLatin1Char('/'); }

    // Bytes ANSI tal cual; cada línea se cifra y acaba en CR LF.
    void cifrado(const QString& nombre, const QList<QByteArray>& lineas) const
    {
        QByteArray datos;
        for (QByteArray linea : lineas) {
            ModCargaFicheros::DesplazaBytes(linea, static_cast<qint16>(-ModCargaFicheros::kDesplazamiento));
            datos += linea + "\r\n";
        }
        escribe(nombre, datos);
    }

    // Cómodo para texto: cada línea pasa a ANSI antes de cifrarse.
    void cifrado(const QString& nombre, const QStringList& lineas) const
    {
        QList<QByteArray> bytes;
        for (const QString& linea : lineas)
            bytes.append(plataforma::HaciaAnsi(linea));
        cifrado(nombre, bytes);
    }

    void escribe(const QString& nombre, const QByteArray& datos) const
    {
        QFile f(ruta() + nombre);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(datos);
    }

    QByteArray lee(const QString& nombre) const
    {
        QFile f(ruta() + nombre);
        if (!f.open(QIODevice::ReadOnly))
            return "<no existe>";
        return f.readAll();
    }

private:
    QTemporaryDir m_dir;
};

// Cifra bytes sueltos (sin fines de línea), para montar ficheros a mano.
inline QByteArray Cifra(QByteArray bytes)
{
    ModCargaFicheros::DesplazaBytes(bytes, static_cast<qint16>(-ModCargaFicheros::kDesplazamiento));
    return bytes;
}
