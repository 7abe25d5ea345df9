// Dos ventanas del programa, en dos procesos, con la misma solicitud: la otra
// es guion-solicitud, que maneja el formulario como un usuario, sobre la misma
// carpeta del programa. Un guardado no sustituye sin preguntar lo que la otra
// guardó después de que esta ventana recuperase o guardase la solicitud.
#include "GuionMensajes.h"
#include "SolicitudPrueba.h"

#include "ProcesosPrueba.h"

#include "documents/ModWord.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

#include <csignal>

using namespace plataforma;
using namespace solicitud_prueba;

namespace {

const QString Dni = QStringLiteral("12345678Z");
const QString Doc = QStringLiteral("12345678Z_10101A1.doc");
const QString Xml = QStringLiteral("12345678Z_10101A1.xml");
const QString DeEsta = QStringLiteral("Desde esta ventana");

const QString PreguntaOtraVentana =
    QStringLiteral("La solicitud %1 se ha guardado desde otra ventana mientras la tenía abierta en esta.\n\n"
                   "¿Desea sustituir la solicitud guardada desde la otra ventana por la de esta ventana?")
        .arg(Doc);

GuionMensajes::Esperado pregunta(const QString& texto, Respuesta respuesta, std::function<void()> alMostrar = {})
{
    return {texto, respuesta, Botones::SiNo, Icono::Exclamacion, QStringLiteral("Guardar Solicitud"),
            std::move(alMostrar)};
}

QByteArray resumen(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray("<no existe>");
}

struct Par {
    QByteArray doc, xml;
    bool operator==(const Par&) const = default;
};

Par parGuardado(const ProgramaPrueba& programa)
{
    return {resumen(programa.solicitudes() + Doc), resumen(programa.solicitudes() + Xml)};
}

// Todo lo que hay, oculto o no, salvo el fichero vacío del bloqueo, que se queda.
QStringList entradas(const ProgramaPrueba& programa)
{
    QStringList todo = QDir(programa.solicitudes())
                           .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    todo.removeOne(QStringLiteral(".bloqueo"));
    return todo;
}

QString nombreGuardado(const ProgramaPrueba& programa)
{
    return Lectura(programa.solicitudes() + Doc).campo(QStringLiteral("NOMBRE"));
}

// La otra ventana: el programa en otro proceso, que sigue el guion dado
// (órdenes de guion-solicitud, una por línea) y acaba. Devuelve lo que
// escribió; con un estado distinto de 0 la prueba falla. Con paraEn, se
// detiene en ese paso de su guardado; mientras, corre detenida, y sigue.
QString otraVentana(const ProgramaPrueba& programa, const QStringList& ordenes, const QByteArray& paraEn = {},
                    const std::function<void()>& detenida = {})
{
    const QString guion = programa.carpeta() + QStringLiteral("/otra.guion");
    QFile f(guion);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("<no se puede escribir el guion>");
    f.write((ordenes.join(u'\n') + u'\n').toUtf8());
    f.close();
    QProcess proceso;
    if (!paraEn.isEmpty()) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("ORMEDAL_PRUEBA_PARA_EN"), QString::fromLatin1(paraEn));
        proceso.setProcessEnvironment(entorno);
    }
    proceso.start(QStringLiteral(GUION_SOLICITUD), {programa.carpeta(), guion});
    if (!paraEn.isEmpty()) {
        const QDeadlineTimer limite(60000);
        while (!procesos_prueba::detenido(proceso.processId()))
            if (proceso.waitForFinished(10) || limite.hasExpired())
                return QStringLiteral("<no se detuvo en %1>\n").arg(QString::fromLatin1(paraEn))
                       + QString::fromUtf8(proceso.readAllStandardOutput());
        detenida();
        ::kill(pid_t(proceso.processId()), SIGCONT);
    }
    proceso.waitForFinished(-1);
    const QString salida = QString::fromUtf8(proceso.readAllStandardOutput());
    if (proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0)
        return QStringLiteral("<estado %1>\n").arg(proceso.exitCode()) + salida
               + QString::fromUtf8(proceso.readAllStandardError());
    return salida;
}

