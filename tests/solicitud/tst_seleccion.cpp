/*
 * Tests for the request list and the selection form: each test gets a fresh ProgramaPrueba, writes
 * files into its solicitudes() folder, and calls ListaSolicitudes for one DNI. Some tests check
 * the count it returns and the rows it leaves in ModGeneral::rsSolicitudes. Others drive a
 * frmSeleccion through its buttons, with GuionMensajes answering each message box in the scripted
 * order. cleanup closes any forms left open after every test.
 */
#include "ComoUsuario.h"
#include "GuionMensajes.h"
#include "ProgramaPrueba.h"

#include "documents/ListaSolicitudes.h"
#include "documents/frmSeleccion.h"
#include "plataforma/nucleo/ErrorPrograma.h"
#include "startup/frmProgreso.h"

#include <QPushButton>
#include <QTimer>

using namespace plataforma;

namespace {

void fichero(const ProgramaPrueba& programa, const QString& nombre)
{
    // Opening for writing creates an empty file of that name, which is all the listing needs; f
    // closes it when it goes out of scope.
    QFile f(programa.solicitudes() + nombre);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// Flattens every record into "field0|field1|...", sorted, so the comparison does not depend on the
// order the listing produced.
QStringList listados()
{
    QStringList filas;
    RecordsetPtr rs = ModGeneral::rsSolicitudes;
    // An empty recordset returns at once, so MoveFirst is never called on it.
    if (rs->RecordCount() == 0)
        return filas;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        QStringList campos;
        for (int i = 0; i < rs->NumCampos(); ++i)
            campos << rs->Valor(i).toString();
        filas << campos.join(QLatin1Char('|'));
    }
    filas.sort();
    return filas;
}

// Pulsa "Continuar" en cuanto la ventana de carga lo permita.
void ContinuaAlCargar()
{
    // Parented to qApp rather than a test object, so it outlives the click that starts the loading
    // window and keeps polling every 5 ms until the button is usable.
    auto* sondeo = new QTimer(qApp);
    QObject::connect(sondeo, &QTimer::timeout, sondeo, [sondeo] {
        auto* ventana = qobject_cast<frmProgreso*>(QApplication::activeModalWidget());
        auto* boton = ventana ? ventana->findChild<QPushButton*>(QStringLiteral("cmdContinuar")) : nullptr;
        if (boton && boton->isEnabled()) {
            // deleteLater rather than delete, because this lambda is running inside the timer's
            // own timeout signal.
            sondeo->deleteLater();
            boton->click();
        }
    });
    sondeo->start(5);
}

} // namespace

