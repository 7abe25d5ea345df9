/*
 * Tests the password window `frmCreaPwd` against a temporary user store that `Contrasena` writes,
 * loads through `Validacion::CargaUsuarios` and then opens the window on. The store holds hashed
 * DNIs, each with the hash of "VIEJA" as password. `GuionMensajes` scripts each expected message
 * box by text, answer, icon and title. The tests cover rejected input, successful saves and the
 * order they leave on disk, and three failing saves: a full disk, a damaged store and an
 * unwritable folder. `Validacion` keeps the loaded users in shared state, so checks after a save
 * either query that state or reload it from the file.
 */
#include "GuionMensajes.h"
#include "LimiteTamano.h"
#include "VentanaPrueba.h"
#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/xml/DocumentoXml.h"
#include "users/Validacion.h"
#include "users/frmCreaPwd.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace plataforma;

namespace {

// Store entries for the tests; in `exito` their order on disk is what gets compared.
const QString kAna = QStringLiteral("12345678Z");
const QString kBeto = QStringLiteral("00000023T");
const QString kCris = QStringLiteral("87654321X");

// La ventana de contraseña para un DNI, sobre un almacén con los DNI dados
// (contraseña "VIEJA"), activa y con el foco en la primera casilla.
struct Contrasena {
    // Each fixture gets its own folder, removed when the fixture is destroyed.
    QTemporaryDir carpeta;
    // `ruta` must stay declared after `carpeta`, because members are initialised in declaration
    // order and `ruta` reads `carpeta`.
    QString ruta = carpeta.filePath(QStringLiteral("usuarios.xml"));
    // Destroyed before `carpeta`, since members are destroyed in reverse order.
    std::unique_ptr<frmCreaPwd> ventana;
    QLineEdit* primera = nullptr;
    QLineEdit* repetida = nullptr;
    QPushButton* cmdAceptar = nullptr;

    Contrasena(const QString& dni, const QStringList& registrados)
    {
        // The store holds only hashes, of each DNI and of "VIEJA". It is written as Latin-1 to
        // match the declared ISO-8859-1 encoding.
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Usuarios>";
        for (const QString& registrado : registrados)
            xml += QStringLiteral("<Usuario><DNI>%1</DNI><Pwd>%2</Pwd></Usuario>")
                       .arg(Validacion::CalculaHash(registrado), Validacion::CalculaHash(QStringLiteral("VIEJA")))
                       .toLatin1();
        QFile fichero(ruta);
        if (fichero.open(QIODevice::WriteOnly))
            fichero.write(xml + "</Usuarios>\n");
        fichero.close();
        // Loaded before the window is built, so the window works on this store.
        Validacion::CargaUsuarios(ruta);

        ventana = std::make_unique<frmCreaPwd>();
        ventana->strDNI = dni;
        // The first box is "txtPwd_1" and the repetition is "txtPwd_0"; `textos` checks that Tab
        // goes from the first to the second.
        primera = ventana->findChild<QLineEdit*>(QStringLiteral("txtPwd_1"));
        repetida = ventana->findChild<QLineEdit*>(QStringLiteral("txtPwd_0"));
        cmdAceptar = ventana->findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
        ventana->show();
        // Activation is requested here; `lista` waits for it.
        QApplication::setActiveWindow(ventana.get());
    }
    bool lista() const
    {
        // Checks every pointer before the window state, so a missing control fails the test
        // instead of crashing it.
        return primera && repetida && cmdAceptar && QTest::qWaitForWindowActive(ventana.get()) && primera->hasFocus();
    }
    // Teclea las dos casillas pasando de una a otra con el tabulador y pulsa Aceptar.
    void teclea(const QString& pwd, const QString& repeticion)
    {
        primera->setFocus();
        QTest::keyClicks(primera, pwd);
        // The Tab press goes through the window's focus handling, while the repetition then
        // receives its keys directly.
        QTest::keyClick(primera, Qt::Key_Tab);
        QTest::keyClicks(repetida, repeticion);
        QTest::mouseClick(cmdAceptar, Qt::LeftButton);
    }
    QStringList dnisEnDisco() const
    {
        // Reads the file again rather than `Validacion`'s memory, giving the DNI hashes in
        // document order.
        DocumentoXml documento;
        documento.load(ruta);
        QStringList dnis;
        const auto usuarios = documento.selectNodes(QStringLiteral("/Usuarios/Usuario/DNI"));
        for (int i = 0; i < usuarios.length(); ++i)
            dnis << usuarios.item(i).text();
        return dnis;
    }
};

} // namespace

