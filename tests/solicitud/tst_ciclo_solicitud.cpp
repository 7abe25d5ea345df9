/*
 * Qt Test cases that take the solicitud form through its life: opening with a preset DNI, the
 * fixed list of controls, tab setup from conf.xml, the report for an unusable conf.xml, the
 * tab-change guard, the question on close, and Timer1 ticks. Each case builds a ProgramaPrueba,
 * opens a form through it, and checks the widgets, menu items and ModWord statics that result.
 * GuionMensajes lists the message boxes a case expects, in order, with the reply each one gets.
 * TerminadorPrueba records whether the program was ended. init clears ModWord::objWord and cleanup
 * closes the forms, so no case inherits a word-processor object or an open window.
 */
#include "GuionMensajes.h"
#include "ProgramaPrueba.h"

#include "documents/ModWord.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/procesador/Aplicacion.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace plataforma;

class TestCicloSolicitud : public QObject {
    Q_OBJECT

private slots:
    // Starting with no processor object matters to ticDeTimer1, whose first tick must find none.
    void init() { ModWord::objWord.reset(); }
    void cleanup() { ProgramaPrueba::cierraFormularios(); }

    // Opening with a DNI fills txtDNI and locks it. The form uses the default configuration's
    // title, Word version and plazas per page, disables menu items 1000 and 2000, and leaves
    // Timer1 stopped with a 10000 ms interval.
    void abreConElDniBloqueado()
    {
        ProgramaPrueba programa(QStringLiteral("12345678Z"));
        frmSolicitudes* f = programa.abre();
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->datos.txtDNI->text(), QStringLiteral("12345678Z"));
        QVERIFY(!f->datos.txtDNI->isEnabled());
        QCOMPARE(f->windowTitle(), QStringLiteral("Concurso de Traslados - Norva 1.2.2"));
        QCOMPARE(ModWord::strVersionWord, QStringLiteral("7"));
        QCOMPARE(ModWord::strNumPlazasPorPag, QStringLiteral("35"));
        QVERIFY(!f->mnuP(1000)->isEnabled());
        QVERIFY(!f->mnuP(2000)->isEnabled());
        QVERIFY(!f->Timer1().isActive());
        QCOMPARE(f->Timer1().interval(), 10000);
        // isVisibleTo the parent checks that the frame itself is not hidden, whichever tab page is
        // showing.
        QVERIFY(f->datos.fraAcopPetConyu->isVisibleTo(f->datos.fraAcopPetConyu->parentWidget()));
        // Cada apertura es un formulario nuevo.
        frmSolicitudes* otro = programa.abre();
        QVERIFY(otro != f);
    }

    // La colección que recorren guardar, imprimir y recuperar: 53 controles
    // con Tag (26 cuadros, 16 opciones, 11 combos), sin piezas internas, y
    // siempre en el mismo orden.
    void coleccionDeControles()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        QMap<TipoControl, int> conTag;
        QSet<QString> tags;
        QStringList orden;
        for (const ControlFormulario& c : f->Controles()) {
            QVERIFY(!c.control->objectName().isEmpty());
            orden << c.control->objectName();
            // Controls without a Tag still count toward the order, but they are left out of the
            // tallies.
            if (c.Tag.isEmpty())
                continue;
            // A tagged control must have a known type, or the collection could not save or restore
            // it.
            QVERIFY2(c.tipo != TipoControl::Otro, qPrintable(c.control->objectName()));
            ++conTag[c.tipo];
            tags.insert(c.Tag);
        }
        QCOMPARE(conTag[TipoControl::CuadroTexto], 26);
        QCOMPARE(conTag[TipoControl::BotonOpcion], 16);
        QCOMPARE(conTag[TipoControl::ComboDatos], 11);
        // 26 + 16 + 11 = 53, so equal set and tally sizes mean no two tagged controls share a Tag.
        QCOMPARE(tags.size(), 53);
        QVERIFY(orden.contains(QStringLiteral("OptNo")) && orden.contains(QStringLiteral("grdVacantes")));
        QCOMPARE(orden.count(QStringLiteral("txtDNI")), 1);

        // A second form must list the same names in the same order, because the order of saved
        // values depends on it.
        QStringList otra;
        for (const ControlFormulario& c : programa.abre()->Controles())
            otra << c.control->objectName();
        QCOMPARE(otra, orden);
    }

    // Each row gives one Visibilidad per tab and the template folder expected from them, one digit
    // per tab. Only an exact "S" gives 1, so {"S","s","S","S","S"} gives DOT_10111 and
    // {"S","S","S","Sí",""} gives DOT_11100.
    void pestanasSegunConfiguracion_data()
    {
        QTest::addColumn<QStringList>("visibilidades");
        QTest::addColumn<QString>("carpeta");
        QTest::newRow("todas") << QStringList{"S", "S", "S", "S", "S"} << "DOT_11111";
        QTest::newRow("sin vacantes") << QStringList{"S", "S", "N", "S", "S"} << "DOT_11011";
        QTest::newRow("minúscula oculta") << QStringList{"S", "s", "S", "S", "S"} << "DOT_10111";
        QTest::newRow("otro texto") << QStringList{"S", "S", "S", "Sí", ""} << "DOT_11100";
    }

    void pestanasSegunConfiguracion()
    {
        QFETCH(QStringList, visibilidades);
        QFETCH(QString, carpeta);
        ProgramaPrueba programa;
        // The numPlazasPorPag value "x" is copied as text, and Nombre becomes the window title
        // with " 1.2.2" added.
        QString xml = QStringLiteral("<Configuracion Nombre=\"Título\" numPlazasPorPag=\"x\">");
        for (int i = 0; i < 5; ++i)
            xml += QStringLiteral("<Tab><NombreTab>n%1</NombreTab><Visibilidad>%2</Visibilidad>"
                                  "<TituloTab>Pestaña %1</TituloTab><TituloSobreGrid>Rejilla %1</TituloSobreGrid></Tab>")
                       .arg(i)
                       .arg(visibilidades[i]);
        programa.conf(xml + QStringLiteral("</Configuracion>"));

        frmSolicitudes* f = programa.abre();
        QCOMPARE(ModWord::strCarpetaPlantilla, carpeta);
        QCOMPARE(ModWord::strNumPlazasPorPag, QStringLiteral("x"));
        QCOMPARE(f->windowTitle(), QStringLiteral("Título 1.2.2"));
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(f->tabPrincipal()->tabText(i), QStringLiteral("Pestaña %1").arg(i));
            // A tab is visible only when its Visibilidad is exactly "S", the same rule that builds
            // the folder digits.
            QCOMPARE(f->tabPrincipal()->isTabVisible(i), visibilidades[i] == QLatin1String("S"));
            QCOMPARE(f->lblGrid(i)->text(), QStringLiteral("Rejilla %1").arg(i));
            QCOMPARE(f->Tabs[i].NombreTab, QStringLiteral("n%1").arg(i));
        }
    }

    // Un conf.xml que no sirve acaba en el informe de error, que lo nombra.
    void confXmlQueNoSirve_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("falta");
        // Both the missing file and the malformed one are reported as a missing numPlazasPorPag
        // attribute. A Tab without TituloTab is named with a 1-based index.
        QTest::newRow("ausente") << QString() << "//Configuracion/@numPlazasPorPag";
        QTest::newRow("mal formado") << "<Configuracion" << "//Configuracion/@numPlazasPorPag";
        QTest::newRow("sin atributo")
            << "<Configuracion Nombre=\"N\"><Tab/></Configuracion>" << "//Configuracion/@numPlazasPorPag";
        QTest::newRow("tab sin título")
            << "<Configuracion Nombre=\"N\" numPlazasPorPag=\"3\"><Tab><NombreTab/><Visibilidad/></Tab></Configuracion>"
            << "//Tab[1]/TituloTab";
    }

    void confXmlQueNoSirve()
    {
        QFETCH(QString, xml);
        QFETCH(QString, falta);
        ProgramaPrueba programa;
        // The null QString() marks the row where the file is deleted. An empty string would
        // instead be written as the file's content.
        if (xml.isNull())
            QVERIFY(QFile::remove(programa.carpeta() + QStringLiteral("/conf.xml")));
        else
            programa.conf(xml);
        TerminadorPrueba terminador;
        GuionMensajes guion;
        // Expected report: runtime error 91 with the text from descripcionError(91), followed by
        // the path that is missing. It is shown with a critical icon and answered with Aceptar.
        guion.espera(QStringLiteral("Error en tiempo de ejecución '91':\n\n%1 (conf.xml: falta %2)")
                         .arg(descripcionError(91), falta),
                     Respuesta::Aceptar, Icono::Critico);
        programa.abre();
        // After the report is accepted, the program must have been ended.
        QVERIFY(terminador.terminado());
    }

    void cambiarContrasenaSoloRegistrado()
    {
        {
            ProgramaPrueba programa(QStringLiteral("12345678Z"), false);
            QVERIFY(!programa.abre()->mnuP(5000)->isVisible());
        }
        ProgramaPrueba programa(QStringLiteral("12345678Z"), true);
        frmSolicitudes* f = programa.abre();
        QVERIFY(f->mnuP(5000)->isVisible());
        QVERIFY(f->mnuP(5000)->isEnabled());
    }

    // Sin DNI, Cuerpo y Grupo no se pasa de la primera pestaña, con un solo aviso.
    void guardaDePestanas()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        GuionMensajes guion;
        guion.espera(QStringLiteral("Compruebe que ha rellenado los datos del formulario"), Respuesta::Aceptar,
                     Icono::Exclamacion, QStringLiteral("Datos incompletos"));
        // Moving to tab 1 with incomplete data puts the form back on tab 0 and shows exactly one
        // warning.
        f->tabPrincipal()->setCurrentIndex(1);
        QCOMPARE(f->tabPrincipal()->currentIndex(), 0);
        QCOMPARE(guion.mostrados().size(), 1);
    }

    void conDatosSePasaYSeHabilitaElMenu()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        f->datos.cboCuerpo->SetValue(QStringLiteral("10101"));
        f->datos.cboGrupo->SetValue(QStringLiteral("A1"));
        // A GuionMensajes with nothing expected means no message may appear.
        GuionMensajes guion; // ninguno
        f->tabPrincipal()->setCurrentIndex(2);
        QCOMPARE(f->tabPrincipal()->currentIndex(), 2);
        QVERIFY(f->mnuP(1000)->isEnabled());
        QVERIFY(f->mnuP(2000)->isEnabled());
    }

    void preguntaAlCerrar_data()
    {
        QTest::addColumn<Respuesta>("respuesta");
        QTest::addColumn<bool>("cierra");
        // "No" closes without saving. "Cancelar" keeps the form and what was typed in it.
        QTest::newRow("no") << Respuesta::No << true;
        QTest::newRow("cancelar") << Respuesta::Cancelar << false;
    }

    void preguntaAlCerrar()
    {
        QFETCH(Respuesta, respuesta);
        QFETCH(bool, cierra);
        ProgramaPrueba programa;
        // QPointer lets the test see whether the form was deleted, without touching a dangling
        // pointer.
        QPointer<frmSolicitudes> f = programa.abre();
        f->datos.txtNombre->setText(QStringLiteral("Lucía"));
        GuionMensajes guion;
        guion.espera(QStringLiteral("La aplicación se cerrará, ¿desea guardar los cambios?"), respuesta,
                     Icono::Exclamacion, QStringLiteral("Solicitud"));
        f->close();
        // Runs pending events and then any deferred deletes, so a closed form is really gone
        // before the check.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.isNull(), cierra);
        // Al cerrarse se sueltan los recordsets.
        QCOMPARE(ModCargaFicheros::rsCuerpos == nullptr, cierra);
        // The form is dereferenced only when it is expected to still exist.
        if (!cierra)
            QCOMPARE(f->datos.txtNombre->text(), QStringLiteral("Lucía"));
    }

    // "Sí" solo cierra si la solicitud quedó guardada: si las comprobaciones
    // de guardar la rechazan, el formulario sigue abierto con lo escrito.
    void siSinGuardarNoCierra()
    {
        ProgramaPrueba programa;
        QPointer<frmSolicitudes> f = programa.abre();
        f->datos.txtNombre->setText(QStringLiteral("Lucía"));
        GuionMensajes guion;
        // Answering "Sí" starts a save. With no Cuerpo chosen the save is refused, so close()
        // returns false and the recordsets are kept.
        guion.espera(QStringLiteral("La aplicación se cerrará, ¿desea guardar los cambios?"), Respuesta::Si);
        guion.espera(QStringLiteral("Es necesario seleccionar un cuerpo o escala para grabar los datos o imprimir "
                                    "el informe"),
                     Respuesta::Aceptar, Icono::Exclamacion, QStringLiteral("Datos no válidos"));
        QVERIFY(!f->close());
        QVERIFY(ModCargaFicheros::rsCuerpos != nullptr);
        QCOMPARE(f->datos.txtNombre->text(), QStringLiteral("Lucía"));
    }

    void conTimer1EnMarchaNoSeCierra()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        // While Timer1 runs, close() is refused without any question.
        f->Timer1().start();
        GuionMensajes guion; // ni una pregunta
        QVERIFY(!f->close());
        QVERIFY(f->isVisible());
    }

    void ticDeTimer1()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        f->Timer1().start();

        // Sin procesador de la impresión el tic no hace nada y el reloj sigue.
        f->Timer1_Timer();
        QVERIFY(f->Timer1().isActive());
        QVERIFY(!f->mnuP(1000)->isEnabled());

        // A processor with an open document is what the tick waits for. That tick releases
        // objWord, stops Timer1 and enables items 1000 and 2000.
        ModWord::objWord = procesador::Aplicacion::Nueva();
        ModWord::objWord->Documents().Add(programa.carpeta() + QStringLiteral("/ficheros/DOT_11111/PlantillaW97.dot"));
        f->Timer1_Timer();
        QVERIFY(!ModWord::objWord);
        QVERIFY(!f->Timer1().isActive());
        QVERIFY(f->mnuP(1000)->isEnabled());
        QVERIFY(f->mnuP(2000)->isEnabled());
    }

    // Si el usuario ya cerró el procesador, el tic solo lo suelta.
    void ticConElProcesadorYaCerrado()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        f->Timer1().start();
        // Quit runs before the tick, so the tick finds a processor that has already closed. It
        // must neither report an error nor end the program.
        ModWord::objWord = procesador::Aplicacion::Nueva();
        ModWord::objWord->Quit();
        TerminadorPrueba terminador;
        GuionMensajes guion; // ningún informe de error
        f->Timer1_Timer();
        QVERIFY(!terminador.terminado());
        QVERIFY(!ModWord::objWord);
        QVERIFY(!f->Timer1().isActive());
        QVERIFY(f->mnuP(2000)->isEnabled());
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because this Q_OBJECT class is declared
// in a .cpp file.
QTEST_MAIN(TestCicloSolicitud)
#include "tst_ciclo_solicitud.moc"
