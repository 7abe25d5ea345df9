/*
 * Tests the loading dialog frmProgreso, which reads the catalogues of a temporary install while a
 * progress bar advances, then waits for "Continuar". Most tests build an InstalacionPrueba, fill
 * rsCuerpos, script the expected message boxes with GuionMensajes and run the dialog with exec(),
 * so the run blocks until a timer or a scripted message ends it. PulsaContinuarAlAcabar or a local
 * timer closes the dialog once loading is done. The catalogue globals filled by the load are
 * shared between tests, so init clears them and cleanup undoes any wait cursor left behind.
 */
#include "EntornoPrueba.h"
#include "EntradaPrueba.h"
#include "GuionMensajes.h"
#include "InstalacionPrueba.h"
#include "Teclas.h"
#include "VentanaPrueba.h"

#include "startup/CierraRecordsets.h"
#include "app/Main.h"
#include "general/VariablesGenerales.h"
#include "startup/frmProgreso.h"

#include "plataforma/nucleo/Errores.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace ModCargaFicheros;
using namespace plataforma;

namespace {

constexpr int kFilasCuerpos = 6;      // filas de F0004 en la instalación mínima
constexpr int kCuerposConListas = 5;  // las que no son de Grupo X

// Both look the child up by object name and return null if it is not found, and the tests
// dereference the result unchecked, so the names must match the form's objects.
QProgressBar* Barra(frmProgreso& v) { return v.findChild<QProgressBar*>(QStringLiteral("prg")); }
QPushButton* Continuar(frmProgreso& v) { return v.findChild<QPushButton*>(QStringLiteral("cmdContinuar")); }

// Pulsa "Continuar" en cuanto la ventana de carga que esté abierta lo permita.
void PulsaContinuarAlAcabar()
{
    // The timer belongs to qApp rather than to any dialog, because the dialog it looks for may not
    // exist yet when this is called; it searches every top-level window on each tick.
    auto* sondeo = new QTimer(qApp);
    QObject::connect(sondeo, &QTimer::timeout, sondeo, [sondeo] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* ventana = qobject_cast<frmProgreso*>(w);
            // Requiring the button to be enabled stops the click from landing while loading is
            // still running.
            if (ventana && ventana->isVisible() && Continuar(*ventana)->isEnabled()) {
                // deleteLater rather than delete, because the timer is still inside its own
                // timeout signal; stopping it first makes sure only one click is sent.
                sondeo->deleteLater();
                Continuar(*ventana)->click();
                return;
            }
        }
    });
    sondeo->start(5);
}

} // namespace

