#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace plataforma::procesador {

// Paquete zip de un documento (Office Open XML) en memoria: cada parte con su
// nombre, en el orden en que venía. Se lee entero y se escribe entero.
class Paquete {
public:
    // Lanza ErrorPrograma si el fichero no existe o no es un zip.
    static Paquete lee(const QString& ruta);

    // Escribe a un temporal en la misma carpeta y lo renombra.
    void escribe(const QString& ruta) const;

    bool contiene(const QString& nombre) const;
    const QByteArray& parte(const QString& nombre) const;
    void ponParte(const QString& nombre, QByteArray contenido);

private:
    std::vector<std::pair<QString, QByteArray>> m_partes;
};

} // namespace plataforma::procesador
