#include "EntradaPrueba.h"
#include "GuionMensajes.h"
#include "InstalacionPrueba.h"

#include "app/Main.h"
#include "startup/frmProgreso.h"
#include "users/EstadoSesion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

using namespace ModCargaFicheros;

namespace {

// Pulsa "Continuar" en cuanto la ventana de carga lo permita.
void ContinuaAlCargar()
{
    auto* sondeo = new QTimer(qApp);
    QObject::connect(sondeo, &QTimer::timeout, sondeo, [sondeo] {
        auto* ventana = qobject_cast<frmProgreso*>(QApplication::activeModalWidget());
        auto* continuar = ventana ? ventana->findChild<QPushButton*>(QStringLiteral("cmdContinuar")) : nullptr;
        if (continuar && continuar->isEnabled()) {
            sondeo->deleteLater();
            continuar->click();
        }
    });
    sondeo->start(5);
}

bool ningunaVentanaAbierta()
{
    const auto ventanas = QApplication::topLevelWidgets();
    return std::none_of(ventanas.begin(), ventanas.end(), [](const QWidget* w) { return w->isVisible(); });
}

} // namespace

// El arranque hasta la entrada y lo que sigue según la respuesta.
class TestMainEntrada : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        rsCuerpos.reset();
        rsGrupos.reset();
        rsDocumentos.reset();
        ModGeneral::strDNIUsuario.clear();
        ModGeneral::bUsuarioRegistrado = false;
        ModGeneral::bAccesoValido = false;
    }

    // Sin entrar no se carga más que los Cuerpos ni queda ventana alguna: el
    // programa acaba al volver de Main.
    void salirSinEntrar()
    {
        InstalacionPrueba instalacion;
        GuionMensajes guion; // ninguna caja
        EntraAlAbrirse({}, false);
        Main();
        QVERIFY(!ModGeneral::bAccesoValido);
        QVERIFY(rsCuerpos && rsCuerpos->RecordCount() > 0);
        QVERIFY(!rsGrupos && !rsDocumentos);
        QVERIFY(ningunaVentanaAbierta());
    }

    // Lo que dejaron dos guardados muertos a mitad se arregla al arrancar,
    // antes de la entrada: el que ya había marcado su par nuevo como completo
    // (y había puesto el XML) se termina; el otro se descarta. No queda
    // ninguna carpeta oculta.
    void recuperaLosGuardadosAMedias()
    {
        InstalacionPrueba instalacion;
        const QString temp = instalacion.ficheros() + QStringLiteral("temp/");
        const auto deja = [](const QString& ruta, const QByteArray& bytes) {
            QVERIFY(QDir().mkpath(QFileInfo(ruta).absolutePath()));
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        const QString doc = QStringLiteral("12345678Z_10101A1.doc");
        const QString xml = QStringLiteral("12345678Z_10101A1.xml");
        const QString otro = QStringLiteral("12345678Z_10102A2.doc");
        deja(temp + doc, "viejo");
        deja(temp + xml, "nuevo");
        deja(temp + QStringLiteral(".guardando-A1b2C3/") + doc, "nuevo");
        deja(temp + QStringLiteral(".guardando-A1b2C3/anterior.xml"), "viejo");
        // La marca lleva la identidad (nodo, tamaño, modificación) de cada
        // fichero del par, el de antes y el nuevo, como la escribe el guardado.
        const auto identidad = [](const QString& ruta) {
            struct stat e {};
            if (::lstat(QFile::encodeName(ruta).constData(), &e) != 0)
                return QByteArray("-");
            QByteArray texto;
            for (const auto numero : {quint64(e.st_ino), quint64(e.st_size), quint64(e.st_mtim.tv_sec),
                                      quint64(e.st_mtim.tv_nsec)})
                texto += (texto.isEmpty() ? "" : ":") + QByteArray::number(numero);
            return texto;
        };
        const QString oculta = temp + QStringLiteral(".guardando-A1b2C3/");
        deja(oculta + QStringLiteral("listo"),
             doc.toUtf8() + '\n' + identidad(temp + doc) + ' ' + identidad(oculta + doc) + '\n'
                 + identidad(oculta + QStringLiteral("anterior.xml")) + ' ' + identidad(temp + xml) + '\n');
        deja(temp + otro, "viejo");
        deja(temp + QStringLiteral(".guardando-D4e5F6/") + otro, "a medias");

        GuionMensajes guion;
        EntraAlAbrirse({}, false);
        Main();
        const auto lee = [&](const QString& nombre) {
            QFile f(temp + nombre);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList({QStringLiteral(".bloqueo"), doc, xml, otro}));
        QCOMPARE(lee(doc), QByteArray("nuevo"));
        QCOMPARE(lee(xml), QByteArray("nuevo"));
        QCOMPARE(lee(otro), QByteArray("viejo"));
    }

    // Un DNI nuevo entra en seguida y sigue la carga de los catálogos.
    void entraUnDNINuevo()
    {
        InstalacionPrueba instalacion;
        GuionMensajes guion;
        EntraAlAbrirse(QStringLiteral("12345678z"));
        ContinuaAlCargar();
        Main();
        QVERIFY(ModGeneral::bAccesoValido);
        QVERIFY(!ModGeneral::bUsuarioRegistrado);
        QCOMPARE(ModGeneral::strDNIUsuario, QStringLiteral("12345678Z"));
        QVERIFY(rsGrupos && rsDocumentos);
    }
};

QTEST_MAIN(TestMainEntrada)
#include "tst_mainentrada.moc"
