#include "TablaTextos.h"

namespace plataforma::detalle {

TablaTextos& TablaTextos::global()
{
    static TablaTextos tabla;
    return tabla;
}

TablaTextos::TablaTextos()
    : m_hilo(std::this_thread::get_id())
{
    m_textos.emplace_back();            // Nulo
    m_textos.emplace_back(QString("")); // Vacio: texto vacío, no Null
    m_longitudes.assign(2, 0);
}

quint32 TablaTextos::id(const QString& texto)
{
    if (texto.isNull())
        return Nulo;
    if (texto.isEmpty())
        return Vacio;
    compruebaHilo();
    // Solo las direcciones de los textos de la tabla valen como clave: la
    // tabla los retiene, así que nadie más puede reutilizar esa memoria ni
    // cambiarla sin copiarla antes.
    // Un texto que nadie más comparte no puede ser de la tabla: es nuevo (el
    // que acaba de leer un catálogo) y se busca directamente por su contenido.
    if (!texto.isDetached()) {
        const auto porDireccion = m_porDireccion.constFind(texto.constData());
        if (porDireccion != m_porDireccion.constEnd()
            && m_textos[*porDireccion].size() == texto.size())
            return *porDireccion;
    }
    const auto porContenido = m_porContenido.constFind(texto);
    if (porContenido != m_porContenido.constEnd())
        return *porContenido;
    // Un texto sin memoria propia (datos en bruto o literales) se copia.
    const QString propio = texto.capacity() == 0 ? QString(texto.constData(), texto.size()) : texto;
    const auto nuevo = static_cast<quint32>(m_textos.size());
    m_textos.push_back(propio);
    m_longitudes.push_back(propio.size());
    m_porContenido.insert(propio, nuevo);
    m_porDireccion.insert(m_textos.back().constData(), nuevo);
    return nuevo;
}

const QString& TablaTextos::texto(quint32 id) const
{
    compruebaHilo();
    return m_textos[id];
}

void TablaTextos::compruebaHilo() const
{
    if (std::this_thread::get_id() != m_hilo)
        qFatal("Los recordsets se usan solo desde el hilo de la interfaz");
}

} // namespace plataforma::detalle
