/*
 * Checks both SHA-256 entry points against fixed expected digests and against Qt's own SHA-256 on
 * random text. `Validacion::CalculaHash` is expected in upper-case hex and `CSHA256::SHA256` in
 * lower-case hex over the same input. Only the low byte of each character counts, so characters 0
 * to 255 hash like their Latin-1 bytes.
 */
#include "users/CSHA256.h"
#include "users/Validacion.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTest>

class TestCSHA256 : public QObject {
    Q_OBJECT

private slots:
    void vectoresConocidos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("resumen");

        QTest::newRow("vacío") << QString() << "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";
        QTest::newRow("abc") << "abc" << "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
        QTest::newRow("dos bloques del estándar")
            << "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"
            << "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1";
        // With 55 bytes, the 0x80 pad byte and the 8-byte length still fit in one 64-byte block.
        // At 56 and 64 bytes the length spills into a second block.
        QTest::newRow("55: un bloque") << QString(55, 'a')
                                       << "9F4390F8D30C2DD92EC9F095B65E2B9AE9B0A925A5258E241C9F1E910F734318";
        QTest::newRow("56: dos bloques") << QString(56, 'a')
                                         << "B35439A4AC6F0948B6D6F9E3C6AF0F5F590CE20F1BDE7090EF7970686EC6738A";
        QTest::newRow("64: dos bloques") << QString(64, 'a')
                                         << "FFE054FE7AE0CB6DC65C3AF9B61D5209F439851DB43D0BA5997337DF154668EB";
        QTest::newRow("un millón de aes") << QString(1000000, 'a')
                                          << "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0";
        // Solo cuenta el byte bajo: el euro (0x20AC) resume como el byte 0xAC.
        QTest::newRow("euro") << QString(QChar(0x20AC))
                              << "EE6BB86B44339392BAE631C8F61DD8F009243C635ADAB33C0B20923A2794BF22";
        QTest::newRow("byte 0xAC") << QString(QChar(0xAC))
                                   << "EE6BB86B44339392BAE631C8F61DD8F009243C635ADAB33C0B20923A2794BF22";
    }

    void vectoresConocidos()
    {
        QFETCH(QString, texto);
        QFETCH(QString, resumen);
        QCOMPARE(Validacion::CalculaHash(texto), resumen);
        // The same digest is expected from both functions, differing only in case.
        QCOMPARE(CSHA256().SHA256(texto), resumen.toLower());
    }

    // Textos al azar de caracteres de 0 a 255, contra el SHA-256 de Qt sobre
    // sus bytes Latin-1; las longitudes recorren los bordes de bloque.
    void comoQCryptographicHash()
    {
        // A fixed seed makes every run hash the same texts.
        QRandomGenerator azar(20261216);
        const CSHA256 sha;
        for (int longitud = 0; longitud <= 200; ++longitud) {
            QString texto(longitud, Qt::Uninitialized);
            for (QChar& c : texto)
                c = QChar(static_cast<char16_t>(azar.bounded(256)));
            const QByteArray esperado
                = QCryptographicHash::hash(texto.toLatin1(), QCryptographicHash::Sha256).toHex();
            QCOMPARE(sha.SHA256(texto), QString::fromLatin1(esperado));
        }
    }
};

QTEST_MAIN(TestCSHA256)
#include "tst_csha256.moc"
