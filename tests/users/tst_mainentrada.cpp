#include "EntradaPrueba.h"
#include "GuionMensajes.h"
#include "InstalacionPrueba.h"

#include "app/Main.h"
#include "startup/frmProgreso.h"
#include "users/EstadoSesion.h"

#include <QTest>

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
