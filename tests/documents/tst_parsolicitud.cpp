// El par guardado se sustituye entero o no se toca, también si el proceso
// muere a mitad o si otro proceso guarda a la vez.
#include "documents/DuenoGuardado.h"
#include "documents/ParSolicitud.h"
#include "plataforma/nucleo/ErrorPrograma.h"

#include "ProcesosPrueba.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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
// Con "reintenta", un guardado que dice que otra ventana está guardando
// después de esperarla se repite, como haría el usuario; si lo dice sin haber
// esperado, es un fallo (4).
int guardaComoOtroProceso(const QString& carpeta, const QByteArray& contenido, int veces, bool reintenta = false)
{
    for (int i = 0; i < veces;) {
        const QByteArray texto = veces > 1 ? contenido + '-' + QByteArray::number(i) : contenido;
        QElapsedTimer espera;
        espera.start();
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
            ++i;
        } catch (const ParSolicitud::Ocupada&) {
            if (!reintenta)
                return 2;
            if (espera.elapsed() < 1000)
                return 4;
        } catch (const ErrorPrograma&) {
            return 1;
        }
    }
    return 0;
}

struct OtroProceso {
    QProcess proceso;

    OtroProceso(const QString& carpeta, const QByteArray& contenido, int veces = 1,
                const QByteArray& variable = {}, const QByteArray& paso = {}, bool reintenta = false)
    {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.remove(QStringLiteral("ORMEDAL_PRUEBA_MATA_EN"));
        entorno.remove(QStringLiteral("ORMEDAL_PRUEBA_PARA_EN"));
        if (!variable.isEmpty())
            entorno.insert(QString::fromLatin1(variable), QString::fromLatin1(paso));
        proceso.setProcessEnvironment(entorno);
        proceso.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--guarda"), carpeta, QString::fromLatin1(contenido), QString::number(veces),
                       reintenta ? QStringLiteral("reintenta") : QString()});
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
        while (reloj.elapsed() < 20000) {
            if (procesos_prueba::detenido(proceso.processId()))
                return true;
            QTest::qWait(10);
        }
        return false;
    }
};

// Sin servicio de bloqueos (una carpeta de red sin él): el candado falla con
// ENOLCK en este proceso y en los que se lancen mientras dure.
struct SinBloqueo {
    SinBloqueo() { qputenv("ORMEDAL_PRUEBA_SIN_BLOQUEO", "ENOLCK"); }
    ~SinBloqueo() { qunsetenv("ORMEDAL_PRUEBA_SIN_BLOQUEO"); }
};

// La identidad de un fichero como la escribe el guardado en sus marcas:
// nodo, tamaño y modificación; "-" si no existe.
QByteArray identidad(const QString& ruta)
{
    struct stat e {};
    if (::lstat(QFile::encodeName(ruta).constData(), &e) != 0)
        return "-";
    return QByteArray::number(quint64(e.st_ino)) + ':' + QByteArray::number(quint64(e.st_size)) + ':'
           + QByteArray::number(quint64(e.st_mtim.tv_sec)) + ':' + QByteArray::number(quint64(e.st_mtim.tv_nsec));
}

