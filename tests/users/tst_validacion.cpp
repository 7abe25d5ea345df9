#include "LimiteTamano.h"
#include "NumeroDeError.h"
#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/xml/DocumentoXml.h"
#include "users/Validacion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Validacion;
using plataforma::DocumentoXml;

namespace {

// Lo que Qt añade según quién ejecuta la prueba (al administrador, todo).
constexpr QFile::Permissions ParaEsteUsuario{QFile::ReadUser | QFile::WriteUser | QFile::ExeUser};

const QString kAna = QStringLiteral("12345678Z");
const QString kBeto = QStringLiteral("00000023T");
const QString kCris = QStringLiteral("87654321X");

QString entrada(const QString& dni, const QString& pwd)
{
    return QStringLiteral("<Usuario><DNI>%1</DNI><Pwd>%2</Pwd></Usuario>").arg(CalculaHash(dni), CalculaHash(pwd));
}

// Un almacén en una carpeta temporal, como el de la carpeta del programa.
struct Almacen {
    QTemporaryDir carpeta;
    QString ruta = carpeta.filePath(QStringLiteral("usuarios.xml"));

    void escribe(const QByteArray& contenido)
    {
        QFile fichero(ruta);
        QVERIFY(fichero.open(QIODevice::WriteOnly));
        fichero.write(contenido);
    }
    void escribeEntradas(const QStringList& entradas)
    {
        escribe("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Usuarios>" + entradas.join(QString()).toLatin1()
                + "</Usuarios>\n");
    }
    QByteArray contenido() const
    {
        QFile fichero(ruta);
        return fichero.open(QIODevice::ReadOnly) ? fichero.readAll() : QByteArray();
    }
    // Los DNI (en resumen) de las entradas del fichero, en su orden.
    QStringList dnisEnDisco() const
    {
        DocumentoXml documento;
        if (!documento.load(ruta))
            return {QStringLiteral("<no se puede leer>")};
        QStringList dnis;
        const auto usuarios = documento.selectNodes(QStringLiteral("/Usuarios/Usuario"));
        for (int i = 0; i < usuarios.length(); ++i)
            dnis << usuarios.item(i).selectSingleNode(QStringLiteral("DNI")).text();
        return dnis;
    }
};

} // namespace