// La otra ventana abre la solicitud guardada (o una nueva con su Cuerpo, si
// no hay ninguna), cambia el nombre y la guarda.
QString otraVentanaGuarda(const ProgramaPrueba& programa, const QStringList& antesDeGuardar = {},
                          const QByteArray& paraEn = {}, const std::function<void()>& detenida = {})
{
    QStringList ordenes{QStringLiteral("USUARIO %1 registrado").arg(Dni)};
    if (QFile::exists(programa.solicitudes() + Doc))
        ordenes << QStringLiteral("ABRIR ") + Doc;
    else
        ordenes << QStringLiteral("ABRIR") << QStringLiteral("ELIGE cboCuerpo ") + Cuerpo;
    ordenes << QStringLiteral("ESCRIBE txtNombre Desde la otra") << antesDeGuardar << QStringLiteral("MENU 2000")
            << QStringLiteral("RESPONDE No") << QStringLiteral("CIERRA");
    return otraVentana(programa, ordenes, paraEn, detenida);
}

frmSolicitudes* recupera(ProgramaPrueba& programa)
{
    vaciaListas();
    ModGeneral::strFicheroSolicitud = Doc;
    frmSolicitudes* f = programa.abre();
    ModGeneral::strFicheroSolicitud.clear();
    return f;
}

// Una ventana nueva de esta prueba con la solicitud rellena.
frmSolicitudes* nueva(ProgramaPrueba& programa)
{
    vaciaListas();
    frmSolicitudes* f = programa.abre();
    rellenaDatos(*f);
    anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, 2, 10000);
    habilitaMenu(*f);
    return f;
}

void guarda(frmSolicitudes& f)
{
    f.mnuP(2000)->trigger();
}

// Esta ventana guarda una solicitud nueva y cambia el nombre; después la otra
// la guarda. Nula si la otra no ha llegado a guardar.
frmSolicitudes* guardadaAquiYLuegoEnLaOtra(ProgramaPrueba& programa)
{
    registraUsuario(programa, Dni);
    frmSolicitudes* f = nueva(programa);
    {
        GuionMensajes guion;
        guarda(*f);
    }
    f->datos.txtNombre->setText(DeEsta);
    const QString salida = otraVentanaGuarda(programa);
    if (!salida.endsWith(QLatin1String("FIN\n"))) {
        qWarning("%s", qPrintable(salida));
        return nullptr;
    }
    return f;
}

} // namespace

