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
};

QTEST_MAIN(TestTeclado)
#include "tst_teclado.moc"
