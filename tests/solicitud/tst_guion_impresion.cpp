// Guardar e imprimir con guion-solicitud, la herramienta que maneja el
// formulario como un usuario: los PDF que deja se pasan a imagen y se leen
// sus códigos de barras, que se comparan con los que se montan aquí.
#include "HojasEsperadas.h"
#include "ImpresoraPdf.h"
#include "SolicitudPrueba.h"

#include "catalogues/Catalogos.h"
#include "documents/CodigoBarras.h"
#include "documents/ModSolicitudXML.h"

#include <QRegularExpression>

using namespace solicitud_prueba;

namespace {

// Folder of the guion scripts, taken from the build macro; corre appends the script name to it
// with no separator, so the macro value must already end in one.
const QString Guiones = QStringLiteral(GUIONES);
const QString Nombre = QStringLiteral("12345678Z_20101A2");
// Every expected barcode text starts with this key and timestamp, and leidos is compared character
// for character, so the printed codes must carry exactly this stamp.
const QString Prefijo = QStringLiteral("12345678Z20101A209/03/202608:07:06");

struct Resultado {
    // Starts at -1 so that a run which never reports a status fails the estado == 0 checks.
    int estado = -1;
    QString salida;
};

// Runs GUION_SOLICITUD with the program folder and the script path as its two arguments, returns
// its output decoded as UTF-8, and returns its exit status in r.estado.
Resultado corre(const ProgramaPrueba& programa, const QString& guion)
{
    Resultado r;
    r.salida = QString::fromUtf8(impresora_pdf::ejecuta(QStringLiteral(GUION_SOLICITUD),
                                                        {programa.carpeta(), Guiones + guion}, &r.estado));
    return r;
}

// Collects the number after each "nombre " in a page's text (for example 12 from "Vacante 12"); \b
// keeps the whole number.
QList<int> plazasEn(const QString& texto, const QString& nombre)
{
    QList<int> ordenes;
    const QRegularExpression re(nombre + QStringLiteral(" (\\d+)\\b"));
    for (auto it = re.globalMatch(texto); it.hasNext();)
        ordenes << it.next().captured(1).toInt();
    // The numbers are sorted, so the order in which the PDF text is laid out does not matter; only
    // the set of numbers found on the page is compared.
    std::sort(ordenes.begin(), ordenes.end());
    return ordenes;
}

} // namespace

class TestGuionImpresion : public QObject {
    Q_OBJECT

private slots:
    void guardaEImprime()
    {
        // Only a message beginning with "Falta" skips the test; any other text from faltaAlgo lets
        // it run.
        if (const QString falta = impresora_pdf::faltaAlgo(); falta.startsWith(QLatin1String("Falta")))
            QSKIP(qPrintable(falta));
        ProgramaPrueba programa;
        {
            // 40 plazas por hoja.
            QFile conf(programa.carpeta() + QStringLiteral("/conf.xml"));
            QVERIFY(conf.open(QIODevice::ReadOnly));
            QByteArray xml = conf.readAll();
            conf.close();
            // Raises seats per sheet from 35 to 40 before any script reads conf.xml. If the
            // attribute is not written exactly this way, replace changes nothing and the
            // 40-per-sheet expectations below fail.
            xml.replace("numPlazasPorPag=\"35\"", "numPlazasPorPag=\"40\"");
            QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
            conf.write(xml);
        }

        // El usuario nuevo guarda y, sin plazas, saca un borrador.
        const Resultado guarda = corre(programa, QStringLiteral("guarda.guion"));
        // A run passes only with exit status 0 and no output line starting with ERROR; on failure
        // the whole output becomes the message.
        QVERIFY2(guarda.estado == 0 && !guarda.salida.contains(QLatin1String("\nERROR")), qPrintable(guarda.salida));
        QVERIFY(guarda.salida.contains(QStringLiteral("MENSAJE Copia Borrador|")));
        // The draft must be deleted so that the later print can write impresos/001.pdf again,
        // which is the path read after imprime.guion.
        const QString borrador = programa.carpeta() + QStringLiteral("/impresos/001.pdf");
        const QList<impresora_pdf::Pagina> paginasBorrador = impresora_pdf::paginas(borrador);
        QVERIFY(!paginasBorrador.isEmpty());
        QVERIFY(paginasBorrador[0].texto.contains(QStringLiteral("BORRADOR")));
        for (const auto& p : paginasBorrador)
            QCOMPARE(p.codigo, QString());
        QVERIFY(QFile::remove(borrador));
        {
            Lectura guardado(programa.solicitudes() + Nombre + QStringLiteral(".doc"));
            // Quotes, ampersand, angle brackets, º, Ñ, ¿ and the | separator must round-trip
            // unchanged through the saved .doc.
            QCOMPARE(guardado.campo(QStringLiteral("PRIMERAPELLIDO")), QStringLiteral("Pérez & \"Cía\" <1º>"));
            QCOMPARE(guardado.campo(QStringLiteral("DOMICILIO")), QStringLiteral("Calle Ñandú | ¿2?"));
        }

        // Las plazas, en el XML guardado, como las dejarían los paneles de las listas.
        ModCargaFicheros::CreaRSPlazasSolicitud(ModCargaFicheros::rsVacantesSolicitadas);
        ModCargaFicheros::CreaRSPlazasSolicitud(ModCargaFicheros::rsResultasSolicitadas);
        ModCargaFicheros::CreaRSCursos(ModCargaFicheros::rsCursos);
        ModCargaFicheros::CreaRSDocumentos(ModCargaFicheros::rsDocumentos);
        anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, 75, 10000, QStringLiteral("Vacante"));
        anadePlazas(ModCargaFicheros::rsResultasSolicitadas, 36, 20000, QStringLiteral("Resulta"));
        anadeCursos(2);
        anadeDocumentos(2);
        ModSolicitudXML::GuardaSolicitudXML(Nombre + QStringLiteral(".xml"), programa.solicitudes(),
                                            ModCargaFicheros::rsVacantesSolicitadas,
                                            ModCargaFicheros::rsResultasSolicitadas, ModCargaFicheros::rsCursos);

