// El menú del formulario: las comprobaciones antes de imprimir y de guardar,
// el nombre de la solicitud guardada, la rutina por la versión del
// procesador, la contraseña de un usuario nuevo, el manual y el cambio de
// contraseña.
#include "ComoUsuario.h"
#include "GuionMensajes.h"
#include "SolicitudPrueba.h"
#include "Teclas.h"

#include "documents/ModWord.h"
#include "documents/NombreSolicitud.h"
#include "documents/frmProgresoGeneral.h"
#include "form/MenuSolicitud.h"
#include "plataforma/formularios/DataGrid.h"

#include <QAction>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QTableView>

using namespace plataforma;
using namespace solicitud_prueba;

namespace {

const QString Imprimiendo = QStringLiteral(
    "IMPORTANTE: Espere unos momentos, se está imprimiendo la solicitud. Cuando estén todas las hojas impresas, "
    "pulse el botón Aceptar.");

QStringList guardadas(const ProgramaPrueba& programa)
{
    return QDir(programa.solicitudes()).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestMenuSolicitud : public QObject {
    Q_OBJECT

private slots:
    void init() { ModWord::objWord.reset(); }
    void cleanup()
    {
        ProgramaPrueba::cierraFormularios();
        ModWord::objWord.reset();
    }

    void nombre_data()
    {
        QTest::addColumn<QString>("dni");
        QTest::addColumn<QString>("cuerpo");
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("ejemplo") << "12345678Z" << "A1234" << "1" << "12345678Z_A123401.doc";
        QTest::newRow("cuerpo de 3") << "12345678Z" << "123" << "A1" << "12345678Z___123A1.doc";
        QTest::newRow("cuerpo de 2") << "12345678Z" << "12" << "A1" << "12345678Z____12A1.doc";
        QTest::newRow("DNI corto") << "1234567L" << "10101" << "A1" << "01234567L_10101A1.doc";
        QTest::newRow("todo largo se corta") << "123456789012" << "1234567" << "ABC" << "123456789_12345AB.doc";
        QTest::newRow("vacíos") << "" << "" << "" << "000000000______00.doc";
    }

    void nombre()
    {
        QFETCH(QString, dni);
        QFETCH(QString, cuerpo);
        QFETCH(QString, grupo);
        QFETCH(QString, nombre);
        QCOMPARE(NombreSolicitud(dni, cuerpo, grupo), nombre);
        QCOMPARE(nombre.size(), 21);
    }

    // Lo que falta se dice campo a campo, en orden, y luego se ofrece el
    // borrador. Un nombre de blancos cuenta como escrito.
    void imprimirConDatosQueFaltan_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("apellido");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<int>("plazas");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("nombre") << "" << "" << "" << 0 << "El campo Nombre es obligatorio";
        QTest::newRow("primer apellido") << "   " << "" << "" << 1 << "El campo Primer Apellido es obligatorio";
        QTest::newRow("fecha") << "Ana" << "Peña" << "" << 1 << "El campo Fecha de nacimiento es obligatorio";
        QTest::newRow("ninguna plaza") << "Ana" << "Peña" << "07/03/1985" << 0 << "No hay ninguna plaza seleccionada";
    }

    void imprimirConDatosQueFaltan()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, apellido);
        QFETCH(QString, fecha);
        QFETCH(int, plazas);
        QFETCH(QString, aviso);
        ProgramaPrueba programa;
        registraUsuario(programa, QStringLiteral("12345678Z"));
        frmSolicitudes* f = programa.abre();
        rellenaDatos(*f);
        f->datos.txtNombre->setText(nombre);
        f->datos.txtApellido1->setText(apellido);
        f->datos.txtFecNacimiento->setText(fecha);
        anadePlazas(ModCargaFicheros::rsResultasSolicitadas, plazas, 20000);
        habilitaMenu(*f);
        ModWord::strDatosCodBarras = QStringLiteral("anteriores");
        {
            GuionMensajes guion;
            guion.espera(aviso, Respuesta::Aceptar, Icono::Exclamacion, QStringLiteral("Validación"));
            guion.espera(QStringLiteral("Faltan datos por rellenar. ¿Desea imprimir una copia borrador de la solicitud?"),
                         Respuesta::No, Icono::Pregunta, QStringLiteral("Copia Borrador"));
            f->mnuP(1000)->trigger();
        }
        QVERIFY(guardadas(programa).isEmpty());
        QVERIFY(programa.procesador->impresos().isEmpty());
        QVERIFY(f->datos.cboCuerpo->isEnabled());

