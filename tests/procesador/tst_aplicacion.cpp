/*
 * Tests the Aplicacion entry point against a simulated processor service. Before each test, init
 * installs a fresh ServicioProcesadorSimulado, so every Aplicacion::Nueva call in that test
 * reaches this simulation. A test can then switch the simulation's flags (hayProcesador,
 * hayImpresora, fallaImpresion) and read the lists of what was printed or shown. initTestCase
 * builds one template holding the paragraph "-&R&-", and tests use it as the source for new
 * documents. The last tests check the version lookup of an installation by building a fake one on
 * disk.
 */
#include "NumeroDeError.h"
#include "DocxPrueba.h"

#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/procesador/Aplicacion.h"
#include "plataforma/procesador/Paquete.h"
#include "plataforma/procesador/ServicioProcesador.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace plataforma;
using namespace plataforma::procesador;

class TestAplicacion : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Recreated before every test, so flag changes and the printed or shown lists from one test do
    // not leak into the next.
    std::shared_ptr<ServicioProcesadorSimulado> m_servicio;
    QString m_plantilla;

private slots:
    void initTestCase()
    {
        // Built once for the whole class. Tests add documents from it but save under other names,
        // so it keeps its single paragraph throughout.
        m_plantilla = m_dir.filePath(QStringLiteral("PlantillaW97.dot"));
        docx_prueba::creaDocx(m_plantilla, docx_prueba::parrafo(QStringLiteral("-&R&-")));
    }

    void init()
    {
        m_servicio = std::make_shared<ServicioProcesadorSimulado>();
        instalaServicioProcesador(m_servicio);
    }

    // Installing an empty pointer detaches the simulation after each test.
    void cleanup() { instalaServicioProcesador({}); }

    void sinProcesadorNoArranca()
    {
        // With no processor available, starting one fails with error 429 instead of returning an
        // instance.
        m_servicio->hayProcesador = false;
        QCOMPARE(NumeroDeError([] { Aplicacion::Nueva(); }), 429);
    }

    void unirseALaInstanciaViva()
    {
        // Before any instance exists, joining one fails with the same 429 as starting without a
        // processor.
        QCOMPARE(NumeroDeError([] { Aplicacion::Activa(); }), 429);
        auto app = Aplicacion::Nueva();
        // Activa hands back the same pointer that Nueva created, not a second instance.
        QCOMPARE(Aplicacion::Activa(), app);
        QCOMPARE(app->Version(), QStringLiteral("7.4.7.2"));
        app->Quit();
        // Tras salir, la instancia ya no responde ni se puede unir uno a ella.
        QCOMPARE(NumeroDeError([&] { app->Documents(); }), 462);
        QCOMPARE(NumeroDeError([] { Aplicacion::Activa(); }), 429);
    }

    void documentoActivoYCierre()
    {
        auto app = Aplicacion::Nueva();
        // A fresh application with no documents has no active document, so the call throws 4248.
        QCOMPARE(NumeroDeError([&] { app->ActiveDocument(); }), 4248);
        Documento uno = app->Documents().Add(m_plantilla);
        Documento dos = app->Documents().Add(m_plantilla);
        // The most recently added document becomes active. Names count up per added document, so
        // the second one is Documento2, and closing it makes Documento1 active again.
        QCOMPARE(app->ActiveDocument().Name(), QStringLiteral("Documento2"));
        dos.Close(false);
        QCOMPARE(app->ActiveDocument().Name(), QStringLiteral("Documento1"));
        // The closed document's handle is still held by the test, but any use of it fails with
        // 5825.
        QCOMPARE(NumeroDeError([&] { dos.Tables(); }), 5825);
        const QString guardado = m_dir.filePath(QStringLiteral("uno.doc"));
        uno.SaveAs(guardado);
        // The selection belongs to the active document, uno, so this edit comes after its SaveAs
        // and is still pending.
        app->Selection().TypeText(QStringLiteral("cambio "));
        // Quit(true) saves the pending edit into uno.doc. A new instance reading that file sees
        // the typed text ahead of the template's paragraph.
        app->Quit(true);
        Documento relee = Aplicacion::Nueva()->Documents().Add(guardado);
        QCOMPARE(relee.Content().Text(), QStringLiteral("cambio -&R&-"));
    }

    void imprimeElDocumentoTalComoEsta()
    {
        auto app = Aplicacion::Nueva();
        Documento doc = app->Documents().Add(m_plantilla);
        doc.SaveAs(m_dir.filePath(QStringLiteral("guardado.doc")));
        app->Selection().TypeText(QStringLiteral("sin guardar "));
        // The typed text was never saved. Reading the printed bytes back as a docx shows that the
        // job carried the edited content, not the file on disk.
        app->PrintOut(true);
        QCOMPARE(m_servicio->impresos().size(), 1);
        const QString impreso = m_dir.filePath(QStringLiteral("impreso.docx"));
        QFile f(impreso);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(m_servicio->impresos().first());
        f.close();
        QCOMPARE(app->Documents().Add(impreso).Content().Text(), QStringLiteral("sin guardar -&R&-"));
    }

    void loQueImpideImprimirSeDiceEnLaLlamada()
    {
        auto app = Aplicacion::Nueva();
        // Printing with no document open fails with 4248 before any printer is considered.
        QCOMPARE(NumeroDeError([&] { app->PrintOut(); }), 4248);
        app->Documents().Add(m_plantilla);
        m_servicio->hayImpresora = false;
        // Caught directly so the test can compare the error's description as well. QFAIL is
        // reached only if no exception is thrown.
        try {
            app->PrintOut(true);
            QFAIL("sin impresora debe fallar");
        } catch (const ErrorPrograma& e) {
            QCOMPARE(e.descripcion(), QStringLiteral("No hay ninguna impresora predeterminada."));
        }
        m_servicio->hayImpresora = true;
        // También en segundo plano: el trabajo rechazado llega a quien imprime.
        m_servicio->fallaImpresion = true;
        // Both PrintOut(false) and PrintOut(true) report the rejected job as 4198, and nothing
        // reaches the printed list.
        QCOMPARE(NumeroDeError([&] { app->PrintOut(false); }), 4198);
        QCOMPARE(NumeroDeError([&] { app->PrintOut(true); }), 4198);
        QVERIFY(m_servicio->impresos().isEmpty());
    }

    // Cada documento se muestra como uno nuevo hecho a partir del fichero del
    // que salió, que solo se lee: no hay copia que tenga que sobrevivir a la
    // ejecución hasta que el procesador de escritorio la lea.
    void visibleAbreLosDocumentosEnElEscritorio()
    {
        // TMPDIR points at a private directory for this test only, so the final listing can show
        // that nothing was left there. The scope guard restores the previous value, or unsets it
        // if there was none, even when a check fails.
        QTemporaryDir temporal;
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporal.path()));
        const auto repone = qScopeGuard([&] { tmpdir.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpdir); });

        auto app = Aplicacion::Nueva();
        Documento doc = app->Documents().Add(m_plantilla);
        doc.SaveAs(m_dir.filePath(QStringLiteral("guardado.doc")));
        app->Selection().TypeText(QStringLiteral("cambio "));
        QVERIFY(m_servicio->mostrados().isEmpty());
        // Each open document is shown once, by the path it was created from. The later SaveAs and
        // typing do not change that path.
        app->setVisible(true);
        QCOMPARE(m_servicio->mostrados(), QStringList{m_plantilla});
        // A second setVisible(true) shows nothing new. A document added while the application is
        // visible is shown at once.
        app->setVisible(true);
        QCOMPARE(m_servicio->mostrados().size(), 1);
        app->Documents().Add(m_plantilla);
        QCOMPARE(m_servicio->mostrados(), QStringList({m_plantilla, m_plantilla}));
        QCOMPARE(QDir(temporal.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{});
    }

    // Una instalación de mentira: program/soffice (enlazado desde bin/) que
    // escribe una versión al pedírsela, y la configuración de producto.
    void versionDeLaInstalacion_data()
    {
        QTest::addColumn<QByteArray>("registro");
        QTest::addColumn<QString>("esperada");
        const QByteArray esquema = "<prop oor:name=\"ooSetupVersionAboutBox\" oor:type=\"xs:string\">"
                                   "<value>1.0</value></prop>";
        QTest::newRow("configuracion")
            << esquema + "<node oor:name=\"Product\"><prop oor:name=\"ooSetupVersionAboutBox\">\n"
                         "        <value>7.6.4.1</value>\n      </prop></node>"
            << QStringLiteral("7.6.4.1");
        QTest::newRow("sin configuracion") << QByteArray() << QStringLiteral("9.8.7.6");
        QTest::newRow("sin valor") << QByteArray("<prop oor:name=\"ooSetupVersionAboutBox\"><value/></prop>"
                                                 "<prop oor:name=\"otra\"><value>3.3</value></prop>")
                                   << QStringLiteral("9.8.7.6");
        // A value that is not in version form is rejected, and the program's own output is used
        // instead.
        QTest::newRow("valor que no es una version")
            << QByteArray("<prop oor:name=\"ooSetupVersionAboutBox\"><value>7.6; rm -rf</value></prop>")
            << QStringLiteral("9.8.7.6");
    }

    void versionDeLaInstalacion()
    {
        QFETCH(QByteArray, registro);
        QFETCH(QString, esperada);
        QTemporaryDir raiz;
        QDir dir(raiz.path());
        // The program lives in lib/program and is reached through a symlink in bin. The registry
        // rows only pass if versionDe follows the link and finds lib/share/registry beside the
        // real program.
        QVERIFY(dir.mkpath(QStringLiteral("lib/program")) && dir.mkpath(QStringLiteral("bin")));
        const QString programa = dir.filePath(QStringLiteral("lib/program/soffice"));
        QFile guion(programa);
        QVERIFY(guion.open(QIODevice::WriteOnly));
        guion.write("#!/bin/sh\necho 'Procesador 9.8.7.6 40(Build:2)'\n");
        guion.close();
        // Without the owner execute bit, the script could not be run to print its version.
        guion.setPermissions(guion.permissions() | QFileDevice::ExeOwner);
        if (!registro.isNull()) {
            QVERIFY(dir.mkpath(QStringLiteral("lib/share/registry")));
            QFile xcd(dir.filePath(QStringLiteral("lib/share/registry/main.xcd")));
            QVERIFY(xcd.open(QIODevice::WriteOnly));
            xcd.write(registro);
        }
        const QString enlace = dir.filePath(QStringLiteral("bin/soffice"));
        QVERIFY(QFile::link(programa, enlace));
        QCOMPARE(ServicioLibreOffice::versionDe(enlace), esperada);
    }

    void sinProgramaNoHayVersion()
    {
        // An empty path or a missing file gives an empty version, not an error.
        QVERIFY(ServicioLibreOffice::versionDe(QString()).isEmpty());
        QVERIFY(ServicioLibreOffice::versionDe(m_dir.filePath(QStringLiteral("no-existe"))).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAplicacion)
#include "tst_aplicacion.moc"
