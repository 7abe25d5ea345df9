#include "plataforma/formularios/DataCombo.h"
#include "plataforma/formularios/Teclado.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace plataforma;

class TestTeclado : public QObject {
    Q_OBJECT

private slots:
    void tabuladorEnColaSaltaLoQueNoAdmiteFoco()
    {
        QWidget ventana;
        auto* capa = new QVBoxLayout(&ventana);
        auto* primero = new QLineEdit;
        auto* desactivado = new QLineEdit;
        auto* oculto = new QLineEdit;
        auto* boton = new QPushButton("Aceptar");
        for (QWidget* w : {static_cast<QWidget*>(primero), static_cast<QWidget*>(desactivado),
                           static_cast<QWidget*>(oculto), static_cast<QWidget*>(boton)})
            capa->addWidget(w);
        desactivado->setEnabled(false);
        ventana.show();
        oculto->hide();
        QApplication::setActiveWindow(&ventana);
        primero->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));

        EnviaTabulador();
        // En cola: el foco no se mueve hasta que vuelve el manejador en curso.
        QCOMPARE(QApplication::focusWidget(), primero);
        QTRY_COMPARE(QApplication::focusWidget(), boton);
    }

    void tabuladorDesdeUnControlQueElManejadorDesactiva_data()
    {
        QTest::addColumn<bool>("ocultar");
        QTest::newRow("desactivado") << false;
        QTest::newRow("oculto") << true;
    }

    void tabuladorDesdeUnControlQueElManejadorDesactiva()
    {
        // Un manejador pulsa TAB y después desactiva su propio control: Qt
        // pasa el foco al siguiente en el acto y la tecla no debe saltar otro.
        QFETCH(bool, ocultar);
        QWidget ventana;
        auto* capa = new QVBoxLayout(&ventana);
        auto* provincia = new QLineEdit;
        auto* area = new QLineEdit;
        auto* institucion = new QLineEdit;
        for (QWidget* w : {provincia, area, institucion})
            capa->addWidget(w);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        provincia->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));

        EnviaTabulador();
        if (ocultar)
            provincia->hide();
        else
            provincia->setEnabled(false);
        QCOMPARE(QApplication::focusWidget(), area);
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), area);

        // Si el manejador pone el foco en otro sitio, la tecla cuenta desde
        // donde esté el foco al llegar su turno.
        provincia->setEnabled(true);
        provincia->show();
        EnviaTabulador();
        institucion->setFocus();
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), provincia);
    }

    void tabuladorDesdeUnComboDeDatosQueSeDesactiva()
    {
        // Al desactivar un combo de datos, Qt no pasa el foco de su línea a
        // nadie: la tecla pulsada antes lo lleva al control que sigue al combo.
        QWidget ventana;
        auto* capa = new QVBoxLayout(&ventana);
        auto* combo = new DataCombo;
        auto* siguiente = new QLineEdit;
        auto* despues = new QLineEdit;
        for (QWidget* w : {static_cast<QWidget*>(combo), static_cast<QWidget*>(siguiente),
                           static_cast<QWidget*>(despues)})
            capa->addWidget(w);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        combo->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        QVERIFY(combo->Linea()->hasFocus());

        EnviaTabulador();
        combo->setEnabled(false);
        QTRY_COMPARE(QApplication::focusWidget(), siguiente);
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), siguiente);
    }
};

QTEST_MAIN(TestTeclado)
#include "tst_teclado.moc"
