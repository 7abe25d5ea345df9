// La solicitud impresa de verdad: LibreOffice convierte, CUPS la manda a una
// cola PDF y cada página se pasa a imagen y se lee con un lector de códigos
// independiente. Los textos esperados se montan aquí con la disposición de
// los códigos; las plazas de cada hoja, con las reglas de las hojas.
#include "GuionMensajes.h"
#include "HojasEsperadas.h"
#include "ImpresoraPdf.h"
#include "SolicitudPrueba.h"

#include "documents/CodigoBarras.h"
#include "documents/ModWord.h"
#include "form/DatosCodBarras.h"

#include <QAction>
#include <QRandomGenerator>
#include <QRegularExpression>

using namespace plataforma;
using namespace solicitud_prueba;

namespace {

// GuionMensajes matches this text in full, so a change to any word of the dialog breaks every wait
// on it.
const QString Imprimiendo = QStringLiteral(
    "IMPORTANTE: Espere unos momentos, se está imprimiendo la solicitud. Cuando estén todas las hojas impresas, "
    "pulse el botón Aceptar.");

// Un DNI válido y distinto en cada ejecución: da nombre al trabajo y al PDF.
QString dniNuevo()
{
    // bounded's upper limit is exclusive, so numero has eight digits; the letter is the table
    // character at numero % 23.
    const int numero = int(QRandomGenerator::global()->bounded(10000000, 99999999));
    return QString::number(numero) + QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE").at(numero % 23);
}

// Las plazas de una lista que se ven en el texto de una página.
QList<int> plazasEn(const QString& texto, const QString& nombre)
{
    QList<int> ordenes;
    const QRegularExpression re(nombre + QStringLiteral(" (\\d+)\\b"));
    for (auto it = re.globalMatch(texto); it.hasNext();)
        ordenes << it.next().captured(1).toInt();
    std::sort(ordenes.begin(), ordenes.end());
    return ordenes;
}

// Orders a sheet covers, from desde up to desde + cuantas − 1; for example, desde 41 and cuantas
// 35 give 41 to 75.
QList<int> ordenes(const Hoja& h)
{
    QList<int> lista;
    for (int o = h.desde; o < h.desde + h.cuantas; ++o)
        lista << o;
    return lista;
}

} // namespace

class TestImpresionReal : public QObject {
    Q_OBJECT

private slots:
    void init() { ModWord::objWord.reset(); }
    void cleanup()
    {
        ProgramaPrueba::cierraFormularios();
        ModWord::objWord.reset();
    }

    void imprime_data()
    {
        QTest::addColumn<QString>("rutina");
        QTest::addColumn<int>("vacantes");
        QTest::addColumn<int>("resultas");
        QTest::addColumn<bool>("borrador");
        // 40 plazas por hoja.
        QTest::newRow("W97: 75 y 36") << "W97" << 75 << 36 << false;
        QTest::newRow("WXP: 34 y 70") << "WXP" << 34 << 70 << false;
        QTest::newRow("W97: 0 y 35") << "W97" << 0 << 35 << false;
        QTest::newRow("W97 borrador: 41 y 0") << "W97" << 41 << 0 << true;
    }

