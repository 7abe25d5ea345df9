#include "CodigoBarras.h"

#include "FormularioSolicitud.h"

#include "barcode/Barvekx.h"
#include "catalogues/ModCargaFicheros.h"
#include "general/ModGeneral.h"
#include "plataforma/nucleo/Reloj.h"

#include <cmath>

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
    control.setStandAlone(true);
    control.setPdfMode(1);
    // Redondeo al par, como la conversión a entero de siempre.
    const float altoControl = static_cast<float>(std::nearbyint(alto * 1.3));
    control.setPdfcode(NormalizaTextoCodigo(texto));
    control.setPdfbarHeight(4);
    control.setPdfColumns(15);
    control.setPdfleftMargin(10);
    control.setPdftopMargin(10);
    control.setPdfbackColor(0xFFFFFF);
    control.setExtenderHeight(altoControl);
    control.setExtenderWidth(static_cast<float>(ancho));

    // "nn" son otra vez los minutos: dos dibujos del mismo segundo se llaman
    // igual, y por eso cada uno se inserta y se borra antes del siguiente.
    const QDateTime ahora = plataforma::Ahora();
    const QString ruta = ModCargaFicheros::strRutaSolicitudes + ahora.toString(QStringLiteral("yyyyMMdd"))
                         + ahora.toString(QStringLiteral("HHmmssmm"));
    control.saveToBMP(ruta);
    return ruta;
}

} // namespace ModWord
