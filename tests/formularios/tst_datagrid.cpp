#include "plataforma/formularios/DataGrid.h"
#include "plataforma/nucleo/ErrorPrograma.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

using namespace plataforma;

namespace {

// Cursos: nombre, horas, año, centro y el identificador oculto.
RecordsetPtr cursos(int n)
{
    auto rs = Recordset::Nuevo();
    rs->AppendCampo("Curso", TipoCampo::Texto, 100);
    rs->AppendCampo("NHoras", TipoCampo::Entero);
    rs->AppendCampo("Ano", TipoCampo::Entero);
    rs->AppendCampo("Centro", TipoCampo::Texto, 100);
    rs->AppendCampo("IdCurso", TipoCampo::Entero);
    rs->Open();
    for (int i = 0; i < n; ++i) {
        rs->AddNew();
        rs->SetValor("Curso", QString("Curso %1").arg(i));
        rs->SetValor("NHoras", 10 * (i + 1));
        rs->SetValor("Ano", 2000 + i);
        rs->SetValor("Centro", "Escuela");
        rs->SetValor("IdCurso", i);
        rs->Update();
    }
    return rs;
}

struct Rejilla {
    DataGrid grid;
    RecordsetPtr rs;

    explicit Rejilla(int n)
        : rs(cursos(n))
    {
        grid.SetColumnas({{"Curso", "Curso"}, {"Horas", "NHoras"}, {"Año", "Ano"},
                          {"Centro", "Centro"}, {"", "IdCurso", true}});
        grid.SetCaption("Cursos de Formación de Funcionarios");
        grid.SetDataSource(rs);
        grid.resize(500, 300);
        grid.show();
        QApplication::setActiveWindow(&grid);
    }
    void pulsa(int fila, Qt::KeyboardModifiers mods = {})
    {
        QTableView* t = grid.Tabla();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, mods,
                          t->visualRect(t->model()->index(fila, 1)).center());
    }
    int filaDeLaVista() const { return grid.Tabla()->currentIndex().row(); }
};

} // namespace

class TestDataGrid : public QObject {
    Q_OBJECT

private slots:
    // Las columnas llegan al borde derecho de la rejilla: la última a la vista
    // (la oculta no cuenta) se estira, y nunca se estrecha por debajo de su
    // ancho; si no caben, la rejilla se desplaza.
    void lasColumnasLlenanElAncho_data()
    {
        QTest::addColumn<int>("anchoRejilla");
        QTest::newRow("sobra sitio") << 700;
        QTest::newRow("no caben") << 250;
    }

    void lasColumnasLlenanElAncho()
    {
        QFETCH(int, anchoRejilla);
        Rejilla r(3);
        r.grid.SetColumnas({{"Curso", "Curso", false, 1500}, {"Horas", "NHoras", false, 900},
                            {"Año", "Ano", false, 900}, {"Centro", "Centro", false, 1500},
                            {"", "IdCurso", true}});
        r.grid.resize(anchoRejilla, 300);
        QVERIFY(QTest::qWaitForWindowExposed(&r.grid));
        QHeaderView* cabecera = r.grid.Tabla()->horizontalHeader();
        const int vista = r.grid.Tabla()->viewport()->width();
        QTRY_COMPARE(cabecera->length(), std::max(vista, (1500 + 900 + 900 + 1500) / 15));
        QVERIFY(cabecera->sectionSize(3) >= 100);
        QCOMPARE(cabecera->sectionSize(0), 100);

        // Al ensanchar otra columna, la última vuelve hacia su ancho.
        cabecera->resizeSection(0, 160);
        QCOMPARE(cabecera->length(), std::max(vista, 160 + 60 + 60 + 100));
    }

    void columnasOcultasYTitulo()
    {
        Rejilla r(3);
        QVERIFY(QTest::qWaitForWindowExposed(&r.grid));
        QVERIFY(r.grid.Tabla()->isColumnHidden(4));
        QVERIFY(!r.grid.Tabla()->isColumnHidden(0));
        QCOMPARE(r.grid.Tabla()->model()->headerData(2, Qt::Horizontal).toString(), QString("Año"));
        QCOMPARE(r.grid.Caption(), QString("Cursos de Formación de Funcionarios"));
        r.grid.SetAnchoColumna(0, 3000);
        QCOMPARE(r.grid.Tabla()->columnWidth(0), 200);
    }

