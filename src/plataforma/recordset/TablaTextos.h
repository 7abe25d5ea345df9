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
// calcular su hash. Por contenido se busca en una tabla que guarda el hash de
// cada texto junto a su número: solo se compara el texto (que está en
// cualquier parte de la memoria) cuando el hash coincide, no con cada vecino.
// Un texto corto, como los códigos, va entero en la tabla y ni eso. Los textos no se liberan: son los de los catálogos, que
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
    // Por su contenido solamente; un texto vacío es Vacio. Solo se hace un
    // QString cuando el texto es nuevo: así entran los catálogos, que repiten
    // los mismos códigos y nombres en miles de líneas.
    quint32 id(QStringView texto);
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
    struct Casilla {
        quint64 corto = 0; // el texto, si es corto; 0 si no
        quint32 hash = 0;
        quint32 id = Nulo; // Nulo: libre (Null no entra por su contenido)
    };
    // Hasta 7 caracteres Latin-1, con la longitud en el byte alto; 0 si no cabe.
    static quint64 corto(QStringView texto);
    static quint32 hashDe(QStringView texto, quint64 corto);
    // La casilla del texto, o la libre donde iría.
    size_t casillaDe(QStringView texto, quint64 corto, quint32 hash) const;
    // El número del texto no vacío por su contenido; propio es el QString que
    // se guarda si es nuevo (nulo: se hace uno con el contenido).
    quint32 porContenido(QStringView texto, const QString* propio);
    void agranda();

    std::deque<QString> m_textos;
    std::vector<qsizetype> m_longitudes; // la de cada texto de m_textos
    std::vector<Casilla> m_porContenido; // dispersión abierta; potencia de 2, como mucho medio llena
    size_t m_ocupadas = 0;
    QHash<const QChar*, quint32> m_porDireccion;
};

} // namespace plataforma::detalle
