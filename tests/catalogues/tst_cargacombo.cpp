/*
 * Checks that CargaCombo binds a DataCombo to a recordset. The data-driven case shows which fields
 * become the value and which the displayed text. A second case shows the combo keeps reading the
 * very recordset passed in, so a later filter on it narrows the list. A third shows a null
 * recordset raises ObjetoNoEstablecido and leaves the previous binding in place. Tabla builds
 * every recordset these cases use.
 */
#include "catalogues/CargaCombo.h"

#include "plataforma/formularios/DataCombo.h"
#include "plataforma/nucleo/Errores.h"

#include <QTest>

using namespace ModCargaFicheros;
using namespace plataforma;

namespace {
// Fields must be appended before Open. Each row is then AddNew, values set by position, and
// Update. Every field is text of width 20, so codes such as "71" stay strings.
RecordsetPtr Tabla(const QStringList& campos, const QList<QStringList>& filas)
{
    RecordsetPtr rs = Recordset::Nuevo();
    for (const QString& campo : campos)
        rs->AppendCampo(campo, TipoCampo::Texto, 20);
    rs->Open();
    for (const QStringList& fila : filas) {
        rs->AddNew();
        for (int c = 0; c < fila.size(); ++c)
            rs->SetValor(c, fila.at(c));
        rs->Update();
    }
    return rs;
}
} // namespace

class TestCargaCombo : public QObject {
    Q_OBJECT

private slots:
    void ligaPorLosPrimerosCampos_data()
    {
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("un campo") << QStringList{"Grupo"} << "Grupo" << "Grupo";
        QTest::newRow("dos campos") << QStringList{"CodProvincia", "Provincia"} << "CodProvincia" << "Provincia";
        // With three fields only the first two take part in the binding; the third, Grupo, is
        // ignored.
        QTest::newRow("tres campos") << QStringList{"CodCuerpo", "DescCuerpo", "Grupo"} << "CodCuerpo" << "DescCuerpo";
    }

    void ligaPorLosPrimerosCampos()
    {
        QFETCH(QStringList, campos);
        QFETCH(QString, valor);
        QFETCH(QString, mostrado);
        DataCombo combo;
        // An empty table is enough here, because the binding depends only on the field names.
        const RecordsetPtr rs = Tabla(campos, {});
        CargaCombo(combo, rs);
        QCOMPARE(combo.CampoValor(), valor);
        QCOMPARE(combo.CampoMostrado(), mostrado);
        QCOMPARE(combo.DataSourceList(), rs);
        QVERIFY(combo.ListaAlDia());
    }

    // El recordset se comparte: su filtro estrecha lo que lista el combo.
    void filtroDelRecordsetEstrechaElCombo()
    {
        DataCombo combo;
        const RecordsetPtr rs = Tabla({"CodProvincia", "Provincia"}, {{"71", "Valdoria"}, {"72", "Montecerro"}});
        CargaCombo(combo, rs);
        combo.SetText(QStringLiteral("Montecerro"));
        // Setting the shown text "Montecerro" selects "72", the value from the same row.
        QCOMPARE(combo.Value(), QStringLiteral("72"));
        rs->SetFilter(QStringLiteral("CodProvincia='71'"));
        QVERIFY(!combo.ValorEnLista());
    }

    void sinRecordsetEsErrorDeQuienLlama()
    {
        DataCombo combo;
        const RecordsetPtr antes = Tabla({"Grupo"}, {{"A1"}});
        CargaCombo(combo, antes);
        const auto error = Intenta([&] { CargaCombo(combo, nullptr); });
        QVERIFY(error);
        QCOMPARE(error->numero(), NumError::ObjetoNoEstablecido);
        QCOMPARE(combo.DataSourceList(), antes);
    }
};

QTEST_MAIN(TestCargaCombo)
#include "tst_cargacombo.moc"
