// Hojas con código de barras: la primera, con los datos del solicitante, y
// cada hoja de las vacantes y de las resultas elegidas, con las plazas que
// lleva impresas.

#include "ImpresionSolicitud.h"

#include "CodigoBarras.h"
#include "ModWord.h"
#include "frmProgresoGeneral.h"

#include "catalogues/ModCargaFicheros.h"
#include "general/ModGeneral.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/procesador/Aplicacion.h"

#include <QFile>

namespace ModWord {

using namespace plataforma;
using namespace plataforma::procesador;
using ModGeneral::Rellena;

int PlazasPorHoja(const QString& texto)
{
    // Surrounding spaces are ignored, so " 40 " gives 40, while zero, negative numbers and
    // non-numeric text such as "abc" all give 35.
    bool esNumero = false;
    const int n = texto.trimmed().toInt(&esNumero);
    return esNumero && n > 0 ? n : 35;
}

bool FinDeHoja(qint64 orden, int n, int porHoja)
{
    // Las r plazas que quedan tras la última hoja llena van en una hoja si
    // caben en 31; si no, las 31 primeras llenan una y el resto otra.
    const int r = n % porHoja;
    // Example with n = 68 and porHoja = 35, so r = 33: Orden 35 closes the first sheet, and Orden
    // 66 closes a sheet of 31 (68 − 66 = 2 = 33 − 31). Plazas 67 and 68 are left for the final
    // sheet that listaPlazas writes after its loop. When r ≤ 31, only multiples of porHoja close a
    // sheet, and the test uses the Orden value rather than the position in the list.
    return orden % porHoja == 0 || (r > 31 && n - orden == r - 31);
}

void ImpresionSolicitud::primeraHoja()
{
    // Every barcode in this run shares this prefix: the request key followed by the date and time
    // that abreDocumento stored, so abreDocumento must run first.
    Intenta([this] { m_prefijo = ClaveSolicitud(m_formulario); });
    m_prefijo += m_fecha + m_hora;
    QString ruta;
    Intenta([this, &ruta] {
        try {
            // A payload that does not fit leaves ruta empty and only sets m_primeraSinCodigo.
            // Ejecuta checks that flag after all sheets are built and then refuses to print.
            ruta = GeneraCodigoBarras(m_prefijo + QStringLiteral("P001") + strDatosCodBarras + u'F', m_control, 6000,
                                      2000);
        } catch (const CodigoNoCabe&) {
            m_primeraSinCodigo = true;
        }
    });
    // The image goes into the first cell of the document's second table, between two line breaks,
    // and is centred.
    Intenta([this] { documento().Tables(2).Cell(1, 1).Select(); });
    Intenta([this] { seleccion().TypeText(QStringLiteral("\r\n")); });
    // El borrador no lleva códigos de barras, aunque el dibujo se haga.
    if (!m_borrador)
        Intenta([&] { seleccion().InlineShapes().AddPicture(ruta + QStringLiteral(".bmp"), false, true); });
    Intenta([this] { seleccion().ParagraphFormat().setAlignment(Alineacion::Centro); });
    Intenta([this] { seleccion().TypeText(QStringLiteral("\r\n")); });
    // Only an image that was actually generated is deleted, and only after AddPicture has used it.
    if (!ruta.isEmpty())
        QFile::remove(ruta + QStringLiteral(".bmp"));
}

void ImpresionSolicitud::codigoDeHoja(const QString& tipo, QString& codigos, int& plazas)
{
    QString ruta;
    Intenta([&] {
        try {
            // The payload is the prefix, the sheet type (V or R), the sheet number padded to three
            // characters with zeros, the accumulated plaza codes and a closing F. These images are
            // 900 high instead of the 2000 used on the first sheet.
            ruta = GeneraCodigoBarras(m_prefijo + tipo + Rellena(QString::number(m_hoja), 3, true, QStringLiteral("0"))
                                          + codigos + u'F',
                                      m_control, 6000, 900);
        } catch (const CodigoNoCabe&) {
            // Only the first sheet that does not fit is recorded, with its plaza count taken
            // before the reset below, for the message in rehusaImpresion.
            if (!m_hojaSinCodigo)
                m_hojaSinCodigo = HojaSinCodigo{m_hoja, plazas};
        }
    });
    if (!m_borrador)
        Intenta([&] { seleccion().InlineShapes().AddPicture(ruta + QStringLiteral(".bmp"), false, true); });
    Intenta([this] { seleccion().TypeText(QStringLiteral("\r\n")); });
    if (!ruta.isEmpty())
        QFile::remove(ruta + QStringLiteral(".bmp"));
    // Clearing both caller variables lets listaPlazas start the next sheet from zero.
    codigos.clear();
    plazas = 0;
}

void ImpresionSolicitud::listaPlazas(bool vacantes)
{
    // This is a reference to the global, so rs() sees the recordset as it is at each call and
    // throws if it was never set.
    RecordsetPtr& lista = vacantes ? ModCargaFicheros::rsVacantesSolicitadas : ModCargaFicheros::rsResultasSolicitadas;
    const auto rs = [&lista]() -> Recordset& {
        if (!lista)
            throw ErrorPrograma(NumError::ObjetoNoEstablecido);
        return *lista;
    };
    const QString tipo = vacantes ? QStringLiteral("V") : QStringLiteral("R");
    const QString marca = vacantes ? QStringLiteral("-&V&-") : QStringLiteral("-&R&-");
    // Resultas have no Área column, so the field loop stops after five fields.
    const int columnas = vacantes ? 6 : 5;

    Intenta([&] { rs().MoveFirst(); });
    // Las vacantes son la tercera tabla desde el final; las resultas, la última.
    Intenta([&] {
        const int n = documento().Tables().Count();
        m_actual = documento().Tables(vacantes ? n - 2 : n);
    });
    // m_modelo keeps the template table, so continuation tables copy its widths even after
    // m_actual moves to a new table.
    m_modelo = m_actual;
    // The list takes a new sheet number even when it is empty, because the increment comes before
    // the loop.
    ++m_hoja;
    int n = 0;
    // n is the total that FinDeHoja uses to split the leftover plazas; if the count fails, it
    // stays 0.
    Intenta([&] { n = rs().RecordCount(); });
    const int porHoja = PlazasPorHoja(strNumPlazasPorPag);
    QString codigos;
    int plazasEnHoja = 0;

    bool fin = true;
    bool continuacion = false;
    int fila = 0;
    Intenta([&] { fin = rs().Eof(); });
    while (!fin) {
        m_progreso.Avanza();
        Intenta([&] { actual().Rows().Add(); });
        // Cells are addressed through the table's current row count, which is the row just added,
        // so the header rows need no offset.
        Intenta([&] { fila = actual().Rows().Count(); });
        int columna = 1;
        for (const char* campo : {"Orden", "CodConvocatoria", "NomConvocatoria", "Consejeria", "Localidad", "Area"}) {
            if (columna > columnas)
                break;
            QVariant valor;
            Intenta([&] { valor = rs().Valor(QLatin1String(campo)); });
            escribeCelda(fila, columna++, valor);
        }

        QVariant orden, codigo;
        Intenta([&] {
            orden = rs().Valor(QStringLiteral("Orden"));
            codigo = rs().Valor(QStringLiteral("CodConvocatoria"));
        });
        // Una plaza sin Orden o sin código no pone nada en el código de barras.
        if (!orden.isNull() && !codigo.isNull()) {
            // Each plaza adds nine characters: Orden padded to four characters with zeros, then
            // the code padded to five with spaces.
            codigos += Rellena(orden.toString(), 4, true, QStringLiteral("0"))
                       + Rellena(codigo.toString(), 5, true, QStringLiteral(" "));
            ++plazasEnHoja;
        }
        // This is decided before MoveNext because the values belong to the current record; a plaza
        // without Orden never closes a sheet.
        const bool cierra = !orden.isNull() && FinDeHoja(orden.toLongLong(), n, porHoja);

        // A failed MoveNext ends the list, and any codes still pending are written by the block
        // after the loop.
        if (Intenta([&] { rs().MoveNext(); }))
            break;
        Intenta([&] { fin = rs().Eof(); });
        if (!cierra)
            continue;
        lineaCodigoHoja(marca, fila, columnas, continuacion);
        codigoDeHoja(tipo, codigos, plazasEnHoja);
        Intenta([this] { seleccion().InsertBreak(Salto::Pagina); });
        ++m_hoja;
        // No continuation table is added after the last record, so a list that ends exactly at a
        // sheet boundary leaves no empty table.
        if (!fin) {
            tablaContinuacionPlazas(vacantes);
            continuacion = true;
        }
    }
    // La última hoja, si no la cerró la regla, lleva su código sin salto de página.
    if (!codigos.isEmpty()) {
        // If the last plaza already closed its sheet, codigos is empty and nothing is added here.
        // The same happens when none of the final sheet's plazas had both Orden and code.
        lineaCodigoHoja(marca, fila, columnas, continuacion);
        codigoDeHoja(tipo, codigos, plazasEnHoja);
    }
    // The recordset is left on its first record for whatever reads it next.
    Intenta([&] { rs().MoveFirst(); });
}

void ImpresionSolicitud::tablaContinuacionPlazas(bool vacantes)
{
    const int columnas = vacantes ? 6 : 5;
    // The new one-row table at the selection becomes m_actual, so the rows that listaPlazas adds
    // next go into it.
    Intenta([&] { m_actual = documento().Tables().Add(seleccion().Range(), 1, columnas); });
    Intenta([&] { actual().Borders().setEnable(true); });
    for (int j = 1; j <= columnas; ++j)
        Intenta([&] { actual().Columns(j).setWidth(modelo().Cell(2, j).Width()); });
    if (vacantes)
        Intenta([&] { actual().Rows(1).setHeight(modelo().Rows(1).Height()); });
    else
        // Denominación, Consejería y Localidad, centradas como en la plantilla.
        for (int j = 3; j <= 5; ++j) {
            Intenta([&] { actual().Columns(j).Select(); });
            Intenta([&] { seleccion().ParagraphFormat().setAlignment(Alineacion::Centro); });
        }
    Intenta([&] { actual().Select(); });
    // The whole table is selected first, so size 8 also applies to the headings typed afterwards.
    Intenta([&] { seleccion().Font().setSize(8); });

    const auto escribe = [this](int fila, int columna, const QString& texto) {
        Intenta([&] { actual().Cell(fila, columna).Select(); });
        Intenta([&] { seleccion().TypeText(texto); });
    };
    if (vacantes) {
        // The six vacantes headings differ between the two templates and fill the single header
        // row.
        const QStringList titulos =
            w97() ? QStringList{QStringLiteral("Orden\r\npreferencia"),
                                QStringLiteral("Código\r\n(5 Dígitos)\r\nConvocatoria"),
                                QStringLiteral("Denominación"), QStringLiteral("Institución Sanitaria"),
                                QStringLiteral("Localidad o Z.B.S.(Provincia)"), QStringLiteral("Área")}
                  : QStringList{QStringLiteral("Orden\r\npreferencia"),
                                QStringLiteral("Código\r\n(5 Dígitos)\r\nConvocatoria"),
                                QStringLiteral("Institución Sanitaria"), QStringLiteral("Z.B.S."),
                                QStringLiteral("Área"), QStringLiteral("Demarcación")};
        for (int j = 1; j <= 6; ++j)
            escribe(1, j, titulos[j - 1]);
        return;
    }
    escribe(1, 1, QStringLiteral("Orden"));
    escribe(1, 2, QStringLiteral("Código\r\n (5 Dígitos)"));
    // Resultas use two header rows; the second row is added before its five headings are typed.
    Intenta([&] { actual().Rows().Add(); });
    const QStringList segunda{QStringLiteral("preferencia"), QStringLiteral("Convocatoria"),
                              QStringLiteral("DENOMINACIÓN"), QStringLiteral("CONSEJERÍA"),
                              QStringLiteral("Localidad y Provincia")};
    for (int j = 1; j <= 5; ++j)
        escribe(2, j, segunda[j - 1]);
    Intenta([&] { actual().Cell(1, 3).Select(); });
    Intenta([&] { seleccion().MoveRight(Unidad::Caracter, 1, Extension::Extender); });
    // From cell (1,3) the selection is extended one step to the right and merged, so that one
    // heading covers the merged cells of the first row.
    Intenta([&] { seleccion().Cells().Merge(); });
    Intenta([&] { seleccion().TypeText(QStringLiteral("PUESTO DE TRABAJO")); });
}

} // namespace ModWord
