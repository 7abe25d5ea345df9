#include "ModSolicitudXML.h"

#include "catalogues/ModCargaFicheros.h"
#include "catalogues/Programa.h"

#include "plataforma/nucleo/CodePage.h"
#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/EscribeFichero.h"
#include "plataforma/nucleo/MsgBox.h"
#include "plataforma/xml/CaracteresXml.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <array>


namespace ModSolicitudXML {

using namespace plataforma;

namespace {

const QStringList CamposPlaza{"CodConvocatoria", "NomConvocatoria", "Orden", "Localidad",
                              "Consejeria", "IdSolicitud", "CodArea", "CodZona",
                              "Demarcacion", "Area", "Zona"};
const QStringList CamposCurso{"Curso", "NHoras", "Ano", "Centro", "IdCurso"};
const QStringList CamposDocumento{"Documento", "IdDocumento", "Horas", "Fecha", "Centro"};

Recordset& lista(RecordsetPtr& rs)
{
    if (!rs)
        throw ErrorPrograma(NumError::ObjetoNoEstablecido);
    return *rs;
}

// El valor como texto XML: lo que el usuario pueda escribir se lee después
// tal cual. Los caracteres que no caben en ISO-8859-1 van como referencias;
// los que XML no admite ni así (una campana pegada en una caja, un carácter
// de control en un catálogo) se quedan fuera: con ellos el fichero no se
// podría guardar.
QString escapa(const QString& original)
{
    const QString valor = TextoXml(original);
    const bool soloBlancos = !valor.isEmpty() && valor.trimmed().isEmpty();
    QString s;
    s.reserve(valor.size());
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor[i];
        if (c == u'&')
            s += QLatin1String("&amp;");
        else if (c == u'<')
            s += QLatin1String("&lt;");
        else if (c == u'>')
            s += QLatin1String("&gt;");
        else if (c == u'\r' || (soloBlancos && c.isSpace()))
            // El analizador cambia los \r por \n y quita el texto que solo
            // tiene blancos; como referencia llegan intactos.
            s += QStringLiteral("&#%1;").arg(c.unicode());
        else if (c.isHighSurrogate() && i + 1 < valor.size() && valor[i + 1].isLowSurrogate()) {
            s += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, valor[i + 1]));
            ++i;
        } else if (c.unicode() > 0xFF && !c.isSurrogate())
            s += QStringLiteral("&#%1;").arg(c.unicode());
        else
            s += c;
    }
    return s;
}

QString textoDe(Recordset& rs, const QString& campo)
{
    const QVariant v = rs.Valor(campo);
    return v.isNull() ? QString() : v.toString();
}

// Los cuatro campos de nombre y centro de cursos y documentos llevan el "&"
// cambiado por un blanco, como siempre se han guardado.
QString elemento(RecordsetPtr& rs, const QString& nombre, const QStringList& campos,
                 const QStringList& sinAmpersand)
{
    Recordset& r = lista(rs);
    QString s = u'<' + nombre + u'>';
    for (const QString& campo : campos) {
        QString valor = textoDe(r, campo);
        if (sinAmpersand.contains(campo))
            valor.replace(u'&', u' ');
        s += u'<' + campo + u'>' + escapa(valor) + QStringLiteral("</") + campo + u'>';
    }
    return s + QStringLiteral("</") + nombre + u'>';
}

void anadeLista(QString& texto, RecordsetPtr& rs, QString (*registro)(RecordsetPtr&), bool contar)
{
    // Cada paso que falla se salta; un registro que falla no entra en el texto.
    Intenta([&] {
        Recordset& r = lista(rs);
        if (!(r.Eof() && r.Bof()) && (!contar || r.RecordCount() > 0))
            r.MoveFirst();
    });
    bool fin = true;
    Intenta([&] { fin = lista(rs).Eof(); });
    while (!fin) {
        Intenta([&] { texto += registro(rs); });
        if (Intenta([&] { lista(rs).MoveNext(); }))
            break;
        Intenta([&] { fin = lista(rs).Eof(); });
    }
}

