#include "Seleccion.h"

#include "ErroresProcesador.h"
#include "EstadoDocumento.h"

#include <QFile>
#include <QtEndian>
#include <cmath>

namespace plataforma::procesador {

using namespace motor;

namespace {

// Copia de unas propiedades de carácter que sobrevive a borrar su tramo,
// con el formato pendiente de la selección aplicado.
Nodo copiaFormato(pugi::xml_document& copia, Nodo formato, const detalle::EstadoSeleccion& sel)
{
    Nodo f = formato ? copia.append_copy(formato) : Nodo();
    if (sel.negrita || sel.mediosPuntos) {
        if (!f)
            f = copia.append_child("w:rPr");
        if (sel.negrita)
            ponNegrita(f, *sel.negrita);
        if (sel.mediosPuntos)
            ponTamano(f, *sel.mediosPuntos);
    }
    return f;
}

// Quita lo seleccionado y devuelve dónde escribir, con el formato que toma
// lo escrito (el del primer carácter que se sustituye).
Punto vaciaSeleccion(detalle::EstadoDocumento& d, pugi::xml_document& copia, Nodo& formato)
{
    d.normaliza();
    auto& sel = d.sel;
    if (!sel.celdas.empty()) {
        const Nodo p = primerParrafo(sel.celdas.front());
        Nodo f = formatoTrasPunto({p, 0});
        formato = copiaFormato(copia, f ? f : p.child("w:pPr").child("w:rPr"), sel);
        for (Nodo tc : sel.celdas) {
            std::vector<Nodo> quitar;
            bool primero = true;
            for (Nodo c = tc.first_child(); c; c = c.next_sibling()) {
                if (es(c, "w:tcPr"))
                    continue;
                if (primero && es(c, "w:p")) {
                    primero = false;
                    borra({c, 0}, {c, longitudParrafo(c)});
                    continue;
                }
                quitar.push_back(c);
            }
            for (Nodo c : quitar)
                tc.remove_child(c);
        }
        return {primerParrafo(sel.celdas.front()), 0};
    }
    if (sel.inicio == sel.fin) {
        formato = copiaFormato(copia, formatoEn(sel.inicio), sel);
        return sel.inicio;
    }
    Nodo f = formatoTrasPunto(sel.inicio);
    formato = copiaFormato(copia, f ? f : formatoEn(sel.inicio), sel);
    return borra(sel.inicio, sel.fin);
}

Punto avanza(Punto punto, int& veces)
{
    int hechas = 0;
    for (; hechas < veces; ++hechas) {
        if (punto.pos < longitudParrafo(punto.p)) {
            ++punto.pos;
            continue;
        }
        const Nodo siguiente = parrafoSiguiente(punto.p);
        if (!siguiente)
            break;
        punto = {siguiente, 0};
    }
    veces = hechas;
    return punto;
}

int indiceCelda(Nodo tc)
{
    int i = 0;
    for (Nodo c = tc.parent().child("w:tc"); c && c != tc; c = c.next_sibling("w:tc"))
        ++i;
    return i;
}

Nodo celdaEnIndice(Nodo tr, int indice)
{
    Nodo ultima;
    int i = 0;
    for (Nodo c = tr.child("w:tc"); c; c = c.next_sibling("w:tc"), ++i) {
        if (i == indice)
            return c;
        ultima = c;
    }
    return ultima;
}

// Una línea más abajo o más arriba: el párrafo vecino de la celda, la celda
// de la misma columna en la fila vecina o, al salir de la tabla, el párrafo
// que la sigue o la precede.
Nodo lineaVecina(Nodo p, bool abajo)
{
    const Nodo tc = antecesor(p, "w:tc");
    if (!tc)
        return abajo ? parrafoSiguiente(p) : parrafoAnterior(p);
    if (Nodo q = abajo ? p.next_sibling("w:p") : p.previous_sibling("w:p"))
        return q;
    const Nodo tr = tc.parent();
    if (Nodo vecina = abajo ? tr.next_sibling("w:tr") : tr.previous_sibling("w:tr")) {
        const Nodo celda = celdaEnIndice(vecina, indiceCelda(tc));
        return abajo ? primerParrafo(celda) : ultimoParrafo(celda);
    }
    const Nodo tbl = tr.parent();
    return abajo ? parrafoSiguiente(ultimoParrafo(tbl)) : parrafoAnterior(primerParrafo(tbl));
}

int mueveLinea(detalle::EstadoDocumento& d, Unidad unidad, int veces, Extension extension, bool abajo)
{
    d.compruebaAbierto();
    if (unidad != Unidad::Linea)
        throw errorProcesador(Err::ArgumentoNoValido);
    d.normaliza();
    Punto punto = extension == Extension::Extender || abajo ? d.sel.fin : d.sel.inicio;
    if (!d.sel.celdas.empty() && extension == Extension::Mover)
        punto = abajo ? Punto{ultimoParrafo(d.sel.celdas.back()), 0}
                      : Punto{primerParrafo(d.sel.celdas.front()), 0};
    int hechas = 0;
    for (; hechas < veces; ++hechas) {
        const Nodo q = lineaVecina(punto.p, abajo);
        if (!q)
            break;
        punto = {q, 0};
    }
    if (extension == Extension::Extender)
        d.selecciona(d.sel.inicio, punto);
    else
        d.selecciona(punto, punto);
    return hechas;
}

// Los párrafos que toca la selección.
std::vector<Nodo> parrafosSeleccionados(const detalle::EstadoDocumento& d)
{
    std::vector<Nodo> lista;
    if (!d.sel.celdas.empty()) {
        for (Nodo tc : d.sel.celdas)
            for (Nodo p : parrafos(tc))
                lista.push_back(p);
        return lista;
    }
    for (Nodo p = d.sel.inicio.p; p; p = parrafoSiguiente(p)) {
        lista.push_back(p);
        if (p == d.sel.fin.p)
            break;
    }
    return lista;
}

// Aplica un cambio de formato de carácter a lo seleccionado.
template <class F>
void aplicaFormato(detalle::EstadoDocumento& d, F&& cambio)
{
    d.compruebaAbierto();
    d.normaliza();
    auto& sel = d.sel;
    const auto aplicaTramos = [&](Nodo p, int desde, int hasta) {
        if (desde >= hasta)
            return;
        const Nodo c1 = corteEn(p, desde, false);
        const Nodo c2 = corteEn(p, hasta, false);
        for (Nodo c = c1; c && c != c2; c = c.next_sibling())
            if (es(c, "w:r"))
                cambio(hijo(c, "w:rPr"));
    };
    if (!sel.celdas.empty()) {
        for (Nodo p : parrafosSeleccionados(d)) {
            aplicaTramos(p, 0, longitudParrafo(p));
            cambio(formatoMarcaParrafo(p));
        }
        return;
    }
    if (sel.inicio == sel.fin) {
        // Lo verá lo próximo que se escriba; un párrafo vacío lo lleva en su marca.
        if (longitudParrafo(sel.inicio.p) == 0)
            cambio(formatoMarcaParrafo(sel.inicio.p));
        return;
    }
    for (Nodo p : parrafosSeleccionados(d)) {
        const int desde = p == sel.inicio.p ? sel.inicio.pos : 0;
        const int hasta = p == sel.fin.p ? sel.fin.pos : longitudParrafo(p);
        aplicaTramos(p, desde, hasta);
        if (p != sel.fin.p)
            cambio(formatoMarcaParrafo(p));
    }
}

Nodo formatoSeleccion(const detalle::EstadoDocumento& d)
{
    const Nodo p = d.sel.celdas.empty() ? d.sel.inicio.p : primerParrafo(d.sel.celdas.front());
    const int pos = d.sel.celdas.empty() ? d.sel.inicio.pos : 0;
    if (Nodo f = formatoTrasPunto({p, pos}); f && !(d.sel.celdas.empty() && d.sel.inicio == d.sel.fin))
        return f;
    return formatoEn({p, pos});
}

bool coincideEn(const QString& texto, qsizetype i, qsizetype n, bool palabraEntera)
{
    if (!palabraEntera)
        return true;
    const auto letra = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    return (i == 0 || !letra(texto[i - 1])) && (i + n >= texto.size() || !letra(texto[i + n]));
}

// Dimensiones de un BMP y su resolución en puntos por pulgada.
struct MedidasBmp {
    int ancho = 0, alto = 0;
    double ppp = 96;
};

bool leeBmp(const QByteArray& b, MedidasBmp& m)
{
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M')
        return false;
    const auto* d = reinterpret_cast<const uchar*>(b.constData());
    const quint32 cabecera = qFromLittleEndian<quint32>(d + 14);
    if (cabecera == 12) {
        m.ancho = qFromLittleEndian<quint16>(d + 18);
        m.alto = qFromLittleEndian<quint16>(d + 20);
    } else if (cabecera >= 40 && b.size() >= 14 + 40) {
        m.ancho = qFromLittleEndian<qint32>(d + 18);
        m.alto = std::abs(qFromLittleEndian<qint32>(d + 22));
        const qint32 ppm = qFromLittleEndian<qint32>(d + 38);
        if (ppm > 0)
            m.ppp = std::round(ppm * 0.0254);
    } else {
        return false;
    }
    return m.ancho > 0 && m.alto > 0;
}

} // namespace

// --- búsqueda --------------------------------------------------------------------

bool Busqueda::Execute(Reemplazo replace)
{
    auto& d = *m_documento;
    d.compruebaAbierto();
    if (MatchWildcards || MatchSoundsLike || MatchAllWordForms)
        throw errorProcesador(Err::ArgumentoNoValido);
    if (Text.isEmpty())
        return false;
    d.normaliza();
    const Qt::CaseSensitivity cs = MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype n = Text.size();
    const std::vector<Nodo> lista = parrafos(d.cuerpo());
    if (lista.empty())
        return false;

    const auto reemplaza = [&](Nodo p, qsizetype i) {
        pugi::xml_document copia;
        Nodo f = formatoTrasPunto({p, static_cast<int>(i)});
        if (f)
            f = copia.append_copy(f);
        const Punto a = borra({p, static_cast<int>(i)}, {p, static_cast<int>(i + n)});
        return insertaTexto(a, Replacement.Text, f);
    };

    if (replace == Reemplazo::Todos) {
        bool alguno = false;
        bool dentro = Wrap == Ajuste::Continuar || !Forward;
        for (Nodo p : lista) {
            if (p == d.sel.inicio.p)
                dentro = true;
            if (!dentro)
                continue;
            const QString texto = textoParrafo(p);
            const qsizetype desde = (Wrap != Ajuste::Continuar && p == d.sel.inicio.p) ? d.sel.inicio.pos : 0;
            std::vector<qsizetype> sitios;
            for (qsizetype i = texto.indexOf(Text, desde, cs); i >= 0; i = texto.indexOf(Text, i + n, cs))
                if (coincideEn(texto, i, n, MatchWholeWord))
                    sitios.push_back(i);
            // De atrás adelante, para que las posiciones sigan valiendo.
            for (auto it = sitios.rbegin(); it != sitios.rend(); ++it)
                reemplaza(p, *it);
            alguno = alguno || !sitios.empty();
        }
        d.normaliza();
        return alguno;
    }

    const auto indice = [&](Nodo p) {
        for (size_t i = 0; i < lista.size(); ++i)
            if (lista[i] == p)
                return static_cast<qsizetype>(i);
        return qsizetype(0);
    };
    const qsizetype total = static_cast<qsizetype>(lista.size());
    const Punto origen = Forward ? d.sel.fin : d.sel.inicio;
    const qsizetype k = indice(origen.p);
    const qsizetype pasos = Wrap == Ajuste::Continuar ? total + 1 : (Forward ? total - k : k + 1);
    for (qsizetype paso = 0; paso < pasos; ++paso) {
        const qsizetype j = Forward ? (k + paso) % total : ((k - paso) % total + total) % total;
        const Nodo p = lista[static_cast<size_t>(j)];
        const QString texto = textoParrafo(p);
        qsizetype i = -1;
        if (Forward) {
            const qsizetype desde = paso == 0 ? origen.pos : 0;
            const qsizetype hasta = paso == total ? origen.pos : texto.size();
            for (i = texto.indexOf(Text, desde, cs); i >= 0 && !coincideEn(texto, i, n, MatchWholeWord);
                 i = texto.indexOf(Text, i + 1, cs)) {
            }
            if (i >= 0 && i + n > hasta)
                i = -1;
        } else {
            const qsizetype desde = paso == 0 ? origen.pos - n : texto.size() - n;
            for (i = desde < 0 ? -1 : texto.lastIndexOf(Text, desde, cs);
                 i >= 0 && !coincideEn(texto, i, n, MatchWholeWord);
                 i = i == 0 ? -1 : texto.lastIndexOf(Text, i - 1, cs)) {
            }
        }
        if (i < 0)
            continue;
        if (replace == Reemplazo::Uno) {
            const Punto fin = reemplaza(p, i);
            d.selecciona({p, static_cast<int>(i)}, fin);
        } else {
            d.selecciona({p, static_cast<int>(i)}, {p, static_cast<int>(i + n)});
        }
        return true;
    }
    return false;
}

// --- fuente, párrafo, celdas, imágenes ------------------------------------------------

Fuente::Fuente(EstadoPtr estado)
    : m_estado(std::move(estado))
{
}

bool Fuente::Bold() const
{
    m_estado->compruebaAbierto();
    if (m_estado->sel.negrita)
        return *m_estado->sel.negrita;
    const Nodo b = formatoSeleccion(*m_estado).child("w:b");
    const QString v = QString::fromUtf8(b.attribute("w:val").value());
    return b && v != QLatin1String("0") && v != QLatin1String("false") && v != QLatin1String("off");
}

void Fuente::setBold(bool negrita)
{
    aplicaFormato(*m_estado, [negrita](Nodo rPr) { ponNegrita(rPr, negrita); });
    if (m_estado->sel.inicio == m_estado->sel.fin && m_estado->sel.celdas.empty())
        m_estado->sel.negrita = negrita;
}

double Fuente::Size() const
{
    m_estado->compruebaAbierto();
    if (m_estado->sel.mediosPuntos)
        return *m_estado->sel.mediosPuntos / 2.0;
    return formatoSeleccion(*m_estado).child("w:sz").attribute("w:val").as_int() / 2.0;
}

void Fuente::setSize(double puntos)
{
    const int medios = static_cast<int>(std::lround(puntos * 2));
    if (medios < 2 || medios > 3276)
        throw errorProcesador(Err::ArgumentoNoValido);
    aplicaFormato(*m_estado, [medios](Nodo rPr) { ponTamano(rPr, medios); });
    if (m_estado->sel.inicio == m_estado->sel.fin && m_estado->sel.celdas.empty())
        m_estado->sel.mediosPuntos = medios;
}

FormatoParrafo::FormatoParrafo(EstadoPtr estado)
    : m_estado(std::move(estado))
{
}

Alineacion FormatoParrafo::Alignment() const
{
    m_estado->compruebaAbierto();
    m_estado->normaliza();
    const auto lista = parrafosSeleccionados(*m_estado);
    if (lista.empty())
        return Alineacion::Izquierda;
    const Nodo p = lista.front();
    const QString v = QString::fromUtf8(p.child("w:pPr").child("w:jc").attribute("w:val").value());
    if (v == QLatin1String("center"))
        return Alineacion::Centro;
    if (v == QLatin1String("right") || v == QLatin1String("end"))
        return Alineacion::Derecha;
    if (v == QLatin1String("both"))
        return Alineacion::Justificada;
    return Alineacion::Izquierda;
}

void FormatoParrafo::setAlignment(Alineacion alineacion)
{
    m_estado->compruebaAbierto();
    m_estado->normaliza();
    const char* valor = "left";
    switch (alineacion) {
    case Alineacion::Izquierda:
        break;
    case Alineacion::Centro:
        valor = "center";
        break;
    case Alineacion::Derecha:
        valor = "right";
        break;
    case Alineacion::Justificada:
        valor = "both";
        break;
    default:
        throw errorProcesador(Err::ArgumentoNoValido);
    }
    for (Nodo p : parrafosSeleccionados(*m_estado)) {
        Nodo jc = hijo(propiedadesParrafo(p), "w:jc");
        jc.remove_attribute("w:val");
        jc.append_attribute("w:val") = valor;
    }
}

Celdas::Celdas(EstadoPtr estado)
    : m_estado(std::move(estado))
{
}

int Celdas::Count() const
{
    m_estado->compruebaAbierto();
    if (!m_estado->sel.celdas.empty())
        return static_cast<int>(m_estado->sel.celdas.size());
    return antecesor(m_estado->sel.inicio.p, "w:tc") ? 1 : 0;
}

void Celdas::Merge()
{
    m_estado->compruebaAbierto();
    auto celdas = m_estado->sel.celdas;
    if (celdas.size() < 2)
        throw errorProcesador(Err::NoDisponible);
    // Solo celdas seguidas de una misma fila.
    for (size_t i = 1; i < celdas.size(); ++i)
        if (celdas[i] != celdas[i - 1].next_sibling("w:tc"))
            throw errorProcesador(Err::NoDisponible);
    Nodo primera = celdas.front();
    int span = 0;
    int ancho = 0;
    const auto anchoDe = [](Nodo tc) { return tc.child("w:tcPr").child("w:tcW").attribute("w:w").as_int(); };
    for (Nodo tc : celdas) {
        span += std::max(1, tc.child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int(1));
        ancho += anchoDe(tc);
    }
    // El contenido de las demás celdas pasa a la primera, un párrafo tras otro.
    bool primeraVacia = true;
    for (Nodo p : parrafos(primera))
        primeraVacia = primeraVacia && longitudParrafo(p) == 0;
    for (size_t i = 1; i < celdas.size(); ++i) {
        for (Nodo p : parrafos(celdas[i]))
            if (longitudParrafo(p) > 0) {
                if (primeraVacia) {
                    primera.remove_child(primera.child("w:p"));
                    primeraVacia = false;
                }
                primera.append_move(p);
            }
        celdas[i].parent().remove_child(celdas[i]);
    }
    Nodo tcPr = hijo(primera, "w:tcPr");
    Nodo gs = hijo(tcPr, "w:gridSpan");
    gs.remove_attribute("w:val");
    gs.append_attribute("w:val") = span;
    if (ancho > 0) {
        Nodo w = hijo(tcPr, "w:tcW");
        w.remove_attribute("w:w");
        w.remove_attribute("w:type");
        w.append_attribute("w:w") = ancho;
        w.append_attribute("w:type") = "dxa";
    }
    m_estado->seleccionaCeldas({primera});
}

FormasEnLinea::FormasEnLinea(EstadoPtr estado)
    : m_estado(std::move(estado))
{
}

void FormasEnLinea::AddPicture(const QString& fichero, bool LinkToFile, bool SaveWithDocument)
{
    auto& d = *m_estado;
    d.compruebaAbierto();
    if (LinkToFile || !SaveWithDocument)
        throw errorProcesador(Err::ArgumentoNoValido);
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        throw errorProcesador(Err::ImagenNoValida);
    const QByteArray bytes = f.readAll();
    MedidasBmp m;
    if (!leeBmp(bytes, m))
        throw errorProcesador(Err::ImagenNoValida,
                              QStringLiteral("El archivo no es un mapa de bits (BMP) válido."));
    const QString id = d.anadeImagen(bytes);
    const long long cx = std::llround(m.ancho * 914400.0 / m.ppp);
    const long long cy = std::llround(m.alto * 914400.0 / m.ppp);
    const unsigned num = d.siguienteDibujo++;

    pugi::xml_document copia;
    Nodo formato;
    const Punto punto = vaciaSeleccion(d, copia, formato);
    pugi::xml_document tramo;
    Nodo r = tramo.append_child("w:r");
    if (formato)
        r.append_copy(formato);
    Nodo in = r.append_child("w:drawing").append_child("wp:inline");
    for (const char* a : {"distT", "distB", "distL", "distR"})
        in.append_attribute(a) = 0;
    Nodo ext = in.append_child("wp:extent");
    ext.append_attribute("cx") = cx;
    ext.append_attribute("cy") = cy;
    Nodo docPr = in.append_child("wp:docPr");
    docPr.append_attribute("id") = num;
    docPr.append_attribute("name") = QStringLiteral("Imagen %1").arg(num).toUtf8().constData();
    Nodo locks = in.append_child("wp:cNvGraphicFramePr").append_child("a:graphicFrameLocks");
    locks.append_attribute("xmlns:a") = "http://schemas.openxmlformats.org/drawingml/2006/main";
    locks.append_attribute("noChangeAspect") = 1;
    Nodo grafico = in.append_child("a:graphic");
    grafico.append_attribute("xmlns:a") = "http://schemas.openxmlformats.org/drawingml/2006/main";
    Nodo datos = grafico.append_child("a:graphicData");
    datos.append_attribute("uri") = "http://schemas.openxmlformats.org/drawingml/2006/picture";
    Nodo pic = datos.append_child("pic:pic");
    pic.append_attribute("xmlns:pic") = "http://schemas.openxmlformats.org/drawingml/2006/picture";
    Nodo nv = pic.append_child("pic:nvPicPr");
    Nodo cNvPr = nv.append_child("pic:cNvPr");
    cNvPr.append_attribute("id") = 0;
    cNvPr.append_attribute("name") = QStringLiteral("imagen%1.bmp").arg(num).toUtf8().constData();
    nv.append_child("pic:cNvPicPr");
    Nodo relleno = pic.append_child("pic:blipFill");
    relleno.append_child("a:blip").append_attribute("r:embed") = id.toUtf8().constData();
    relleno.append_child("a:stretch").append_child("a:fillRect");
    Nodo sp = pic.append_child("pic:spPr");
    Nodo xfrm = sp.append_child("a:xfrm");
    Nodo off = xfrm.append_child("a:off");
    off.append_attribute("x") = 0;
    off.append_attribute("y") = 0;
    Nodo e2 = xfrm.append_child("a:ext");
    e2.append_attribute("cx") = cx;
    e2.append_attribute("cy") = cy;
    Nodo geom = sp.append_child("a:prstGeom");
    geom.append_attribute("prst") = "rect";
    geom.append_child("a:avLst");

    // Los prefijos wp y r deben estar declarados en la raíz del documento.
    Nodo raiz = d.xml.child("w:document");
    if (!raiz.attribute("xmlns:wp"))
        raiz.append_attribute("xmlns:wp") =
            "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
    if (!raiz.attribute("xmlns:r"))
        raiz.append_attribute("xmlns:r") =
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

    const Punto tras = insertaTramo(punto, r);
    d.selecciona(tras, tras);
}

// --- selección ---------------------------------------------------------------------

Seleccion::Seleccion(EstadoPtr estado)
    : m_estado(std::move(estado))
{
}

void Seleccion::TypeText(const QString& texto)
{
    auto& d = *m_estado;
    d.compruebaAbierto();
    pugi::xml_document copia;
    Nodo formato;
    Punto punto = vaciaSeleccion(d, copia, formato);
    punto = escribe(punto, texto, formato);
    d.selecciona(punto, punto);
}

QString Seleccion::Text() const
{
    m_estado->compruebaAbierto();
    m_estado->normaliza();
    return Range().Text();
}

Busqueda& Seleccion::Find()
{
    m_estado->compruebaAbierto();
    return m_estado->busqueda;
}

void Seleccion::Collapse(Colapso direccion)
{
    auto& d = *m_estado;
    d.compruebaAbierto();
    d.normaliza();
    const Punto p = direccion == Colapso::AlInicio ? d.sel.inicio : d.sel.fin;
    d.selecciona(p, p);
}

int Seleccion::MoveUp(Unidad unidad, int veces, Extension extension)
{
    return mueveLinea(*m_estado, unidad, veces, extension, false);
}

int Seleccion::MoveDown(Unidad unidad, int veces, Extension extension)
{
    return mueveLinea(*m_estado, unidad, veces, extension, true);
}

int Seleccion::MoveRight(Unidad unidad, int veces, Extension extension)
{
    auto& d = *m_estado;
    d.compruebaAbierto();
    if (unidad != Unidad::Caracter)
        throw errorProcesador(Err::ArgumentoNoValido);
    d.normaliza();
    if (extension == Extension::Extender) {
        if (!d.sel.celdas.empty()) {
            // Con celdas enteras seleccionadas, extender abarca la celda de al lado.
            auto celdas = d.sel.celdas;
            int hechas = 0;
            for (; hechas < veces; ++hechas) {
                const Nodo siguiente = celdas.back().next_sibling("w:tc");
                if (!siguiente)
                    break;
                celdas.push_back(siguiente);
            }
            d.seleccionaCeldas(std::move(celdas));
            return hechas;
        }
        const Punto fin = avanza(d.sel.fin, veces);
        const Punto inicio = d.sel.inicio;
        d.selecciona(inicio, fin);
        return veces;
    }
    // Una selección no vacía se contrae a su final: eso ya es un movimiento.
    if (!d.sel.celdas.empty() || !(d.sel.inicio == d.sel.fin)) {
        const Punto fin = d.sel.fin;
        d.selecciona(fin, fin);
        if (veces <= 1)
            return 1;
        --veces;
    }
    const Punto p = avanza(d.sel.fin, veces);
    d.selecciona(p, p);
    return veces;
}

void Seleccion::InsertBreak(Salto tipo)
{
    auto& d = *m_estado;
    d.compruebaAbierto();
    if (tipo != Salto::Pagina && tipo != Salto::Linea)
        throw errorProcesador(Err::ArgumentoNoValido);
    pugi::xml_document copia;
    Nodo formato;
    Punto punto = vaciaSeleccion(d, copia, formato);
    pugi::xml_document tramo;
    Nodo r = tramo.append_child("w:r");
    if (formato)
        r.append_copy(formato);
    Nodo br = r.append_child("w:br");
    if (tipo == Salto::Pagina)
        br.append_attribute("w:type") = "page";
    punto = insertaTramo(punto, r);
    // Tras un salto de página se sigue en un párrafo nuevo, ya en la página siguiente.
    if (tipo == Salto::Pagina)
        punto = parteParrafo(punto);
    d.selecciona(punto, punto);
}

Rango Seleccion::Range() const
{
    m_estado->compruebaAbierto();
    m_estado->normaliza();
    return Rango(m_estado, m_estado->sel.inicio, m_estado->sel.fin);
}

Celdas Seleccion::Cells() const
{
    m_estado->compruebaAbierto();
    return Celdas(m_estado);
}

Fuente Seleccion::Font() const
{
    m_estado->compruebaAbierto();
    return Fuente(m_estado);
}

FormatoParrafo Seleccion::ParagraphFormat() const
{
    m_estado->compruebaAbierto();
    return FormatoParrafo(m_estado);
}

FormasEnLinea Seleccion::InlineShapes() const
{
    m_estado->compruebaAbierto();
    return FormasEnLinea(m_estado);
}

} // namespace plataforma::procesador
