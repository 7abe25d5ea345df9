// El fin por señales, en un programa pequeño (ayudante_senal) al que le llega
// la señal cuando no atiende eventos: acaba en cuanto vuelve a atenderlos o
// va a preguntar algo al usuario, sin preguntarlo, con su carpeta temporal
// borrada y muerto por la misma señal.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>

class TestFinPorSenal : public QObject {
    Q_OBJECT

    QTemporaryDir m_base;

    // Ejecuta el ayudante con su propia carpeta temporal; devuelve lo que
    // queda en ella.
    QStringList ejecuta(QProcess& p, const QStringList& argumentos)
    {
        const QString temporal = m_base.filePath(QStringLiteral("temporal"));
        QDir(temporal).removeRecursively();
        if (!QDir().mkpath(temporal))
            return {QStringLiteral("sin carpeta temporal")};
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("TMPDIR"), temporal);
        p.setProcessEnvironment(entorno);
        p.start(QStringLiteral(AYUDANTE_SENAL), argumentos);
        if (!p.waitForFinished(30000))
            p.kill();
        return QDir(temporal).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void acabaSinPreguntar_data()
    {
        QTest::addColumn<int>("senal");
        QTest::addColumn<QStringList>("argumentos");
        for (const int senal : {SIGTERM, SIGHUP, SIGINT})
            for (const char* despues : {"pregunta", "bucle"})
                QTest::addRow("%s, %s", sigabbrev_np(senal), despues)
                    << senal << QStringList{QString::fromLatin1(sigabbrev_np(senal)), QString::fromLatin1(despues)};
        // Al cerrar la sesión pueden llegar varias: las que llegan mientras
        // se acaba no cortan la limpieza.
        QTest::newRow("TERM y, mientras acaba, las tres")
            << SIGTERM << QStringList{QStringLiteral("TERM"), QStringLiteral("pregunta"), QStringLiteral("otras")};
    }

    void acabaSinPreguntar()
    {
        QFETCH(int, senal);
        QFETCH(QStringList, argumentos);
        QProcess p;
        const QStringList queda = ejecuta(p, argumentos);
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QCOMPARE(p.exitCode(), senal);
        QCOMPARE(queda, QStringList{});
    }

    // Arrancado con nohup, SIGHUP sigue sin acabar con el programa.
    void unaSenalIgnoradaSeSigueIgnorando()
    {
        QProcess p;
        const QStringList queda = ejecuta(p, {QStringLiteral("HUP"), QStringLiteral("pregunta"), QStringLiteral("ignorada")});
        QCOMPARE(p.readAllStandardOutput(), QByteArray("pregunta\nsigue\n"));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(queda, QStringList{});
    }

    void initTestCase() { QVERIFY(m_base.isValid()); }
};

QTEST_GUILESS_MAIN(TestFinPorSenal)
#include "tst_finporsenal.moc"
