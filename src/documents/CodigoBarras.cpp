#include "CodigoBarras.h"

#include "FormularioSolicitud.h"

#include "barcode/Barvekx.h"
#include "catalogues/ModCargaFicheros.h"
#include "general/ModGeneral.h"
#include "plataforma/nucleo/CodePage.h"
#include "plataforma/nucleo/Reloj.h"

#include <cmath>
#include <limits>
#include <optional>

namespace ModWord {

namespace {

struct Cambio {
    char16_t de;
    const char16_t* por;
};

// El orden importa: el "&" va primero para que solo queden los que marcan
// una letra acentuada.
constexpr Cambio Cambios[] = {
    {u'&', u" "},
    {u'ä', u"&a"}, {u'ë', u"&e"}, {u'ï', u"&i"}, {u'ö', u"&o"}, {u'ü', u"&u"},
    {u'Ä', u"&A"}, {u'Ë', u"&E"}, {u'Ï', u"&I"}, {u'Ö', u"&O"}, {u'Ü', u"&U"},
    {u'â', u"&a"}, {u'ê', u"&e"}, {u'î', u"&i"}, {u'ô', u"&o"}, {u'û', u"&u"},
    {u'Â', u"&A"}, {u'Ê', u"&E"}, {u'Î', u"&I"}, {u'Ô', u"&O"}, {u'Û', u"&U"},
    {u'á', u"&a"}, {u'é', u"&e"}, {u'í', u"&i"}, {u'ó', u"&o"}, {u'ú', u"&u"},
    {u'Á', u"&A"}, {u'É', u"&E"}, {u'Í', u"&I"}, {u'Ó', u"&O"}, {u'Ú', u"&U"},
    {u'à', u"&a"}, {u'è', u"&e"}, {u'ì', u"&i"}, {u'ò', u"&o"}, {u'ù', u"&u"},
    {u'À', u"&A"}, {u'È', u"&E"}, {u'Ì', u"&I"}, {u'Ò', u"&O"}, {u'Ù', u"&U"},
    {u'ñ', u"&n"}, {u'Ñ', u"&N"},
    {u'º', u"."}, {u'ª', u"."},
    {u'"', u"'"},
    {u'·', u"."},
    {u'¿', u" "}, {u'?', u" "}, {u'!', u" "}, {u'¡', u" "},
    {u'ç', u"c"}, {u'Ç', u"C"},
};
static_assert(std::size(Cambios) == 53);

constexpr qint16 ColumnasDeSiempre = 15;
// Las que admite el símbolo, aunque quepan más a lo ancho.
constexpr int ColumnasMaximas = 30;
// Blanco que el símbolo deja dentro del dibujo a su derecha, debajo y, si
// sube, encima: los lectores piden al menos dos módulos alrededor.
constexpr int ModulosLibres = 2;

// Los ajustes de siempre y el tamaño del dibujo, sin dibujar.
void ajustaControl(const QString& texto, barvek::Barvekx& control, qint16 ancho, qint16 alto)
{
    control.setStandAlone(true);
    control.setPdfMode(1);
    // Redondeo al par, como la conversión a entero de siempre.
    const float altoControl = static_cast<float>(std::nearbyint(alto * 1.3));
    control.setPdfcode(NormalizaTextoCodigo(texto));
    control.setPdfbarHeight(4);
    control.setPdfColumns(ColumnasDeSiempre);
    control.setPdfleftMargin(10);
    control.setPdftopMargin(10);
    control.setPdfbackColor(0xFFFFFF);
    control.setExtenderHeight(altoControl);
    control.setExtenderWidth(static_cast<float>(ancho));
}

struct Ajuste {
    qint16 columnas;
    qint16 margenSuperior;
};

// Columnas y margen de arriba con los que el símbolo del control cabe entero
// en su dibujo: los suyos si cabe con ellos; si no, las menos columnas que lo
// hacen caber sin salirse a lo ancho; si ni con todas cabe, con todas y
// subido lo justo, dejando encima al menos el blanco que piden los lectores.
// Se mide con el propio cifrador del control y sus ajustes (nivel de
// corrección, filas mínimas, ancho de módulo), como lo pintará.
std::optional<Ajuste> ajusteQueCabe(barvek::Barvekx& control)
{
    const QByteArray bytes = plataforma::HaciaAnsi(control.pdfcode());
    if (bytes.size() > std::numeric_limits<qint16>::max())
        return std::nullopt;
    const int modulo = std::max<int>(1, control.pdfbarWidth());
    const int altoFila = control.pdfbarHeight() == 0 ? 6 : control.pdfbarHeight();
    const int libres = ModulosLibres * modulo;
    const auto cabeAloAncho = [&](int columnas) {
        return control.pdfleftMargin() + (17 * (columnas + 3) + 18) * modulo + libres <= control.width();
    };
    // Lo que el símbolo deja libre debajo con ese margen de arriba, o nada si no se puede cifrar.
    const auto sobraDebajo = [&](qint16 columnas, int margen) -> std::optional<int> {
        const auto simbolo = control.PDF417_compact_text(bytes, static_cast<qint16>(bytes.size()), columnas);
        if (!simbolo)
            return std::nullopt;
        return control.height() - (margen + control.symbolRows() * altoFila);
    };
    const int margen = control.pdftopMargin();
    qint16 columnas = control.pdfColumns();
    for (; columnas <= ColumnasMaximas && cabeAloAncho(columnas); ++columnas)
        if (const auto sobra = sobraDebajo(columnas, margen); sobra && *sobra >= libres)
            return Ajuste{columnas, static_cast<qint16>(margen)};
    if (--columnas < control.pdfColumns() || margen <= libres)
        return std::nullopt;
    const auto sobra = sobraDebajo(columnas, margen);
    if (!sobra || margen + *sobra - libres < libres)
        return std::nullopt;
    return Ajuste{columnas, static_cast<qint16>(margen + *sobra - libres)};
}

} // namespace

QString ClaveSolicitud(const FormularioSolicitud& formulario)
{
    using ModGeneral::Rellena;
    QString cuerpo = formulario.ValorCuerpo();
    if (cuerpo.size() > 5)
        cuerpo = cuerpo.right(5);
    return Rellena(formulario.TextoDNI(), 9, false, QStringLiteral(" "))
           + Rellena(cuerpo, 5, true, QStringLiteral("0"))
           + Rellena(formulario.ValorGrupo(), 1, false, QStringLiteral(" "));
}

QString NormalizaTextoCodigo(QString texto)
{
    for (const Cambio& c : Cambios)
        texto.replace(QChar(c.de), QString::fromUtf16(c.por));
    return texto;
}

QString GeneraCodigoBarras(const QString& texto, barvek::Barvekx& control, qint16 ancho, qint16 alto)
{
    ajustaControl(texto, control, ancho, alto);
    // Con 15 columnas, unos datos largos (tildes y eñes cuentan doble) piden
    // más filas de las que caben en el dibujo y la última saldría cortada:
    // el símbolo se ensancha, con los mismos módulos y filas, hasta caber, y
    // si hace falta sube.
    const std::optional<Ajuste> ajuste = ajusteQueCabe(control);
    if (!ajuste)
        throw CodigoNoCabe{};
    control.setPdfColumns(ajuste->columnas);
    control.setPdftopMargin(ajuste->margenSuperior);

    // "nn" son otra vez los minutos: dos dibujos del mismo segundo se llaman
    // igual, y por eso cada uno se inserta y se borra antes del siguiente.
    const QDateTime ahora = plataforma::Ahora();
    const QString ruta = ModCargaFicheros::strRutaSolicitudes + ahora.toString(QStringLiteral("yyyyMMdd"))
                         + ahora.toString(QStringLiteral("HHmmssmm"));
    control.saveToBMP(ruta);
    return ruta;
}

bool CabeCodigoBarras(const QString& texto, barvek::Barvekx& control, qint16 ancho, qint16 alto)
{
    ajustaControl(texto, control, ancho, alto);
    return ajusteQueCabe(control).has_value();
}

} // namespace ModWord