QString rutaEn(const QString& carpeta, const QString& fichero)
{
    return carpeta + fichero;
}

// Una traza que no llega al disco se avisa: la de antes sigue entera, pero no
// es la de este texto.
void escribeTraza(const QString& texto)
{
    if (const auto error = Intenta([&] { EscribeFichero(RutaTraza(), HaciaAnsi(texto + QStringLiteral("\r\n"))); }))
        MsgBox(QStringLiteral("No se ha podido guardar traza.txt: %1").arg(error->descripcion()), Botones::Aceptar,
               Icono::Exclamacion, QStringLiteral("Error de XML"));
}

} // namespace

QString RutaTraza()
{
    return Programa::Carpeta() + QStringLiteral("/traza.txt");
}

QString PlazaXML(RecordsetPtr& rsPlazas)
{
    return elemento(rsPlazas, QStringLiteral("Plaza"), CamposPlaza, {});
}

QString CursoXML(RecordsetPtr& rsCursosSol)
{
    return elemento(rsCursosSol, QStringLiteral("CursoRealizado"), CamposCurso,
                    {QStringLiteral("Curso"), QStringLiteral("Centro")});
}

QString DocumentoXML(RecordsetPtr& rsDocumentosSol)
{
    return elemento(rsDocumentosSol, QStringLiteral("Doc"), CamposDocumento,
                    {QStringLiteral("Documento"), QStringLiteral("Centro")});
}

void GuardaSolicitudXML(const QString& strFichero, const QString& strCarpeta,
                        RecordsetPtr& rsVacantes, RecordsetPtr& rsResultas, RecordsetPtr& rsCursosSol)
{
    QString texto = QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Plazas><Vacantes>");
    anadeLista(texto, rsVacantes, PlazaXML, true);
    texto += QStringLiteral("</Vacantes><Resultas>");
    anadeLista(texto, rsResultas, PlazaXML, true);
    texto += QStringLiteral("</Resultas><Cursos>");
    anadeLista(texto, rsCursosSol, CursoXML, false);
    texto += QStringLiteral("</Cursos><Documentos>");
    anadeLista(texto, ModCargaFicheros::rsDocumentos, DocumentoXML, false);
    texto += QStringLiteral("</Documentos></Plazas>");

    // El analizador deja pasar caracteres que XML no admite: se miran aparte.
    const QString ruta = rutaEn(strCarpeta, strFichero);
    DocumentoXml doc;
    if (TextoXml(texto) != texto || !doc.loadXML(texto)) {
        escribeTraza(texto);
        MsgBox(QStringLiteral("Formato erróneo de XML"), Botones::Aceptar, Icono::Exclamacion,
               QStringLiteral("Error de XML"));
        throw ErrorPrograma(NumError::ArgumentoNoValido,
                            QStringLiteral("%1: Formato erróneo de XML").arg(QDir::toNativeSeparators(ruta)));
    }
    // El texto ya comprobado es el fichero tal como se armó, sin blancos
    // añadidos: todo él cabe en ISO-8859-1. Si no llega entero al disco, el
    // fichero anterior queda como estaba.
    EscribeFichero(ruta, texto.toLatin1());
}

namespace {

constexpr int kMaximoLista = 32767;

// Lee n registros de la sección, de uno en uno y en orden de documento, sin
// consultas que empiecen cada vez desde la raíz: cada campo es el texto del
// primer hijo con su nombre. Un registro o un campo que falta es el error 91,
// con las filas añadidas hasta ahí.
void cargaRegistros(const NodoXml& seccion, const QString& registro, RecordsetPtr& rs, qint16 n)
{
    Recordset& r = lista(rs);
    QStringList campos;
    for (int c = 0; c < r.NumCampos(); ++c)
        campos << r.NombreCampo(c);
    NodoXml actual;
    for (qint16 i = 0; i < n; ++i) {
        r.AddNew();
        actual = i == 0 ? seccion.firstChildElement(registro) : actual.nextSiblingElement(registro);
        for (int c = 0; c < campos.size(); ++c)
            r.SetValor(c, actual.firstChildElement(campos[c]).text());
    }
}

NodoXml seccion(const DocumentoXml& doc, const QString& nombre)
{
    return doc.selectSingleNode(QStringLiteral("//") + nombre);
}

// Hijos elemento de la sección (todos, no solo los registros), sin recortar.
int hijos(const NodoXml& seccion)
{
    int n = 0;
    if (!seccion.isNull())
        for (NodoXml h = seccion.firstChildElement(); !h.isNull(); h = h.nextSiblingElement())
            ++n;
    return n;
}

} // namespace

