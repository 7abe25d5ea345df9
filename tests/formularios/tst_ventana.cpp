#include "Teclas.h"

#include "plataforma/formularios/CajaMensajesQt.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/formularios/EventosControl.h"
#include "plataforma/formularios/TextosQt.h"
#include "plataforma/formularios/Ventana.h"
#include "plataforma/formularios/VentanaProgreso.h"
#include "plataforma/nucleo/MsgBox.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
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

// Lo que el sistema muestra de la ventana en este momento, sin volver al
// bucle de mensajes (en la plataforma offscreen, lo pintado en su memoria).
QImage enPantalla(QWidget& ventana)
{
    return ventana.screen()->grabWindow(ventana.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Lo que debería verse: la ventana pintada de nuevo, aparte.
QImage comoDebe(QWidget& ventana)
{
    return ventana.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class Progreso : public VentanaProgreso {
public:
    Progreso()
    {
        auto* capa = new QVBoxLayout(this);
        rotulo = new QLabel;
        barra = new QProgressBar;
        barra->setTextVisible(false);
        capa->addWidget(rotulo);
        capa->addWidget(barra);
        resize(420, 110);
    }
    QLabel* rotulo;
    QProgressBar* barra;
};

// Una ventana corriente con una caja, un botón cualquiera y uno por defecto.
struct VentanaBotones {
    QWidget ventana;
    QLineEdit* caja = new QLineEdit;
    QPushButton* otro = new QPushButton(QStringLiteral("Otro"));
    QPushButton* porDefecto = new QPushButton(QStringLiteral("Cargar"));
    VentanaBotones()
    {
        auto* capa = new QVBoxLayout(&ventana);
        capa->addWidget(caja);
        capa->addWidget(otro);
        capa->addWidget(porDefecto);
        porDefecto->setDefault(true);
        AjustaVentana(ventana, true);
    }
};

} // namespace

class TestVentana : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(instalaTextosQt());
        instalaEstiloVentanas();
        instalaCajasMensajesQt();
    }

    // Los textos propios de Qt están en español: el menú que abre el botón
    // derecho en una caja.
    void menuDeLaCajaEnEspanol()
    {
        VentanaBotones v;
        v.caja->setText(QStringLiteral("Valdoria"));
        v.ventana.show();
        QApplication::setActiveWindow(&v.ventana);
        QVERIFY(QTest::qWaitForWindowActive(&v.ventana));
        QContextMenuEvent clic(QContextMenuEvent::Mouse, v.caja->rect().center(),
                               v.caja->mapToGlobal(v.caja->rect().center()));
        QApplication::sendEvent(v.caja, &clic);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList textos;
        for (const QAction* accion : menu->actions()) {
            if (!accion->isSeparator())
                textos << accion->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        }
        menu->close();
        QCOMPARE(textos, QStringList({"Deshacer", "Rehacer", "Cortar", "Copiar", "Pegar", "Borrar",
                                      "Seleccionar todo"}));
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
        QString boton;
        QTimer::singleShot(0, this, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja)
                return;
            ancho = caja->width();
            visto = caja->windowTitle();
            boton = caja->buttons().constFirst()->text();
            caja->buttons().constFirst()->click();
        });
        QCOMPARE(MsgBox(texto, Botones::Aceptar, Icono::Exclamacion, titulo), Respuesta::Aceptar);
        QCOMPARE(visto, titulo);
        QCOMPARE(boton, QStringLiteral("Aceptar"));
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

    // La ventana de progreso está pintada, con su rótulo, antes de que el
    // trabajo empiece y a cada paso de la barra, sin que el trabajo vuelva al
    // bucle de mensajes; entretanto no corre nada más del programa.
    void progresoPintadoSinVolverAlBucle()
    {
        bool tic = false;
        QTimer::singleShot(1, this, [&] { tic = true; });
        Progreso ventana;
        ventana.rotulo->setText(QStringLiteral("Guardando Datos ..."));
        ventana.show();
        ventana.repaint();
        QVERIFY(ventana.testAttribute(Qt::WA_Mapped));
        QCOMPARE(enPantalla(ventana), comoDebe(ventana));
        const QImage vacia = enPantalla(ventana);

        ventana.barra->setRange(0, 324);
        ventana.barra->setValue(162);
        QCOMPARE(enPantalla(ventana), comoDebe(ventana));
        QVERIFY(enPantalla(ventana) != vacia);

        ventana.rotulo->setText(QStringLiteral("Recuperando información de la solicitud ..."));
        ventana.Pinta();
        QCOMPARE(enPantalla(ventana), comoDebe(ventana));
        QVERIFY(!tic);
        QTRY_VERIFY(tic);
    }

    // Intro en un botón lo pulsa, en cualquier ventana; fuera de un botón,
    // pulsa el de por defecto.
    void introPulsaElBoton()
    {
        VentanaBotones v;
        QSignalSpy otro(v.otro, &QPushButton::clicked);
        QSignalSpy porDefecto(v.porDefecto, &QPushButton::clicked);
        v.ventana.show();
        QApplication::setActiveWindow(&v.ventana);
        QVERIFY(QTest::qWaitForWindowActive(&v.ventana));

        v.otro->setFocus();
        QTest::keyClick(v.otro, Qt::Key_Return);
        QCOMPARE(otro.count(), 1);
        QCOMPARE(porDefecto.count(), 0);
        QTest::keyClick(v.otro, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(otro.count(), 2);

        v.caja->setFocus();
        QTest::keyClick(v.caja, Qt::Key_Return);
        QCOMPARE(porDefecto.count(), 1);
        QCOMPARE(otro.count(), 2);

        // Un botón desactivado no se pulsa con Intro.
        v.porDefecto->setEnabled(false);
        QTest::keyClick(v.caja, Qt::Key_Return);
        QCOMPARE(porDefecto.count(), 1);
    }

    // Alt sola o F10 llevan a la barra de menús; las flechas eligen el
    // elemento, Intro lo ejecuta, y Escape o la misma tecla otra vez devuelven
    // el foco a donde estaba.
    void tecladoHastaElMenu_data()
    {
        QTest::addColumn<bool>("conF10");
        QTest::newRow("Alt") << false;
        QTest::newRow("F10") << true;
    }

    void tecladoHastaElMenu()
    {
        QFETCH(bool, conF10);
        QMainWindow ventana;
        auto* caja = new QLineEdit;
        ventana.setCentralWidget(caja);
        QAction* imprimir = ventana.menuBar()->addAction(QStringLiteral("Imprimir"));
        QAction* guardar = ventana.menuBar()->addAction(QStringLiteral("Guardar"));
        ventana.menuBar()->addAction(QStringLiteral("Salir"));
        AjustaVentana(ventana, false);
        QSignalSpy impreso(imprimir, &QAction::triggered);
        QSignalSpy guardado(guardar, &QAction::triggered);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        caja->setFocus();
        QTRY_VERIFY(caja->hasFocus());

        teclas::AlMenu(caja, conF10);
        QTRY_COMPARE(ventana.menuBar()->activeAction(), imprimir);
        QWidget* barra = QApplication::focusWidget();
        QCOMPARE(barra, ventana.menuBar());
        QTest::keyClick(barra, Qt::Key_Right);
        QCOMPARE(ventana.menuBar()->activeAction(), guardar);
        QTest::keyClick(barra, Qt::Key_Return);
        QCOMPARE(guardado.count(), 1);
        QCOMPARE(impreso.count(), 0);
        QTRY_VERIFY(caja->hasFocus());

        teclas::AlMenu(caja, conF10);
        QTRY_COMPARE(QApplication::focusWidget(), ventana.menuBar());
        QTest::keyClick(ventana.menuBar(), Qt::Key_Escape);
        QTRY_VERIFY(caja->hasFocus());
        QVERIFY(!ventana.menuBar()->activeAction());
        QCOMPARE(guardado.count() + impreso.count(), 1);

        // La misma tecla otra vez deja la barra como Escape.
        teclas::AlMenu(caja, conF10);
        QTRY_COMPARE(QApplication::focusWidget(), ventana.menuBar());
        teclas::AlMenu(ventana.menuBar(), conF10);
        QTRY_VERIFY(caja->hasFocus());
        QVERIFY(!ventana.menuBar()->activeAction());
        QCOMPARE(guardado.count() + impreso.count(), 1);
        // Los títulos siguen como están, sin marcas de teclas.
        QCOMPARE(guardar->text(), QStringLiteral("Guardar"));
    }

    // Alt sola marca, como F10, el primer elemento que se puede elegir, y se
    // ve marcado; las flechas mueven la marca, que se sigue viendo, e Intro
    // elige el elemento marcado. Igual desde una caja que desde un combo de
    // datos, esté activo o no el primer elemento de la barra.
    void menuPorTecladoSeVeMarcado_data()
    {
        QTest::addColumn<bool>("conF10");
        QTest::addColumn<bool>("enCombo");
        QTest::addColumn<bool>("primeroActivo");
        for (const bool conF10 : {false, true})
            for (const bool enCombo : {false, true})
                for (const bool primeroActivo : {true, false})
                    QTest::addRow("%s, %s, %s", conF10 ? "F10" : "Alt", enCombo ? "combo" : "caja",
                                  primeroActivo ? "primero activo" : "primero desactivado")
                        << conF10 << enCombo << primeroActivo;
    }

    void menuPorTecladoSeVeMarcado()
    {
        QFETCH(bool, conF10);
        QFETCH(bool, enCombo);
        QFETCH(bool, primeroActivo);
        QMainWindow ventana;
        auto* centro = new QWidget;
        auto* capa = new QVBoxLayout(centro);
        auto* caja = new QLineEdit;
        auto* combo = new DataCombo;
        capa->addWidget(caja);
        capa->addWidget(combo);
        ventana.setCentralWidget(centro);
        QMenuBar* barra = ventana.menuBar();
        QList<QAction*> elementos;
        for (const char* titulo : {"Imprimir", "Guardar", "Salir", "Ayuda"})
            elementos << barra->addAction(QString::fromUtf8(titulo));
        elementos[0]->setEnabled(primeroActivo);
        AjustaVentana(ventana, false);
        QList<QAction*> elegidos;
        QObject::connect(barra, &QMenuBar::triggered, &ventana, [&](QAction* a) { elegidos << a; });
        ventana.resize(480, ventana.sizeHint().height()); // todos los elementos a la vista
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        QWidget* control = enCombo ? static_cast<QWidget*>(combo) : caja;
        control->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(control->hasFocus());

        // Cómo se ve cada elemento sin marcar, y si se ve marcado.
        const auto aspecto = [&](QAction* a) { return barra->grab(barra->actionGeometry(a)).toImage(); };
        QHash<QAction*, QImage> sinMarcar;
        for (QAction* a : elementos)
            sinMarcar[a] = aspecto(a);
        const auto seVeMarcado = [&](QAction* a) { return aspecto(a) != sinMarcar[a]; };

        QWidget* linea = enCombo ? combo->Linea() : caja;
        teclas::AlMenu(linea, conF10);
        QTRY_COMPARE(QApplication::focusWidget(), barra);
        const int primero = primeroActivo ? 0 : 1;
        QCOMPARE(barra->activeAction(), elementos[primero]);
        QVERIFY(seVeMarcado(elementos[primero]));
        QTest::keyClick(barra, Qt::Key_Right);
        QTest::keyClick(barra, Qt::Key_Right);
        QAction* marcado = elementos[primero + 2];
        QCOMPARE(barra->activeAction(), marcado);
        QVERIFY(seVeMarcado(marcado));
        QVERIFY(!seVeMarcado(elementos[primero]));
        QVERIFY(elegidos.isEmpty());
        QTest::keyClick(barra, Qt::Key_Return);
        QCOMPARE(elegidos, QList<QAction*>{marcado});
        QTRY_VERIFY(linea->hasFocus());
    }

    // Llegar a la barra de menús con el teclado no es salir de la caja, como
    // no lo es un clic en la barra: ni LostFocus ni la Salida de un combo; al
    // dejar la barra (Escape, la misma tecla, un elemento elegido, también
    // uno que saca un mensaje) la caja está como estaba, con su texto y su
    // selección, y sin GotFocus. La marca va al primer elemento que se puede
    // elegir. Si de la barra se pasa con el ratón a otra caja, es salir.
    void menuPorTecladoNoSaleDeLaCaja_data()
    {
        QTest::addColumn<bool>("conF10");
        QTest::addColumn<QString>("dejaLaBarra"); // "Escape", "tecla", "elige"
        QTest::addColumn<bool>("enCombo");
        for (const bool conF10 : {false, true}) {
            for (const char* deja : {"Escape", "tecla", "elige", "mensaje", "clic"}) {
                for (const bool enCombo : {false, true})
                    QTest::addRow("%s, %s, %s", conF10 ? "F10" : "Alt", deja, enCombo ? "combo" : "caja")
                        << conF10 << QString::fromLatin1(deja) << enCombo;
            }
        }
    }

    void menuPorTecladoNoSaleDeLaCaja()
    {
        QFETCH(bool, conF10);
        QFETCH(QString, dejaLaBarra);
        QFETCH(bool, enCombo);
        QMainWindow ventana;
        auto* centro = new QWidget;
        auto* capa = new QVBoxLayout(centro);
        auto* caja = new QLineEdit;
        auto* combo = new DataCombo;
        auto* otra = new QLineEdit;
        capa->addWidget(caja);
        capa->addWidget(combo);
        capa->addWidget(otra);
        ventana.setCentralWidget(centro);
        QAction* imprimir = ventana.menuBar()->addAction(QStringLiteral("Imprimir"));
        QAction* guardar = ventana.menuBar()->addAction(QStringLiteral("Guardar"));
        imprimir->setEnabled(false);
        AjustaVentana(ventana, false);
        int salidas = 0;
        int entradas = 0;
        auto& eventos = EventosControl::de(*caja);
        eventos.LostFocus = [&] { ++salidas; };
        eventos.GotFocus = [&] { ++entradas; };
        QObject::connect(combo, &DataCombo::Salida, &ventana, [&] { ++salidas; });
        QSignalSpy guardado(guardar, &QAction::triggered);
        if (dejaLaBarra == QLatin1String("mensaje")) {
            QObject::connect(guardar, &QAction::triggered, &ventana, [] {
                QTimer::singleShot(0, [] {
                    if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                        caja->buttons().constFirst()->click();
                });
                MsgBox(QStringLiteral("Datos no válidos"), Botones::Aceptar, Icono::Exclamacion);
            });
        }
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        QVERIFY(QTest::qWaitForWindowActive(&ventana));

        QLineEdit* linea = enCombo ? combo->Linea() : caja;
        linea->setText(QStringLiteral("31/02/1980"));
        (enCombo ? static_cast<QWidget*>(combo) : caja)->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(linea->hasFocus());
        linea->setSelection(3, 2);
        entradas = salidas = 0;

        teclas::AlMenu(linea, conF10);
        QTRY_COMPARE(QApplication::focusWidget(), ventana.menuBar());
        QCOMPARE(ventana.menuBar()->activeAction(), guardar);
        QCOMPARE(salidas, 0);

        if (dejaLaBarra == QLatin1String("clic")) {
            QTest::mouseClick(otra, Qt::LeftButton);
            QTRY_VERIFY(otra->hasFocus());
            QCOMPARE(salidas, 1);
            QVERIFY(!ventana.menuBar()->activeAction());
            return;
        }
        if (dejaLaBarra == QLatin1String("Escape"))
            QTest::keyClick(ventana.menuBar(), Qt::Key_Escape);
        else if (dejaLaBarra == QLatin1String("tecla"))
            teclas::AlMenu(ventana.menuBar(), conF10);
        else
            QTest::keyClick(ventana.menuBar(), Qt::Key_Return);
        // Tras el mensaje, el gestor de ventanas vuelve a activar la ventana.
        if (!QApplication::activeWindow())
            QApplication::setActiveWindow(&ventana);
        QTRY_VERIFY(linea->hasFocus());
        QVERIFY(!ventana.menuBar()->activeAction());
        QCOMPARE(guardado.count(), dejaLaBarra == QLatin1String("elige") || dejaLaBarra == QLatin1String("mensaje"));
        QCOMPARE(salidas, 0);
        QCOMPARE(entradas, 0);
        QCOMPARE(linea->text(), QStringLiteral("31/02/1980"));
        QCOMPARE(linea->selectionStart(), 3);
        QCOMPARE(linea->selectedText(), QStringLiteral("02"));
    }

    // La caja cuyo texto pone el programa enseña el principio; lo que teclea
    // el usuario se queda donde él lo deja.
    void cajaEnsenaElPrincipio()
    {
        VentanaBotones v;
        v.caja->setFixedWidth(80);
        v.ventana.show();
        QApplication::setActiveWindow(&v.ventana);
        QVERIFY(QTest::qWaitForWindowActive(&v.ventana));
        const QString largo = QStringLiteral("Área de Salud Valdoria Norte");

        v.otro->setFocus();
        v.caja->setText(largo);
        QCOMPARE(v.caja->cursorPosition(), 0);
        v.caja->setText(largo);
        QCOMPARE(v.caja->cursorPosition(), 0);

        // Con el foco, el cursor está donde lo deja el programa.
        v.caja->setFocus();
        QTRY_VERIFY(v.caja->hasFocus());
        QCOMPARE(v.caja->cursorPosition(), largo.size());

        v.caja->setFocus();
        QTRY_VERIFY(v.caja->hasFocus());
        v.caja->clear();
        QTest::keyClicks(v.caja, QStringLiteral("tecleado por el usuario"));
        QCOMPARE(v.caja->cursorPosition(), v.caja->text().size());
    }
};

QTEST_MAIN(TestVentana)
#include "tst_ventana.moc"
