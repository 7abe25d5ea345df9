#pragma once

// La cola de cups-pdf que prepara scripts/cups-pruebas.sh, para las pruebas
// que imprimen de verdad: si es el destino predeterminado, dónde deja los
// PDF, y cada página de un PDF con su texto y el código de barras que lleva.

#include <QDeadlineTimer>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

namespace impresora_pdf {

inline QByteArray ejecuta(const QString& programa, const QStringList& argumentos, int* codigo = nullptr)
{
    QProcess p;
    auto entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(entorno);
    p.start(programa, argumentos);
    // Sin límite propio: con la máquina cargada, pasar a imagen un PDF de
    // muchas páginas tarda; del límite se encarga el de la prueba.
    p.waitForFinished(-1);
    if (codigo)
        *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

// Vacío si se puede imprimir de verdad; si no, por qué no.
inline QString faltaAlgo()
{
    for (const char* programa : {"soffice", "lp", "lpstat", "pdftoppm", "pdftotext", "ZXingReader"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty())
            return QStringLiteral("Falta %1").arg(QLatin1String(programa));
    // Solo en una cola PDF: nunca en una impresora de verdad.
    const auto destino = QRegularExpression(QStringLiteral("system default destination: (\\S+)"))
                             .match(QString::fromUtf8(ejecuta(QStringLiteral("lpstat"), {QStringLiteral("-d")})));
    if (!destino.hasMatch()
        || !ejecuta(QStringLiteral("lpstat"), {QStringLiteral("-v"), destino.captured(1)}).contains("cups-pdf:"))
        return QStringLiteral("El destino predeterminado no es una cola de cups-pdf (scripts/cups-pruebas.sh)");
    return {};
}

// cups-pdf toma ${HOME} y ${USER} de la cuenta que manda el trabajo, no del entorno.
inline QString carpetaSalida()
{
    QString salida = QStringLiteral("/var/spool/cups-pdf/${USER}");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly))
        for (const QString& linea : QString::fromUtf8(conf.readAll()).split(u'\n'))
            if (linea.startsWith(QLatin1String("Out ")))
                salida = linea.mid(4).trimmed();
    if (const passwd* cuenta = getpwuid(getuid())) {
        salida.replace(QLatin1String("${HOME}"), QFile::decodeName(cuenta->pw_dir));
        salida.replace(QLatin1String("${USER}"), QFile::decodeName(cuenta->pw_name));
    }
    return salida;
}

inline bool terminado(const QString& pdf)
{
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 5)
        return false;
    f.seek(std::max<qint64>(0, f.size() - 1024));
    return f.readAll().contains("%%EOF");
}

// El PDF cuyo nombre lleva la marca, cuando cups-pdf ha acabado de escribirlo.
inline QString esperaPdf(const QString& marca)
{
    const QDir salida(carpetaSalida());
    QDeadlineTimer limite(180000);
    qint64 tamano = -1;
    while (!limite.hasExpired()) {
        for (const QFileInfo& f : salida.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            if (f.fileName().contains(marca) && f.size() > 0) {
                // Con la máquina cargada cups-pdf puede pararse a medio
                // escribir: el PDF está entero cuando acaba en %%EOF.
                if (f.size() == tamano && terminado(f.absoluteFilePath()))
                    return f.absoluteFilePath();
                tamano = f.size();
            }
        QThread::msleep(500);
    }
    return {};
}

struct Pagina {
    QString texto;
    QString codigo; // el texto del código de barras de la página, o vacío
};

inline QList<Pagina> paginas(const QString& pdf)
{
    QTemporaryDir dir;
    // Los códigos van en el documento a 96 puntos por pulgada, un punto por
    // módulo; a 384 cada módulo son 4 píxeles justos. Con otra resolución los
    // módulos salen desiguales y el lector puede ver un símbolo de más.
    ejecuta(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("384"), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("p"))});
    QStringList imagenes = QDir(dir.path()).entryList({QStringLiteral("p*.png")}, QDir::Files, QDir::Name);
    QList<Pagina> lista;
    for (int i = 0; i < imagenes.size(); ++i) {
        Pagina p;
        p.texto = QString::fromUtf8(ejecuta(QStringLiteral("pdftotext"),
                                            {QStringLiteral("-f"), QString::number(i + 1), QStringLiteral("-l"),
                                             QString::number(i + 1), QStringLiteral("-layout"), pdf,
                                             QStringLiteral("-")}));
        int codigo = 0;
        // Sin las pasadas reducidas del lector: en alguna de ellas ve, encima
        // del símbolo, otro que no existe, y su texto se añade al leído.
        const QByteArray leido = ejecuta(QStringLiteral("ZXingReader"),
                                         {QStringLiteral("-bytes"), QStringLiteral("-noscale"), QStringLiteral("-format"),
                                          QStringLiteral("PDF417"), dir.filePath(imagenes[i])},
                                         &codigo);
        if (codigo == 0)
            p.codigo = QString::fromLatin1(leido);
        lista << p;
    }
    return lista;
}

} // namespace impresora_pdf