class TestValidacion : public QObject {
    Q_OBJECT

private slots:
    void soloLaRaiz()
    {
        Almacen almacen;
        almacen.escribeEntradas({});
        QVERIFY(CargaUsuarios(almacen.ruta));
        QVERIFY(!ExisteUsuario(kAna));
        QCOMPARE(ObtienePwdUsuario(kAna), QString());
        QVERIFY(!CompruebaPassword(kAna, QString()));

        BajaUsuario(kAna);
        AltaUsuario(kAna, QStringLiteral("SECRETO"));
        QVERIFY(ExisteUsuario(kAna));
        QVERIFY(CompruebaPassword(kAna, QStringLiteral("SECRETO")));
        QVERIFY(!CompruebaPassword(kAna, QStringLiteral("secreto")));
        QVERIFY(!CompruebaPassword(kBeto, QStringLiteral("SECRETO")));

        // En el disco, nada en claro: dos resúmenes por entrada y la
        // declaración del fichero conservada.
        const QByteArray enDisco = almacen.contenido();
        QVERIFY(enDisco.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
        QVERIFY(!enDisco.contains(kAna.toLatin1()));
        QVERIFY(!enDisco.contains("SECRETO"));
        QCOMPARE(almacen.dnisEnDisco(), QStringList{CalculaHash(kAna)});

        // Otra ejecución lo encuentra.
        QVERIFY(CargaUsuarios(almacen.ruta));
        QVERIFY(CompruebaPassword(kAna, QStringLiteral("SECRETO")));
    }

    void cambioDelPrimeroDeTres()
    {
        Almacen almacen;
        almacen.escribeEntradas({entrada(kAna, "UNO"), entrada(kBeto, "DOS"), entrada(kCris, "TRES")});
        QVERIFY(CargaUsuarios(almacen.ruta));

        BajaUsuario(kAna);
        AltaUsuario(kAna, QStringLiteral("NUEVA"));

        QCOMPARE(almacen.dnisEnDisco(), QStringList({CalculaHash(kBeto), CalculaHash(kCris), CalculaHash(kAna)}));
        QVERIFY(CargaUsuarios(almacen.ruta));
        QVERIFY(CompruebaPassword(kAna, QStringLiteral("NUEVA")));
        QVERIFY(!CompruebaPassword(kAna, QStringLiteral("UNO")));
        QVERIFY(CompruebaPassword(kBeto, QStringLiteral("DOS")));
        QVERIFY(CompruebaPassword(kCris, QStringLiteral("TRES")));
    }

    void bajaDelUltimoYSinEntrada()
    {
        Almacen almacen;
        almacen.escribeEntradas({entrada(kAna, "UNO"), entrada(kBeto, "DOS")});
        QVERIFY(CargaUsuarios(almacen.ruta));
        BajaUsuario(kCris); // no está: nada cambia
        BajaUsuario(kBeto);
        QVERIFY(!ExisteUsuario(kBeto));
        QVERIFY(ExisteUsuario(kAna));
        // La baja no guarda: el disco sigue con las dos.
        QCOMPARE(almacen.dnisEnDisco().size(), 2);
    }

    // Lo que el programa no escribe no es una entrada y no detiene nada.
    void elementosAjenos()
    {
        Almacen almacen;
        almacen.escribeEntradas({QStringLiteral("<Nota>hola</Nota>"), QStringLiteral("<Usuario><Pwd>X</Pwd></Usuario>"),
                                 entrada(kAna, "UNO"), entrada(kBeto, "DOS")});
        QVERIFY(CargaUsuarios(almacen.ruta));
        QVERIFY(CompruebaPassword(kBeto, QStringLiteral("DOS")));
        BajaUsuario(kBeto);
        QVERIFY(!ExisteUsuario(kBeto));
        QVERIFY(CompruebaPassword(kAna, QStringLiteral("UNO")));
    }

    // Sin fichero nadie está registrado, y la primera contraseña crea el
    // almacén con su raíz.
    void sinFichero()
    {
        Almacen almacen;
        QVERIFY(CargaUsuarios(almacen.ruta));
        QVERIFY(!AlmacenDanado());
        QVERIFY(!ExisteUsuario(kAna));
        BajaUsuario(kAna);

        AltaUsuario(kAna, QStringLiteral("SECRETO"));
        QCOMPARE(almacen.dnisEnDisco(), QStringList{CalculaHash(kAna)});
        QVERIFY(CargaUsuarios(almacen.ruta));
        QVERIFY(CompruebaPassword(kAna, QStringLiteral("SECRETO")));
    }

    // Un almacén que no se puede leer (cortado, vacío, de otra cosa) no se
    // escribe nunca: las contraseñas que guardaba no se pierden, y el error
    // nombra el fichero.
    void almacenDanado_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        const QByteArray entero = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Usuarios>"
                                  + entrada(kBeto, QStringLiteral("DOS")).toLatin1() + "</Usuarios>\n";
        QTest::newRow("cortado") << entero.left(entero.size() - 20);
        QTest::newRow("vacío") << QByteArray("");
        QTest::newRow("otra raíz") << QByteArray("<Otra><Usuarios/></Otra>");
    }