// La carpeta oculta de un guardado, y lo que hubiera en la de las solicitudes,
// hecho a mano: cada entrada es "ruta|contenido", con la ruta relativa a la
// carpeta de las solicitudes ("O/" es la carpeta oculta). En el contenido,
// "{ruta}" es la identidad de ese fichero tal como está en ese momento; y
// "@carpeta", "@tuberia", "@enlace:destino" o "@duro:ruta" hacen eso en lugar
// de un fichero.
void prepara(const QString& carpeta, const QByteArrayList& entradas)
{
    static const QRegularExpression token(QStringLiteral("\\{([^}]*)\\}"));
    for (const QByteArray& entrada : entradas) {
        const qsizetype barra = entrada.indexOf('|');
        QString nombre = QString::fromUtf8(entrada.left(barra));
        if (nombre.startsWith(QLatin1String("O/")) || nombre == QLatin1String("O"))
            nombre.replace(0, 1, QStringLiteral(".guardando-prueba"));
        const QString ruta = carpeta + nombre;
        QByteArray contenido = entrada.mid(barra + 1);
        QVERIFY(QDir().mkpath(QFileInfo(ruta).absolutePath()));
        QFile::remove(ruta);
        const QByteArray destino = QFile::encodeName(ruta);
        if (contenido == "@carpeta") {
            QVERIFY(QDir().mkpath(ruta));
        } else if (contenido == "@tuberia") {
            QCOMPARE(::mkfifo(destino.constData(), 0600), 0);
        } else if (contenido.startsWith("@enlace:")) {
            QCOMPARE(::symlink(contenido.mid(8).constData(), destino.constData()), 0);
        } else if (contenido.startsWith("@duro:")) {
            QCOMPARE(::link(QFile::encodeName(carpeta + QString::fromUtf8(contenido.mid(6))).constData(),
                            destino.constData()),
                     0);
        } else {
            QString texto = QString::fromLatin1(contenido);
            for (auto m = token.globalMatch(texto); m.hasNext();) {
                const auto encontrado = m.next();
                QString r = encontrado.captured(1);
                if (r.startsWith(QLatin1String("O/")))
                    r.replace(0, 1, QStringLiteral(".guardando-prueba"));
                contenido.replace(encontrado.captured(0).toLatin1(), identidad(carpeta + r));
            }
            escribe(ruta, contenido);
        }
    }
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
        // Dentro de una carpeta propia de cada prueba, para ver que nada de
        // fuera de la de las solicitudes se toca.
        m_carpeta = m_raiz.filePath(QString::number(++n)) + QStringLiteral("/solicitudes/");
        QVERIFY(QDir().mkpath(m_carpeta));
        qunsetenv("ORMEDAL_PRUEBA_SIN_BLOQUEO");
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
    // Sin servicio de bloqueos, igual: la carpeta oculta es de un proceso que
    // consta que ha muerto.
    void muereEnCadaPaso_data()
    {
        QTest::addColumn<QByteArray>("paso");
        QTest::addColumn<bool>("habiaPar");
        QTest::addColumn<QByteArray>("queda");
        QTest::addColumn<bool>("sinBloqueo");
        for (const bool sinBloqueo : {false, true}) {
            for (const bool habia : {true, false}) {
                const QByteArray antes = habia ? "viejo" : "";
                const QByteArray fila = QByteArray(habia ? "sobre el anterior" : "sin anterior")
                                        + (sinBloqueo ? ", sin bloqueo" : "");
                const QByteArray nuevo("nuevo");
                QTest::addRow("carpeta sin su dueño, %s", fila.constData()) << QByteArray("dueno") << habia << antes
                                                                            << sinBloqueo;
                QTest::addRow("carpeta creada, %s", fila.constData()) << QByteArray("carpeta") << habia << antes
                                                                      << sinBloqueo;
                QTest::addRow("solo el documento escrito, %s", fila.constData())
                    << QByteArray("documento") << habia << antes << sinBloqueo;
                QTest::addRow("par completo y marcado, %s", fila.constData())
                    << QByteArray("marca") << habia << nuevo << sinBloqueo;
                QTest::addRow("XML puesto, %s", fila.constData()) << QByteArray("xml") << habia << nuevo << sinBloqueo;
                QTest::addRow("los dos puestos, %s", fila.constData())
                    << QByteArray("doc") << habia << nuevo << sinBloqueo;
                QTest::addRow("borrando la carpeta, %s", fila.constData())
                    << QByteArray("borrando") << habia << nuevo << sinBloqueo;
            }
        }
    }

    void muereEnCadaPaso()
    {
        QFETCH(QByteArray, paso);
        QFETCH(bool, habiaPar);
        QFETCH(QByteArray, queda);
        QFETCH(bool, sinBloqueo);
        std::optional<SinBloqueo> sin;
        if (sinBloqueo)
            sin.emplace();
        if (habiaPar) {
            escribe(m_carpeta + QStringLiteral("a.doc"), "viejo");
            escribe(m_carpeta + QStringLiteral("a.xml"), "viejo");
        }
        OtroProceso otro(m_carpeta, "nuevo", 1, "ORMEDAL_PRUEBA_MATA_EN", paso);
        QVERIFY(otro.proceso.waitForFinished(20000));
        QCOMPARE(otro.proceso.exitStatus(), QProcess::CrashExit);
        QVERIFY(entradas(m_carpeta).first().startsWith(u'.'));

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

    // Donde no se puede bloquear (una carpeta de red sin servicio de
    // bloqueos) se guarda igual, sin esperar ni decir que otra ventana está
    // guardando. Lo que otro proceso vivo está guardando no se toca; muerto,
    // su par marcado ya no es lo último guardado y no pisa el de después; si
    // sigue, tampoco: no ha guardado porque otra ventana lo ha hecho a la vez
    // (lo que dice el programa, no un "recurso ocupado" del sistema).
    void sinBloqueoSeGuarda_data()
    {
        QTest::addColumn<bool>("muere");
        QTest::newRow("el otro muere") << true;
        QTest::newRow("el otro sigue") << false;
    }

    void sinBloqueoSeGuarda()
    {
        QFETCH(bool, muere);
        SinBloqueo sin;
        escribe(m_carpeta + QStringLiteral("a.doc"), "viejo");
        escribe(m_carpeta + QStringLiteral("a.xml"), "viejo");
        OtroProceso otro(m_carpeta, "suyo", 1, "ORMEDAL_PRUEBA_PARA_EN", "marca");
        QVERIFY(otro.esperaDetenido());

        ParSolicitud::Recupera(m_carpeta);
        QCOMPARE(entradas(m_carpeta).size(), 3);
        QCOMPARE(guardaComoOtroProceso(m_carpeta, "mio", 1), 0);
        QCOMPARE(entradas(m_carpeta).size(), 3);
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.doc")), QByteArray("mio"));
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.xml")), QByteArray("mio"));

        if (muere) {
            otro.proceso.kill();
            QVERIFY(otro.proceso.waitForFinished(20000));
            ParSolicitud::Recupera(m_carpeta);
        } else {
            QCOMPARE(::kill(pid_t(otro.proceso.processId()), SIGCONT), 0);
            QVERIFY(otro.proceso.waitForFinished(20000));
            QCOMPARE(otro.proceso.exitStatus(), QProcess::NormalExit);
            QCOMPARE(otro.proceso.exitCode(), 2); // Ocupada
        }
        QCOMPARE(entradas(m_carpeta), ParAB);
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.doc")), QByteArray("mio"));
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.xml")), QByteArray("mio"));
    }

    // Sin bloqueo, entre la huella del par guardado (lo que el usuario
    // aprueba sustituir) y la sustitución otra ventana puede guardar: no se
    // sustituye lo suyo sin volver a tomar la huella.
    void sinBloqueoSoloSustituyeLoAprobado()
    {
        SinBloqueo sin;
        escribe(m_carpeta + QStringLiteral("a.doc"), "viejo");
        escribe(m_carpeta + QStringLiteral("a.xml"), "viejo");
        ParSolicitud par(m_carpeta, QStringLiteral("a.doc"));
        escribe(par.CarpetaNueva() + QStringLiteral("a.doc"), "mio");
        escribe(par.CarpetaNueva() + QStringLiteral("a.xml"), "mio");
        const HuellaPar aprobada = par.HuellaGuardada();
        QVERIFY(!aprobada.Vacia());

        QCOMPARE(guardaComoOtroProceso(m_carpeta, "suyo", 1), 0);
        QVERIFY_THROWS_EXCEPTION(ParSolicitud::Cambiado, par.Confirma());
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.doc")), QByteArray("suyo"));
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.xml")), QByteArray("suyo"));

        QVERIFY(par.HuellaGuardada() != aprobada);
        par.Confirma();
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.doc")), QByteArray("mio"));
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.xml")), QByteArray("mio"));
        QCOMPARE(entradas(m_carpeta), ParAB);
    }

    // Un arranque sin bloqueo borra la carpeta de un guardado que aún no ha
    // apuntado a su dueño (no puede saber si vive): ese guardado empieza
    // otra y guarda igual.
    void sinBloqueoLaCarpetaSinDuenoSeRehace()
    {
        SinBloqueo sin;
        escribe(m_carpeta + QStringLiteral("a.doc"), "viejo");
        OtroProceso otro(m_carpeta, "suyo", 1, "ORMEDAL_PRUEBA_PARA_EN", "dueno");
        QVERIFY(otro.esperaDetenido());
        QVERIFY(entradas(m_carpeta).first().startsWith(QLatin1String(".preparando-")));

        ParSolicitud::Recupera(m_carpeta);
        QCOMPARE(entradas(m_carpeta), QStringList{QStringLiteral("a.doc")});
        // Se detiene otra vez en la carpeta nueva; esta ya no se toca.
        QCOMPARE(::kill(pid_t(otro.proceso.processId()), SIGCONT), 0);
        QVERIFY(otro.esperaDetenido());
        QVERIFY(entradas(m_carpeta).first().startsWith(QLatin1String(".preparando-")));
        QCOMPARE(::kill(pid_t(otro.proceso.processId()), SIGCONT), 0);
        QVERIFY(otro.proceso.waitForFinished(20000));
        QCOMPARE(otro.proceso.exitStatus(), QProcess::NormalExit);
        QCOMPARE(otro.proceso.exitCode(), 0);
        QCOMPARE(entradas(m_carpeta), ParAB);
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.doc")), QByteArray("suyo"));
    }

    // Sin bloqueo, lo que dejaron guardados que murieron al crear o al
    // borrar su carpeta oculta, también los de versiones anteriores del
    // programa (que apuntaban al dueño tras crear la carpeta y lo borraban
    // antes que el resto): una carpeta que ya no sirve se borra, una sin
    // dueño solo cuando lleva quieta más de lo que un guardado vivo estaría
    // sin él, y lo de un proceso vivo no se toca. El par guardado queda.
    void sinBloqueoRecuperaLoQueNoEsDeNadie_data()
    {
        QTest::addColumn<QByteArrayList>("hecho");
        QTest::addColumn<QString>("oculta");
        QTest::addColumn<bool>("quieta");
        QTest::addColumn<bool>("queda");

        const QByteArray listo("a.doc\n{a.doc} {a.doc}\n{a.xml} {a.xml}\n");
        const QByteArray vivo = guardado::TextoDeEsteProceso();
        const QString guardando = QStringLiteral(".guardando-prueba");
        // Lo que deja una versión anterior muerta al borrar su carpeta: la
        // copia del XML de antes (la única ya), quizá aún con la marca.
        QTest::newRow("solo el XML anterior") << QByteArrayList{"O/anterior.xml|xml de antes"} << guardando << true
                                              << false;
        QTest::newRow("el XML anterior y la marca")
            << QByteArrayList{"O/anterior.xml|xml de antes", "O/listo|" + listo} << guardando << true << false;
        QTest::newRow("solo el XML anterior, recién tocada")
            << QByteArrayList{"O/anterior.xml|xml de antes"} << guardando << false << true;
        // Muerta antes de apuntar entero a su dueño.
        QTest::newRow("vacía") << QByteArrayList{"O|@carpeta"} << guardando << true << false;
        QTest::newRow("vacía, recién creada") << QByteArrayList{"O|@carpeta"} << guardando << false << true;
        QTest::newRow("dueño cortado y un documento a medias")
            << QByteArrayList{"O/proceso|" + vivo.left(20), "O/a.doc|doc a med"} << guardando << true << false;
        QTest::newRow("de un proceso vivo") << QByteArrayList{"O/anterior.xml|xml de antes", "O/proceso|" + vivo}
                                            << guardando << true << true;
        // Las de esta versión.
        QTest::newRow("preparando, vacía") << QByteArrayList{"O|@carpeta"} << QStringLiteral(".preparando-prueba")
                                           << false << false;
        QTest::newRow("preparando, dueño cortado")
            << QByteArrayList{"O/proceso|" + vivo.left(20)} << QStringLiteral(".preparando-prueba") << false << false;
        QTest::newRow("preparando, de un proceso vivo")
            << QByteArrayList{"O/proceso|" + vivo} << QStringLiteral(".preparando-prueba") << false << true;
        QTest::newRow("borrando, de un proceso vivo")
            << QByteArrayList{"O/anterior.xml|xml de antes", "O/listo|" + listo, "O/proceso|" + vivo}
            << QStringLiteral(".borrando-prueba") << false << false;
    }

    void sinBloqueoRecuperaLoQueNoEsDeNadie()
    {
        QFETCH(QByteArrayList, hecho);
        QFETCH(QString, oculta);
        QFETCH(bool, quieta);
        QFETCH(bool, queda);
        escribe(m_carpeta + QStringLiteral("a.doc"), "doc");
        escribe(m_carpeta + QStringLiteral("a.xml"), "xml");
        prepara(m_carpeta, hecho);
        const QString ruta = m_carpeta + oculta;
        if (oculta != QLatin1String(".guardando-prueba"))
            QVERIFY(QDir(m_carpeta).rename(QStringLiteral(".guardando-prueba"), oculta));
        if (quieta) {
            // Sin cambios desde hace dos horas.
            const struct timespec horas[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 7200, 0}};
            for (const QString& nombre : QDir(ruta).entryList(QDir::Files | QDir::Hidden))
                QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(ruta + u'/' + nombre).constData(), horas, 0), 0);
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(ruta).constData(), horas, 0), 0);
        }

        SinBloqueo sin;
        ParSolicitud::Recupera(m_carpeta);
        QCOMPARE(QFileInfo::exists(ruta), queda);
        QCOMPARE(entradas(m_carpeta).size(), queda ? 3 : 2);
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.doc")), QByteArray("doc"));
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.xml")), QByteArray("xml"));
    }

    // En una carpeta de solo lectura el guardado dice lo de siempre, haya o no
    // quedado el fichero del bloqueo de un guardado anterior.
    void carpetaDeSoloLectura_data()
    {
        QTest::addColumn<bool>("yaBloqueada");
        QTest::newRow("sin fichero de bloqueo") << false;
        QTest::newRow("con el fichero de un guardado anterior") << true;
    }

    void carpetaDeSoloLectura()
    {
        QFETCH(bool, yaBloqueada);
        if (yaBloqueada)
            QCOMPARE(guardaComoOtroProceso(m_carpeta, "antes", 1), 0);
        const auto repone = qScopeGuard([this] {
            if (geteuid() == 0)
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_carpeta});
            QFile::setPermissions(m_carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        QVERIFY(QFile::setPermissions(m_carpeta, QFile::ReadOwner | QFile::ExeOwner));
        if (geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_carpeta});
        if (QFile(m_carpeta + QStringLiteral("prueba")).open(QIODevice::WriteOnly))
            QSKIP("No se puede dejar la carpeta de solo lectura");

        ParSolicitud par(m_carpeta, QStringLiteral("a.doc"));
        try {
            par.CarpetaNueva();
            QFAIL("debía fallar");
        } catch (const ErrorPrograma& e) {
            QCOMPARE(e.numero(), plataforma::NumError::PermisoDenegado);
            QCOMPARE(e.descripcion(), m_carpeta + QStringLiteral(": Permiso denegado"));
        }
    }

    // Carpetas ocultas hechas a mano: la recuperación solo actúa sobre marcas
    // tal como las escribe el programa y sobre los ficheros que nombran con
    // su identidad exacta; lo demás no toca nada guardado ni de fuera, y
    // no dice nada. Una carpeta así se borra, salvo que guarde la única copia
    // de un XML anterior. Recuperar otra vez no cambia nada.
    void recuperaSoloLoQueEscribio_data()
    {
        QTest::addColumn<QByteArrayList>("hecho");
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("quedaOculta");

        const QByteArray viejo("doc viejo");
        const QByteArray nuevo("xml nuevo"); // el XML que puso el guardado
        // Deshacer: el XML nuevo ya puesto y, cuando lo había, una copia del anterior.
        const QByteArrayList puesto{"a.xml|xml nuevo", "O/anterior.xml|xml viejo"};
        const auto deshacer = [&](const QByteArray& marca, bool conAnterior = true) {
            QByteArrayList hecho = conAnterior ? puesto : QByteArrayList{puesto[0]};
            return hecho << "O/deshacer|" + marca;
        };
        // Como la escribe el programa: "1" (volver al XML anterior) o "0"
        // (quitar el puesto), y la marca del par.
        const QByteArray conXml("1\na.doc\n{a.doc} 1:2:3:4\n{O/anterior.xml} {a.xml}\n");
        const QByteArray sinXml("0\na.doc\n{a.doc} 1:2:3:4\n- {a.xml}\n");
        QTest::newRow("deshacer del programa") << deshacer(conXml) << viejo << QByteArray("xml viejo") << false;
        QTest::newRow("deshacer del programa, sin XML anterior")
            << deshacer(sinXml, false) << viejo << QByteArray("<no existe>") << false;
        for (const char* primera : {"2", "", "x", "1 ", " 1", "01", "1\t", "+1", "1\r"})
            QTest::addRow("deshacer con la primera línea \"%s\"",
                          QByteArray(primera).replace('\t', "\\t").replace('\r', "\\r").constData())
                << deshacer(primera + conXml.mid(1)) << viejo << nuevo << true;
        QTest::newRow("deshacer de dos líneas, sin XML anterior")
            << deshacer("0\na.xml", false) << viejo << nuevo << false;
        QTest::newRow("deshacer de dos líneas") << deshacer("1\na.xml") << viejo << nuevo << true;
        QTest::newRow("deshacer que dice que no había XML, y hay copia") << deshacer(sinXml) << viejo << nuevo
                                                                         << true;
        QTest::newRow("deshacer que dice que había XML, y no hay copia")
            << deshacer("1\na.doc\n{a.doc} 1:2:3:4\n1:2:3:4 {a.xml}\n", false) << viejo << nuevo << false;
        QTest::newRow("deshacer junto a otro documento que el que encontró")
            << deshacer("1\na.doc\n1:2:3:4 1:2:3:4\n{O/anterior.xml} {a.xml}\n") << viejo << nuevo << true;
        QTest::newRow("deshacer de un XML que ya no es el guardado")
            << deshacer("0\na.doc\n{a.doc} 1:2:3:4\n- 1:2:3:4\n", false) << viejo << nuevo << false;
        QTest::newRow("deshacer que nombra un fichero que no se puede crear")
            << deshacer("1\n" + QByteArray(300, 'x') + ".doc\n- 1:2:3:4\n{O/anterior.xml} {a.xml}\n") << viejo
            << nuevo << false;
        QTest::newRow("deshacer que nombra una ruta")
            << deshacer("0\n../fuera.doc\n{../fuera.doc} 1:2:3:4\n- {../fuera.xml}\n", false) << viejo << nuevo
            << false;
        QTest::newRow("deshacer que es una tubería") << (QByteArrayList{puesto} << "O/deshacer|@tuberia") << viejo
                                                     << nuevo << true;
        QTest::newRow("deshacer que es un enlace a uno del programa")
            << (QByteArrayList{puesto} << "O/bueno|" + conXml << "O/deshacer|@enlace:bueno") << viejo << nuevo
            << true;

        // Listo: el par guardado de antes, y el nuevo completo en la carpeta oculta.
        const QByteArrayList completo{"O/a.doc|doc nuevo", "O/a.xml|xml nuevo", "O/anterior.xml|@duro:a.xml"};
        const auto listo = [&](const QByteArray& marca) { return QByteArrayList{completo} << "O/listo|" + marca; };
        const QByteArray xmlViejo("xml viejo");
        QTest::newRow("listo del programa") << listo("a.doc\n{a.doc} {O/a.doc}\n{a.xml} {O/a.xml}\n")
                                            << QByteArray("doc nuevo") << QByteArray("xml nuevo") << false;
        QTest::newRow("listo de una línea") << listo("a.doc") << viejo << xmlViejo << false;
        QTest::newRow("listo sin el salto final") << listo("a.doc\n{a.doc} {O/a.doc}\n{a.xml} {O/a.xml}") << viejo
                                                  << xmlViejo << false;
        QTest::newRow("listo con bytes al azar") << listo("\x01\xff" "a.doc\n\n\x7f") << viejo << xmlViejo << false;
        QTest::newRow("listo con un número de más")
            << listo("a.doc\n{a.doc} {O/a.doc}:1\n{a.xml} {O/a.xml}\n") << viejo << xmlViejo << false;
        QTest::newRow("listo de un par que otro guardado cambió después")
            << listo("a.doc\n1:2:3:4 {O/a.doc}\n{a.xml} {O/a.xml}\n") << viejo << xmlViejo << false;
        QTest::newRow("listo cuyo documento nuevo no es el marcado")
            << listo("a.doc\n{a.doc} 1:2:3:4\n{a.xml} {O/a.xml}\n") << viejo << xmlViejo << false;
        QTest::newRow("listo que nombra una ruta")
            << listo("../fuera.doc\n- {O/a.doc}\n{../fuera.xml} {O/a.xml}\n") << viejo << xmlViejo << false;
        QTest::newRow("listo que es una carpeta") << listo("@carpeta") << viejo << xmlViejo << false;
        QTest::newRow("listo que es una tubería") << listo("@tuberia") << viejo << xmlViejo << false;
        QTest::newRow("carpeta oculta que es un enlace a otra")
            << QByteArrayList{"../otra/a.doc|doc nuevo", "../otra/a.xml|xml nuevo",
                              "../otra/listo|a.doc\n{a.doc} {../otra/a.doc}\n{a.xml} {../otra/a.xml}\n",
                              "O|@enlace:../otra"}
            << viejo << xmlViejo << true;
    }

    void recuperaSoloLoQueEscribio()
    {
        QFETCH(QByteArrayList, hecho);
        QFETCH(QByteArray, doc);
        QFETCH(QByteArray, xml);
        QFETCH(bool, quedaOculta);
        const QString fuera = m_carpeta + QStringLiteral("../fuera.");
        escribe(fuera + QStringLiteral("doc"), "fuera");
        escribe(fuera + QStringLiteral("xml"), "fuera");
        escribe(m_carpeta + QStringLiteral("a.doc"), "doc viejo");
        escribe(m_carpeta + QStringLiteral("a.xml"), "xml viejo");
        escribe(m_carpeta + QStringLiteral("b.xml"), "de otra");
        prepara(m_carpeta, hecho);

        for (int vez = 1; vez <= 2; ++vez) {
            ParSolicitud::Recupera(m_carpeta);
            QCOMPARE(lee(m_carpeta + QStringLiteral("a.doc")), doc);
            QCOMPARE(lee(m_carpeta + QStringLiteral("a.xml")), xml);
            QCOMPARE(lee(m_carpeta + QStringLiteral("b.xml")), QByteArray("de otra"));
            QCOMPARE(lee(fuera + QStringLiteral("doc")), QByteArray("fuera"));
            QCOMPARE(lee(fuera + QStringLiteral("xml")), QByteArray("fuera"));
            QCOMPARE(QFileInfo::exists(m_carpeta + QStringLiteral(".guardando-prueba"))
                         || QFileInfo(m_carpeta + QStringLiteral(".guardando-prueba")).isSymLink(),
                     quedaOculta);
        }
    }

    // Deshacer un guardado que no tenía XML anterior quita el XML que puso, y
    // solo ese: si la misma marca vuelve a aparecer tras otro guardado, el XML
    // de ese otro se queda.
    void deshacerDosVecesEsUnaVez()
    {
        escribe(m_carpeta + QStringLiteral("a.doc"), "doc viejo");
        prepara(m_carpeta, {"a.xml|xml nuevo", "O/deshacer|0\na.doc\n{a.doc} 1:2:3:4\n- {a.xml}\n"});
        const QByteArray marca = lee(m_carpeta + QStringLiteral(".guardando-prueba/deshacer"));

        ParSolicitud::Recupera(m_carpeta);
        QCOMPARE(entradas(m_carpeta), QStringList{QStringLiteral("a.doc")});

        prepara(m_carpeta, {"a.xml|xml de otro guardado", "O/deshacer|" + marca});
        ParSolicitud::Recupera(m_carpeta);
        QCOMPARE(entradas(m_carpeta), ParAB);
        QCOMPARE(lee(m_carpeta + QStringLiteral("a.xml")), QByteArray("xml de otro guardado"));
    }

    // Dos procesos guardan la misma solicitud una y otra vez a la vez: cada
    // guardado espera al otro, ninguno falla y el par queda de uno solo. En un
    // equipo muy cargado los guardados seguidos del otro pueden durar más que
    // la espera: entonces se avisa, y el guardado se repite.
    void dosProcesosALaVez()
    {
        OtroProceso uno(m_carpeta, "uno", 30, {}, {}, true);
        OtroProceso dos(m_carpeta, "dos", 30, {}, {}, true);
        const QDeadlineTimer limite(240000);
        for (OtroProceso* otro : {&uno, &dos}) {
            QVERIFY(otro->proceso.waitForFinished(int(qMax<qint64>(limite.remainingTime(), 1))));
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
    if (argc == 6 && qstrcmp(argv[1], "--guarda") == 0)
        return guardaComoOtroProceso(QString::fromLocal8Bit(argv[2]), argv[3], std::atoi(argv[4]),
                                     qstrcmp(argv[5], "reintenta") == 0);
    QCoreApplication aplicacion(argc, argv);
    TestParSolicitud prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_parsolicitud.moc"
