/*
 * Checks conversions between bytes and text for the ANSI and OEM code pages. Fixed byte/text pairs
 * must convert both ways, every byte value must survive a round trip through text, and characters
 * with no byte in the target page become '?'.
 */
#include "plataforma/nucleo/CodePage.h"

#include <QTest>

using namespace plataforma;

class TestCodePage : public QObject {
    Q_OBJECT

private slots:
    void idaYVuelta_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("oem");
        QTest::newRow("ascii ansi") << QByteArray("Abc 123|") << QStringLiteral("Abc 123|") << false;
        QTest::newRow("acentos ansi") << QByteArray("\xe1\xe9\xed\xf3\xfa\xf1\xd1\xba\xaa")
                                      << QStringLiteral("áéíóúñÑºª") << false;
        QTest::newRow("euro y comillas ansi") << QByteArray("\x80\x93\x94") << QStringLiteral("€“”") << false;
        QTest::newRow("acentos oem") << QByteArray("\xa0\x82\xa1\xa2\xa3\xa4\xa5\xa7\xa6")
                                     << QStringLiteral("áéíóúñÑºª") << true;
        QTest::newRow("mayúsculas oem") << QByteArray("\xb5\x90\xd6\xe0\xe9\x9a")
                                        << QStringLiteral("ÁÉÍÓÚÜ") << true;
        QTest::newRow("marco oem") << QByteArray("\xc9\xcd\xbb") << QStringLiteral("╔═╗") << true;
        QTest::newRow("vacío") << QByteArray() << QString() << true;
    }

    // Each row is checked in both directions, so every pair must map one-to-one. An empty input
    // gives empty output both ways.
    void idaYVuelta()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, texto);
        QFETCH(bool, oem);
        QCOMPARE(oem ? DesdeOem(bytes) : DesdeAnsi(bytes), texto);
        QCOMPARE(oem ? HaciaOem(texto) : HaciaAnsi(texto), bytes);
    }

    // Covers all 256 byte values, zero and control bytes included. The test fails if any byte
    // decodes to text that encodes back to a different byte.
    void todosLosBytesVuelven()
    {
        QByteArray todos;
        for (int b = 0; b < 256; ++b)
            todos.append(static_cast<char>(b));
        QCOMPARE(HaciaAnsi(DesdeAnsi(todos)), todos);
        QCOMPARE(HaciaOem(DesdeOem(todos)), todos);
    }

    void sinRepresentacionEsInterrogacion()
    {
        // In ANSI, '╔' has no byte while € does; in OEM, € has none.
        QCOMPARE(HaciaAnsi(QStringLiteral("a╔€")), QByteArray("a?\x80"));
        QCOMPARE(HaciaOem(QStringLiteral("€x")), QByteArray("?x"));
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
