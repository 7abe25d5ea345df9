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
    // Null y el texto vacío no se buscan por su contenido.
    m_porContenido.resize(1024);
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
    // Un texto sin memoria propia (datos en bruto o literales) se copia.
    return porContenido(texto, texto.capacity() == 0 ? nullptr : &texto);
}

quint32 TablaTextos::id(QStringView texto)
{
    if (texto.isEmpty())
        return Vacio;
    compruebaHilo();
    return porContenido(texto, nullptr);
}

quint32 TablaTextos::porContenido(QStringView texto, const QString* propio)
{
    const quint64 enTabla = corto(texto);
    const quint32 hash = hashDe(texto, enTabla);
    const size_t casilla = casillaDe(texto, enTabla, hash);
    if (m_porContenido[casilla].id != Nulo)
        return m_porContenido[casilla].id;
    const auto nuevo = static_cast<quint32>(m_textos.size());
    m_textos.push_back(propio ? *propio : texto.toString());
    m_longitudes.push_back(texto.size());
    m_porContenido[casilla] = {enTabla, hash, nuevo};
    if (++m_ocupadas * 2 > m_porContenido.size())
        agranda();
    m_porDireccion.insert(m_textos.back().constData(), nuevo);
    return nuevo;
}

quint64 TablaTextos::corto(QStringView texto)
{
    const qsizetype n = texto.size();
    if (n > 7)
        return 0;
    quint64 valor = static_cast<quint64>(n) << 56;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c > 0xFF)
            return 0;
        valor |= static_cast<quint64>(c) << (8 * i);
    }
    return valor;
}

quint32 TablaTextos::hashDe(QStringView texto, quint64 corto)
{
    if (corto != 0)
        return static_cast<quint32>((corto * 0x9E3779B97F4A7C15ull) >> 32);
    return static_cast<quint32>(qHash(texto, 0));
}

size_t TablaTextos::casillaDe(QStringView texto, quint64 corto, quint32 hash) const
{
    const size_t mascara = m_porContenido.size() - 1;
    for (size_t i = hash & mascara;; i = (i + 1) & mascara) {
        const Casilla& c = m_porContenido[i];
        if (c.id == Nulo || (c.hash == hash && c.corto == corto && (corto != 0 || m_textos[c.id] == texto)))
            return i;
    }
}

void TablaTextos::agranda()
{
    std::vector<Casilla> antes(m_porContenido.size() * 2);
    antes.swap(m_porContenido);
    const size_t mascara = m_porContenido.size() - 1;
    for (const Casilla& c : antes) {
        if (c.id == Nulo)
            continue;
        size_t i = c.hash & mascara;
        while (m_porContenido[i].id != Nulo)
            i = (i + 1) & mascara;
        m_porContenido[i] = c;
    }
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
