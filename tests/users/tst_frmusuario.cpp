#include "GuionMensajes.h"
#include "Teclas.h"
#include "VentanaPrueba.h"
#include "users/EstadoSesion.h"
#include "users/Validacion.h"
#include "users/frmUsuario.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace plataforma;

namespace {

const QString kAna = QStringLiteral("12345678Z");
const QString kBeto = QStringLiteral("00000023T");

void escribeAlmacen(const QString& carpeta, const QStringList& registrados)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Usuarios>";
    for (const QString& dni : registrados)
        xml += QStringLiteral("<Usuario><DNI>%1</DNI><Pwd>%2</Pwd></Usuario>")
                   .arg(Validacion::CalculaHash(dni), Validacion::CalculaHash(QStringLiteral("SECRETO")))
                   .toLatin1();
    QFile fichero(carpeta + QStringLiteral("/usuarios.xml"));
    QVERIFY(fichero.open(QIODevice::WriteOnly));
    fichero.write(xml + "</Usuarios>\n");
}

// Lo que hace el usuario, y después el bucle de mensajes atiende lo que quedó
// en cola (el tabulador que sigue al noveno carácter del DNI, por ejemplo).
void escribe(QWidget* caja, const QString& texto)
{
    QTest::keyClicks(caja, texto);
    QCoreApplication::processEvents();
}

void clic(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// La tecla se suelta sobre el control que tenga el foco después de pulsarla,
// que puede ser otro.
void pulsa(Qt::Key tecla)
{
    QWidget* pulsado = QApplication::focusWidget();
    QVERIFY(pulsado);
    QTest::keyPress(pulsado, tecla);
    QWidget* soltado = QApplication::focusWidget();
    QTest::keyRelease(soltado ? soltado : pulsado, tecla);
    QCoreApplication::processEvents();
}

QWidget* siguienteConFoco(QWidget* control)
{
    do
        control = control->nextInFocusChain();
    while (control->focusPolicy() == Qt::NoFocus);
    return control;
}

// La ventana de entrada abierta sobre un almacén con Ana y Beto (contraseña
// "SECRETO"), activa y con el foco en el DNI, como la ve el usuario.
struct Entrada {
    QTemporaryDir carpeta;
    std::unique_ptr<frmUsuario> ventana;
    QLineEdit* txtDNI = nullptr;
    QLineEdit* txtPwd = nullptr;
    QLabel* lblPwd = nullptr;
    QPushButton* cmdAceptarDNI = nullptr;
    QPushButton* cmdAceptarPwd = nullptr;
    QPushButton* cmdSalir = nullptr;

    explicit Entrada(const QByteArray& danado = {})
    {
        escribeAlmacen(carpeta.path(), {kAna, kBeto});
        if (!danado.isNull()) {
            QFile fichero(carpeta.filePath(QStringLiteral("usuarios.xml")));
            if (fichero.open(QIODevice::WriteOnly))
                fichero.write(danado);
        }
        ventana = std::make_unique<frmUsuario>(carpeta.path());
        txtDNI = ventana->findChild<QLineEdit*>(QStringLiteral("txtDNI"));
        txtPwd = ventana->findChild<QLineEdit*>(QStringLiteral("txtPwd"));
        lblPwd = ventana->findChild<QLabel*>(QStringLiteral("lblPwd"));
        cmdAceptarDNI = ventana->findChild<QPushButton*>(QStringLiteral("cmdAceptarDNI"));
        cmdAceptarPwd = ventana->findChild<QPushButton*>(QStringLiteral("cmdAceptarPwd"));
        cmdSalir = ventana->findChild<QPushButton*>(QStringLiteral("cmdSalir"));
        ventana->show();
        QApplication::setActiveWindow(ventana.get());
    }
    bool lista() const
    {
        return txtDNI && txtPwd && lblPwd && cmdAceptarDNI && cmdAceptarPwd && cmdSalir
            && QTest::qWaitForWindowActive(ventana.get()) && txtDNI->hasFocus();
    }
    bool pidePassword() const
    {
        return txtPwd->isVisible() && lblPwd->isVisible() && cmdAceptarPwd->isVisible() && !txtDNI->isEnabled();
    }
};

} // namespace

