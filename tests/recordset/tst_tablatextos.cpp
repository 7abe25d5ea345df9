#include "plataforma/recordset/TablaTextos.h"

#include <QSet>
#include <QTest>

using plataforma::detalle::TablaTextos;

class TestTablaTextos : public QObject {
    Q_OBJECT

private slots:
    // Cada texto tiene un número y solo uno: los cortos (que van enteros en
    // la tabla de búsqueda) y los largos, los que solo se distinguen por la
    // longitud o por un carácter fuera de Latin-1, y miles de códigos que
    // obligan a agrandar la tabla.
    void unNumeroPorTexto()
    {
        QStringList textos;
        for (int i = 0; i < 5000; ++i)
            textos << QString::number(i).rightJustified(5, QLatin1Char('0'));
        textos << "abcdefg" << "abcdefgh" << "abcdef" << "a" << QString::fromLatin1("a\0", 2)
               << QString::fromLatin1("\0", 1) << QStringLiteral("\u00ff\u00ff") << QStringLiteral("\u0100")
               << QStringLiteral("\u0100\u0100") << QStringLiteral("\u00ff\u0001") << QStringLiteral("\u0100a")
               << QString::fromLatin1("\0a", 2) << QStringLiteral("Ñandú de Peñalba de Arriba");

        auto& tabla = TablaTextos::global();
        QSet<quint32> numeros;
        for (const QString& texto : textos) {
            const quint32 numero = tabla.id(texto);
            QVERIFY2(!numeros.contains(numero), qPrintable(texto));
            numeros.insert(numero);
        }
        for (const QString& texto : textos) {
            // Una copia propia se busca por su contenido, no por su dirección.
            const QString copia(texto.constData(), texto.size());
            const quint32 numero = tabla.id(copia);
            QCOMPARE(tabla.texto(numero), texto);
            QCOMPARE(tabla.longitud(numero), texto.size());
            QCOMPARE(tabla.id(texto), numero);
            // Por una vista, el mismo número, también en medio de otro texto.
            const QString rodeado = QStringLiteral("<") + texto + QStringLiteral(">");
            QCOMPARE(tabla.id(QStringView(rodeado).sliced(1, texto.size())), numero);
        }
        // Un texto que entra por una vista se guarda sin lo que la rodea.
        const QString linea = QStringLiteral("   Texto nuevo por una vista   ");
        const quint32 nuevo = tabla.id(QStringView(linea).sliced(3, 25));
        QCOMPARE(tabla.texto(nuevo), QStringLiteral("Texto nuevo por una vista"));
        QCOMPARE(tabla.longitud(nuevo), 25);
        QCOMPARE(tabla.id(QStringLiteral("Texto nuevo por una vista")), nuevo);
        QCOMPARE(tabla.id(QStringView()), TablaTextos::Vacio);
        QCOMPARE(tabla.id(QStringView(linea).sliced(0, 0)), TablaTextos::Vacio);
        QCOMPARE(tabla.id(QString()), TablaTextos::Nulo);
        QCOMPARE(tabla.id(QStringLiteral("")), TablaTextos::Vacio);
    }
};

QTEST_GUILESS_MAIN(TestTablaTextos)
#include "tst_tablatextos.moc"
