#include "EntornoPrueba.h"
#include "GuionMensajes.h"
#include "plataforma/formularios/AlVerse.h"
#include "plataforma/nucleo/Errores.h"

#include <QTest>
#include <QWidget>

using namespace plataforma;

namespace {

// Anota si la ventana ya se ha pintado.
class Pintado : public QObject {
public:
    explicit Pintado(QWidget& ventana) { ventana.installEventFilter(this); }
    bool pintada = false;

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        pintada = pintada || evento->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// El trabajo que el arranque deja para cuando se vea la ventana de entrada.
class TestAlVerse : public QObject {
    Q_OBJECT

private slots:
    // Espera a que se vea una ventana y corre una vez, con la ventana ya
    // pintada, por orden de llegada; otra ventana después no lo repite.
    void correAlVerseLaVentanaUnaVez()
    {
        QWidget ventana;
        const Pintado pintado(ventana);
        QStringList hechos;
        TrabajoAlVerse primero([&] { hechos << (pintado.pintada ? "primero, tras pintar" : "primero"); });
        alVerseVentana([&] { hechos << QStringLiteral("segundo"); });
        QTest::qWait(20);
        QVERIFY(hechos.isEmpty());

        ventana.show();
        QTRY_COMPARE(hechos, QStringList({QStringLiteral("primero, tras pintar"), QStringLiteral("segundo")}));
        QWidget otra;
        otra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&otra));
        QTest::qWait(20);
        primero.Termina();
        QCOMPARE(hechos.size(), 2);
    }

    // Quien lo necesita hecho antes de verse la ventana lo hace correr ya, y
    // al verse no se repite.
    void terminaLoAdelanta()
    {
        int veces = 0;
        TrabajoAlVerse trabajo([&] { ++veces; });
        trabajo.Termina();
        QCOMPARE(veces, 1);
        QWidget ventana;
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QTest::qWait(20);
        trabajo.Termina();
        QCOMPARE(veces, 1);
    }

    // Un error del trabajo que corre en el bucle acaba en el informe de error;
    // el que corre por Termina llega a quien lo llama.
    void errores()
    {
        GuionMensajes guion;
        TerminadorPrueba terminador;
        guion.espera(QStringLiteral("Error en tiempo de ejecución '53':\n\nNo se ha encontrado el archivo"),
                     Respuesta::Aceptar, Icono::Critico, QStringLiteral("Veltrano"));
        TrabajoAlVerse enElBucle([] { throw ErrorPrograma(NumError::ArchivoNoEncontrado); });
        QWidget ventana;
        ventana.show();
        QTRY_VERIFY(terminador.terminado());

        TrabajoAlVerse adelantado([] { throw ErrorPrograma(NumError::ArchivoNoEncontrado); });
        QVERIFY_THROWS_EXCEPTION(ErrorPrograma, adelantado.Termina());
    }
};

QTEST_MAIN(TestAlVerse)
#include "tst_alverse.moc"