class TestFrmUsuario : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ModGeneral::strDNIUsuario.clear();
        ModGeneral::bUsuarioRegistrado = false;
        ModGeneral::bAccesoValido = false;
    }

    void estadoInicial()
    {
        Entrada e;
        QVERIFY(e.lista());
        QCOMPARE(e.ventana->windowTitle(), QStringLiteral("Validación de usuario"));
        QVERIFY2(DefectosDeVentana(*e.ventana, true).isEmpty(), qPrintable(DefectosDeVentana(*e.ventana, true)));
        QCOMPARE(e.ventana->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("NIF"));
        QCOMPARE(e.lblPwd->text(), QStringLiteral("Contraseña"));
        QCOMPARE(e.cmdSalir->toolTip(), QStringLiteral("Salir"));
        for (QPushButton* boton : {e.cmdAceptarDNI, e.cmdAceptarPwd, e.cmdSalir}) {
            QVERIFY(boton->text().isEmpty());
            QVERIFY(!boton->icon().isNull());
        }
        QVERIFY(!e.txtPwd->isVisible() && !e.lblPwd->isVisible() && !e.cmdAceptarPwd->isVisible());
        QCOMPARE(e.txtPwd->echoMode(), QLineEdit::Password);
        QCOMPARE(e.txtPwd->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, e.txtPwd), int('*'));
        // Orden de tabulación.
        QCOMPARE(siguienteConFoco(e.txtDNI), e.cmdAceptarDNI);
        QCOMPARE(siguienteConFoco(e.cmdAceptarDNI), e.txtPwd);
        QCOMPARE(siguienteConFoco(e.txtPwd), e.cmdAceptarPwd);
        QCOMPARE(siguienteConFoco(e.cmdAceptarPwd), e.cmdSalir);
    }

    // Un DNI que no está en el almacén entra sin contraseña. Los "-", "." y
    // "," no se escriben y, al noveno carácter, el foco pasa al botón.
    void nuevoEntraEnSeguida()
    {
        GuionMensajes guion;
        Entrada e;
        QVERIFY(e.lista());
        escribe(e.txtDNI, QStringLiteral("87.654-321,x"));
        QTRY_COMPARE(QApplication::focusWidget(), e.cmdAceptarDNI);
        QCOMPARE(e.txtDNI->text(), QStringLiteral("87654321X"));

        // Volver a la caja selecciona todo su texto.
        clic(e.txtDNI);
        QTRY_COMPARE(e.txtDNI->selectedText(), QStringLiteral("87654321X"));

        clic(e.cmdAceptarDNI);
        QVERIFY(!e.ventana->isVisible());
        QCOMPARE(ModGeneral::strDNIUsuario, QStringLiteral("87654321X"));
        QVERIFY(!ModGeneral::bUsuarioRegistrado);
        QVERIFY(ModGeneral::bAccesoValido);
    }

    // Con el almacén dañado no se sabe quién tiene contraseña: nadie entra,
    // y el aviso nombra el fichero. Salir sigue funcionando.
    void almacenDanadoNoDejaEntrar_data()
    {
        QTest::addColumn<QString>("dni");
        QTest::newRow("registrado") << kAna;
        QTest::newRow("no registrado") << QStringLiteral("87654321X");
    }

    void almacenDanadoNoDejaEntrar()
    {
        QFETCH(QString, dni);
        Entrada e("<?xml version=\"1.0\"?>\n<Usuarios><Usuario><DNI>4F2A");
        QVERIFY(e.lista());
        const QString aviso = QStringLiteral("No se puede iniciar sesión: el fichero de usuarios está dañado y no se "
                                             "puede leer: %1")
                                  .arg(QDir::toNativeSeparators(e.carpeta.filePath(QStringLiteral("usuarios.xml"))));
        {
            GuionMensajes guion;
            guion.espera(aviso, Respuesta::Aceptar, Icono::Exclamacion, QStringLiteral("Veltrano"));
            escribe(e.txtDNI, dni);
            clic(e.cmdAceptarDNI);
        }
        QVERIFY(e.ventana->isVisible());
        QVERIFY(!e.pidePassword());
        QVERIFY(!ModGeneral::bAccesoValido);
        QVERIFY(ModGeneral::strDNIUsuario.isEmpty());
        clic(e.cmdSalir);
        QVERIFY(!e.ventana->isVisible());
        QVERIFY(!ModGeneral::bAccesoValido);
    }

    // Un DNI registrado pide la contraseña, se teclee como se teclee.
    void registradoPideContrasena_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<bool>("conIntro");
        QTest::addColumn<QString>("dni");
        QTest::addColumn<QString>("contrasena");

        QTest::newRow("mayúsculas, clic") << "12345678Z" << false << kAna << "SECRETO";
        QTest::newRow("minúsculas, intro") << "12345678z" << true << kAna << "secreto";
        QTest::newRow("corto, intro: ceros delante") << "23t" << true << kBeto << "Secreto";
        QTest::newRow("corto, clic: ceros delante") << "23T" << false << kBeto << "SECRETO";
    }

    void registradoPideContrasena()
    {
        QFETCH(QString, tecleado);
        QFETCH(bool, conIntro);
        QFETCH(QString, dni);
        QFETCH(QString, contrasena);

        GuionMensajes guion;
        Entrada e;
        QVERIFY(e.lista());
        escribe(e.txtDNI, tecleado);
        if (conIntro)
            pulsa(Qt::Key_Return);
        else
            clic(e.cmdAceptarDNI);

        QVERIFY(e.ventana->isVisible());
        QVERIFY(e.pidePassword());
        QCOMPARE(e.txtDNI->text(), dni);
        // La ventana crece para la contraseña y sigue siendo de tamaño fijo.
        QTRY_VERIFY(e.ventana->height() >= e.txtPwd->geometry().bottom());
        QVERIFY2(DefectosDeVentana(*e.ventana, true).isEmpty(), qPrintable(DefectosDeVentana(*e.ventana, true)));
        QVERIFY(ModGeneral::bUsuarioRegistrado);
        QVERIFY(!ModGeneral::bAccesoValido);
        QTRY_COMPARE(QApplication::focusWidget(), e.txtPwd);

        escribe(e.txtPwd, contrasena);
        pulsa(Qt::Key_Return);
        QVERIFY(!e.ventana->isVisible());
        QVERIFY(ModGeneral::bAccesoValido);
        QCOMPARE(ModGeneral::strDNIUsuario, dni);
    }

    // Una caja llena da un solo paso, al botón de aceptar, se suelten las
    // teclas en el orden que sea y aunque lleguen antes de que el programa
    // las atienda; el Intro que sigue entra (y no sale del programa).
    void unSoloPasoPorCajaLlena_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<bool>("deprisa");
        QTest::addColumn<QString>("queda");

        for (const bool deprisa : {true, false}) {
            const char* ritmo = deprisa ? "deprisa" : "despacio";
            QTest::addRow("Mayús soltada tras la letra, %s", ritmo)
                << "87654321 +Mayus +X -X -Mayus" << deprisa << "87654321X";
            QTest::addRow("Mayús soltada antes que la letra, %s", ritmo)
                << "87654321 +Mayus +X -Mayus -X" << deprisa << "87654321X";
            QTest::addRow("Mayús para todo, %s", ritmo) << "+Mayus 87654321X -Mayus" << deprisa << "87654321X";
            // Al pasar, la regla del DNI la pone en mayúscula.
            QTest::addRow("letra en minúscula, %s", ritmo) << "87654321x" << deprisa << "87654321X";
            QTest::addRow("dos teclas a la vez, como un lector, %s", ritmo)
                << "8765432 +1 +X -1 -X" << deprisa << "8765432" "1X";
            QTest::addRow("bloqueo de mayúsculas antes, %s", ritmo)
                << "+BloqMayus -BloqMayus 87654321 +X -X" << deprisa << "87654321X";
            QTest::addRow("Control pulsado mientras, %s", ritmo)
                << "87654321 +X +Control -X -Control" << deprisa << "87654321X";
            QTest::addRow("tecla repetida y corregida, %s", ritmo)
                << "87654321 +X *-X *+X -X +Retroceso -Retroceso" << deprisa << "87654321X";
        }
    }

    void unSoloPasoPorCajaLlena()
    {
        QFETCH(QString, teclas);
        QFETCH(bool, deprisa);
        QFETCH(QString, queda);
        GuionMensajes guion; // ninguna caja
        Entrada e;
        QVERIFY(e.lista());
        teclas::Teclea(teclas, deprisa);
        QCOMPARE(e.txtDNI->text(), queda);
        QCOMPARE(QApplication::focusWidget(), e.cmdAceptarDNI);
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), e.cmdAceptarDNI);

        teclas::Teclea(QStringLiteral("+Intro -Intro"), deprisa);
        QVERIFY(!e.ventana->isVisible());
        QVERIFY(ModGeneral::bAccesoValido);
        QCOMPARE(ModGeneral::strDNIUsuario, QStringLiteral("87654321X"));
    }

    // Con la tecla mantenida la caja pasa de 9 caracteres: no hay paso hasta
    // que se corrige.
    void teclaMantenidaNoPasa()
    {
        GuionMensajes guion; // ninguna caja
        Entrada e;
        QVERIFY(e.lista());
        teclas::Teclea(QStringLiteral("87654321 +X *-X *+X *-X *+X -X"), true);
        QCOMPARE(e.txtDNI->text(), QStringLiteral("87654321xxx"));
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), e.txtDNI);
        teclas::Teclea(QStringLiteral("+Retroceso -Retroceso"), true);
        QCOMPARE(QApplication::focusWidget(), e.txtDNI);
        teclas::Teclea(QStringLiteral("+Retroceso -Retroceso"), true);
        QCOMPARE(QApplication::focusWidget(), e.cmdAceptarDNI);
    }

    // Las teclas que no escriben no dan el paso: se puede volver a una caja
    // llena con Mayús+Tab y moverse por ella para corregirla. Corregida,
    // vuelve a pasar una vez.
    void vueltaAUnaCajaLlena_data()
    {
        QTest::addColumn<QString>("dentro");
        QTest::newRow("nada") << "";
        QTest::newRow("flechas") << "+Izquierda -Izquierda +Derecha -Derecha";
        QTest::newRow("inicio y fin") << "+Inicio -Inicio +Fin -Fin";
        QTest::newRow("modificadoras") << "+Control -Control +Alt -Alt +AltGr -AltGr +Mayus -Mayus";
        QTest::newRow("un guion, que no se escribe") << "+Fin -Fin +- --";
    }

    void vueltaAUnaCajaLlena()
    {
        QFETCH(QString, dentro);
        GuionMensajes guion; // ninguna caja
        Entrada e;
        QVERIFY(e.lista());
        teclas::Teclea(QStringLiteral("87654321 +Mayus +X -X -Mayus"), true);
        QTRY_COMPARE(QApplication::focusWidget(), e.cmdAceptarDNI);

        teclas::Teclea(QStringLiteral("+Mayus +Tab -Tab -Mayus"), true);
        QCOMPARE(QApplication::focusWidget(), e.txtDNI);
        teclas::Teclea(dentro, true);
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), e.txtDNI);
        QCOMPARE(e.txtDNI->text(), QStringLiteral("87654321X"));

        // Corregida (la última letra borrada y escrita de nuevo): un paso.
        teclas::Teclea(QStringLiteral("+Fin -Fin +Retroceso -Retroceso"), true);
        QCOMPARE(QApplication::focusWidget(), e.txtDNI);
        teclas::Teclea(QStringLiteral("+Mayus +X -Mayus -X"), true);
        QCOMPARE(QApplication::focusWidget(), e.cmdAceptarDNI);
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), e.cmdAceptarDNI);
    }

    // Con los nueve caracteres ya escritos, volver a la caja con el tabulador
    // deja el foco en ella: la suelta del tabulador no es una tecla de la caja.
    void vueltaALaCajaConElTabulador_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<int>("tecla");
        QTest::newRow("tabulador desde Salir") << "cmdSalir" << int(Qt::Key_Tab);
        QTest::newRow("mayúsculas+tabulador desde aceptar") << "cmdAceptarDNI" << int(Qt::Key_Backtab);
    }

    void vueltaALaCajaConElTabulador()
    {
        QFETCH(QString, desde);
        QFETCH(int, tecla);
        GuionMensajes guion; // ninguna caja
        Entrada e;
        QVERIFY(e.lista());
        escribe(e.txtDNI, QStringLiteral("87654321X"));
        QTRY_COMPARE(QApplication::focusWidget(), e.cmdAceptarDNI);
        e.ventana->findChild<QPushButton*>(desde)->setFocus(Qt::TabFocusReason);
        pulsa(static_cast<Qt::Key>(tecla));
        QCOMPARE(QApplication::focusWidget(), e.txtDNI);
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), e.txtDNI);
        QVERIFY(e.ventana->isVisible());
    }

    void contrasenaEquivocadaCuantasVeces()
    {
        GuionMensajes guion;
        Entrada e;
        QVERIFY(e.lista());
        escribe(e.txtDNI, kAna);
        clic(e.cmdAceptarDNI);
        QVERIFY(e.pidePassword());

        for (const QString& mala : {QStringLiteral("SECRET"), QStringLiteral("SECRETOS"), QStringLiteral("X")}) {
            guion.espera(QStringLiteral("Usuario no válido"), Respuesta::Aceptar, Icono::Exclamacion,
                         QStringLiteral("Veltrano"));
            e.txtPwd->clear();
            escribe(e.txtPwd, mala);
            clic(e.cmdAceptarPwd);
            QCOMPARE(guion.pendientes(), 0);
            QVERIFY(e.ventana->isVisible());
            QVERIFY(e.pidePassword());
            QCOMPARE(e.txtDNI->text(), kAna);
            QCOMPARE(e.txtPwd->text(), mala);
        }
        QVERIFY(!ModGeneral::bAccesoValido);

        e.txtPwd->clear();
        escribe(e.txtPwd, QStringLiteral("secreto"));
        clic(e.cmdAceptarPwd);
        QVERIFY(ModGeneral::bAccesoValido);
        QVERIFY(!e.ventana->isVisible());
    }

    void contrasenaVacia()
    {
        GuionMensajes guion;
        Entrada e;
        QVERIFY(e.lista());
        escribe(e.txtDNI, kAna);
        clic(e.cmdAceptarDNI);
        guion.espera(QStringLiteral("Es obligatorio rellenar Usuario y Password"), Respuesta::Aceptar,
                     Icono::Exclamacion, QStringLiteral("Veltrano"));
        clic(e.cmdAceptarPwd);
        QVERIFY(e.ventana->isVisible());
        QVERIFY(!ModGeneral::bAccesoValido);
    }

    // Con Intro la caja no pierde el foco: la regla del DNI la aplica el botón
    // y avisa dos veces.
    void dniNoValidoAlAceptar()
    {
        GuionMensajes guion;
        guion.espera(QStringLiteral("DNI no válido"), Respuesta::Aceptar, Icono::Exclamacion,
                     QStringLiteral("Error en DNI"));
        guion.espera(QStringLiteral("El DNI introducido no es válido"), Respuesta::Aceptar, Icono::Exclamacion,
                     QStringLiteral("Veltrano"));
        Entrada e;
        QVERIFY(e.lista());
        escribe(e.txtDNI, QStringLiteral("1234"));
        pulsa(Qt::Key_Return);
        QVERIFY(e.ventana->isVisible());
        QCOMPARE(e.txtDNI->text(), QStringLiteral("000001234"));
        QCOMPARE(e.txtDNI->palette().color(QPalette::Text), QColor(254, 0, 0));
        QVERIFY(!e.pidePassword());
        QVERIFY(!ModGeneral::bAccesoValido);
    }

    void introConLaCajaVaciaNoHaceNada()
    {
        GuionMensajes guion; // ninguna caja
        Entrada e;
        QVERIFY(e.lista());
        pulsa(Qt::Key_Return);
        QVERIFY(e.ventana->isVisible());
        QCOMPARE(e.txtDNI->text(), QString());
    }

    // Salir de la caja del DNI vacía (o con un DNI que no vale) da el aviso de
    // la regla, vacía la caja y le devuelve el foco; el botón no llega a actuar.
    void salirDeLaCajaDelDNI_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("hacia");
        QTest::newRow("vacía, tabulador") << "" << "tabulador";
        QTest::newRow("vacía, clic en Salir") << "" << "cmdSalir";
        QTest::newRow("vacía, clic en aceptar") << "" << "cmdAceptarDNI";
        QTest::newRow("letra equivocada, clic en Salir") << "1234567A" << "cmdSalir";
        QTest::newRow("nueve caracteres que no valen") << "12345678A" << "";
    }

    void salirDeLaCajaDelDNI()
    {
        QFETCH(QString, tecleado);
        QFETCH(QString, hacia);
        GuionMensajes guion;
        guion.espera(QStringLiteral("DNI no válido"), Respuesta::Aceptar, Icono::Exclamacion,
                     QStringLiteral("Error en DNI"));
        Entrada e;
        QVERIFY(e.lista());
        escribe(e.txtDNI, tecleado);
        if (hacia == QLatin1String("tabulador"))
            pulsa(Qt::Key_Tab);
        else if (!hacia.isEmpty())
            clic(e.ventana->findChild<QPushButton*>(hacia));
        QTRY_COMPARE(guion.pendientes(), 0);
        QTRY_COMPARE(QApplication::focusWidget(), e.txtDNI);
        QCOMPARE(e.txtDNI->text(), QString());
        QVERIFY(e.ventana->isVisible());
        QVERIFY(!e.pidePassword());
        QVERIFY(!ModGeneral::bAccesoValido);
    }

    void salir_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<bool>("registrado");
        QTest::newRow("pidiendo la contraseña") << kAna << true;
        QTest::newRow("con un DNI válido escrito") << "11111111" << false;
    }

    void salir()
    {
        QFETCH(QString, tecleado);
        QFETCH(bool, registrado);
        GuionMensajes guion;
        Entrada e;
        QVERIFY(e.lista());
        escribe(e.txtDNI, tecleado);
        if (registrado)
            clic(e.cmdAceptarDNI);
        else
            QTest::keyClick(e.txtDNI, 'h'); // 11111111 mod 23 = 18: H
        clic(e.cmdSalir);
        QVERIFY(!e.ventana->isVisible());
        QVERIFY(!ModGeneral::bAccesoValido);
        QCOMPARE(ModGeneral::strDNIUsuario, QString());
        // Pedir la contraseña ya dejó dicho que el DNI está registrado.
        QCOMPARE(ModGeneral::bUsuarioRegistrado, registrado);
    }

    // Lo que llamará el arranque: la ventana modal y el resultado de la entrada.
    void iniciaSesion_data()
    {
        QTest::addColumn<bool>("entra");
        QTest::newRow("entra") << true;
        QTest::newRow("sale") << false;
    }

    void iniciaSesion()
    {
        QFETCH(bool, entra);
        GuionMensajes guion;
        QTemporaryDir carpeta;
        escribeAlmacen(carpeta.path(), {});
        bool modal = false;
        QTimer::singleShot(0, [&] {
            auto* ventana = qobject_cast<frmUsuario*>(QApplication::activeModalWidget());
            QVERIFY(ventana);
            modal = true;
            if (entra) {
                auto* dni = ventana->findChild<QLineEdit*>(QStringLiteral("txtDNI"));
                dni->setText(kAna);
                QTest::keyClick(dni, Qt::Key_Return);
            } else {
                ventana->close();
            }
        });
        QCOMPARE(IniciaSesion(carpeta.path()), entra);
        QVERIFY(modal);
        QCOMPARE(ModGeneral::strDNIUsuario, entra ? kAna : QString());
    }
};

QTEST_MAIN(TestFrmUsuario)
#include "tst_frmusuario.moc"