class TestFrmCreaPwd : public QObject {
    Q_OBJECT

private slots:
    void textos()
    {
        Contrasena c(kAna, {});
        QVERIFY(c.lista());
        QCOMPARE(c.ventana->windowTitle(), QStringLiteral("Contraseña"));
        // An empty defect list passes; the call is repeated only to build the failure message.
        QVERIFY2(DefectosDeVentana(*c.ventana, true).isEmpty(), qPrintable(DefectosDeVentana(*c.ventana, true)));
        QCOMPARE(c.ventana->findChild<QLabel*>(QStringLiteral("Label1"))->buddy(), c.primera);
        QCOMPARE(c.ventana->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Contraseña"));
        QCOMPARE(c.ventana->findChild<QLabel*>(QStringLiteral("Label2"))->buddy(), c.repetida);
        QCOMPARE(c.ventana->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                 QStringLiteral("Repita la Contraseña"));
        QCOMPARE(c.cmdAceptar->toolTip(), QStringLiteral("Aceptar"));
        // The button shows only an icon, so the tooltip carries its label.
        QVERIFY(c.cmdAceptar->text().isEmpty() && !c.cmdAceptar->icon().isNull());
        for (QLineEdit* casilla : {c.primera, c.repetida}) {
            QCOMPARE(casilla->echoMode(), QLineEdit::Password);
            QCOMPARE(casilla->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, casilla), int('*'));
        }
        // Primero la contraseña, luego la repetición: el tabulador pasa de una a otra.
        QTest::keyClick(c.primera, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), c.repetida);
        QTest::keyClick(c.repetida, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), c.cmdAceptar);
        // Sin botón para salir sin poner la contraseña.
        QCOMPARE(c.ventana->findChildren<QPushButton*>().size(), 1);
    }

    void rechazos_data()
    {
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("repeticion");
        QTest::addColumn<QString>("mensaje");

        // A row that is short in either box gets this message even when the boxes also differ, so
        // length is checked before equality.
        const QString corta = QStringLiteral("El password debe tener al menos 6 caracteres");
        const QString distinta = QStringLiteral("Escriba la misma contraseña en las dos casillas");
        QTest::newRow("cinco en la primera") << "12345" << "123456" << corta;
        QTest::newRow("cinco en la repetición") << "123456" << "12345" << corta;
        QTest::newRow("cinco en las dos") << "abcde" << "abcde" << corta;
        QTest::newRow("vacías") << "" << "" << corta;
        QTest::newRow("distintas") << "abcdef" << "abcdeg" << distinta;
        // The boxes are compared case-sensitively, although the saved password is upper-case.
        QTest::newRow("distintas en mayúsculas") << "abcdef" << "ABCDEF" << distinta;
    }

    void rechazos()
    {
        QFETCH(QString, pwd);
        QFETCH(QString, repeticion);
        QFETCH(QString, mensaje);

        GuionMensajes guion;
        // `pendientes() == 0` below proves this box appeared: text, Aceptar answer, no icon, title
        // "Veltrano".
        guion.espera(mensaje, Respuesta::Aceptar, Icono::Ninguno, QStringLiteral("Veltrano"));
        // Ana already has a password, so a rejection must leave "VIEJA" in force.
        Contrasena c(kAna, {kAna});
        QVERIFY(c.lista());
        // Byte snapshot of the store, used to show that a rejection does not rewrite it.
        const QByteArray antes = [&] {
            QFile f(c.ruta);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        c.teclea(pwd, repeticion);
        QCOMPARE(guion.pendientes(), 0);
        QVERIFY(c.ventana->isVisible());
        // After a rejection both boxes are emptied and the window stays open.
        QCOMPARE(c.primera->text(), QString());
        QCOMPARE(c.repetida->text(), QString());
        QFile f(c.ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), antes);
        QVERIFY(Validacion::CompruebaPassword(kAna, QStringLiteral("VIEJA")));
    }

    // La contraseña se guarda en mayúsculas y la entrada del DNI queda la última.
    void exito_data()
    {
        QTest::addColumn<QString>("dni");
        QTest::addColumn<QStringList>("registrados");
        QTest::addColumn<QStringList>("orden");

        // A new DNI is appended after the existing ones. Changing an existing one removes its
        // entry and appends it last, e.g. Beto in {Ana, Beto, Cris} ends as {Ana, Cris, Beto}.
        QTest::newRow("primera contraseña, almacén vacío") << kAna << QStringList() << QStringList{kAna};
        QTest::newRow("primera contraseña, detrás de otros") << kAna << QStringList{kBeto, kCris}
                                                             << QStringList{kBeto, kCris, kAna};
        QTest::newRow("cambio del primero de tres") << kAna << QStringList{kAna, kBeto, kCris}
                                                    << QStringList{kBeto, kCris, kAna};
        QTest::newRow("cambio del de en medio") << kBeto << QStringList{kAna, kBeto, kCris}
                                                << QStringList{kAna, kCris, kBeto};
    }

    void exito()
    {
        QFETCH(QString, dni);
        QFETCH(QStringList, registrados);
        QFETCH(QStringList, orden);

        GuionMensajes guion; // ninguna caja
        Contrasena c(dni, registrados);
        QVERIFY(c.lista());
        // Typed in lower case with a space; `CompruebaPassword` must then accept "NUEVA CLAVE".
        c.teclea(QStringLiteral("nueva clave"), QStringLiteral("nueva clave"));
        QVERIFY(!c.ventana->isVisible());

        QStringList esperado;
        for (const QString& registrado : orden)
            esperado << Validacion::CalculaHash(registrado);
        QCOMPARE(c.dnisEnDisco(), esperado);
        // Reloading from disk makes the password checks rely on the saved file, not on memory.
        QVERIFY(Validacion::CargaUsuarios(c.ruta));
        QVERIFY(Validacion::CompruebaPassword(dni, QStringLiteral("NUEVA CLAVE")));
        QVERIFY(!Validacion::CompruebaPassword(dni, QStringLiteral("VIEJA")));
    }

    // El disco se llena a mitad del guardado del almacén: se avisa con el
    // error del sistema, el fichero de antes queda entero y la contraseña
    // nueva no cuenta; en la siguiente ejecución los usuarios siguen ahí.
    void discoLlenoAMitad()
    {
        Contrasena c(kCris, {kAna, kBeto});
        QVERIFY(c.lista());
        QFile fichero(c.ruta);
        QVERIFY(fichero.open(QIODevice::ReadOnly));
        const QByteArray antes = fichero.readAll();
        fichero.close();
        {
            // Half the file's size is too small for the rewrite, so writing fails with `EFBIG`,
            // whose system text ends the expected message. The limit and the script both end with
            // this block, before the file is read back.
            LimiteTamano limite{rlim_t(antes.size() / 2)};
            QVERIFY(limite.puesto());
            GuionMensajes guion;
            guion.espera(QStringLiteral("No se ha podido guardar la contraseña: %1: %2")
                             .arg(QDir::toNativeSeparators(c.ruta), QString::fromLocal8Bit(std::strerror(EFBIG))),
                         Respuesta::Aceptar, Icono::Exclamacion, QStringLiteral("Veltrano"));
            c.teclea(QStringLiteral("nueva clave"), QStringLiteral("nueva clave"));
        }
        QVERIFY(!c.ventana->isVisible());
        QVERIFY(fichero.open(QIODevice::ReadOnly));
        // The failed save leaves the previous file byte for byte.
        QCOMPARE(fichero.readAll(), antes);
        // Cris is absent both in memory right after the failure and again after reloading.
        QVERIFY(!Validacion::ExisteUsuario(kCris));
        QVERIFY(Validacion::CargaUsuarios(c.ruta));
        QVERIFY(Validacion::CompruebaPassword(kAna, QStringLiteral("VIEJA")));
        QVERIFY(Validacion::CompruebaPassword(kBeto, QStringLiteral("VIEJA")));
        QVERIFY(!Validacion::ExisteUsuario(kCris));
    }

    // Un almacén dañado no se escribe: el aviso lo dice y nombra el fichero,
    // la ventana se cierra y quien la abrió sigue.
    void almacenDanado()
    {
        Contrasena c(kAna, {kAna, kBeto});
        // Overwrites the store already loaded with a cut-off document.
        const QByteArray cortado = "<?xml version=\"1.0\"?>\n<Usuarios><Usuario><DNI>";
        {
            QFile fichero(c.ruta);
            QVERIFY(fichero.open(QIODevice::WriteOnly));
            fichero.write(cortado);
        }
        // Loading still reports success for this file; the damage shows when the window tries to
        // save.
        QVERIFY(Validacion::CargaUsuarios(c.ruta));
        QVERIFY(c.lista());
        {
            GuionMensajes guion;
            guion.espera(QStringLiteral("No se ha podido guardar la contraseña: el fichero de usuarios está dañado "
                                        "y no se puede leer: ")
                             + QDir::toNativeSeparators(c.ruta),
                         Respuesta::Aceptar, Icono::Exclamacion, QStringLiteral("Veltrano"));
            c.teclea(QStringLiteral("nueva clave"), QStringLiteral("nueva clave"));
        }
        QVERIFY(!c.ventana->isVisible());
        QFile fichero(c.ruta);
        QVERIFY(fichero.open(QIODevice::ReadOnly));
        // The damaged file is left exactly as it was.
        QCOMPARE(fichero.readAll(), cortado);
    }

    // Si el almacén no se puede escribir se avisa y la ventana se cierra: quien
    // la abrió (el guardado de la solicitud) sigue; nada se da por guardado.
    void noSePuedeGuardar()
    {
        Contrasena c(kAna, {kAna, kBeto});
        QVERIFY(c.lista());

        // La carpeta del almacén pasa a ser un fichero: ni siendo administrador
        // se puede escribir en ella. La descripción del error es la del sistema.
        const QString carpeta = c.carpeta.path();
        // After the rename, an empty file takes the folder's name, so the store's path runs
        // through a regular file.
        QVERIFY(QDir().rename(carpeta, carpeta + QStringLiteral(".apartada")));
        {
            QFile tapon(carpeta);
            QVERIFY(tapon.open(QIODevice::WriteOnly));
        }
        QString descripcion;
        // The expected description comes from the same kind of save. An empty result would mean
        // the save did not throw, which `QVERIFY` catches.
        try {
            DocumentoXml almacen;
            almacen.appendChild(QStringLiteral("Usuarios"));
            almacen.save(c.ruta);
        } catch (const ErrorPrograma& error) {
            descripcion = error.descripcion();
        }
        QVERIFY(!descripcion.isEmpty());

        {
            GuionMensajes guion;
            guion.espera(QStringLiteral("No se ha podido guardar la contraseña: ") + descripcion,
                         Respuesta::Aceptar, Icono::Exclamacion, QStringLiteral("Veltrano"));
            c.teclea(QStringLiteral("nueva clave"), QStringLiteral("nueva clave"));
        }
        QVERIFY(!c.ventana->isVisible());
        // Both users keep "VIEJA" in memory: nothing is taken as saved.
        QVERIFY(Validacion::CompruebaPassword(kAna, QStringLiteral("VIEJA")));
        QVERIFY(Validacion::CompruebaPassword(kBeto, QStringLiteral("VIEJA")));

        // Puts the folder back so `QTemporaryDir` can remove it.
        QFile::remove(carpeta);
        QVERIFY(QDir().rename(carpeta + QStringLiteral(".apartada"), carpeta));
    }
};

QTEST_MAIN(TestFrmCreaPwd)
#include "tst_frmcreapwd.moc"
