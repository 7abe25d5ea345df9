/*
 * Drives ModeloRecordset, a Qt item model over a Recordset, against QAbstractItemModelTester. The
 * first test changes the recordset and a clone that shares its rows through filter, sort, add,
 * delete, close and detach, and checks that rowCount follows each step. The second checks columns
 * defined by SetColumnas, including flagged columns and a column with no field, and checks that
 * one value change emits a single dataChanged for its cell.
 */
#include "plataforma/recordset/ModeloRecordset.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace plataforma;

namespace {

// Four open rows, two in province 05 and two in 41; filtering on 41 leaves Este and Oeste. Values
// are set without Update, and the tests rely on them being visible anyway.
RecordsetPtr areas()
{
    auto rs = Recordset::Nuevo();
    rs->AppendCampo("CodArea", TipoCampo::Texto, 8);
    rs->AppendCampo("Area", TipoCampo::Texto, 50);
    rs->AppendCampo("CodProvincia", TipoCampo::Texto, 2);
    rs->Open();
    for (const auto& [cod, area, prov] : {std::tuple{"1", "Norte", "05"}, {"2", "Sur", "05"},
                                          {"3", "Este", "41"}, {"4", "Oeste", "41"}}) {
        rs->AddNew();
        rs->SetValor("CodArea", cod);
        rs->SetValor("Area", area);
        rs->SetValor("CodProvincia", prov);
    }
    return rs;
}

} // namespace

class TestModeloRecordset : public QObject {
    Q_OBJECT

private slots:
    void pasaElComprobadorDeModelosConTodosLosCambios()
    {
        auto rs = areas();
        ModeloRecordset modelo;
        // The tester is attached before SetRecordset so the reset caused by setting the recordset
        // is checked too.
        QAbstractItemModelTester comprobador(&modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
        modelo.SetRecordset(rs);
        auto clon = rs->Clone();

        rs->SetFilter("CodProvincia='41'");
        QCOMPARE(modelo.rowCount(), 2);
        // Este and Oeste sorted by Area descending puts Oeste at row 0; column 1 is Area.
        rs->SetSort("Area DESC");
        QCOMPARE(modelo.data(modelo.index(0, 1)).toString(), QString("Oeste"));
        // The new row shows at the end (row 2) although its null province does not match the
        // filter.
        rs->AddNew();
        QCOMPARE(modelo.rowCount(), 3);
        rs->SetValor("Area", "Centro");
        QCOMPARE(modelo.data(modelo.index(2, 1)).toString(), QString("Centro"));
        rs->MoveFirst();
        rs->Delete();
        QCOMPARE(modelo.rowCount(), 2);

        // Lo que hace el clon llega también.
        clon->MoveFirst();
        // The clone has no filter or sort, so MoveFirst lands on Norte; moving it into province 41
        // makes it appear in the model.
        clon->SetValor("CodProvincia", "41"); // Norte entra en el filtro del original
        QCOMPARE(modelo.rowCount(), 3);
        clon->AddNew();
        clon->SetValor("CodProvincia", "41");
        QCOMPARE(modelo.rowCount(), 4);
        clon->MoveFirst();
        clon->Find("Area='Norte'");
        clon->Delete();
        QCOMPARE(modelo.rowCount(), 3);

        // Left are Sur, Este, Centro and the clone's added row: 4, plus one more added here gives
        // 5.
        rs->SetFilter("");
        rs->SetSort("");
        clon->AddNew();
        QCOMPARE(modelo.rowCount(), 5);
        clon->MoveFirst();
        clon->Delete();
        QCOMPARE(modelo.rowCount(), 4);
        rs->Close();
        QCOMPARE(modelo.rowCount(), 0);
        rs->Open();
        modelo.SetRecordset(nullptr);
        QCOMPARE(modelo.rowCount(), 0);
    }

    void columnasDelDisenoConOcultasYSinCampo()
    {
        auto rs = areas();
        ModeloRecordset modelo;
        modelo.SetRecordset(rs);
        QCOMPARE(modelo.columnCount(), 3);
        QCOMPARE(modelo.headerData(1, Qt::Horizontal).toString(), QString("Area"));

        // Field names match regardless of case ("codarea"). Entries flagged true still count in
        // columnCount, and an empty field name gives null data.
        modelo.SetColumnas({{"Código", "codarea", false, 900},
                            {"Área", "Area", false, 5700},
                            {"", "CodProvincia", true, 0},
                            {"Demarcacion", "", true, 0}});
        QCOMPARE(modelo.columnCount(), 4);
        QCOMPARE(modelo.headerData(1, Qt::Horizontal).toString(), QString("Área"));
        QCOMPARE(modelo.data(modelo.index(2, 0)).toString(), QString("3"));
        QCOMPARE(modelo.data(modelo.index(2, 2)).toString(), QString("41"));
        QVERIFY(modelo.data(modelo.index(2, 3)).isNull());
        QCOMPARE(modelo.campoDeColumna(3), -1);

        QSignalSpy cambio(&modelo, &QAbstractItemModel::dataChanged);
        // MoveLast reaches Oeste, row 3, so the one dataChanged starts at (3, 1).
        rs->MoveLast();
        rs->SetValor("Area", "Poniente");
        QCOMPARE(cambio.size(), 1);
        QCOMPARE(cambio.at(0).at(0).value<QModelIndex>(), modelo.index(3, 1));
    }
};

QTEST_GUILESS_MAIN(TestModeloRecordset)
#include "tst_modelo_recordset.moc"
