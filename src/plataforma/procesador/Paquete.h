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
    // Lo más que puede ocupar una parte descomprimida. Un documento de verdad
    // se queda muy lejos; uno que se infla hasta llenar la memoria no se abre.
    static constexpr qsizetype MaximoParte = qsizetype(64) << 20;
    // Y lo más que pueden ocupar todas juntas: muchas partes por debajo del
    // máximo tampoco llenan la memoria.
    static constexpr qsizetype MaximoTotal = qsizetype(256) << 20;

    // Lanza ErrorPrograma si el fichero no existe o no es un zip, y el 5792
    // (archivo dañado) si una parte pasa de MaximoParte o todas juntas de
    // MaximoTotal al descomprimirlas; lo uno y lo otro se ve antes de
    // descomprimir de más.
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
