// El par guardado se sustituye entero o no se toca, también si el proceso
// muere a mitad o si otro proceso guarda a la vez.
#include "documents/ParSolicitud.h"
#include "plataforma/nucleo/ErrorPrograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

using plataforma::ErrorPrograma;

namespace {

// Lo que Qt añade según quién ejecuta la prueba (al administrador, todo).
constexpr QFile::Permissions ParaEsteUsuario{QFile::ReadUser | QFile::WriteUser | QFile::ExeUser};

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

// Lo que hay en la carpeta, ocultos incluidos, salvo el fichero vacío del
// bloqueo, que se queda para los guardados siguientes.
QStringList entradas(const QString& carpeta)
{
    QStringList todo = QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    todo.removeOne(QStringLiteral(".bloqueo"));
    return todo;
}

const QStringList ParAB{QStringLiteral("a.doc"), QStringLiteral("a.xml")};

// Otro proceso (esta misma prueba) que guarda el par "a" en la carpeta, con
// el contenido dado en los dos ficheros, tantas veces como se pida.
// ORMEDAL_PRUEBA_MATA_EN / ORMEDAL_PRUEBA_PARA_EN lo matan o lo detienen en un
// paso; "documento" es el paso en que solo está escrito el documento nuevo.
int guardaComoOtroProceso(const QString& carpeta, const QByteArray& contenido, int veces)
{
    for (int i = 0; i < veces; ++i) {
        const QByteArray texto = veces > 1 ? contenido + '-' + QByteArray::number(i) : contenido;
        try {
            ParSolicitud par(carpeta, QStringLiteral("a.doc"));
            const QString nueva = par.CarpetaNueva();
            QFile doc(nueva + QStringLiteral("a.doc"));
            if (!doc.open(QIODevice::WriteOnly) || doc.write(texto) != texto.size())
                return 3;
            doc.close();
            if (qgetenv("ORMEDAL_PRUEBA_MATA_EN") == "documento")
                ::raise(SIGKILL);
            QFile xml(nueva + QStringLiteral("a.xml"));
            if (!xml.open(QIODevice::WriteOnly) || xml.write(texto) != texto.size())
                return 3;
            xml.close();
            par.Confirma();
        } catch (const ParSolicitud::Ocupada&) {
            return 2;
        } catch (const ErrorPrograma&) {
            return 1;
        }
    }
    return 0;
}

struct OtroProceso {
    QProcess proceso;

    OtroProceso(const QString& carpeta, const QByteArray& contenido, int veces = 1,
                const QByteArray& variable = {}, const QByteArray& paso = {})
    {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.remove(QStringLiteral("ORMEDAL_PRUEBA_MATA_EN"));
        entorno.remove(QStringLiteral("ORMEDAL_PRUEBA_PARA_EN"));
        if (!variable.isEmpty())
            entorno.insert(QString::fromLatin1(variable), QString::fromLatin1(paso));
        proceso.setProcessEnvironment(entorno);
        proceso.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--guarda"), carpeta, QString::fromLatin1(contenido), QString::number(veces)});
    }
    ~OtroProceso()
    {
        if (proceso.state() != QProcess::NotRunning) {
            proceso.kill();
            proceso.waitForFinished();
        }
    }

