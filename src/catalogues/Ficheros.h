#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace ModCargaFicheros {

// Lectura y escritura de ficheros enteros con los errores de la plataforma:
// 53 si no existe, 75 si es una carpeta, 70 si no se deja abrir, 76 si falta
// la carpeta de destino, 57 si falla la escritura.
QByteArray LeeFicheroEntero(const QString& ruta);

class FicheroSalida {
public:
    // Crea el fichero o lo reescribe: al cerrarlo, o al destruirlo sin
    // cerrar, tiene lo escrito y nada más.
    explicit FicheroSalida(const QString& ruta);
    ~FicheroSalida();
    FicheroSalida(const FicheroSalida&) = delete;
    FicheroSalida& operator=(const FicheroSalida&) = delete;

    void Escribe(QByteArrayView bytes);
    void Cierra();

private:
    QFile m_fichero;
};

} // namespace ModCargaFicheros
