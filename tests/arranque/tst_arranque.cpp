#include <QProcess>
#include <QTest>

// El arranque hasta ver la ventana de entrada carga solo lo que hace falta
// para verla: ni la impresión (CUPS) ni los documentos (libzip), con las
// decenas de bibliotecas que arrastran, ni los complementos de imagen de Qt.
class TestArranque : public QObject {
    Q_OBJECT

private slots:
    // Una vez: el programa arranca con el cargador anotando cada biblioteca
    // que carga, y sale al verse la ventana de entrada.
    void initTestCase()
    {
        QProcess programa;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("ORMEDAL_PRUEBA_SALE_AL_VERSE"), QStringLiteral("1"));
        entorno.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        programa.setProcessEnvironment(entorno);
        programa.start(QStringLiteral(ORMEDAL_PROGRAMA), {});
        QVERIFY(programa.waitForFinished(60000));
        QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
        QCOMPARE(programa.exitCode(), 0);
        const QByteArray salida = programa.readAllStandardOutput();
        QVERIFY2(salida.startsWith("vista "), salida.constData());
        for (const QByteArray& linea : programa.readAllStandardError().split('\n')) {
            if (linea.contains("file="))
                m_cargadas << linea;
        }
        QVERIFY(!m_cargadas.isEmpty());
    }

    void noCarga_data()
    {
        QTest::addColumn<QByteArray>("biblioteca");
        QTest::newRow("CUPS") << QByteArray("libcups.so");
        QTest::newRow("libzip") << QByteArray("libzip.so");
        QTest::newRow("complementos de imagen") << QByteArray("/imageformats/");
    }

    void noCarga()
    {
        QFETCH(QByteArray, biblioteca);
        for (const QByteArray& linea : std::as_const(m_cargadas))
            QVERIFY2(!linea.contains(biblioteca), linea.trimmed().constData());
    }

private:
    QList<QByteArray> m_cargadas;
};

QTEST_MAIN(TestArranque)
#include "tst_arranque.moc"
