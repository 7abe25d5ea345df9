// Caracteres de control en una solicitud que se guarda y se imprime de
// verdad: pegados en las cajas y en los datos de las listas, que vienen de
// los catálogos sin pasar por ninguna caja. El XML y el documento guardados
// los lee cualquier analizador, LibreOffice convierte el impreso y sus
// códigos de barras se leen con lo que dicen las cajas.
#include "GuionMensajes.h"
#include "HojasEsperadas.h"
#include "ImpresoraPdf.h"
#include "SolicitudPrueba.h"

#include "documents/CodigoBarras.h"
#include "documents/ModSolicitudXML.h"
#include "documents/ModWord.h"
#include "form/DatosCodBarras.h"

#include <QAction>
#include <QClipboard>
#include <QRandomGenerator>
#include <QXmlStreamReader>

using namespace plataforma;
using namespace solicitud_prueba;

namespace {

// Un DNI válido y distinto en cada ejecución: da nombre al trabajo y al PDF.
QString dniNuevo()
{
    // bounded() excludes its upper limit, so the number always has eight digits. The letter is
    // picked by the remainder modulo 23: 12345678 leaves 14, which picks 'Z'.
    const int numero = int(QRandomGenerator::global()->bounded(10000000, 99999999));
    return QString::number(numero) + QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE").at(numero % 23);
}

// Vacío si el texto es XML bien formado para un analizador estricto; si no, por qué.
QString errorXml(const QString& xml)
{
    // A strict QXmlStreamReader stops at the first error, so reading to the end is enough to get
    // that error's message.
    QXmlStreamReader lector(xml);
    while (!lector.atEnd())
        lector.readNext();
    return lector.hasError() ? lector.errorString() : QString();
}

void pega(QLineEdit& caja, const QString& texto)
{
    // Clearing first makes the paste replace the text instead of being inserted at the cursor.
    caja.clear();
    caja.setFocus();
    QGuiApplication::clipboard()->setText(texto);
    // Shift+Insert goes through the box's paste handling, which setText() would skip. That
    // handling is where the control characters are filtered.
    QTest::keyClick(&caja, Qt::Key_Insert, Qt::ShiftModifier);
}

// La fila n (desde 1) de la lista, como fila actual.
void irA(RecordsetPtr& rs, int n)
{
    // Rows are counted from 1, so n of 1 or less leaves the cursor on the first row.
    rs->MoveFirst();
    for (int i = 1; i < n; ++i)
        rs->MoveNext();
}

void cambia(RecordsetPtr& rs, int fila, const QString& campo, const QString& valor)
{
    irA(rs, fila);
    // The change only reaches the list after Update().
    rs->SetValor(campo, valor);
    rs->Update();
}

} // namespace

class TestCaracteresControl : public QObject {
    Q_OBJECT

private slots:
    // The document processor object is static, so each test starts and ends with none.
    void init() { ModWord::objWord.reset(); }
    void cleanup()
    {
        ProgramaPrueba::cierraFormularios();
        ModWord::objWord.reset();
    }