        // Abierta de nuevo, se imprime completa.
        const Resultado imprime = corre(programa, QStringLiteral("imprime.guion"));
        QVERIFY2(imprime.estado == 0 && !imprime.salida.contains(QLatin1String("\nERROR")), qPrintable(imprime.salida));
        QVERIFY(imprime.salida.contains(QStringLiteral("MENSAJE Impresión|IMPORTANTE")));
        QVERIFY(imprime.salida.contains(QStringLiteral("VACANTE ")));
        const QList<impresora_pdf::Pagina> paginas =
            impresora_pdf::paginas(programa.carpeta() + QStringLiteral("/impresos/001.pdf"));
        QVERIFY(!paginas.isEmpty());

        // Los datos del solicitante, campo a campo, como se escribieron.
        const QString datos = QStringLiteral(
            "N|Pérez & \"Cía\" <1º>||Lucía|12345678Z|19800510||N|||||N|||Calle Ñandú | ¿2?||||20101|A2||"
            "00000000|A||00000000|S||D||||N|00000000||||N||");
        QStringList esperados{ModWord::NormalizaTextoCodigo(Prefijo + QStringLiteral("P001") + datos + u'F')};
        // 40 separators mean 41 fields; this guards the literal datos string before it is compared
        // with the printed code.
        QCOMPARE(esperados[0].count(u'|'), 40);
        // Starts at 2 because sheet 1 is the applicant sheet coded P001; both hojasDeLista calls
        // take this same variable.
        int hoja = 2;
        const QList<Hoja> hojasV = hojasDeLista(75, 40, hoja);
        const QList<Hoja> hojasR = hojasDeLista(36, 40, hoja);
        for (const Hoja& h : hojasV)
            esperados << textoHoja(Prefijo, QStringLiteral("V"), h, 10000);
        for (const Hoja& h : hojasR)
            esperados << textoHoja(Prefijo, QStringLiteral("R"), h, 20000);
        QStringList leidos;
        for (const auto& p : paginas)
            if (!p.codigo.isEmpty())
                leidos << p.codigo;
        // Only pages with a barcode are kept, in page order, so a missing, extra or reordered code
        // fails.
        QCOMPARE(leidos, esperados);

        // Each page that shows at least one seat of the list counts as one sheet, and its number
        // of seats must match Hoja::cuantas.
        for (const auto& [hojas, nombre] : {std::pair{hojasV, QStringLiteral("Vacante")},
                                            std::pair{hojasR, QStringLiteral("Resulta")}}) {
            QList<QList<int>> porPagina;
            for (const auto& p : paginas)
                if (const QList<int> o = plazasEn(p.texto, nombre); !o.isEmpty())
                    porPagina << o;
            QCOMPARE(porPagina.size(), hojas.size());
            for (int i = 0; i < hojas.size(); ++i)
                QCOMPARE(porPagina[i].size(), hojas[i].cuantas);
        }
        QString todo;
        for (const auto& p : paginas)
            todo += p.texto;
        // None of the placeholder marks may be left in the printed text.
        for (const char* marca : {"-&C&-", "-&D&-", "-&V&-", "-&R&-"})
            QVERIFY(!todo.contains(QLatin1String(marca)));

        // Guardada otra vez tras imprimir: el documento conserva sus marcas y
        // el XML sus plazas.
        Lectura guardado(programa.solicitudes() + Nombre + QStringLiteral(".doc"));
        // After printing, the saved .doc still holds exactly one -&V&- mark.
        QCOMPARE(guardado.texto().count(QStringLiteral("-&V&-")), 1);
        QCOMPARE(guardado.campo(QStringLiteral("NOMBRE")), QStringLiteral("Lucía"));
        // The script prints one VACANTE line for each of the 75 vacancies.
        QCOMPARE(imprime.salida.count(QStringLiteral("\nVACANTE ")), 75);
    }
};

QTEST_MAIN(TestGuionImpresion)
#include "tst_guion_impresion.moc"
