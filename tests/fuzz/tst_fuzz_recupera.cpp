// La recuperación del par guardado ante carpetas ocultas sacadas de bytes al
// azar (CasoRecupera dice qué se comprueba). Siempre los mismos casos, para
// que un fallo se repita; ORMEDAL_FUZZ_CASOS pide más. Con clang, fuzz_recupera
// busca casos guiado por libFuzzer (scripts/fuzz-recupera.sh).
#include "CasoRecupera.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <random>

class TestFuzzRecupera : public QObject {
    Q_OBJECT

    // En memoria si se puede: cada caso vuelca al disco varias veces, y aquí
    // solo cuenta qué queda, no que llegue al disco.
    QTemporaryDir m_raiz{QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                             ? QStringLiteral("/dev/shm/tst_fuzz_recupera-XXXXXX")
                             : QDir::tempPath() + QStringLiteral("/tst_fuzz_recupera-XXXXXX")};

    void prueba(const QByteArray& bytes, const QString& nombre)
    {
        const QString fallo =
            PruebaRecupera(m_raiz.path(), reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        QVERIFY2(fallo.isEmpty(), qPrintable(nombre + QStringLiteral(" (") + QString::fromLatin1(bytes.toHex())
                                             + QStringLiteral("): ") + fallo));
    }

private slots:
    void casosAlAzar()
    {
        const int casos = qEnvironmentVariableIsSet("ORMEDAL_FUZZ_CASOS")
                              ? qEnvironmentVariableIntValue("ORMEDAL_FUZZ_CASOS")
                              : 2000;
        std::mt19937 azar(25);
        for (int i = 0; i < casos; ++i) {
            QByteArray bytes(std::uniform_int_distribution<int>(0, 48)(azar), Qt::Uninitialized);
            for (char& b : bytes)
                b = char(azar());
            prueba(bytes, QStringLiteral("caso %1").arg(i));
        }
    }

    // Los casos que el fuzzer encontró alguna vez, uno por fichero.
    void casosEncontrados()
    {
        const QDir casos(QStringLiteral(ORMEDAL_CASOS_FUZZ));
        for (const QString& nombre : casos.entryList(QDir::Files)) {
            QFile f(casos.filePath(nombre));
            QVERIFY(f.open(QIODevice::ReadOnly));
            prueba(f.readAll(), nombre);
        }
    }
};

QTEST_GUILESS_MAIN(TestFuzzRecupera)
#include "tst_fuzz_recupera.moc"
