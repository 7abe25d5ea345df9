// El par guardado se sustituye entero o no se toca.
#include "documents/ParSolicitud.h"
#include "plataforma/nucleo/ErrorPrograma.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using plataforma::ErrorPrograma;

namespace {

void escribe(const QString& ruta, const QByteArray& contenido)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

QByteArray lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

QStringList entradas(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestParSolicitud : public QObject {
    Q_OBJECT

    QTemporaryDir m_raiz;
    QString m_carpeta;

private slots:
    void init()
    {
        static int n = 0;
        m_carpeta = m_raiz.filePath(QString::number(++n)) + u'/';
        QVERIFY(QDir().mkpath(m_carpeta));
    }

    void nombres()
    {
        ParSolicitud par(m_carpeta, QStringLiteral("12345678Z_10101A1.doc"));
        QCOMPARE(par.NombreDoc(), QStringLiteral("12345678Z_10101A1.doc"));
        QCOMPARE(par.NombreXml(), QStringLiteral("12345678Z_10101A1.xml"));
    }

    void sustituyeElParYNoDejaNada_data()
    {
        QTest::addColumn<bool>("habiaPar");
        QTest::newRow("nuevo") << false;
        QTest::newRow("sobre el anterior") << true;
    }

    void sustituyeElParYNoDejaNada()
    {
        QFETCH(bool, habiaPar);
        if (habiaPar) {
            escribe(m_carpeta + QStringLiteral("a.doc"), "doc viejo");
            escribe(m_carpeta + QStringLiteral("a.xml"), "xml viejo");
        }
        {
            ParSolicitud par(m_carpeta, QStringLiteral("a.doc"));
            const QString nueva = par.CarpetaNueva();
            QVERIFY(nueva.startsWith(m_carpeta + u'.'));
            escribe(nueva + QStringLiteral("a.doc"), "doc nuevo");
            escribe(nueva + QStringLiteral("a.xml"), "xml nuevo");
            par.Confirma();
        }
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.doc")), QByteArray("doc nuevo"));
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.xml")), QByteArray("xml nuevo"));
        QCOMPARE(entradas(m_carpeta), QStringList({QStringLiteral("a.doc"), QStringLiteral("a.xml")}));
    }

    void sinUnoDeLosNuevosNoSeToca_data()
    {
        QTest::addColumn<QString>("escrito");
        QTest::newRow("solo el documento") << "a.doc";
        QTest::newRow("solo el XML") << "a.xml";
        QTest::newRow("ninguno") << "";
    }

    void sinUnoDeLosNuevosNoSeToca()
    {
        QFETCH(QString, escrito);
        escribe(m_carpeta + QStringLiteral("a.doc"), "doc viejo");
        escribe(m_carpeta + QStringLiteral("a.xml"), "xml viejo");
        {
            ParSolicitud par(m_carpeta, QStringLiteral("a.doc"));
            if (!escrito.isEmpty())
                escribe(par.CarpetaNueva() + escrito, "nuevo");
            QVERIFY_THROWS_EXCEPTION(ErrorPrograma, par.Confirma());
        }
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.doc")), QByteArray("doc viejo"));
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.xml")), QByteArray("xml viejo"));
        QCOMPARE(entradas(m_carpeta).size(), 2);
    }

    // Si el documento no se puede poner tras el XML, vuelve el XML anterior
    // (o ninguno, si no lo había).
    void falloAMedias_data()
    {
        QTest::addColumn<bool>("habiaXml");
        QTest::newRow("con XML anterior") << true;
        QTest::newRow("sin XML anterior") << false;
    }

    void falloAMedias()
    {
        QFETCH(bool, habiaXml);
        if (habiaXml)
            escribe(m_carpeta + QStringLiteral("a.xml"), "xml viejo");
        // Una carpeta con algo dentro donde iría el documento: no se puede sustituir.
        QVERIFY(QDir().mkpath(m_carpeta + QStringLiteral("a.doc/dentro")));
        {
            ParSolicitud par(m_carpeta, QStringLiteral("a.doc"));
            escribe(par.CarpetaNueva() + QStringLiteral("a.doc"), "doc nuevo");
            escribe(par.CarpetaNueva() + QStringLiteral("a.xml"), "xml nuevo");
            try {
                par.Confirma();
                QFAIL("debía fallar");
            } catch (const ErrorPrograma& e) {
                QVERIFY2(e.descripcion().startsWith(m_carpeta + QStringLiteral("a.doc: ")), qPrintable(e.descripcion()));
            }
        }
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.xml")), habiaXml ? QByteArray("xml viejo") : QByteArray("<no existe>"));
        QCOMPARE(entradas(m_carpeta).size(), habiaXml ? 2 : 1);
    }

    void carpetaQueNoExiste()
    {
        ParSolicitud par(m_carpeta + QStringLiteral("no/"), QStringLiteral("a.doc"));
        try {
            par.CarpetaNueva();
            QFAIL("debía fallar");
        } catch (const ErrorPrograma& e) {
            QCOMPARE(e.numero(), plataforma::NumError::RutaNoEncontrada);
        }
    }
};

QTEST_GUILESS_MAIN(TestParSolicitud)
#include "tst_parsolicitud.moc"
