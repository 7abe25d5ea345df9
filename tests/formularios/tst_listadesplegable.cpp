#include "PantallaPrueba.h"

#include "plataforma/formularios/DataCombo.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace plataforma;

namespace {

// Códigos de siete cifras, nombres y un grupo de dos letras, como los catálogos.
RecordsetPtr filas(int n, int largoNombre)
{
    auto rs = Recordset::Nuevo();
    rs->AppendCampo("Codigo", TipoCampo::Texto, 16);
    rs->AppendCampo("Nombre", TipoCampo::Texto, 400);
    rs->AppendCampo("Grupo", TipoCampo::Texto, 2);
    rs->Open();
    for (int i = 0; i < n; ++i) {
        rs->AddNew();
        rs->SetValor(0, QString::number(7120300 + i));
        QString nombre = QStringLiteral("Complejo Hospitalario %1 ").arg(i);
        while (nombre.size() < largoNombre)
            nombre += QStringLiteral("de Montecerro y su Comarca ");
        rs->SetValor(1, nombre.left(std::max(largoNombre, 12)).trimmed());
        rs->SetValor(2, QStringLiteral("A1"));
    }
    return rs;
}

// El ancho que pide la celda más ancha de la columna (con sus márgenes).
int pide(QTableView* vista, int columna)
{
    return static_cast<QAbstractItemView*>(vista)->sizeHintForColumn(columna);
}

} // namespace