        // Sí: el borrador se guarda e imprime sin tocar los datos del código.
        {
            GuionMensajes guion;
            guion.espera(aviso);
            guion.espera(QStringLiteral("Faltan datos por rellenar. ¿Desea imprimir una copia borrador de la solicitud?"),
                         Respuesta::Si);
            guion.espera(Imprimiendo, Respuesta::Aceptar, Icono::Informacion, QStringLiteral("Impresión"));
            f->mnuP(1000)->trigger();
        }
        QCOMPARE(guardadas(programa),
                 QStringList({QStringLiteral("12345678Z_10101A1.doc"), QStringLiteral("12345678Z_10101A1.xml")}));
        QCOMPARE(ModWord::strDatosCodBarras, QStringLiteral("anteriores"));
        QTemporaryDir dir;
        Lectura impreso(ultimoImpreso(programa, dir.path()));
        QVERIFY(impreso.texto().contains(QStringLiteral("BORRADOR")));
        QCOMPARE(impreso.imagenes(), 0);
        QVERIFY(f->Timer1().isActive());
    }

    // Con todo lo obligatorio, "Imprimir" rehace los datos del código y
    // imprime una copia completa.
    void imprimirCompleta()
    {
        ProgramaPrueba programa;
        registraUsuario(programa, QStringLiteral("12345678Z"));
        frmSolicitudes* f = programa.abre();
        rellenaDatos(*f);
        anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, 1, 10000);
        anadePlazas(ModCargaFicheros::rsResultasSolicitadas, 2, 20000);
        anadeCursos(3);
        anadeDocumentos(4);
        habilitaMenu(*f);
        // Mientras se imprime se ve la ventana de progreso, con su barra
        // hasta 162 más las filas de las cuatro listas.
        QString accion;
        int maximo = 0;
        int valor = 0;
        GuionMensajes guion;
        guion.espera({Imprimiendo, Respuesta::Aceptar, {}, {}, {}, [&] {
                          const auto ventanas = f->findChildren<frmProgresoGeneral*>();
                          QCOMPARE(ventanas.size(), 1);
                          QVERIFY(ventanas[0]->isVisible());
                          accion = ventanas[0]->lblAccion()->text();
                          maximo = ventanas[0]->prgBar()->maximum();
                          valor = ventanas[0]->prgBar()->value();
                      }});
        f->mnuP(1000)->trigger();
        QCOMPARE(accion, QStringLiteral("Guardando Datos ..."));
        QCOMPARE(maximo, 162 + 1 + 2 + 3 + 4);
        QCOMPARE(valor, qMin(maximo, int(f->Controles().size()) + 1 + 2 + 3 + 4));
        QVERIFY(f->findChildren<frmProgresoGeneral*>().isEmpty());
        QVERIFY(ModWord::strDatosCodBarras.startsWith(QStringLiteral("N|Peña|Núñez|María José|12345678Z|19850307|")));
        QTemporaryDir dir;
        Lectura impreso(ultimoImpreso(programa, dir.path()));
        QVERIFY(!impreso.texto().contains(QStringLiteral("BORRADOR")));
        QCOMPARE(impreso.imagenes(), 3);
    }

    void comprobacionesAlGuardar_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("sin DNI") << 0 << "Es necesario rellenar el DNI para grabar los datos o imprimir el informe";
        QTest::newRow("sin cuerpo")
            << 1 << "Es necesario seleccionar un cuerpo o escala para grabar los datos o imprimir el informe";
        QTest::newRow("cuerpo fuera de la lista")
            << 2 << "Es necesario seleccionar un cuerpo o escala para grabar los datos o imprimir el informe";
        QTest::newRow("sin grupo") << 3 << "Es necesario seleccionar un grupo para grabar los datos o imprimir el informe";
        QTest::newRow("cónyuge sin DNI") << 4 << "El DNI de su cónyuge no es válido";
        QTest::newRow("área preferida sin elegir") << 5 << "Es necesario seleccionar un área de preferencia";
    }

    void comprobacionesAlGuardar()
    {
        QFETCH(int, caso);
        QFETCH(QString, aviso);
        ProgramaPrueba programa;
        registraUsuario(programa, QStringLiteral("12345678Z"));
        frmSolicitudes* f = programa.abre();
        rellenaDatos(*f);
        habilitaMenu(*f);
        auto& d = f->datos;
        switch (caso) {
        case 0: d.txtDNI->clear(); break;
        case 1: d.cboCuerpo->SetValue(QString()); break;
        case 2: d.cboCuerpo->SetValue(QStringLiteral("99999")); break;
        case 3: d.cboGrupo->SetValue(QString()); break;
        case 4: d.optPetConyugeSi->setChecked(true); break;
        case 5: d.optAreaPrefSi->setChecked(true); break;
        }
        GuionMensajes guion;
        guion.espera(aviso, Respuesta::Aceptar, Icono::Exclamacion, QStringLiteral("Datos no válidos"));
        f->mnuP(2000)->trigger();
        QVERIFY(guardadas(programa).isEmpty());
        QVERIFY(d.cboCuerpo->isEnabled());
        QVERIFY(d.cboGrupo->isEnabled());
    }

    // Cada guardado usa el nombre del primero: DNI, Cuerpo y Grupo quedan
    // bloqueados. Vaciadas las listas se puede elegir otro Cuerpo, y el par
    // anterior se queda donde estaba.
    void guardadosSucesivos()
    {
        ProgramaPrueba programa;
        registraUsuario(programa, QStringLiteral("12345678Z"));
        frmSolicitudes* f = programa.abre();
        rellenaDatos(*f);
        habilitaMenu(*f);
        GuionMensajes guion; // ni un aviso
        f->mnuP(2000)->trigger();
        const QStringList primero{QStringLiteral("12345678Z_10101A1.doc"), QStringLiteral("12345678Z_10101A1.xml")};
        QCOMPARE(guardadas(programa), primero);
        QVERIFY(!f->datos.cboCuerpo->isEnabled());
        QVERIFY(!f->datos.cboGrupo->isEnabled());
        QVERIFY(!f->datos.txtDNI->isEnabled());
        QVERIFY(!ModWord::objWord);
        QVERIFY(!f->Timer1().isActive());
        QVERIFY(f->mnuP(1000)->isEnabled());

        f->datos.txtNombre->setText(QStringLiteral("Otra"));
        f->mnuP(2000)->trigger();
        QCOMPARE(guardadas(programa), primero);
        QCOMPARE(Lectura(programa.solicitudes() + primero[0]).campo(QStringLiteral("NOMBRE")), QStringLiteral("Otra"));

        const QString otroCuerpo = ModCargaFicheros::rsCuerpos->ValorEnFila(1, 0).toString();
        f->datos.cboCuerpo->setEnabled(true);
        f->datos.cboCuerpo->SetValue(otroCuerpo);
        f->mnuP(2000)->trigger();
        QCOMPARE(guardadas(programa).size(), 4);
        QVERIFY(guardadas(programa).contains(NombreSolicitud(QStringLiteral("12345678Z"), otroCuerpo, Grupo)));
        QVERIFY(guardadas(programa).contains(primero[0]));
    }

    void versionEligeLaRutina_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("conMarcas");
        QTest::newRow("7") << "7" << true;
        QTest::newRow("8") << "8" << true;
        QTest::newRow("9") << "9" << false;
        QTest::newRow("11") << "11" << false;
        QTest::newRow("16") << "16" << false;
    }

    // Hasta la 8, la plantilla de W97 con sus marcas; después, la de WXP.
    void versionEligeLaRutina()
    {
        QFETCH(QString, version);
        QFETCH(bool, conMarcas);
        ProgramaPrueba programa;
        registraUsuario(programa, QStringLiteral("12345678Z"));
        programa.procesador->textoVersion = version + QStringLiteral(".0.1");
        frmSolicitudes* f = programa.abre();
        QCOMPARE(ModWord::strVersionWord, version);
        rellenaDatos(*f);
        habilitaMenu(*f);
        f->mnuP(2000)->trigger();
        Lectura guardado(programa.solicitudes() + QStringLiteral("12345678Z_10101A1.doc"));
        QCOMPARE(guardado.texto().contains(QStringLiteral("-&V&-")), conMarcas);
    }

    // La primera vez que guarda un usuario sin contraseña se le pide una;
    // aunque cierre la ventana sin ponerla, se guarda y ya puede cambiarla.
    void usuarioNuevoPoneContrasena()
    {
        ProgramaPrueba programa(QStringLiteral("12345678Z"), false);
        Validacion::CargaUsuarios(programa.carpeta() + QStringLiteral("/usuarios.xml"));
        QVERIFY(!Validacion::ExisteUsuario(QStringLiteral("12345678Z")));
        frmSolicitudes* f = programa.abre();
        QVERIFY(!f->mnuP(5000)->isVisible());
        rellenaDatos(*f);
        habilitaMenu(*f);
        VentanaContrasena contrasena;
        f->mnuP(2000)->trigger();
        QCOMPARE(contrasena.dnis, QStringList{QStringLiteral("12345678Z")});
        QCOMPARE(guardadas(programa).size(), 2);
        QVERIFY(f->mnuP(5000)->isVisible());
        QVERIFY(ModGeneral::bUsuarioRegistrado);
        // Sigue sin contraseña: el siguiente guardado la vuelve a pedir.
        f->mnuP(2000)->trigger();
        QCOMPARE(contrasena.dnis.size(), 2);
    }

    void cambiarContrasena()
    {
        ProgramaPrueba programa(QStringLiteral("12345678Z"), true);
        frmSolicitudes* f = programa.abre();
        VentanaContrasena contrasena;
        f->mnuP(5000)->trigger();
        QCOMPARE(contrasena.dnis, QStringList{QStringLiteral("12345678Z")});
    }

    // Cada orden, también "Salir" y "Ayuda", vacía las áreas de entrada de
    // las listas, las deja en "nueva" y quita la selección de las tres rejillas.
    void cadaOrdenEmpiezaLimpiando_data()
    {
        QTest::addColumn<int>("indice");
        QTest::newRow("Imprimir") << 1000;
        QTest::newRow("Guardar") << 2000;
        QTest::newRow("Salir") << 3000;
        QTest::newRow("Ayuda") << 4000;
        QTest::newRow("otro") << 7000;
    }

    void cadaOrdenEmpiezaLimpiando()
    {
        QFETCH(int, indice);
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, 2, 10000);
        anadePlazas(ModCargaFicheros::rsResultasSolicitadas, 2, 20000);
        anadeCursos(2);
        for (DataGrid* g : {f->vacantes.grdVacantes, f->resultas.grdResultas, f->cursos.grdCursos}) {
            g->Tabla()->selectRow(1);
            QCOMPARE(g->NumFilasSeleccionadas(), 1);
        }
        f->modoCurso = f->modoVacante = f->modoResultas = f->modoDocumento = 2;
        // Lo que se estaba escribiendo en las áreas de entrada se descarta.
        const QList<QLineEdit*> entradas{f->vacantes.txtOrdenVacante, f->resultas.txtOrdenResultas,
                                         f->cursos.txtCurso};
        for (QLineEdit* caja : entradas)
            caja->setText(QStringLiteral("7"));
        GuionMensajes guion;
        if (indice == 1000) {
            guion.espera(QStringLiteral("El campo Nombre es obligatorio"));
            guion.espera(QStringLiteral("Faltan datos por rellenar. ¿Desea imprimir una copia borrador de la solicitud?"),
                         Respuesta::No);
        } else if (indice == 2000) {
            guion.espera(QStringLiteral("Es necesario seleccionar un cuerpo o escala para grabar los datos o imprimir "
                                        "el informe"));
        } else if (indice == 3000) {
            guion.espera(QStringLiteral("La aplicación se cerrará, ¿desea guardar los cambios?"), Respuesta::Cancelar);
        }
        // El manejador mismo, que también recibe índices sin elemento.
        MenuSolicitud(*f).mnuP_Click(qint16(indice));
        QCOMPARE(f->modoCurso, 1);
        QCOMPARE(f->modoVacante, 1);
        QCOMPARE(f->modoResultas, 1);
        QCOMPARE(f->modoDocumento, 2);
        for (DataGrid* g : {f->vacantes.grdVacantes, f->resultas.grdResultas, f->cursos.grdCursos})
            QCOMPARE(g->NumFilasSeleccionadas(), 0);
        for (QLineEdit* caja : entradas)
            QCOMPARE(caja->text(), QString());
        QVERIFY(f->isVisible());
    }

    // Un comando del menú no mueve el foco: la caja que se estaba escribiendo
    // no pasa su comprobación de salida antes del comando (ni una vez por
    // cada panel que el comando vacía), esté en la pestaña que esté.
    void comandoDejaElFocoEnLaCaja_data()
    {
        QTest::addColumn<int>("pestana");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("indice");
        QTest::newRow("fecha de nacimiento errónea y Salir") << 0 << "txtFecNacimiento" << "31/02/1980" << 3000;
        QTest::newRow("DNI del cónyuge erróneo y Ayuda") << 0 << "txtDNIConyuge" << "12345678" << 4000;
        QTest::newRow("año erróneo y Ayuda") << 1 << "txtAno" << "1800" << 4000;
        QTest::newRow("fecha de nacimiento errónea y Guardar") << 0 << "txtFecNacimiento" << "1/1/2099" << 2000;
    }

    void comandoDejaElFocoEnLaCaja()
    {
        QFETCH(int, pestana);
        QFETCH(QString, caja);
        QFETCH(QString, texto);
        QFETCH(int, indice);
        ProgramaPrueba programa;
        registraUsuario(programa, QStringLiteral("12345678Z"));
        frmSolicitudes* f = programa.abre();
        rellenaDatos(*f);
        f->datos.optPetConyugeSi->click();
        f->datos.txtDNIConyuge->setText(QStringLiteral("12345678Z"));
        habilitaMenu(*f);
        f->tabPrincipal()->setCurrentIndex(pestana);
        auto* c = f->findChild<QLineEdit*>(caja);
        c->clear();
        ComoUsuario::escribe(*c, texto);
        const QString escrito = c->text();

        GuionMensajes guion; // ninguna comprobación de la caja
        if (indice == 3000)
            guion.espera(QStringLiteral("La aplicación se cerrará, ¿desea guardar los cambios?"), Respuesta::Cancelar);
        f->mnuP(indice)->trigger();
        QTest::qWait(0);
        // El control con el foco de la ventana (al guardar se activa un
        // momento la de progreso).
        QCOMPARE(f->focusWidget(), c);
        QCOMPARE(c->text(), indice == 4000 && caja == QLatin1String("txtAno") ? QString() : escrito);
        if (indice == 4000)
            QCOMPARE(programa.procesador->mostrados().size(), 1);
        if (indice == 2000)
            QCOMPARE(guardadas(programa).size(), 2);
        QVERIFY(f->isVisible());
    }

    // F10 o Alt sola llevan a la barra de menús, marcando el primer elemento
    // que se puede elegir, sin la comprobación de salida de la caja (como un
    // clic en la barra): con una fecha de nacimiento errónea se llega a
    // "Ayuda", y al volver la caja sigue igual; la comprobación corre cuando
    // el foco sale de verdad de la caja.
    void porTecladoHastaElMenu_data()
    {
        QTest::addColumn<bool>("conF10");
        QTest::newRow("F10") << true;
        QTest::newRow("Alt") << false;
    }

    void porTecladoHastaElMenu()
    {
        QFETCH(bool, conF10);
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        QVERIFY(!f->mnuP(1000)->isEnabled() && !f->mnuP(2000)->isEnabled());
        QLineEdit* c = f->datos.txtFecNacimiento;
        ComoUsuario::escribe(*c, QStringLiteral("31021980"));
        QCOMPARE(c->text(), QStringLiteral("31/02/1980"));
        {
            GuionMensajes guion; // ninguno
            teclas::AlMenu(c, conF10);
            QCOMPARE(QApplication::focusWidget(), f->menuBar());
            QCOMPARE(f->menuBar()->activeAction(), f->mnuP(3000));
            QTest::keyClick(f->menuBar(), Qt::Key_Right);
            QCOMPARE(f->menuBar()->activeAction(), f->mnuP(4000));
            QTest::keyClick(f->menuBar(), Qt::Key_Return);
            QCOMPARE(programa.procesador->mostrados().size(), 1);
            QTRY_COMPARE(QApplication::focusWidget(), c);
            QCOMPARE(c->text(), QStringLiteral("31/02/1980"));
        }
        GuionMensajes guion;
        guion.espera(QStringLiteral("Fecha Errónea"), Respuesta::Aceptar, Icono::Ninguno, TituloAplicacion);
        ComoUsuario::tab();
        QCOMPARE(QApplication::focusWidget(), c);
    }

    // Con "Imprimir" y "Guardar" habilitados, Alt sola marca "Imprimir" como
    // F10, y se ve; derecha, derecha e Intro llevan, a la vista, a "Salir",
    // que pregunta antes de cerrar. Igual desde una caja que desde un combo.
    void porTecladoSeVeLaMarca_data()
    {
        QTest::addColumn<bool>("conF10");
        QTest::addColumn<bool>("enCombo");
        for (const bool conF10 : {false, true})
            for (const bool enCombo : {false, true})
                QTest::addRow("%s, %s", conF10 ? "F10" : "Alt", enCombo ? "combo" : "caja") << conF10 << enCombo;
    }

    void porTecladoSeVeLaMarca()
    {
        QFETCH(bool, conF10);
        QFETCH(bool, enCombo);
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        rellenaDatos(*f);
        habilitaMenu(*f);
        QMenuBar* barra = f->menuBar();
        const auto aspecto = [&](QAction* a) { return barra->grab(barra->actionGeometry(a)).toImage(); };
        const QImage imprimir = aspecto(f->mnuP(1000));
        const QImage salir = aspecto(f->mnuP(3000));
        QWidget* control = enCombo ? static_cast<QWidget*>(f->datos.cboCuerpo) : f->datos.txtNombre;
        ComoUsuario::foco(*control);
        QWidget* linea = QApplication::focusWidget();
        QVERIFY(linea && (linea == control || control->isAncestorOf(linea)));

        GuionMensajes guion;
        teclas::AlMenu(linea, conF10);
        QCOMPARE(QApplication::focusWidget(), barra);
        QCOMPARE(barra->activeAction(), f->mnuP(1000));
        QVERIFY(aspecto(f->mnuP(1000)) != imprimir);
        QTest::keyClick(barra, Qt::Key_Right);
        QTest::keyClick(barra, Qt::Key_Right);
        QCOMPARE(barra->activeAction(), f->mnuP(3000));
        QVERIFY(aspecto(f->mnuP(3000)) != salir);
        QCOMPARE(aspecto(f->mnuP(1000)), imprimir);
        guion.espera(QStringLiteral("La aplicación se cerrará, ¿desea guardar los cambios?"), Respuesta::Cancelar);
        QTest::keyClick(barra, Qt::Key_Return);
        QCOMPARE(guion.pendientes(), 0);
        QVERIFY(f->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), linea);
    }

    // El manual se abre en el procesador de escritorio; sin procesador no
    // pasa nada, ni siquiera un aviso.
    void ayuda()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        f->mnuP(4000)->trigger();
        QCOMPARE(programa.procesador->mostrados().size(), 1);
        QVERIFY(Lectura(programa.procesador->mostrados().first()).texto().contains(QStringLiteral("Manual de Usuario")));
        QVERIFY(f->objWordAyuda);
        f->mnuP(4000)->trigger();
        QCOMPARE(programa.procesador->mostrados().size(), 2);

        f->objWordAyuda.reset();
        programa.procesador->hayProcesador = false;
        GuionMensajes guion; // ninguno
        f->mnuP(4000)->trigger();
        QCOMPARE(programa.procesador->mostrados().size(), 2);
    }

    // "Sí" al cerrar guarda y, si quedó guardada, cierra.
    void siAlCerrarGuardaYCierra()
    {
        ProgramaPrueba programa;
        registraUsuario(programa, QStringLiteral("12345678Z"));
        QPointer<frmSolicitudes> f = programa.abre();
        rellenaDatos(*f);
        GuionMensajes guion;
        guion.espera(QStringLiteral("La aplicación se cerrará, ¿desea guardar los cambios?"), Respuesta::Si);
        QVERIFY(f->close());
        QCOMPARE(guardadas(programa).size(), 2);
    }

};

QTEST_MAIN(TestMenuSolicitud)
#include "tst_menu_solicitud.moc"
