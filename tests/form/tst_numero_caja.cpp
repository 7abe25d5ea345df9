// El número de las cajas de año, horas y orden. Lo que llega pegado no pasa
// por el filtro de teclas, así que la lectura es la única barrera: lo que
// acepta tiene que caber en la lista que lo guarda, y lo que esa lista no
// admite (el error 13 que acabaría con el programa) no puede pasar.
#include "catalogues/Catalogos.h"
#include "form/NumeroCaja.h"
#include "plataforma/nucleo/Errores.h"

#include <QTest>
#include <cmath>

using namespace plataforma;

class TestNumeroCaja : public QObject {
    Q_OBJECT

private slots:
    void lee_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("esNumero");
        QTest::addColumn<double>("numero");
        // Lo que deja escribir el filtro: cifras, una coma y el "-" delante.
        QTest::newRow("entero") << "2019" << true << 2019.0;
        QTest::newRow("negativo") << "-5" << true << -5.0;
        QTest::newRow("coma") << "1,5" << true << 1.5;
        QTest::newRow("coma delante") << ",5" << true << 0.5;
        QTest::newRow("coma detrás") << "5," << true << 5.0;
        QTest::newRow("menos cero") << "-0" << true << 0.0;
        QTest::newRow("ceros delante") << "0007" << true << 7.0;
        // Lo demás, aunque una conversión permisiva lo tome por número.
        for (const char* texto : {"", "-", ",", "-,", "inf", "-inf", "INF", "nan", "NaN", "1e3", "1E3", "0x10",
                                  "+5", "1.5", " 5", "5 ", "1,2,3", "--5", "5-", "1-2", "١٢", "５"})
            QTest::newRow(texto) << QString::fromUtf8(texto) << false << 0.0;
    }

    void lee()
    {
        QFETCH(QString, texto);
        QFETCH(bool, esNumero);
        QFETCH(double, numero);
        const auto n = NumeroCaja::Lee(texto);
        QCOMPARE(n.has_value(), esNumero);
        if (esNumero)
            QCOMPARE(*n, numero);

        // La lista de cursos guarda las horas en un campo entero: todo lo que
        // la lectura acepta entra sin error.
        RecordsetPtr cursos;
        ModCargaFicheros::CreaRSCursos(cursos);
        cursos->AddNew();
        const auto error = Intenta([&] { cursos->SetValor(QStringLiteral("NHoras"), texto); });
        if (esNumero)
            QVERIFY2(!error, qPrintable(texto));
    }

    // Lo que traía el fallo: una lectura permisiva lo aceptaba y la lista no.
    void loQueLaListaNoAdmiteNoEsNumero_data()
    {
        QTest::addColumn<QString>("texto");
        for (const char* texto : {"inf", "nan", "1e3", "0x10"})
            QTest::newRow(texto) << QString::fromLatin1(texto);
    }

    void loQueLaListaNoAdmiteNoEsNumero()
    {
        QFETCH(QString, texto);
        RecordsetPtr cursos;
        ModCargaFicheros::CreaRSCursos(cursos);
        cursos->AddNew();
        const auto error = Intenta([&] { cursos->SetValor(QStringLiteral("NHoras"), texto); });
        QVERIFY(error);
        QCOMPARE(error->numero(), 13);
        QVERIFY(!NumeroCaja::Lee(texto));
    }
};

QTEST_MAIN(TestNumeroCaja)
#include "tst_numero_caja.moc"
