#pragma once

#include <QHash>
#include <QString>

#include <deque>
#include <thread>
#include <vector>

namespace plataforma::detalle {

// Textos de todos los recordsets, guardados una sola vez: cada celda de texto
// es un número de 4 bytes en lugar de un QString de 24. Las listas de plazas
// por Cuerpo copian los textos de los catálogos, y un mismo nombre de
// institución o de área se repite en miles de filas: así la instalación grande
// cabe en la memoria prevista.
//
// Un texto entra por su contenido; el que se lee de un recordset y se vuelve a
// guardar (una copia de fila a fila) se reconoce por su dirección, sin
// calcular su hash. Los textos no se liberan: son los de los catálogos, que
// duran toda la ejecución, y lo poco que teclea el usuario.
//
// Como los recordsets, vive en un solo hilo (el de la interfaz): no lleva
// cerrojo, que costaría tanto como la propia búsqueda, y usarla desde otro
// hilo termina el programa en lugar de mezclar textos.
class TablaTextos {
public:
    static constexpr quint32 Nulo = 0;
    static constexpr quint32 Vacio = 1;

    static TablaTextos& global();

    quint32 id(const QString& texto);
    // La referencia es estable mientras viva el programa.
    const QString& texto(quint32 id) const;
    // Si el número es de algún texto de la tabla.
    bool existe(quint32 id) const { return id < m_longitudes.size(); }
    // Su número de caracteres, sin tocar el texto: las copias de celda a celda
    // lo comprueban en cada celda, y los textos están repartidos por la memoria.
    qsizetype longitud(quint32 id) const
    {
        compruebaHilo();
        return m_longitudes[id];
    }

private:
    TablaTextos();

    void compruebaHilo() const;

    std::thread::id m_hilo;
    std::deque<QString> m_textos;
    std::vector<qsizetype> m_longitudes; // la de cada texto de m_textos
    QHash<QString, quint32> m_porContenido;
    QHash<const QChar*, quint32> m_porDireccion;
};

} // namespace plataforma::detalle