    // Detenido por ORMEDAL_PRUEBA_PARA_EN, con la carpeta bloqueada.
    bool esperaDetenido()
    {
        QElapsedTimer reloj;
        reloj.start();
        const QString estado = QStringLiteral("/proc/%1/stat").arg(proceso.processId());
        while (reloj.elapsed() < 20000) {
            QFile f(estado);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray linea = f.readAll();
                const qsizetype fin = linea.lastIndexOf(')');
                if (fin > 0 && linea.mid(fin + 2, 1) == "T")
                    return true;
            }
            QTest::qWait(10);
        }
        return false;
    }
};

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

    // El proceso muere en cada paso de la sustitución; el arranque siguiente
    // deja el par entero, el de antes o el nuevo, y ninguna carpeta oculta.
    void muereEnCadaPaso_data()
    {
        QTest::addColumn<QByteArray>("paso");
        QTest::addColumn<bool>("habiaPar");
        QTest::addColumn<QByteArray>("queda");
        for (const bool habia : {true, false}) {
            const QByteArray antes = habia ? "viejo" : "";
            const char* fila = habia ? "sobre el anterior" : "sin anterior";
            QTest::addRow("carpeta creada, %s", fila) << QByteArray("carpeta") << habia << antes;
            QTest::addRow("solo el documento escrito, %s", fila) << QByteArray("documento") << habia << antes;
            QTest::addRow("par completo y marcado, %s", fila) << QByteArray("marca") << habia << QByteArray("nuevo");
            QTest::addRow("XML puesto, %s", fila) << QByteArray("xml") << habia << QByteArray("nuevo");
            QTest::addRow("los dos puestos, %s", fila) << QByteArray("doc") << habia << QByteArray("nuevo");
        }
    }

    void muereEnCadaPaso()
    {
        QFETCH(QByteArray, paso);
        QFETCH(bool, habiaPar);
        QFETCH(QByteArray, queda);
        if (habiaPar) {
            escribe(m_carpeta + QStringLiteral("a.doc"), "viejo");
            escribe(m_carpeta + QStringLiteral("a.xml"), "viejo");
        }
        OtroProceso otro(m_carpeta, "nuevo", 1, "ORMEDAL_PRUEBA_MATA_EN", paso);
        QVERIFY(otro.proceso.waitForFinished(20000));
        QCOMPARE(otro.proceso.exitStatus(), QProcess::CrashExit);
        QVERIFY(entradas(m_carpeta).first().startsWith(QLatin1String(".guardando-")));

        ParSolicitud::Recupera(m_carpeta);
        if (queda.isEmpty()) {
            QCOMPARE(entradas(m_carpeta), QStringList());
        } else {
            QCOMPARE(entradas(m_carpeta), ParAB);
            QCOMPARE(lee(m_carpeta + QStringLiteral("a.doc")), queda);
            QCOMPARE(lee(m_carpeta + QStringLiteral("a.xml")), queda);
        }
    }

    // El documento no se puede poner tras el XML y el proceso muere mientras
    // vuelve al XML anterior: el arranque lo termina de deshacer.
    void muereAlDeshacer_data()
    {
        QTest::addColumn<bool>("habiaXml");
        QTest::newRow("con XML anterior") << true;
        QTest::newRow("sin XML anterior") << false;
    }

    void muereAlDeshacer()
    {
        QFETCH(bool, habiaXml);
        if (habiaXml)
            escribe(m_carpeta + QStringLiteral("a.xml"), "viejo");
        QVERIFY(QDir().mkpath(m_carpeta + QStringLiteral("a.doc/dentro")));
        OtroProceso otro(m_carpeta, "nuevo", 1, "ORMEDAL_PRUEBA_MATA_EN", "deshacer");
        QVERIFY(otro.proceso.waitForFinished(20000));
        QCOMPARE(otro.proceso.exitStatus(), QProcess::CrashExit);
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.xml")), QByteArray("nuevo"));

        ParSolicitud::Recupera(m_carpeta);
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.xml")), habiaXml ? QByteArray("viejo") : QByteArray("<no existe>"));
        QCOMPARE(entradas(m_carpeta), habiaXml ? ParAB : QStringList{QStringLiteral("a.doc")});
    }

    // Un proceso detenido a mitad de su guardado tiene la carpeta bloqueada:
    // el otro espera un momento y no escribe nada, y el arranque no toca lo
    // que está en curso. Cuando el primero muere, lo suyo se termina de poner.
    void otroProcesoGuardando()
    {
        escribe(m_carpeta + QStringLiteral("a.doc"), "viejo");
        escribe(m_carpeta + QStringLiteral("a.xml"), "viejo");
        OtroProceso otro(m_carpeta, "suyo", 1, "ORMEDAL_PRUEBA_PARA_EN", "marca");
        QVERIFY(otro.esperaDetenido());

        {
            ParSolicitud par(m_carpeta, QStringLiteral("a.doc"));
            QElapsedTimer reloj;
            reloj.start();
            QVERIFY_THROWS_EXCEPTION(ParSolicitud::Ocupada, par.CarpetaNueva());
            QVERIFY(reloj.elapsed() >= 1000);
        }
        ParSolicitud::Recupera(m_carpeta);
        QCOMPARE(entradas(m_carpeta).size(), 3);
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.doc")), QByteArray("viejo"));
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.xml")), QByteArray("viejo"));

        otro.proceso.kill();
        QVERIFY(otro.proceso.waitForFinished(20000));
        ParSolicitud::Recupera(m_carpeta);
        QCOMPARE(entradas(m_carpeta), ParAB);
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.doc")), QByteArray("suyo"));
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.xml")), QByteArray("suyo"));
    }

    // Dos procesos guardan la misma solicitud una y otra vez a la vez: cada
    // guardado espera al otro, ninguno falla y el par queda de uno solo.
    void dosProcesosALaVez()
    {
        OtroProceso uno(m_carpeta, "uno", 30);
        OtroProceso dos(m_carpeta, "dos", 30);
        for (OtroProceso* otro : {&uno, &dos}) {
            QVERIFY(otro->proceso.waitForFinished(60000));
            QCOMPARE(otro->proceso.exitStatus(), QProcess::NormalExit);
            QCOMPARE(otro->proceso.exitCode(), 0);
        }
        QCOMPARE(entradas(m_carpeta), ParAB);
        const QByteArray doc = lee(m_carpeta + QStringLiteral("a.doc"));
        QVERIFY(doc == "uno-29" || doc == "dos-29");
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.xml")), doc);
    }

    // Un fichero guardado de solo lectura hace fallar el guardado: ni se
    // sustituye ni cambia de permisos.
    void guardadoDeSoloLectura_data()
    {
        QTest::addColumn<QString>("fichero");
        QTest::newRow("documento") << "a.doc";
        QTest::newRow("XML") << "a.xml";
    }

    void guardadoDeSoloLectura()
    {
        QFETCH(QString, fichero);
        escribe(m_carpeta + QStringLiteral("a.doc"), "viejo");
        escribe(m_carpeta + QStringLiteral("a.xml"), "viejo");
        const auto soloLectura = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(m_carpeta + fichero, soloLectura));
        {
            ParSolicitud par(m_carpeta, QStringLiteral("a.doc"));
            escribe(par.CarpetaNueva() + QStringLiteral("a.doc"), "nuevo");
            escribe(par.CarpetaNueva() + QStringLiteral("a.xml"), "nuevo");
            try {
                par.Confirma();
                QFAIL("debía fallar");
            } catch (const ErrorPrograma& e) {
                QCOMPARE(e.numero(), plataforma::NumError::PermisoDenegado);
                QVERIFY2(e.descripcion().startsWith(m_carpeta + fichero + QStringLiteral(": ")),
                         qPrintable(e.descripcion()));
            }
        }
        QCOMPARE(QFile::permissions(m_carpeta + fichero) & ~ParaEsteUsuario, soloLectura);
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.doc")), QByteArray("viejo"));
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.xml")), QByteArray("viejo"));
        QCOMPARE(entradas(m_carpeta), ParAB);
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

int main(int argc, char* argv[])
{
    if (argc == 5 && qstrcmp(argv[1], "--guarda") == 0)
        return guardaComoOtroProceso(QString::fromLocal8Bit(argv[2]), argv[3], std::atoi(argv[4]));
    QCoreApplication aplicacion(argc, argv);
    TestParSolicitud prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_parsolicitud.moc"