    void almacenDanado()
    {
        QFETCH(QByteArray, contenido);
        Almacen almacen;
        almacen.escribe(contenido);
        QVERIFY(CargaUsuarios(almacen.ruta));
        QVERIFY(AlmacenDanado());
        QVERIFY(!ExisteUsuario(kBeto));
        QVERIFY(TextoAlmacenDanado().contains(almacen.ruta));

        BajaUsuario(kAna);
        try {
            AltaUsuario(kAna, QStringLiteral("SECRETO"));
            QFAIL("un almacén dañado no se escribe");
        } catch (const plataforma::ErrorPrograma& error) {
            QCOMPARE(error.numero(), plataforma::NumError::ErrorES);
            QCOMPARE(error.descripcion(), TextoAlmacenDanado());
        }
        QCOMPARE(almacen.contenido(), contenido);
        QCOMPARE(QDir(almacen.carpeta.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("usuarios.xml")});

        // Repuesto el fichero, la siguiente carga lo usa.
        almacen.escribeEntradas({entrada(kBeto, QStringLiteral("DOS"))});
        QVERIFY(CargaUsuarios(almacen.ruta));
        QVERIFY(!AlmacenDanado());
        QVERIFY(CompruebaPassword(kBeto, QStringLiteral("DOS")));
    }