void CargaPlazasXML(const NodoXml& seccion, RecordsetPtr& rsPlazas, qint16 n, const QString&)
{
    cargaRegistros(seccion, QStringLiteral("Plaza"), rsPlazas, n);
}

void CargaCursosXML(const DocumentoXml& doc, RecordsetPtr& rsCursosSol, qint16 n)
{
    cargaRegistros(seccion(doc, QStringLiteral("Cursos")), QStringLiteral("CursoRealizado"), rsCursosSol, n);
}

void CargaDocumentosXML(const DocumentoXml& doc, RecordsetPtr& rsDocumentosSol, qint16 n)
{
    cargaRegistros(seccion(doc, QStringLiteral("Documentos")), QStringLiteral("Doc"), rsDocumentosSol, n);
}

EstadoXml CargaSolicitudXML(const QString& strCarpeta, const QString& strFichero,
                            RecordsetPtr& rsResultas, RecordsetPtr& rsVacantes, RecordsetPtr& rsCursosSol)
{
    const QString ruta = rutaEn(strCarpeta, strFichero);
    DocumentoXml doc;
    if (!doc.load(ruta))
        return QFileInfo::exists(ruta) ? EstadoXml::Danado : EstadoXml::NoExiste;
    if (doc.documentElement().nodeName() != QLatin1String("Plazas"))
        return EstadoXml::Danado;

    // Las cuentas son de 16 bits: una lista más larga se quedaría vacía sin
    // decir nada, y el siguiente guardado la perdería.
    const QStringList nombres{QStringLiteral("Vacantes"), QStringLiteral("Resultas"), QStringLiteral("Cursos"),
                              QStringLiteral("Documentos")};
    std::array<qint16, 4> n{};
    for (size_t i = 0; i < n.size(); ++i) {
        // Sin una de las listas no es un XML que el programa escriba: leerlo
        // como una lista vacía dejaría guardarlo encima sin preguntar.
        const NodoXml lista = seccion(doc, nombres[qsizetype(i)]);
        if (lista.isNull())
            throw ErrorPrograma(NumError::ObjetoNoEstablecido,
                                QStringLiteral("Falta la lista de %1 en %2.").arg(nombres[qsizetype(i)], strFichero));
        // Se lee la primera: las demás se perderían en el guardado siguiente.
        if (doc.selectNodes(QStringLiteral("//") + nombres[qsizetype(i)]).length() > 1)
            throw ErrorPrograma(NumError::ArgumentoNoValido, QStringLiteral("La lista de %1 está más de una vez en %2.")
                                                                 .arg(nombres[qsizetype(i)], strFichero));
        const int cuantos = hijos(lista);
        if (cuantos > kMaximoLista)
            throw ErrorPrograma(NumError::Desbordamiento,
                                QStringLiteral("La lista de %1 de %2 tiene %3 elementos y no puede tener más de %4.")
                                    .arg(nombres[qsizetype(i)], strFichero)
                                    .arg(cuantos)
                                    .arg(kMaximoLista));
        n[i] = static_cast<qint16>(cuantos);
    }
    CargaPlazasXML(seccion(doc, nombres[0]), rsVacantes, n[0], nombres[0]);
    CargaPlazasXML(seccion(doc, nombres[1]), rsResultas, n[1], nombres[1]);
    CargaCursosXML(doc, rsCursosSol, n[2]);
    CargaDocumentosXML(doc, ModCargaFicheros::rsDocumentos, n[3]);
    return EstadoXml::Cargado;
}

} // namespace ModSolicitudXML