class TestOtraVentana : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            QSKIP("Falta soffice: la otra ventana no puede abrir el formulario");
    }
    void init() { ModWord::objWord.reset(); }
    void cleanup()
    {
        ProgramaPrueba::cierraFormularios();
        ModWord::objWord.reset();
    }

    // Lo que hizo la otra ventana desde que esta recuperó la solicitud, la
    // empezó nueva o la guardó ella misma. Solo un par que la otra ha puesto
    // entretanto hace preguntar: con un no, queda el suyo tal cual (también
    // al cerrar, y entonces el formulario no se cierra); con un sí, el de
    // esta. Uno que la otra ha borrado no pregunta: no se pierde nada.
    void guardadoDesdeOtraVentana_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("otra");
        for (const char* inicio : {"recuperada", "nueva", "guardada aquí"})
            for (const char* otra : {"guarda", "borra", "nada"})
                if (!(QByteArray(inicio) == "nueva" && QByteArray(otra) == "borra"))
                    QTest::addRow("%s, la otra %s", inicio, otra) << QString::fromUtf8(inicio)
                                                                   << QString::fromUtf8(otra);
    }

    void guardadoDesdeOtraVentana()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, otra);
        ProgramaPrueba programa;
        registraUsuario(programa, Dni);
        QPointer<frmSolicitudes> f = nueva(programa);
        if (inicio != QLatin1String("nueva")) {
            GuionMensajes guion;
            guarda(*f);
        }
        if (inicio == QLatin1String("recuperada")) {
            ProgramaPrueba::cierraFormularios();
            f = recupera(programa);
        }
        f->datos.txtNombre->setText(DeEsta);

        if (otra == QLatin1String("guarda")) {
            const QString salida = otraVentanaGuarda(programa);
            QVERIFY2(salida.endsWith(QLatin1String("FIN\n")), qPrintable(salida));
            QVERIFY(nombreGuardado(programa).contains(QLatin1String("Desde la otra")));
        } else if (otra == QLatin1String("borra")) {
            QVERIFY(QFile::remove(programa.solicitudes() + Doc) && QFile::remove(programa.solicitudes() + Xml));
        }

        if (otra == QLatin1String("guarda")) {
            const Par suyo = parGuardado(programa);
            {
                GuionMensajes guion;
                guion.espera(pregunta(PreguntaOtraVentana, Respuesta::No));
                guarda(*f);
            }
            QVERIFY(parGuardado(programa) == suyo);
            QCOMPARE(entradas(programa), QStringList({Doc, Xml}));
            {
                GuionMensajes guion;
                guion.espera(QStringLiteral("La aplicación se cerrará, ¿desea guardar los cambios?"), Respuesta::Si);
                guion.espera(pregunta(PreguntaOtraVentana, Respuesta::No));
                QVERIFY(!f->close());
            }
            QVERIFY(f && f->isVisible());
            QCOMPARE(f->datos.txtNombre->text(), DeEsta);
            QVERIFY(parGuardado(programa) == suyo);
            GuionMensajes guion;
            guion.espera(pregunta(PreguntaOtraVentana, Respuesta::Si));
            guarda(*f);
        } else {
            GuionMensajes guion; // ni una pregunta
            guarda(*f);
        }
        QCOMPARE(nombreGuardado(programa), DeEsta);
        QCOMPARE(entradas(programa), QStringList({Doc, Xml}));
        // Lo que esta ventana acaba de escribir ya es suyo: no vuelve a preguntar.
        GuionMensajes guion;
        guarda(*f);
    }

    // Mientras esta ventana pregunta, el par no puede cambiar: la otra no
    // consigue guardar hasta que esta ha contestado y lo ha sustituido.
    void laOtraNoGuardaMientrasEstaPregunta()
    {
        ProgramaPrueba programa;
        QPointer<frmSolicitudes> f = guardadaAquiYLuegoEnLaOtra(programa);
        QVERIFY(f);

        QString mientras;
        GuionMensajes guion;
        guion.espera(pregunta(PreguntaOtraVentana, Respuesta::Si,
                              [&] { mientras = otraVentanaGuarda(programa); }));
        guarda(*f);
        QVERIFY2(mientras.contains(QStringLiteral("se está guardando desde otra ventana")), qPrintable(mientras));
        QCOMPARE(nombreGuardado(programa), DeEsta);
    }

    // Donde no se puede bloquear (una carpeta de red sin servicio de
    // bloqueos), la otra sí guarda mientras esta pregunta; el sí de esta no
    // sustituye sin más lo que la otra acaba de guardar: se pregunta otra vez.
    void sinBloqueoLaOtraGuardaMientrasEstaPregunta_data()
    {
        QTest::addColumn<bool>("sustituye");
        QTest::newRow("no") << false;
        QTest::newRow("sí") << true;
    }

    void sinBloqueoLaOtraGuardaMientrasEstaPregunta()
    {
        QFETCH(bool, sustituye);
        qputenv("ORMEDAL_PRUEBA_SIN_BLOQUEO", "ENOLCK"); // también para la otra
        const auto repone = qScopeGuard([] { qunsetenv("ORMEDAL_PRUEBA_SIN_BLOQUEO"); });
        ProgramaPrueba programa;
        QPointer<frmSolicitudes> f = guardadaAquiYLuegoEnLaOtra(programa);
        QVERIFY(f);

        QString mientras;
        Par suyo;
        GuionMensajes guion;
        guion.espera(pregunta(PreguntaOtraVentana, Respuesta::Si, [&] {
            mientras = otraVentanaGuarda(programa, {QStringLiteral("ESCRIBE txtApellido1 Otra vez")});
            suyo = parGuardado(programa);
        }));
        guion.espera(pregunta(PreguntaOtraVentana, sustituye ? Respuesta::Si : Respuesta::No));
        guarda(*f);
        QVERIFY2(mientras.endsWith(QLatin1String("FIN\n")) && !mientras.contains(QStringLiteral("otra ventana")),
                 qPrintable(mientras));
        QCOMPARE(guion.pendientes(), 0);
        if (!sustituye) {
            QVERIFY(parGuardado(programa) == suyo);
            QCOMPARE(Lectura(programa.solicitudes() + Doc).campo(QStringLiteral("PRIMERAPELLIDO")),
                     QStringLiteral("Otra vez"));
        } else {
            QCOMPARE(nombreGuardado(programa), DeEsta);
        }
        QCOMPARE(entradas(programa), QStringList({Doc, Xml}));
    }

    // Sin bloqueo, la otra se detiene con su par nuevo listo y esta guarda
    // entretanto: la otra ya no sustituye el par y dice lo que dice el
    // programa cuando otra ventana guarda a la vez, no un error del sistema.
    void sinBloqueoLaQuePierdeLoDice()
    {
        qputenv("ORMEDAL_PRUEBA_SIN_BLOQUEO", "ENOLCK");
        const auto repone = qScopeGuard([] { qunsetenv("ORMEDAL_PRUEBA_SIN_BLOQUEO"); });
        ProgramaPrueba programa;
        registraUsuario(programa, Dni);
        QPointer<frmSolicitudes> f = nueva(programa);
        GuionMensajes guion; // ni una pregunta en esta
        guarda(*f);
        f->datos.txtNombre->setText(DeEsta);

        const QString salida = otraVentanaGuarda(programa, {}, "marca", [&] { guarda(*f); });
        QVERIFY2(salida.endsWith(QLatin1String("FIN\n"))
                     && salida.contains(QStringLiteral("La solicitud se está guardando desde otra ventana. No se ha "
                                                       "guardado; vuelva a intentarlo dentro de unos momentos.")),
                 qPrintable(salida));
        QCOMPARE(nombreGuardado(programa), DeEsta);
        QCOMPARE(entradas(programa), QStringList({Doc, Xml}));
    }

    // Una solicitud que esta ventana no pudo recuperar entera y que la otra
    // ha guardado después: una sola pregunta, la de la otra ventana, porque
    // lo guardado ya no es lo que esta no pudo leer. La otra, que tampoco la
    // pudo recuperar entera, también preguntó antes de sustituirla.
    void noRecuperadaEnteraYGuardadaDesdeOtra_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("preguntaOtra");
        QByteArray plazas = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Plazas><Vacantes>";
        for (int i = 0; i < 40000; ++i)
            plazas += "<Plaza><CodConvocatoria>1</CodConvocatoria><NomConvocatoria>N</NomConvocatoria><Orden>1</Orden>"
                      "<Localidad>L</Localidad><Consejeria>C</Consejeria><IdSolicitud>0</IdSolicitud><CodArea>A"
                      "</CodArea><CodZona>Z</CodZona><Demarcacion>D</Demarcacion><Area>Ar</Area><Zona>Zo</Zona>"
                      "</Plaza>";
        plazas += "</Vacantes><Resultas></Resultas><Cursos></Cursos><Documentos></Documentos></Plazas>";
        QTest::newRow("carga fallida") << plazas << QStringLiteral("no se ha podido recuperar entera");
        QTest::newRow("XML dañado") << QByteArray("<Plazas><Vac") << QStringLiteral("está dañado");
    }

    void noRecuperadaEnteraYGuardadaDesdeOtra()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, preguntaOtra);
        ProgramaPrueba programa;
        registraUsuario(programa, Dni);
        {
            GuionMensajes guion;
            guarda(*nueva(programa));
        }
        ProgramaPrueba::cierraFormularios();
        {
            QFile f(programa.solicitudes() + Xml);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(xml);
        }
        QPointer<frmSolicitudes> f;
        {
            // El aviso de la carga fallida, si lo hay.
            instalaServicioMensajes([](const Mensaje&) { return Respuesta::Aceptar; });
            f = recupera(programa);
            instalaServicioMensajes({});
        }
        habilitaMenu(*f);
        f->datos.txtNombre->setText(DeEsta);

        const QString salida = otraVentanaGuarda(
            programa, {QStringLiteral("PESTAÑA 1"), QStringLiteral("PESTAÑA 0"), QStringLiteral("RESPONDE Sí")});
        QVERIFY2(salida.endsWith(QLatin1String("FIN\n")), qPrintable(salida));
        QVERIFY2(salida.contains(QStringLiteral("MENSAJE Guardar Solicitud|")) && salida.contains(preguntaOtra),
                 qPrintable(salida));
        QVERIFY(nombreGuardado(programa).contains(QLatin1String("Desde la otra")));

        GuionMensajes guion;
        guion.espera(pregunta(PreguntaOtraVentana, Respuesta::Si));
        guarda(*f);
        QCOMPARE(guion.mostrados().size(), 1);
        QCOMPARE(nombreGuardado(programa), DeEsta);
    }
};

QTEST_MAIN(TestOtraVentana)
#include "tst_otra_ventana.moc"