class TestListaDesplegable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768)); }

    // La lista abierta: hasta diez filas enteras, sin barras que no hacen falta,
    // dentro de la pantalla, pegada al combo por donde cabe, y con los códigos
    // enteros.
    void seAbreALaMedidaDeSusFilasYDeLaPantalla_data()
    {
        QTest::addColumn<int>("numFilas");
        QTest::addColumn<int>("largoNombre");
        QTest::addColumn<QPoint>("sitio"); // del combo en la pantalla
        QTest::addColumn<bool>("haciaArriba");
        QTest::addColumn<bool>("haciaLaIzquierda");

        QTest::newRow("dos filas") << 2 << 20 << QPoint(40, 60) << false << false;
        QTest::newRow("una fila") << 1 << 20 << QPoint(40, 60) << false << false;
        QTest::newRow("lista vacía") << 0 << 20 << QPoint(40, 60) << false << false;
        QTest::newRow("diez filas") << 10 << 30 << QPoint(40, 60) << false << false;
        QTest::newRow("once filas") << 11 << 30 << QPoint(40, 60) << false << false;
        QTest::newRow("muchas filas") << 500 << 40 << QPoint(40, 60) << false << false;
        QTest::newRow("junto al borde derecho") << 12 << 60 << QPoint(1366 - 260, 60) << false << true;
        QTest::newRow("junto al borde de abajo") << 12 << 30 << QPoint(40, 768 - 30) << true << false;
        QTest::newRow("en la esquina") << 3 << 60 << QPoint(1366 - 260, 768 - 30) << true << true;
        QTest::newRow("nombres más anchos que la pantalla") << 30 << 400 << QPoint(500, 300) << false << false;
    }

    void seAbreALaMedidaDeSusFilasYDeLaPantalla()
    {
        QFETCH(int, numFilas);
        QFETCH(int, largoNombre);
        QFETCH(QPoint, sitio);
        QFETCH(bool, haciaArriba);
        QFETCH(bool, haciaLaIzquierda);

        QWidget ventana(nullptr, Qt::FramelessWindowHint);
        auto* combo = new DataCombo(&ventana);
        combo->setGeometry(0, 0, 250, 24);
        ventana.setGeometry(QRect(sitio, combo->size()));
        // El diseño deja el código estrecho y el grupo con el ancho de omisión.
        combo->SetColumnas({{"Código", "Codigo", false, 600}, {"Nombre", "Nombre", false, 3000},
                            {"Grupo", "Grupo", false, 0}});
        combo->SetDataSourceList(filas(numFilas, largoNombre));
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        combo->AbreLista();
        QVERIFY(combo->ListaAbierta());

        QTableView* vista = combo->Lista();
        const QRect lista = vista->window()->geometry();
        const QRect sitioCombo(combo->mapToGlobal(QPoint(0, 0)), combo->size());
        const QRect pantalla = combo->screen()->availableGeometry();
        QVERIFY2(pantalla.contains(lista), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(lista.x()).arg(lista.y())
                                                            .arg(lista.width()).arg(lista.height())));
        QCOMPARE(haciaArriba ? lista.bottom() + 1 : lista.top(), haciaArriba ? sitioCombo.top() : sitioCombo.bottom() + 1);
        // Pegada por la izquierda o por la derecha; la que es tan ancha como la
        // pantalla, de borde a borde.
        if (lista.width() == pantalla.width())
            QCOMPARE(lista.left(), pantalla.left());
        else
            QCOMPARE(haciaLaIzquierda ? lista.right() : lista.left(),
                     haciaLaIzquierda ? sitioCombo.right() : sitioCombo.left());
        QVERIFY(lista.width() >= sitioCombo.width());

        // Filas enteras: todas hasta diez, y la barra vertical solo si hay más.
        const int aVer = std::clamp(numFilas, 1, 10);
        QCOMPARE(vista->viewport()->height(), aVer * vista->verticalHeader()->defaultSectionSize());
        QCOMPARE(vista->verticalScrollBar()->isVisible(), numFilas > 10);
        QVERIFY(!vista->horizontalScrollBar()->isVisible());

        // Las columnas llenan la vista; código y grupo, enteros; el nombre, con
        // lo que pide o con todo lo que queda.
        QHeaderView* cabecera = vista->horizontalHeader();
        QCOMPARE(vista->columnWidth(0) + vista->columnWidth(1) + vista->columnWidth(2), vista->viewport()->width());
        for (int c : {0, 2}) {
            QVERIFY2(vista->columnWidth(c) >= pide(vista, c), qPrintable(QString::number(c)));
            QVERIFY(vista->columnWidth(c) >= cabecera->sectionSizeHint(c));
            QVERIFY(vista->columnWidth(c) < std::max(pide(vista, c), cabecera->sectionSizeHint(c)) + 20);
        }
        if (lista.width() < pantalla.width())
            QVERIFY(vista->columnWidth(1) >= pide(vista, 1));
        else
            QVERIFY(vista->columnWidth(1) > vista->columnWidth(0) + vista->columnWidth(2));
    }

    // El texto de cada fila, y no solo el de la primera pantalla, cuenta para
    // el ancho; y lo que cambia con la lista cerrada se vuelve a medir.
    void elAnchoSigueALasFilas()
    {
        QWidget ventana(nullptr, Qt::FramelessWindowHint);
        auto* combo = new DataCombo(&ventana);
        combo->setGeometry(0, 0, 150, 24);
        ventana.setGeometry(40, 60, 150, 24);
        auto rs = filas(50, 10);
        rs->MoveLast();
        rs->SetValor("Codigo", QStringLiteral("7120300123456"));
        rs->Update();
        combo->SetDataSourceList(rs);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QFontMetrics metrica(combo->Lista()->font());
        combo->AbreLista();
        QVERIFY(combo->Lista()->columnWidth(0) > metrica.horizontalAdvance(QStringLiteral("7120300123456")));
        combo->CierraLista();

        rs->SetFilter("Codigo<>'7120300123456'");
        combo->AbreLista();
        QTableView* vista = combo->Lista();
        QVERIFY(vista->columnWidth(0) < metrica.horizontalAdvance(QStringLiteral("7120300123456")));
        QVERIFY(vista->columnWidth(0) >= pide(vista, 0));

        // Con la lista abierta, un filtro la deja a la medida de lo que queda.
        QTRY_VERIFY(vista->verticalScrollBar()->isVisible());
        rs->SetFilter("Codigo='7120300' OR Codigo='7120301'");
        QTRY_COMPARE(vista->viewport()->height(), 2 * vista->verticalHeader()->defaultSectionSize());
        QVERIFY(!vista->verticalScrollBar()->isVisible());
        QCOMPARE(vista->columnWidth(0) + vista->columnWidth(1) + vista->columnWidth(2), vista->viewport()->width());
    }
};

int main(int argc, char** argv)
{
    PantallaPrueba pantalla(1366, 768);
    QApplication aplicacion(argc, argv);
    TestListaDesplegable prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_listadesplegable.moc"
