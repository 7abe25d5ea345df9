#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Lo que el guardado del par deja escrito en su carpeta oculta para que un
// arranque posterior lo termine o lo deshaga. Se lee solo tal como lo
// escribe el programa, byte a byte: cualquier otra cosa no es una marca.
namespace guardado {

// Lo que distingue a un fichero de cualquier otro que ocupe después su
// nombre: el nodo, el tamaño y la hora de modificación, que un cambio de
// nombre no toca. Lo que no es un fichero normal (una carpeta, un enlace) es
// "otra cosa", sin más.
struct Identidad {
    enum Tipo : quint8 { Ausente, Otro, Fichero };
    Tipo tipo = Ausente;
    quint64 nodo = 0;
    quint64 tamano = 0;
    quint64 segundos = 0;
    quint64 nanos = 0;

    bool operator==(const Identidad&) const = default;
    bool esFichero() const { return tipo == Fichero; }
};

Identidad IdentidadDe(const QString& ruta);

// El XML del par de un documento: el mismo nombre, con ".xml".
QString XmlDe(const QString& doc);

// Un par nuevo completo: de cada fichero guardado, cómo estaba al empezar a
// ponerlo y cuál es el nuevo.
struct Marca {
    QString doc;
    QString xml;
    Identidad docAntes, docNuevo, xmlAntes, xmlNuevo;

    bool habiaXml() const { return xmlAntes.tipo != Identidad::Ausente; }
};

// "listo": el nombre del documento y las identidades, el de antes y el nuevo
// de cada fichero, en dos líneas.
QByteArray TextoListo(const Marca& m);
// "deshacer": delante, lo que hay que hacer: "1", volver al XML anterior (su
// copia es anterior.xml); "0", quitar el XML puesto, porque no lo había.
// Después, la marca del par: solo se quita el XML que puso el guardado, y
// solo junto al documento que encontró.
QByteArray TextoDeshacer(const Marca& m);

std::optional<Marca> LeeListo(const QString& ruta);
std::optional<Marca> LeeDeshacer(const QString& ruta);

// Un fichero normal y corto de una carpeta oculta, sin seguir enlaces ni
// esperar a nadie (una tubería con ese nombre no es del programa).
std::optional<QByteArray> LeeCorto(const QString& ruta);

} // namespace guardado