class TestSeleccion : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function and every data row, so a failed test does not leave forms
    // open for the next one.
    void cleanup() { ProgramaPrueba::cierraFormularios(); }

    void queSeLista()
    {
        ProgramaPrueba programa;
        // Only four of these are expected to be listed. The rejected ones cover another extension,
        // another DNI, a lowercase z, a code one character too long or too short, and a bare
        // ".doc".
        for (const char* nombre : {"12345678Z_20101A2.doc", "12345678Z_20102A2.DOC", "12345678Z___12301.Doc",
                                   "12345678Z_20101A2.xml", "87654321X_20101A2.doc", "12345678z_20101A2.doc",
                                   "12345678Z_20101A2X.doc", "12345678Z_2010A2.doc", "12345678Z_1'345A1.doc",
                                   ".doc"})
            fichero(programa, QString::fromUtf8(nombre));
        // A directory whose name matches the pattern, which must not be counted.
        QDir().mkpath(programa.solicitudes() + QStringLiteral("12345678Z_20103A2.doc"));

        QCOMPARE(ListaSolicitudes(QStringLiteral("12345678Z")), qint16(4));
        // Each row is file|DNI|five-character code|description|two-character group. Codes with no
        // known description, such as 1'345 and __123, leave the description field empty.
        QCOMPARE(listados(), (QStringList{
                                 "12345678Z_1'345A1.doc|12345678Z|1'345||A1",
                                 "12345678Z_20101A2.doc|12345678Z|20101|Enfermero/a|A2",
                                 "12345678Z_20102A2.DOC|12345678Z|20102|Fisioterapeuta|A2",
                                 "12345678Z___12301.Doc|12345678Z|__123||01",
                             }));
    }

    // La descripción entera, aunque pase de 60 caracteres.
    void descripcionLarga()
    {
        ProgramaPrueba programa;
        fichero(programa, QStringLiteral("12345678Z_10101A1.doc"));
        QCOMPARE(ListaSolicitudes(QStringLiteral("12345678Z")), qint16(1));
        // Section 3 of "file|DNI|code|description|group" is the description, so this checks the
        // whole text came through.
        QCOMPARE(listados().value(0).section(QLatin1Char('|'), 3, 3),
                 QStringLiteral("Facultativo Especialista de Área - Anestesiología y Reanimación"));
    }

    void sinCarpetaEsUnError()
    {
        ProgramaPrueba programa;
        // With the folder gone, ListaSolicitudes must throw ErrorPrograma rather than return zero.
        QVERIFY(QDir(programa.solicitudes()).removeRecursively());
        QVERIFY_THROWS_EXCEPTION(ErrorPrograma, ListaSolicitudes(QStringLiteral("12345678Z")));
    }

    void cargarOBorrarSinElegir_data()
    {
        QTest::addColumn<QString>("tecleado");
        // An empty value means nothing is typed, so the combo keeps no selection.
        QTest::newRow("nada") << QString();
        QTest::newRow("un DNI que no está en la lista") << QStringLiteral("87654321X");
    }

    // Sin una solicitud de la lista elegida, ni se abre nada ni se borra nada:
    // el fichero sigue ahí y el selector, con sus botones.
    void cargarOBorrarSinElegir()
    {
        QFETCH(QString, tecleado);
        ProgramaPrueba programa;
        fichero(programa, QStringLiteral("12345678Z_20101A2.doc"));
        ListaSolicitudes(QStringLiteral("12345678Z"));
        // The callback fails the test if either button ever opens a request.
        frmSeleccion selector([] { QFAIL("no se abre nada"); });
        selector.show();
        if (!tecleado.isEmpty())
            ComoUsuario::escribe(*selector.findChild<DataCombo*>(QStringLiteral("cboSolicitudes")), tecleado);
        GuionMensajes guion;
        // The first box comes from cmdCargar and is checked fully. The second comes from cmdBorrar
        // and only its text is checked.
        guion.espera(QStringLiteral("Seleccione una Solicitud"), Respuesta::Aceptar, Icono::Exclamacion,
                     QStringLiteral("Solicitudes"));
        guion.espera(QStringLiteral("Seleccione una Solicitud"));
        selector.findChild<QPushButton*>(QStringLiteral("cmdCargar"))->click();
        selector.findChild<QPushButton*>(QStringLiteral("cmdBorrar"))->click();
        QVERIFY(selector.isVisible());
        // Zero pending confirms both clicks showed their box. A click that showed none would leave
        // an expectation that also fails when guion is destroyed.
        QCOMPARE(guion.pendientes(), 0);
        QVERIFY(QFile::exists(programa.solicitudes() + QStringLiteral("12345678Z_20101A2.doc")));
        QVERIFY(selector.findChild<QPushButton*>(QStringLiteral("cmdBorrar"))->isEnabled());
    }

    void borrarHastaLaUltima()
    {
        ProgramaPrueba programa;
        fichero(programa, QStringLiteral("12345678Z_20101A2.doc"));
        fichero(programa, QStringLiteral("12345678Z_20101A2.xml"));
        fichero(programa, QStringLiteral("12345678Z_20102A2.doc"));
        ListaSolicitudes(QStringLiteral("12345678Z"));
        frmSeleccion selector([] {});
        selector.show();
        auto* combo = selector.findChild<DataCombo*>(QStringLiteral("cboSolicitudes"));
        auto* borrar = selector.findChild<QPushButton*>(QStringLiteral("cmdBorrar"));

        GuionMensajes guion;
        // Answering No must leave the file in place.
        guion.espera(QStringLiteral("¿Desea borrar esta solicitud?"), Respuesta::No, Icono::Pregunta,
                     QStringLiteral("Borrar"));
        QVERIFY(ComoUsuario::elige(*combo, QStringLiteral("12345678Z_20101A2.doc")));
        borrar->click();
        QVERIFY(QFile::exists(programa.solicitudes() + QStringLiteral("12345678Z_20101A2.doc")));

        guion.espera(QStringLiteral("¿Desea borrar esta solicitud?"), Respuesta::Si);
        QVERIFY(ComoUsuario::elige(*combo, QStringLiteral("12345678Z_20101A2.doc")));
        borrar->click();
        // Deleting a request also removes the .xml with the same base name, even though the
        // listing never shows .xml files.
        QVERIFY(!QFile::exists(programa.solicitudes() + QStringLiteral("12345678Z_20101A2.doc")));
        QVERIFY(!QFile::exists(programa.solicitudes() + QStringLiteral("12345678Z_20101A2.xml")));
        QVERIFY(combo->Value().isEmpty() && ModGeneral::strFicheroSolicitud.isEmpty());
        // One request still remains, so deleting stays enabled.
        QVERIFY(borrar->isEnabled());

        guion.espera(QStringLiteral("¿Desea borrar esta solicitud?"), Respuesta::Si);
        QVERIFY(ComoUsuario::elige(*combo, QStringLiteral("12345678Z_20102A2.doc")));
        borrar->click();
        // Once the last request is gone, only cmdNueva stays usable.
        QVERIFY(!borrar->isEnabled());
        QVERIFY(!selector.findChild<QPushButton*>(QStringLiteral("cmdCargar"))->isEnabled());
        QVERIFY(!combo->isEnabled());
        QVERIFY(selector.findChild<QPushButton*>(QStringLiteral("cmdNueva"))->isEnabled());
    }

    void cargarAbreLaElegidaTrasLaCarga()
    {
        ProgramaPrueba programa;
        fichero(programa, QStringLiteral("12345678Z_20101A2.doc"));
        ListaSolicitudes(QStringLiteral("12345678Z"));
        // A sentinel that stays unchanged if the open callback never runs.
        QString abierta = QStringLiteral("<ninguna>");
        // Heap-allocated and tracked by QPointer because the form is expected to schedule its own
        // deletion after loading.
        QPointer<frmSeleccion> selector = new frmSeleccion([&] { abierta = ModGeneral::strFicheroSolicitud; });
        selector->show();
        QVERIFY(ComoUsuario::elige(*selector->findChild<DataCombo*>(QStringLiteral("cboSolicitudes")),
                                   QStringLiteral("12345678Z_20101A2.doc")));
        // Installed before the click, so the poller is already running when the loading window
        // appears.
        ContinuaAlCargar();
        selector->findChild<QPushButton*>(QStringLiteral("cmdCargar"))->click();
        // The callback has already run by the time click() returns.
        QCOMPARE(abierta, QStringLiteral("12345678Z_20101A2.doc"));
        // Processes pending deleteLater requests, so a form that scheduled its own deletion is
        // gone by the next line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(selector.isNull());
        // strFicheroSolicitud is shared global state, so it is reset to keep it from leaking into
        // later tests.
        ModGeneral::strFicheroSolicitud.clear();
    }
};

QTEST_MAIN(TestSeleccion)
#include "tst_seleccion.moc"