class TestFrmProgreso : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The load appends to arrListasCuerpo and sets rsDocumentos, so both are emptied first;
        // the later size and non-null checks then count only what this test's load produced.
        arrListasCuerpo.clear();
        rsDocumentos.reset();
    }

    // Cuando el programa termina en el acto (el intérprete de plazas) nadie
    // repone el puntero: en las pruebas el proceso sigue.
    void cleanup()
    {
        // Override cursors stack, and each restore removes only one, so the loop keeps going until
        // none is left.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void cargaCompleta()
    {
        // The install's conf.xml has Nombre="Prueba" and five tabs, which gives the title checked
        // below.
        InstalacionPrueba instalacion;
        CargaCuerpos(rsCuerpos);
        frmProgreso ventana;
        QList<int> valores;
        // Every value the bar takes is recorded, so the value just before the final jump can be
        // checked.
        connect(Barra(ventana), &QProgressBar::valueChanged, this, [&](int v) { valores.append(v); });
        PulsaContinuarAlAcabar();

        GuionMensajes guion; // ningún mensaje
        QCOMPARE(ventana.exec(), int(QDialog::Accepted));

        QVERIFY(ventana.CargaTerminada());
        QCOMPARE(ventana.windowTitle(), QStringLiteral("Prueba 1.2.2"));
        QCOMPARE(ventana.findChild<QLabel*>(QStringLiteral("lblTitulo"))->text(),
                 QStringLiteral("\r\nNorva\r\nConcurso de traslados"));
        // 540 más 2 × 30 por cada Cuerpo, también los de Grupo X.
        QCOMPARE(Barra(ventana)->maximum(), 540 + 60 * kFilasCuerpos);
        // With six Cuerpos the maximum is 540 + 360 = 900, and the load must reach it exactly.
        QCOMPARE(Barra(ventana)->value(), Barra(ventana)->maximum());
        // Antes del paso 700: 14 pasos de 30, 60 por Cuerpo con listas y dos de 1.
        QCOMPARE(valores.at(valores.size() - 2), 14 * 30 + 60 * kCuerposConListas + 2);
        // The load must restore the cursor by itself; cleanup would otherwise hide a leftover wait
        // cursor.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(rsDocumentos && rsLocalidadesResultas && rsCatalogoVacantes);
        QCOMPARE(arrListasCuerpo.size(), size_t(kFilasCuerpos));
    }

    // De tamaño fijo, con el icono y con el título entero, también el largo
    // que pone el paso 70.
    void ventanaFijaConIconoYTitulo()
    {
        InstalacionPrueba instalacion;
        instalacion.conf(QStringLiteral(
            "<Configuracion Nombre=\"Concurso de traslados del Servicio Norveño de Salud\" numPlazasPorPag=\"35\"/>"));
        CargaCuerpos(rsCuerpos);
        frmProgreso ventana;
        QString durante;
        // The first positive value means loading is under way, so the window is checked mid-load
        // as well as after it.
        connect(Barra(ventana), &QProgressBar::valueChanged, this, [&](int v) {
            if (v > 0 && durante.isNull())
                durante = DefectosDeVentana(ventana, true);
        });
        PulsaContinuarAlAcabar();
        GuionMensajes guion;
        QCOMPARE(ventana.exec(), int(QDialog::Accepted));
        QCOMPARE(ventana.windowTitle(), QStringLiteral("Concurso de traslados del Servicio Norveño de Salud 1.2.2"));
        QVERIFY2(durante.isEmpty(), qPrintable(durante));
        QVERIFY2(DefectosDeVentana(ventana, true).isEmpty(), qPrintable(DefectosDeVentana(ventana, true)));
    }

    // El texto de FicheroTexto.txt se muestra tal como se lee, aunque parezca
    // HTML.
    void tituloComoTextoLlano()
    {
        InstalacionPrueba instalacion;
        {
            // The inner scope closes the file, so its contents are on disk before the dialog reads
            // them.
            QFile texto(instalacion.ficheros() + QStringLiteral("FicheroTexto.txt"));
            QVERIFY(texto.open(QIODevice::WriteOnly | QIODevice::Truncate));
            texto.write("<b>Norva</b> & <i>Salud</i>\r\n<p align=center>Concurso de traslados</p>\r\n");
        }
        CargaCuerpos(rsCuerpos);
        frmProgreso ventana;
        PulsaContinuarAlAcabar();
        GuionMensajes guion;
        QCOMPARE(ventana.exec(), int(QDialog::Accepted));
        auto* titulo = ventana.findChild<QLabel*>(QStringLiteral("lblTitulo"));
        // The label gets a leading CRLF, then the file's lines joined by CRLF, with the final line
        // break dropped, as in cargaCompleta's "\r\nNorva\r\nConcurso de traslados".
        const QString leido = QStringLiteral("\r\n<b>Norva</b> & <i>Salud</i>\r\n<p align=center>Concurso de traslados</p>");
        QCOMPARE(titulo->text(), leido);
        // This proves the text would be taken as rich text under automatic format detection, so
        // the PlainText check that follows really tests something.
        QVERIFY(Qt::mightBeRichText(leido));
        QCOMPARE(titulo->textFormat(), Qt::PlainText);
    }

    // Al acabar la carga "Continuar" tiene el foco y es el botón por defecto:
    // Intro o la barra espaciadora siguen.
    void alAcabarContinuarTieneElFoco_data()
    {
        QTest::addColumn<QString>("tecla");
        QTest::newRow("Intro") << "+Intro -Intro";
        QTest::newRow("barra espaciadora") << "+Espacio -Espacio";
    }

    void alAcabarContinuarTieneElFoco()
    {
        QFETCH(QString, tecla);
        InstalacionPrueba instalacion;
        CargaCuerpos(rsCuerpos);
        frmProgreso ventana;
        QWidget* conFoco = nullptr;
        bool porDefecto = false;
        // The timer is owned by the dialog and stops itself once Continuar is enabled; focus and
        // default state are read before the key is typed, so they reflect the state at the end of
        // the load.
        auto* sondeo = new QTimer(&ventana);
        connect(sondeo, &QTimer::timeout, &ventana, [&] {
            if (!Continuar(ventana)->isEnabled())
                return;
            sondeo->stop();
            conFoco = QApplication::focusWidget();
            porDefecto = Continuar(ventana)->isDefault();
            teclas::Teclea(tecla, false);
        });
        sondeo->start(5);
        GuionMensajes guion;
        // Accepted shows that the key activated Continuar rather than closing the dialog.
        QCOMPARE(ventana.exec(), int(QDialog::Accepted));
        QCOMPARE(conFoco, Continuar(ventana));
        QVERIFY(porDefecto);
    }

    void noSeCierraMientrasCarga()
    {
        InstalacionPrueba instalacion;
        CargaCuerpos(rsCuerpos);
        frmProgreso ventana;
        bool probado = false;
        // On the first positive value both close() and reject() are tried mid-load; the dialog
        // must stay visible, with Continuar disabled and the wait cursor still set.
        connect(Barra(ventana), &QProgressBar::valueChanged, this, [&](int v) {
            if (probado || v == 0)
                return;
            probado = true;
            ventana.close();
            ventana.reject();
            QVERIFY(ventana.isVisible());
            QVERIFY(!Continuar(ventana)->isEnabled());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        });
        // Al acabar, la cruz la cierra como "Continuar".
        auto* sondeo = new QTimer(&ventana);
        // Once loading is done, close() must end exec() with Rejected, whereas Continuar gives
        // Accepted; CargaTerminada still reports the load as finished.
        connect(sondeo, &QTimer::timeout, &ventana, [&] {
            if (Continuar(ventana)->isEnabled())
                ventana.close();
        });
        sondeo->start(5);
        QCOMPARE(ventana.exec(), int(QDialog::Rejected));
        QVERIFY(probado);
        QVERIFY(ventana.CargaTerminada());
    }

    void fallos_data()
    {
        // quitar is a path relative to the program folder to delete, conf replaces conf.xml,
        // mensaje holds the expected messages one per line, and roto names a catalogue to
        // overwrite.
        QTest::addColumn<QString>("quitar");
        QTest::addColumn<QString>("conf");
        QTest::addColumn<QString>("mensaje");
        // Catálogo cuyo primer byte, descifrado, pasa de 255.
        QTest::addColumn<QString>("roto");
        // A missing catalogue produces two messages, the decryption error and then the step line
        // plus the folder error, e.g. for F0015.enc: "...53-No se ha encontrado el archivo", then
        // "Error en línea 130.Error de acceso a la ruta o al archivo 75".
        const QString descifrado = QStringLiteral("Se ha producido el siguiente error 53-No se ha encontrado el archivo");
        const QString carpeta = QStringLiteral("Error de acceso a la ruta o al archivo 75");
        QTest::newRow("FicheroTexto.txt") << "ficheros/FicheroTexto.txt" << QString()
                                          << "Error en línea 30.No se ha encontrado el archivo 53" << QString();
        QTest::newRow("conf.xml") << "conf.xml" << QString()
                                  << "Error en línea 60.Variable de objeto o variable de bloque With no establecida 91" << QString();
        QTest::newRow("conf.xml sin Nombre") << QString() << "<Configuracion numPlazasPorPag=\"35\"/>"
                                             << "Error en línea 60.Variable de objeto o variable de bloque With no establecida 91" << QString();
        // The step at which each catalogue is read; F0014 and F0017 share step 170.
        const QList<QPair<const char*, int>> pasos = {{"F0015.enc", 130}, {"F0005.enc", 150}, {"F0013.enc", 160},
                                                      {"F0014.enc", 170}, {"F0017.enc", 170}, {"F0003.enc", 200},
                                                      {"F0016.enc", 260}, {"F0006.enc", 290}, {"F0002.enc", 340},
                                                      {"F0001.enc", 400}, {"F0008.enc", 500}};
        for (const auto& [fichero, paso] : pasos)
            QTest::newRow(fichero) << QStringLiteral("ficheros/") + QLatin1String(fichero) << QString()
                                   << descifrado + QStringLiteral("\nError en línea %1.").arg(paso) + carpeta << QString();
        QTest::newRow("F0005.enc con un código fuera de rango")
            << QString() << QString()
            << QStringLiteral("Se ha producido el siguiente error 5-Llamada a procedimiento o argumento no válidos\n"
                              "Error en línea 150.") + carpeta
            << QStringLiteral("F0005.enc");
    }

    void fallos()
    {
        QFETCH(QString, quitar);
        QFETCH(QString, conf);
        QFETCH(QString, mensaje);
        QFETCH(QString, roto);
        InstalacionPrueba instalacion;
        CargaCuerpos(rsCuerpos);
        // Files are removed, broken and replaced before the dialog is constructed, since
        // constructing or running it may read them.
        if (!quitar.isEmpty())
            instalacion.quita(quitar);
        if (!roto.isEmpty()) {
            QFile fichero(instalacion.ficheros() + roto);
            QVERIFY(fichero.open(QIODevice::WriteOnly | QIODevice::Truncate));
            fichero.write("\xf9\r\n");
        }
        if (!conf.isEmpty())
            instalacion.conf(conf);

        GuionMensajes guion;
        // Each line becomes a separate expected message, answered with Aceptar, in order.
        for (const QString& texto : mensaje.split(QLatin1Char('\n')))
            guion.espera(texto, Respuesta::Aceptar);
        frmProgreso ventana;
        QCOMPARE(ventana.exec(), int(QDialog::Rejected));
        // The last message shown must have no icon and the application title.
        QCOMPARE(guion.mostrados().last().icono, Icono::Ninguno);
        QCOMPARE(guion.mostrados().last().titulo, TituloAplicacion);
        // A failed load leaves the dialog unfinished, Continuar disabled and the cursor restored.
        QVERIFY(!ventana.CargaTerminada());
        QVERIFY(!Continuar(ventana)->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Sin ningún Cuerpo con listas la barra acaba llena igual.
    void todosDeGrupoX()
    {
        InstalacionPrueba instalacion;
        // rsCuerpos is built by hand with two Grupo X rows, instead of loading it with
        // CargaCuerpos.
        rsCuerpos = Recordset::Nuevo();
        rsCuerpos->AppendCampo(QStringLiteral("CodCuerpo"), TipoCampo::Texto, 5);
        rsCuerpos->AppendCampo(QStringLiteral("Grupo"), TipoCampo::Texto, 2);
        rsCuerpos->Open();
        for (const char* codigo : {"X0101", "90001"}) {
            rsCuerpos->AddNew();
            rsCuerpos->SetValor(0, QString::fromLatin1(codigo));
            rsCuerpos->SetValor(1, QStringLiteral("X"));
            rsCuerpos->Update();
        }
        frmProgreso ventana;
        PulsaContinuarAlAcabar();
        GuionMensajes guion;
        QCOMPARE(ventana.exec(), int(QDialog::Accepted));
        // Grupo X Cuerpos still count toward the maximum, 540 + 120 = 660, and the bar must still
        // end full.
        QCOMPARE(Barra(ventana)->maximum(), 540 + 60 * 2);
        QCOMPARE(Barra(ventana)->value(), Barra(ventana)->maximum());
        QCOMPARE(arrListasCuerpo.size(), size_t(2));
        // Entries for Grupo X Cuerpos exist but keep an empty CodCuerpo and no rsVacantes.
        QVERIFY(arrListasCuerpo[0].CodCuerpo.isEmpty() && !arrListasCuerpo[0].rsVacantes);
    }

    void sinCuerposFallaEnElPaso600()
    {
        InstalacionPrueba instalacion;
        // The recordset is open but has no rows, so step 600 fails with error 3021 and the maximum
        // stays at 540.
        rsCuerpos = Recordset::Nuevo();
        rsCuerpos->AppendCampo(QStringLiteral("Grupo"), TipoCampo::Texto, 2);
        rsCuerpos->Open();
        GuionMensajes guion;
        guion.espera(QStringLiteral("Error en línea 600.") + descripcionError(3021) + QStringLiteral(" 3021"));
        frmProgreso ventana;
        ventana.exec();
        QCOMPARE(Barra(ventana)->maximum(), 540);
    }

    // El intérprete de plazas termina el programa por su cuenta.
    void catalogoDePlazasQueFalta()
    {
        InstalacionPrueba instalacion;
        CargaCuerpos(rsCuerpos);
        instalacion.quita(QStringLiteral("ficheros/F0010.enc"));
        // TerminadorPrueba counts termination requests and keeps the exit status, so the test
        // process keeps running.
        TerminadorPrueba terminador;
        frmProgreso ventana;
        GuionMensajes guion;
        guion.espera(QStringLiteral("Se ha producido el siguiente error 53-No se ha encontrado el archivo"));
        GuionMensajes::Esperado plazas;
        plazas.texto = QStringLiteral("error al cargar plazas");
        // When the plazas message appears, done(Rejected) is queued for the next pass of the event
        // loop, so exec() returns and the test can check the termination.
        plazas.alMostrar = [&] { QTimer::singleShot(0, &ventana, [&] { ventana.done(QDialog::Rejected); }); };
        guion.espera(plazas);
        ventana.exec();
        QCOMPARE(terminador.veces(), 1);
        QCOMPARE(terminador.estado(), kSalidaConError);
    }

    // Tras una carga fallida no se abre nada: el programa termina.
    void cargaFallidaTerminaElPrograma()
    {
        InstalacionPrueba instalacion;
        CargaCuerpos(rsCuerpos);
        instalacion.quita(QStringLiteral("ficheros/FicheroTexto.txt"));
        TerminadorPrueba terminador;
        GuionMensajes guion;
        guion.espera(QStringLiteral("Error en línea 30.No se ha encontrado el archivo 53"));
        // A failed load through MuestraCargaCatalogos must request termination exactly once, with
        // the error status, and must leave no override cursor.
        EjecutaEvento([] { MuestraCargaCatalogos(); });
        QCOMPARE(terminador.veces(), 1);
        QCOMPARE(terminador.estado(), kSalidaConError);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void mainFijaRutasYCarga()
    {
        InstalacionPrueba instalacion;
        // Both are cleared, so the checks show that Main itself sets the paths and loads the
        // Cuerpos.
        rsCuerpos.reset();
        strRutaFicheros.clear();
        EntraAlAbrirse();
        PulsaContinuarAlAcabar();
        GuionMensajes guion;
        Main();
        QCOMPARE(strRutaFicheros, instalacion.carpeta() + QStringLiteral("/ficheros/"));
        QCOMPARE(strRutaSolicitudes, instalacion.carpeta() + QStringLiteral("/ficheros/temp/"));
        // El formulario que abre Main ya no ofrece los Cuerpos de Grupo X.
        QCOMPARE(rsCuerpos->RecordCount(), kCuerposConListas);
        QVERIFY(rsDocumentos);
        // The form opened by Main is deleted by the InstalacionPrueba destructor, so it does not
        // carry over into later tests.
        QVERIFY(ModGeneral::frmSolicitudActual);
    }

    void mainSinCatalogoDeCuerpos()
    {
        InstalacionPrueba instalacion;
        // Without the Cuerpos catalogue Main shows the decryption error, then a critical
        // runtime-error 75 message, and ends with error status.
        instalacion.quita(QStringLiteral("ficheros/F0004.enc"));
        TerminadorPrueba terminador;
        GuionMensajes guion;
        guion.espera(QStringLiteral("Se ha producido el siguiente error 53-No se ha encontrado el archivo"));
        guion.espera(QStringLiteral("Error en tiempo de ejecución '75':\n\n") + descripcionError(75),
                     Respuesta::Aceptar, Icono::Critico);
        EjecutaEvento([] { Main(); });
        QCOMPARE(terminador.veces(), 1);
        QCOMPARE(terminador.estado(), kSalidaConError);
    }

    void cierraRecordsets()
    {
        InstalacionPrueba instalacion;
        CargaCuerpos(rsCuerpos);
        PulsaContinuarAlAcabar();
        MuestraCargaCatalogos();
        // Ningún Cuerpo elegido: rsVacantesCuerpo y rsResultasCuerpo no existen.
        rsVacantesCuerpo.reset();
        rsResultasCuerpo.reset();
        // A reference is kept so the recordset can still be inspected after CierraRecordsets drops
        // the global pointer.
        RecordsetPtr catalogo = rsCatalogoVacantes;
        GuionMensajes guion; // sin avisos
        CierraRecordsets();
        QVERIFY(!rsCuerpos && !rsCatalogoVacantes && !rsLocalidades && !rsCursos && !rsPlazasCuerpo);
        QVERIFY(!ModGeneral::rsSolicitudes);
        // The recordset must be closed, not only released by the global.
        QCOMPARE(catalogo->State(), EstadoRecordset::Cerrado);
        // Los que no están en la lista siguen ahí, abiertos.
        QVERIFY(rsAreas && rsDocumentos && rsZonas && rsConsejeriasResultas && rsLocalidadesQel);
        QCOMPARE(rsDocumentos->State(), EstadoRecordset::Abierto);
        // The Cuerpo lists filled by the load are not closed by CierraRecordsets.
        QCOMPARE(arrListasCuerpo[0].rsVacantes->State(), EstadoRecordset::Abierto);
    }
};

// QTEST_MAIN creates a full QApplication, which the widget-based tests need.
QTEST_MAIN(TestFrmProgreso)
#include "tst_frmprogreso.moc"