    void guardadaEImpresa()
    {
        // Without a PDF printer setup the test is skipped, and the reason is reported.
        if (const QString falta = impresora_pdf::faltaAlgo(); !falta.isEmpty())
            QSKIP(qPrintable(falta));
        const QString dni = dniNuevo();
        ProgramaPrueba programa(dni);
        procesador::instalaServicioProcesador({});
        registraUsuario(programa, dni);
        // The frozen date and time show up, joined without a separator, in the barcode prefix
        // checked below.
        RelojFijo reloj(QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9)));
        frmSolicitudes* f = programa.abre();
        QVERIFY(f);
        // With 40 vacancies per page, the three vacancies below fit on a single vacancy sheet.
        ModWord::strNumPlazasPorPag = QStringLiteral("40");
        rellenaDatos(*f);
        pega(*f->datos.txtNombre, QStringLiteral("Lu\acía\x1b"));
        pega(*f->datos.txtApellido2, QStringLiteral("Núñez\vGil"));
        pega(*f->datos.txtDomicilio, QStringLiteral("Calle Mayor\a, 3\r\n"));
        // After the paste, BEL and ESC are gone, the vertical tab became a space, and CR LF became
        // one trailing space.
        QCOMPARE(f->datos.txtNombre->text(), QStringLiteral("Lucía"));
        QCOMPARE(f->datos.txtApellido2->text(), QStringLiteral("Núñez Gil"));
        QCOMPARE(f->datos.txtDomicilio->text(), QStringLiteral("Calle Mayor, 3 "));

        auto& vacantes = ModCargaFicheros::rsVacantesSolicitadas;
        anadePlazas(vacantes, 3, 10000, QStringLiteral("Vacante"));
        // These values go straight into the lists, so they never pass through a box's filter.
        cambia(vacantes, 2, QStringLiteral("NomConvocatoria"), QStringLiteral("Vacante\a 2\x1b"));
        cambia(vacantes, 2, QStringLiteral("Consejeria"), QStringLiteral("Sani\x02" "dad\uFFFE"));
        cambia(vacantes, 2, QStringLiteral("Demarcacion"), QStringLiteral("Norte\aSur"));
        anadeCursos(1);
        cambia(ModCargaFicheros::rsCursos, 1, QStringLiteral("Curso"), QStringLiteral("curso\x01 1"));
        anadeDocumentos(1);
        cambia(ModCargaFicheros::rsDocumentos, 1, QStringLiteral("Documento"), QStringLiteral("documento\x1f 1"));
        habilitaMenu(*f);
        {
            GuionMensajes guion;
            guion.espera(QStringLiteral("IMPORTANTE: Espere unos momentos, se está imprimiendo la solicitud. Cuando "
                                        "estén todas las hojas impresas, pulse el botón Aceptar."));
            // Menu entry 1000 prints the form, which saves it first. The script answers the
            // printing notice that appears meanwhile.
            f->mnuP(1000)->trigger();
        }

        // Lo guardado.
        const QString nombre = programa.solicitudes() + dni + QStringLiteral("_10101A1");
        {
            Lectura guardado(nombre + QStringLiteral(".doc"));
            QCOMPARE(errorXml(guardado.xml), QString());
            QCOMPARE(guardado.campo(QStringLiteral("NOMBRE")), QStringLiteral("Lucía"));
            // The \x01 is dropped and the space after it is kept.
            QCOMPARE(guardado.celda(3, 2, 1), QStringLiteral("curso 1"));
        }
        QFile xml(nombre + QStringLiteral(".xml"));
        QVERIFY(xml.open(QIODevice::ReadOnly));
        // The bytes are read as Latin-1 so that every byte maps to one character for the parser.
        QCOMPARE(errorXml(QString::fromLatin1(xml.readAll())), QString());
        RecordsetPtr leidas, resultas, cursos;
        ModCargaFicheros::CreaRSPlazasSolicitud(leidas);
        ModCargaFicheros::CreaRSPlazasSolicitud(resultas);
        ModCargaFicheros::CreaRSCursos(cursos);
        // The documents list is recreated so the load fills an empty list instead of the one built
        // above.
        ModCargaFicheros::CreaRSDocumentos(ModCargaFicheros::rsDocumentos);
        QCOMPARE(ModSolicitudXML::CargaSolicitudXML(programa.solicitudes(), dni + QStringLiteral("_10101A1.xml"),
                                                    resultas, leidas, cursos),
                 ModSolicitudXML::EstadoXml::Cargado);
        irA(leidas, 2);
        QCOMPARE(leidas->Valor(QStringLiteral("NomConvocatoria")).toString(), QStringLiteral("Vacante 2"));
        // BEL is removed without leaving a space, unlike the vertical tab pasted into a box.
        QCOMPARE(leidas->Valor(QStringLiteral("Demarcacion")).toString(), QStringLiteral("NorteSur"));

        // Lo impreso.
        const QString pdf = impresora_pdf::esperaPdf(dni);
        QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("ningún PDF en ") + impresora_pdf::carpetaSalida()));
        // The guard deletes the PDF even when a later check fails and leaves the test early.
        const auto borra = qScopeGuard([&] { QFile::remove(pdf); });
        const QList<impresora_pdf::Pagina> paginas = impresora_pdf::paginas(pdf);
        QVERIFY(!paginas.isEmpty());
        const QString prefijo = dni + QStringLiteral("10101A115/12/202614:05:09");
        // The first barcode is the prefix, page P001, the form data and a closing 'F', normalized.
        // Normalizing turns accented letters into '&' plus the base letter.
        QStringList esperados{ModWord::NormalizaTextoCodigo(prefijo + QStringLiteral("P001")
                                                            + DatosCodBarras(*f).GeneraDatosCodBarras() + u'F')};
        QVERIFY(esperados[0].contains(QStringLiteral("|N&u&nez Gil|Luc&ia|")));
        int hoja = 2;
        // The vacancy sheets are numbered from 2, after the form sheet.
        for (const Hoja& h : hojasDeLista(3, 40, hoja))
            esperados << textoHoja(prefijo, QStringLiteral("V"), h, 10000);
        QStringList leidos;
        QString todo;
        for (const auto& p : paginas) {
            // Pages without a barcode add only their text.
            if (!p.codigo.isEmpty())
                leidos << p.codigo;
            todo += p.texto;
        }
        QCOMPARE(leidos, esperados);
        for (const char* texto : {"Lucía", "Calle Mayor, 3", "Vacante 2", "Sanidad", "curso 1", "documento 1"})
            QVERIFY2(todo.contains(QString::fromUtf8(texto)), texto);

        // The timer tick releases the processor object, leaving ModWord::objWord empty.
        f->Timer1_Timer();
        QVERIFY(!ModWord::objWord);
    }
};

QTEST_MAIN(TestCaracteresControl)
#include "tst_caracteres_control.moc"
