#include "plataforma/formularios/CajaMensajesQt.h"
#include "plataforma/formularios/Ventana.h"
#include "plataforma/nucleo/MsgBox.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace plataforma;

namespace {

int anchoDelTitulo(const QString& titulo)
{
    QFont negrita = QApplication::font();
    negrita.setBold(true);
    return QFontMetrics(negrita).horizontalAdvance(titulo) + 4 * 24;
}

// Cómo se ve el botón, tal como lo pinta el estilo de la aplicación.
QImage aspecto(QPushButton& boton)
{
    boton.repaint();
    return boton.grab().toImage();
}

} // namespace

class TestVentana : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        instalaEstiloVentanas();
        instalaCajasMensajesQt();
    }

    // Una caja de mensajes con un texto corto es tan ancha como su título.
    void cajaTanAnchaComoSuTitulo_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("DNI") << "DNI no válido" << "Error en DNI";
        QTest::newRow("título largo") << "Hecho" << "No se ha podido guardar la solicitud en la carpeta";
        QTest::newRow("texto largo")
            << "Es necesario seleccionar un cuerpo o escala para grabar los datos o imprimir el informe"
            << "Datos no válidos";
    }

    void cajaTanAnchaComoSuTitulo()
    {
        QFETCH(QString, texto);
        QFETCH(QString, titulo);
        int ancho = 0;
        QString visto;
        QTimer::singleShot(0, this, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja)
                return;
            ancho = caja->width();
            visto = caja->windowTitle();
            caja->buttons().constFirst()->click();
        });
        QCOMPARE(MsgBox(texto, Botones::Aceptar, Icono::Exclamacion, titulo), Respuesta::Aceptar);
        QCOMPARE(visto, titulo);
        QVERIFY2(ancho >= anchoDelTitulo(titulo), qPrintable(QStringLiteral("%1 < %2").arg(ancho).arg(anchoDelTitulo(titulo))));
    }

    // El botón por defecto y el que tiene el foco se distinguen a la vista,
    // también cuando el foco lo puso el programa y no el teclado.
    void botonPorDefectoYConFocoSeVen()
    {
        QDialog ventana;
        auto* capa = new QVBoxLayout(&ventana);
        auto* uno = new QPushButton(QStringLiteral("Continuar"));
        auto* otro = new QPushButton(QStringLiteral("Salir"));
        capa->addWidget(uno);
        capa->addWidget(otro);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        // Sin botones que pasen a ser el de por defecto al tener el foco: así
        // se ve cada cosa por separado.
        uno->setAutoDefault(false);
        otro->setAutoDefault(false);
        uno->setDefault(false);
        otro->setDefault(false);
        otro->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(otro->hasFocus());

        const QImage normal = aspecto(*uno);
        uno->setDefault(true);
        const QImage porDefecto = aspecto(*uno);
        uno->setDefault(false);
        uno->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(uno->hasFocus());
        const QImage conFoco = aspecto(*uno);

        QVERIFY(normal != porDefecto);
        QVERIFY(normal != conFoco);
        QVERIFY(porDefecto != conFoco);
    }

    // Una ventana de tamaño fijo sigue a su contenido y a su título.
    void ventanaFijaSigueContenidoYTitulo()
    {
        QDialog ventana;
        auto* capa = new QVBoxLayout(&ventana);
        auto* boton = new QPushButton(QStringLiteral("Aceptar"));
        auto* oculto = new QPushButton(QStringLiteral("Un botón con un texto bastante largo"));
        capa->addWidget(boton);
        capa->addWidget(oculto);
        oculto->hide();
        ventana.setWindowTitle(QStringLiteral("Contraseña"));
        AjustaVentana(ventana, true);
        ventana.show();
        QVERIFY(!(ventana.windowFlags() & Qt::WindowMaximizeButtonHint));
        QTRY_COMPARE(ventana.minimumSize(), ventana.maximumSize());
        QVERIFY(ventana.width() >= anchoDelTitulo(ventana.windowTitle()));
        const QSize antes = ventana.size();

        oculto->show();
        QTRY_VERIFY(ventana.height() > antes.height());
        QCOMPARE(ventana.minimumSize(), ventana.maximumSize());

        ventana.setWindowTitle(QStringLiteral("Concurso de traslados del Servicio Norveño de Salud 1.2.2"));
        QTRY_VERIFY(ventana.width() >= anchoDelTitulo(ventana.windowTitle()));
        QCOMPARE(ventana.minimumSize(), ventana.maximumSize());
    }
};

QTEST_MAIN(TestVentana)
#include "tst_ventana.moc"