    // Un usuarios.xml de solo lectura no se sustituye, tampoco siendo
    // administrador: el alta falla con el permiso denegado.
    void almacenDeSoloLectura()
    {
        Almacen almacen;
        almacen.escribeEntradas({entrada(kBeto, QStringLiteral("DOS"))});
        const QByteArray antes = almacen.contenido();
        const auto soloLectura = QFile::ReadOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(almacen.ruta, soloLectura));
        QVERIFY(CargaUsuarios(almacen.ruta));
        QCOMPARE(NumeroDeError([] { AltaUsuario(kAna, QStringLiteral("UNO")); }),
                 plataforma::NumError::PermisoDenegado);
        QCOMPARE(almacen.contenido(), antes);
        QCOMPARE(QFile::permissions(almacen.ruta) & ~ParaEsteUsuario, soloLectura);
        QVERIFY(!ExisteUsuario(kAna));
    }

    // Cada entrada se une a las demás sin blancos y el almacén se guarda tal
    // como está, aunque el fichero viniera sangrado; y se vuelve a leer.
    void guardadoSinBlancosAnadidos()
    {
        Almacen almacen;
        almacen.escribe("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Usuarios>\n\t" + entrada(kAna, "UNO").toLatin1()
                        + "\n</Usuarios>\n");
        QVERIFY(CargaUsuarios(almacen.ruta));
        AltaUsuario(kBeto, QStringLiteral("DOS"));
        QCOMPARE(almacen.contenido(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Usuarios>"
                                          + (entrada(kAna, "UNO") + entrada(kBeto, "DOS")).toLatin1() + "</Usuarios>");
        QVERIFY(CargaUsuarios(almacen.ruta));
        QVERIFY(CompruebaPassword(kAna, QStringLiteral("UNO")));
        QVERIFY(CompruebaPassword(kBeto, QStringLiteral("DOS")));
    }

    // Un almacén que empieza con la marca de orden de bytes de UTF-8 y declara
    // ISO-8859-1 se lee y se escribe en una sola codificación: tras el alta
    // se sigue leyendo, con sus usuarios y sus textos intactos.
    void marcaUtf8YDeclaracionLatin1_data()
    {
        QTest::addColumn<QByteArray>("servicio");
        QTest::newRow("lo que sigue es UTF-8") << QByteArray("Servicio Norve\xC3\xB1o de Salud");
        QTest::newRow("lo que sigue es ISO-8859-1") << QByteArray("Servicio Norve\xF1o de Salud");
    }

    void marcaUtf8YDeclaracionLatin1()
    {
        QFETCH(QByteArray, servicio);
        Almacen almacen;
        almacen.escribe("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Usuarios Servicio=\"" + servicio
                        + "\">" + (entrada(kAna, "UNO") + entrada(kBeto, "DOS")).toLatin1() + "</Usuarios>");
        QVERIFY(CargaUsuarios(almacen.ruta));
        BajaUsuario(kAna);
        AltaUsuario(kAna, QStringLiteral("NUEVA"));

        QCOMPARE(almacen.dnisEnDisco(), QStringList({CalculaHash(kBeto), CalculaHash(kAna)}));
        DocumentoXml leido;
        QVERIFY(leido.load(almacen.ruta));
        QCOMPARE(leido.documentElement().getAttribute(QStringLiteral("Servicio")),
                 QStringLiteral("Servicio Norveño de Salud"));
        QVERIFY(!almacen.contenido().contains('?' + QByteArray("o de Salud")));
        QVERIFY(CargaUsuarios(almacen.ruta));
        QVERIFY(CompruebaPassword(kAna, QStringLiteral("NUEVA")));
        QVERIFY(CompruebaPassword(kBeto, QStringLiteral("DOS")));
    }

    // El disco se llena a mitad del alta (por debajo y por encima de lo que
    // cabe en un búfer de escritura): el fichero de antes queda entero, el
    // error llega a quien llama y lo cargado vuelve a ser lo del disco.
    void discoLlenoAMitad_data()
    {
        QTest::addColumn<int>("usuarios");
        QTest::newRow("tres usuarios") << 3;
        QTest::newRow("doscientos usuarios, más de 16 KB") << 200;
    }

    void discoLlenoAMitad()
    {
        QFETCH(int, usuarios);
        Almacen almacen;
        QStringList entradas;
        for (int i = 0; i < usuarios; ++i)
            entradas << entrada(QString::number(i), QStringLiteral("CLAVE"));
        almacen.escribeEntradas(entradas);
        const QByteArray antes = almacen.contenido();
        QVERIFY(CargaUsuarios(almacen.ruta));

        int numero = 0;
        {
            LimiteTamano limite{rlim_t(antes.size() - 10)};
            QVERIFY(limite.puesto());
            numero = NumeroDeError([] { AltaUsuario(kAna, QStringLiteral("NUEVA")); });
        }
        QCOMPARE(numero, 61);
        QCOMPARE(almacen.contenido(), antes);
        QCOMPARE(QDir(almacen.carpeta.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("usuarios.xml")});
        QVERIFY(!ExisteUsuario(kAna));
        QVERIFY(CompruebaPassword(QStringLiteral("0"), QStringLiteral("CLAVE")));

        // Con sitio, la siguiente alta guarda el almacén entero.
        AltaUsuario(kAna, QStringLiteral("NUEVA"));
        QCOMPARE(almacen.dnisEnDisco().size(), usuarios + 1);
    }

    // Un almacén que no se puede escribir: el error llega a quien llama y lo
    // cargado vuelve a ser lo del disco (ni la baja ni el alta cuentan).
    void noSePuedeGuardar()
    {
        Almacen almacen;
        almacen.escribeEntradas({entrada(kAna, "UNO"), entrada(kBeto, "DOS")});
        const QByteArray antes = almacen.contenido();
        QVERIFY(CargaUsuarios(almacen.ruta));

        // La carpeta pasa a ser un fichero: ni siendo administrador se puede
        // escribir dentro.
        const QString carpeta = almacen.carpeta.path();
        const QString apartada = carpeta + QStringLiteral(".apartada");
        QVERIFY(QDir().rename(carpeta, apartada));
        {
            QFile tapon(carpeta);
            QVERIFY(tapon.open(QIODevice::WriteOnly));
        }

        BajaUsuario(kAna);
        try {
            AltaUsuario(kAna, QStringLiteral("NUEVA"));
            QFAIL("se esperaba un error al guardar");
        } catch (const plataforma::ErrorPrograma& error) {
            QCOMPARE(error.numero(), plataforma::NumError::RutaNoEncontrada);
            QVERIFY(error.descripcion().contains(almacen.ruta));
        }
        QVERIFY(CompruebaPassword(kAna, QStringLiteral("UNO")));
        QVERIFY(!CompruebaPassword(kAna, QStringLiteral("NUEVA")));
        QVERIFY(CompruebaPassword(kBeto, QStringLiteral("DOS")));

        QFile::remove(carpeta);
        QVERIFY(QDir().rename(apartada, carpeta));
        QCOMPARE(almacen.contenido(), antes);
        QCOMPARE(QDir(carpeta).entryList(QDir::Files), QStringList{QStringLiteral("usuarios.xml")});
    }
};

QTEST_MAIN(TestValidacion)
#include "tst_validacion.moc"