    void imprime()
    {
        QFETCH(QString, rutina);
        QFETCH(int, vacantes);
        QFETCH(int, resultas);
        QFETCH(bool, borrador);
        if (const QString falta = impresora_pdf::faltaAlgo(); !falta.isEmpty())
            QSKIP(qPrintable(falta));
        const QString dni = dniNuevo();
        ProgramaPrueba programa(dni);
        // El procesador de verdad, con su versión; la otra rutina se prueba
        // con la versión puesta a mano.
        procesador::instalaServicioProcesador({});
        registraUsuario(programa, dni);
        RelojFijo reloj(QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9)));
        frmSolicitudes* f = programa.abre();
        QVERIFY(f);
        // W97 is chosen when the installed processor version is 8 or lower; the version is
        // overwritten only when the row asks for the other routine.
        const bool w97 = ModWord::strVersionWord.toInt() <= 8;
        if (w97 != (rutina == QLatin1String("W97")))
            ModWord::strVersionWord = rutina == QLatin1String("W97") ? QStringLiteral("8") : QStringLiteral("16");
        ModWord::strNumPlazasPorPag = QStringLiteral("40");
        rellenaDatos(*f);
        f->datos.txtDomicilio->setText(QStringLiteral("Calle \"Mayor\" <1> & Cía, 3º ¿izq?"));
        // An empty name fails validation, which leads to the draft question below.
        if (borrador)
            f->datos.txtNombre->clear();
        anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, vacantes, 10000, QStringLiteral("Vacante"));
        anadePlazas(ModCargaFicheros::rsResultasSolicitadas, resultas, 20000, QStringLiteral("Resulta"));
        anadeCursos(3);
        anadeDocumentos(2);
        habilitaMenu(*f);
        {
            GuionMensajes guion;
            // The expected dialogs are queued in the order they appear: the required-name notice,
            // the draft question answered Yes, then the printing notice.
            if (borrador) {
                guion.espera(QStringLiteral("El campo Nombre es obligatorio"));
                guion.espera(QStringLiteral("Faltan datos por rellenar. ¿Desea imprimir una copia borrador de la "
                                            "solicitud?"),
                             Respuesta::Si);
            }
            guion.espera(Imprimiendo);
            f->mnuP(1000)->trigger();
        }
        // The PDF is found by the DNI; the scope guard deletes it on every exit, including an
        // early return from a failed QVERIFY.
        const QString pdf = impresora_pdf::esperaPdf(dni);
        QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("ningún PDF en ") + impresora_pdf::carpetaSalida()));
        const auto borra = qScopeGuard([&] { QFile::remove(pdf); });
        const QList<impresora_pdf::Pagina> paginas = impresora_pdf::paginas(pdf);
        QVERIFY(!paginas.isEmpty());

        const QString prefijo = dni + QStringLiteral("10101A115/12/202614:05:09");
        int hoja = 2;
        const QList<Hoja> hojasV = hojasDeLista(vacantes, 40, hoja);
        const QList<Hoja> hojasR = hojasDeLista(resultas, 40, hoja);

        // La primera hoja lleva los datos del solicitante.
        QVERIFY(paginas[0].texto.contains(QStringLiteral("Peña")));
        // A draft's first page has no code; otherwise the code is the P001 text built from the
        // form's own data.
        QCOMPARE(paginas[0].codigo, borrador ? QString()
                                             : ModWord::NormalizaTextoCodigo(prefijo + QStringLiteral("P001")
                                                                             + DatosCodBarras(*f).GeneraDatosCodBarras()
                                                                             + u'F'));
        QCOMPARE(paginas[0].texto.contains(QStringLiteral("BORRADOR")), borrador);

        // Cada hoja de plazas en su página, con su código al pie.
        QStringList codigosLeidos;
        for (const auto& p : paginas)
            if (!p.codigo.isEmpty())
                codigosLeidos << p.codigo;
        QStringList codigosEsperados;
        if (!borrador) {
            codigosEsperados << paginas[0].codigo;
            for (const Hoja& h : hojasV)
                codigosEsperados << textoHoja(prefijo, QStringLiteral("V"), h, 10000);
            for (const Hoja& h : hojasR)
                codigosEsperados << textoHoja(prefijo, QStringLiteral("R"), h, 20000);
        }
        QCOMPARE(codigosLeidos, codigosEsperados);

        // Unlike the count-only check, this requires the exact orders on each page, for example
        // 1–40 and then 41–75 for 75 vacancies.
        const auto compruebaLista = [&](const QList<Hoja>& hojas, const QString& nombre) {
            QList<QList<int>> porPagina;
            for (const auto& p : paginas)
                if (const QList<int> o = plazasEn(p.texto, nombre); !o.isEmpty())
                    porPagina << o;
            QCOMPARE(porPagina.size(), hojas.size());
            for (int i = 0; i < hojas.size(); ++i)
                QCOMPARE(porPagina[i], ordenes(hojas[i]));
        };
        compruebaLista(hojasV, QStringLiteral("Vacante"));
        compruebaLista(hojasR, QStringLiteral("Resulta"));

        QString todo;
        for (const auto& p : paginas)
            todo += p.texto;
        for (const char* marca : {"-&C&-", "-&D&-", "-&V&-", "-&R&-"})
            QVERIFY(!todo.contains(QLatin1String(marca)));
        // The last course (3) and the last document (2) must both appear, so neither list is cut
        // short.
        QVERIFY(todo.contains(QStringLiteral("curso 3")));
        QVERIFY(todo.contains(QStringLiteral("documento 2")));

        // Lo guardado se lee con lo escrito, marcas incluidas en W97.
        const QString nombre = dni + QStringLiteral("_10101A1");
        Lectura guardado(programa.solicitudes() + nombre + QStringLiteral(".doc"));
        QCOMPARE(guardado.campo(QStringLiteral("DOMICILIO")), QStringLiteral("Calle \"Mayor\" <1> & Cía, 3º ¿izq?"));
        QCOMPARE(guardado.campo(QStringLiteral("PRIMERAPELLIDO")), QStringLiteral("Peña"));
        // Only the W97 routine leaves the -&V&- mark in the saved .doc.
        QCOMPARE(guardado.texto().count(QStringLiteral("-&V&-")), rutina == QLatin1String("W97") ? 1 : 0);
        QVERIFY(QFile::exists(programa.solicitudes() + nombre + QStringLiteral(".xml")));

        // Ticks the form timer; after that tick the document object must be released.
        f->Timer1_Timer();
        QVERIFY(!ModWord::objWord);
    }

    // Sin impresora predeterminada, el aviso es el del sistema de impresión,
    // el documento se cierra y lo guardado se queda.
    void sinImpresoraPredeterminada()
    {
        for (const char* programa : {"soffice", "lpstat"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty())
                QSKIP("Faltan LibreOffice o CUPS");
        const QByteArray servidor = qgetenv("CUPS_SERVER");
        // Points CUPS at a socket that does not exist and clears PRINTER and LPDEST, so no default
        // printer can be found.
        qputenv("CUPS_SERVER", "/nonexistent/ormedal-cups.sock");
        const QByteArray printer = qgetenv("PRINTER");
        const QByteArray lpdest = qgetenv("LPDEST");
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        // Restores the earlier values; a null QByteArray means the variable was unset before, so
        // CUPS_SERVER is unset again in that case.
        const auto repone = qScopeGuard([&] {
            servidor.isNull() ? qunsetenv("CUPS_SERVER") : qputenv("CUPS_SERVER", servidor);
            if (!printer.isNull())
                qputenv("PRINTER", printer);
            if (!lpdest.isNull())
                qputenv("LPDEST", lpdest);
        });
        ProgramaPrueba programa;
        procesador::instalaServicioProcesador({});
        registraUsuario(programa, QStringLiteral("12345678Z"));
        frmSolicitudes* f = programa.abre();
        rellenaDatos(*f);
        anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, 2, 10000);
        habilitaMenu(*f);
        {
            GuionMensajes guion;
            // The notice must come with no icon and the application title.
            guion.espera(QStringLiteral("No hay ninguna impresora predeterminada."), Respuesta::Aceptar, Icono::Ninguno,
                         TituloAplicacion);
            f->mnuP(1000)->trigger();
        }
        // After the failure, no document is held, the timer is stopped and the print menu is
        // enabled again.
        QVERIFY(!ModWord::objWord);
        QVERIFY(!f->Timer1().isActive());
        QVERIFY(f->mnuP(1000)->isEnabled());
        // The request was saved before printing failed, so the .doc can still be read back with
        // its name field.
        Lectura guardado(programa.solicitudes() + QStringLiteral("12345678Z_10101A1.doc"));
        QCOMPARE(guardado.campo(QStringLiteral("NOMBRE")), QStringLiteral("María José"));
    }
};

QTEST_MAIN(TestImpresionReal)
#include "tst_impresion_real.moc"