    void laFilaActualVaALaParEnLosDosSentidos()
    {
        Rejilla r(4);
        QVERIFY(QTest::qWaitForWindowExposed(&r.grid));
        QCOMPARE(r.filaDeLaVista(), 3); // la última añadida

        r.rs->MoveFirst();
        QCOMPARE(r.filaDeLaVista(), 0);

        r.pulsa(2);
        QCOMPARE(r.rs->FilaActual(), 2);
        QCOMPARE(r.rs->Valor("IdCurso").toInt(), 2);
        QCOMPARE(r.grid.Columna(4), QString("2")); // la columna oculta se lee
        QCOMPARE(r.grid.Columna(0), QString("Curso 2"));

        QTest::keyClick(r.grid.Tabla(), Qt::Key_Down);
        QCOMPARE(r.rs->Valor("Curso").toString(), QString("Curso 3"));

        r.rs->AddNew();
        QCOMPARE(r.filaDeLaVista(), 4);
        r.rs->SetValor("Curso", "Nuevo");
        QCOMPARE(r.grid.Columna(0), QString("Nuevo"));

        r.rs->MoveFirst();
        r.rs->Delete(); // sin fila actual hasta moverse
        QCOMPARE(r.grid.FilaActual(), -1);
        QVERIFY(!r.grid.Tabla()->currentIndex().isValid());
        QCOMPARE(r.grid.Columna(0), QString());
        r.rs->MoveLast();
        QCOMPARE(r.filaDeLaVista(), 3);

        // Un orden nuevo vuelve a leer la rejilla y la deja en la primera.
        r.rs->SetSort("NHoras DESC");
        QCOMPARE(r.filaDeLaVista(), 0);
        QCOMPARE(r.grid.Columna(0), QString("Curso 3"));
        try {
            r.grid.Columna(5);
            QFAIL("la columna 5 no existe");
        } catch (const ErrorPrograma& e) {
            QCOMPARE(e.numero(), NumError::SubindiceFueraDeIntervalo);
        }
    }

    void filasSeleccionadas()
    {
        Rejilla r(4);
        QVERIFY(QTest::qWaitForWindowExposed(&r.grid));
        QCOMPARE(r.grid.NumFilasSeleccionadas(), 0);
        r.pulsa(1);
        QCOMPARE(r.grid.FilasSeleccionadas(), QList<int>({1}));
        r.pulsa(3, Qt::ControlModifier);
        QCOMPARE(r.grid.FilasSeleccionadas(), QList<int>({1, 3}));
        QCOMPARE(r.rs->FilaActual(), 3);
        // Quitar una de la selección con Ctrl la deja como actual, no como seleccionada.
        r.pulsa(3, Qt::ControlModifier);
        QCOMPARE(r.grid.FilasSeleccionadas(), QList<int>({1}));
        QCOMPARE(r.grid.Celda(r.grid.FilasSeleccionadas().first(), 4), QString("1"));
        r.pulsa(3, Qt::ControlModifier);

        // Mover el recordset no cambia la selección.
        r.rs->MoveFirst();
        QCOMPARE(r.grid.NumFilasSeleccionadas(), 2);
        r.grid.LimpiaSeleccion();
        QCOMPARE(r.grid.NumFilasSeleccionadas(), 0);
        QCOMPARE(r.rs->FilaActual(), 0);

        // Borrar la fila seleccionada la quita de la selección.
        r.pulsa(2);
        r.rs->Delete();
        QCOMPARE(r.grid.NumFilasSeleccionadas(), 0);
        QCOMPARE(r.rs->RecordCount(), 3);
    }

    void borrarConLaRejillaLigadaNoMueveElRecordset_data()
    {
        QTest::addColumn<int>("borrada");
        QTest::addColumn<QString>("siguiente"); // tras MoveNext; vacío: EOF
        QTest::newRow("la primera") << 0 << "Curso 1";
        QTest::newRow("una de en medio") << 2 << "Curso 3";
        QTest::newRow("la última") << 3 << "";
    }

    void borrarConLaRejillaLigadaNoMueveElRecordset()
    {
        // La vista mueve su fila actual al quitar la fila; el recordset no debe
        // seguirla: tras Delete sigue sobre la borrada y MoveNext va a la siguiente.
        QFETCH(int, borrada);
        QFETCH(QString, siguiente);
        Rejilla r(4);
        QVERIFY(QTest::qWaitForWindowExposed(&r.grid));
        r.pulsa(borrada);
        QCOMPARE(r.rs->FilaActual(), borrada);
        r.rs->Delete();
        QCOMPARE(r.rs->FilaActual(), -1);
        QVERIFY(!r.rs->Eof());
        r.rs->MoveNext();
        if (siguiente.isEmpty())
            QVERIFY(r.rs->Eof());
        else
            QCOMPARE(r.rs->Valor("Curso").toString(), siguiente);
        QCOMPARE(r.filaDeLaVista(), r.rs->FilaActual());

        // Lo que borra un clon tampoco cambia la fila actual de la rejilla.
        r.rs->MoveFirst();
        r.rs->MoveNext();
        const QString actual = r.rs->Valor("Curso").toString();
        auto clon = r.rs->Clone();
        clon->MoveLast();
        clon->Delete();
        QCOMPARE(r.rs->Valor("Curso").toString(), actual);
        QCOMPARE(r.filaDeLaVista(), 1);
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
