/*
 * Inserts a BMP file as an inline picture at the selection. leeBmp reads the pixel size and
 * resolution from the header, anadeImagen stores the bytes as a new image part, and a w:r holding
 * a DrawingML inline is built in a scratch document with its size in EMUs. vaciaSeleccion first
 * removes the selected content and gives the insertion point and the run formatting to reuse.
 * insertaTramo then copies the run in, and the selection collapses right after the picture.
 */
#include "Seleccion.h"

#include "ErroresProcesador.h"
#include "EstadoDocumento.h"

#include <QFile>
#include <QtEndian>
#include <cmath>

namespace plataforma::procesador {

using namespace motor;

namespace {

// Dimensiones de un BMP y su resolución en puntos por pulgada.
struct MedidasBmp {
    int ancho = 0, alto = 0;
    // Resolution stays at 96 when the header gives no positive value.
    double ppp = 96;
};

// Accepts only data starting with "BM". The header must be either the 12-byte core form, with
// 16-bit sizes at offsets 18 and 20, or an info header of 40 bytes or more, with signed 32-bit
// width at 18, height at 22 and horizontal pixels per metre at 38.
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
        // A negative height only marks top-down row order, so its magnitude is what counts.
        m.alto = std::abs(qFromLittleEndian<qint32>(d + 22));
        const qint32 ppm = qFromLittleEndian<qint32>(d + 38);
        // Converts pixels per metre to per inch: 3780 × 0.0254 = 96.012, which rounds to 96.
        if (ppm > 0)
            m.ppp = std::round(ppm * 0.0254);
    } else {
        return false;
    }
    return m.ancho > 0 && m.alto > 0;
}

} // namespace

FormasEnLinea::FormasEnLinea(EstadoPtr estado)
    : m_estado(std::move(estado))
{
}

void FormasEnLinea::AddPicture(const QString& fichero, bool LinkToFile, bool SaveWithDocument)
{
    auto& d = *m_estado;
    d.compruebaAbierto();
    // Only embedded pictures are handled: a linked picture, or one not saved with the document, is
    // error 5.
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
    // id is the relationship identifier that a:blip's r:embed refers to below.
    const QString id = d.anadeImagen(bytes);
    // EMUs, 914400 per inch: a 200-pixel width at 96 dpi gives 200 × 914400 / 96 = 1905000.
    const long long cx = std::llround(m.ancho * 914400.0 / m.ppp);
    const long long cy = std::llround(m.alto * 914400.0 / m.ppp);
    // Each picture takes the next drawing number, which is used for the docPr id and both picture
    // names.
    const unsigned num = d.siguienteDibujo++;

    pugi::xml_document copia;
    Nodo formato;
    // copia owns the copied formatting, so it stays valid after vaciaSeleccion deletes the run it
    // came from.
    const Punto punto = detalle::vaciaSeleccion(d, copia, formato);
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
    // The prefixes are declared only when missing, so later pictures don't add duplicate
    // attributes.
    if (!raiz.attribute("xmlns:wp"))
        raiz.append_attribute("xmlns:wp") =
            "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
    if (!raiz.attribute("xmlns:r"))
        raiz.append_attribute("xmlns:r") =
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

    // The scratch run is copied in, and the point one unit past the picture becomes an empty
    // selection.
    const Punto tras = insertaTramo(punto, r);
    d.selecciona(tras, tras);
}

} // namespace plataforma::procesador
