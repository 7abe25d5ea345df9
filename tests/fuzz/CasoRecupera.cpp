/*
 * Builds one recovery scenario from arbitrary bytes and checks ParSolicitud::Recupera against it.
 * A Lector hands out the bytes in order, and each choice consumes some of them: the locking mode,
 * which old files existed, how far the interrupted save got, whose record it carries, and up to
 * three damages. The scenario is laid out under raiz/caso/ with plain POSIX calls. The pair
 * a.doc/a.xml and the hidden folder are then snapshotted with estado and contenido, recovery runs
 * twice, and the outcome is compared with what the stage and the damages allow. The tree is wiped
 * on entry and again by a scope guard on every return.
 */
#include "CasoRecupera.h"

#include "documents/ParSolicitud.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Los bytes del caso, uno a uno; acabados, todo es cero.
class Lector {
public:
    // Keeps only the pointer, so the buffer must outlive the reader; the position starts at 0 and
    // only moves forward.
    Lector(const uint8_t* datos, size_t largo)
        : m_datos(datos)
        , m_largo(largo)
    {
    }
    // Past the end it returns 0 without advancing, so a short input picks the first option of
    // every later choice: hasta gives 0, si gives false and trozo gives an empty piece.
    uint8_t byte() { return m_pos < m_largo ? m_datos[m_pos++] : 0; }
    bool si() { return byte() & 1; }
    // Maps one byte onto 0..n-1 by modulo; for example byte 13 with n 9 gives 4.
    int hasta(int n) { return byte() % n; }
    QByteArray trozo(int maximo)
    {
        QByteArray t;
        // The length is drawn first, from 0 to maximo inclusive; with maximo 80, a length byte of
        // 200 gives 200 % 81 = 38 data bytes.
        for (int n = hasta(maximo + 1); n > 0; --n)
            t += char(byte());
        return t;
    }

private:
    const uint8_t* m_datos;
    size_t m_largo;
    size_t m_pos = 0;
};

QByteArray local(const QString& ruta)
{
    return QFile::encodeName(ruta);
}

// Como la escribe el guardado en sus marcas.
QByteArray identidad(const QString& ruta)
{
    // Joins inode, size and modification seconds and nanoseconds with colons, without following
    // links; a missing path gives "-" and anything that is not a regular file gives "*".
    struct stat e {};
    if (::lstat(local(ruta).constData(), &e) != 0)
        return "-";
    if (!S_ISREG(e.st_mode))
        return "*";
    return QByteArray::number(quint64(e.st_ino)) + ':' + QByteArray::number(quint64(e.st_size)) + ':'
           + QByteArray::number(quint64(e.st_mtim.tv_sec)) + ':' + QByteArray::number(quint64(e.st_mtim.tv_nsec));
}

// Lo que hay en una ruta, para comparar antes y después.
QByteArray estado(const QString& ruta)
{
    // Links are checked before anything is opened, so a link is recorded by its target text rather
    // than by what it points to, and a FIFO is reported as @especial instead of being opened for
    // reading.
    struct stat e {};
    if (::lstat(local(ruta).constData(), &e) != 0)
        return "@no";
    if (S_ISLNK(e.st_mode))
        return "@enlace:" + local(QFile::symLinkTarget(ruta));
    if (S_ISDIR(e.st_mode))
        return "@carpeta";
    if (!S_ISREG(e.st_mode))
        return "@especial";
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("@ilegible");
}

// Los nombres y estados de lo que hay dentro de una carpeta.
QByteArray contenido(const QString& carpeta)
{
    // The folder's own state heads the text and its entries follow sorted by name, hidden ones
    // included, so two snapshots are equal only if names and states all match; a missing folder
    // gives just "@no" and no entries.
    QByteArray todo = estado(carpeta) + '\n';
    const QStringList nombres =
        QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& nombre : nombres)
        todo += local(nombre) + '=' + estado(carpeta + u'/' + nombre) + '\n';
    return todo;
}

// Sin seguir enlaces ni esperar a una tubería: lo que se escribe es el caso,
// nunca lo que queda fuera de él.
void escribe(const QString& ruta, const QByteArray& bytes)
{
    // O_NOFOLLOW makes open fail on a symlink and O_NONBLOCK keeps it from waiting on a FIFO; if
    // open fails nothing is written, so a damage that replaced the path stays as it is.
    const int fd = ::open(local(ruta).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return;
    struct stat e {};
    // Only a regular file receives the bytes, and a short write is not retried.
    if (::fstat(fd, &e) == 0 && S_ISREG(e.st_mode) && ::write(fd, bytes.constData(), bytes.size()) < 0)
        std::perror("escribe");
    ::close(fd);
}

// Uses lstat, so a symlink to a regular file does not count.
bool esFichero(const QString& ruta)
{
    struct stat e {};
    return ::lstat(local(ruta).constData(), &e) == 0 && S_ISREG(e.st_mode);
}

// Otro fichero con el mismo nombre, como lo deja un guardado posterior.
void sustituye(const QString& ruta, const QByteArray& bytes)
{
    // Writing to a sibling and renaming it over the path gives the path a new inode, so its
    // identidad no longer matches what a marker recorded, even when the bytes would be the same.
    escribe(ruta + QStringLiteral(".otro"), bytes);
    std::rename(local(ruta + QStringLiteral(".otro")).constData(), local(ruta).constData());
}

void quita(const QString& ruta)
{
    // A symlink to a folder is removed as a link, so the recursive removal never enters the link's
    // target.
    if (QFileInfo(ruta).isDir() && !QFileInfo(ruta).isSymLink())
        QDir(ruta).removeRecursively();
    else
        QFile::remove(ruta);
}

QByteArray primeraLinea(const char* ruta)
{
    QFile f(QString::fromLatin1(ruta));
    return f.open(QIODevice::ReadOnly) ? f.readLine(256).trimmed() : QByteArray();
}

QByteArray maquina()
{
    // Falls back to the second file only when the first yields an empty line; if both are empty,
    // maquina() is empty and consta below is false.
    const QByteArray m = primeraLinea("/etc/machine-id");
    return m.isEmpty() ? primeraLinea("/var/lib/dbus/machine-id") : m;
}

// Quién guarda, como lo apunta el guardado en su carpeta oculta.
enum Registro { SinRegistro, Muerto, EsteProceso, OtroVivo, Ajeno, Registros };

// Un proceso vivo de esta máquina, como lo apunta él mismo.
QByteArray registroDe(pid_t pid)
{
    // Builds the record lines for a process: machine id, boot id, the pid namespace link of this
    // process, the pid, and the process start time.
    char espacio[64] = {};
    // readlink does not terminate the text, so the returned length is used, and a failure (-1) is
    // clamped to an empty piece.
    const ssize_t n = ::readlink("/proc/self/ns/pid", espacio, sizeof espacio - 1);
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A process that no longer exists gives an empty record, which the vive check below rejects.
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray linea = stat.readAll();
    // Fields are counted from after the last ')', so a command name that contains spaces or
    // parentheses cannot shift them; index 19 from the state field is the start time in the
    // proc(5) layout.
    const QByteArray inicio = linea.mid(linea.lastIndexOf(')') + 2).split(' ').value(19);
    return maquina() + '\n' + primeraLinea("/proc/sys/kernel/random/boot_id") + '\n'
           + QByteArray(espacio, qMax<ssize_t>(n, 0)) + '\n' + QByteArray::number(pid) + '\n' + inicio + '\n';
}

QByteArray registro(int cual)
{
    // EsteProceso and OtroVivo read this process and its parent live; Muerto and Ajeno are fixed
    // texts; any other value, SinRegistro included, gives an empty record.
    switch (cual) {
    case Muerto: // esta máquina en un arranque anterior
        return maquina() + "\n00000000-0000-0000-0000-000000000000\npid:[1]\n1\n1\n";
    case EsteProceso: return registroDe(::getpid());
    case OtroVivo: return registroDe(::getppid());
    case Ajeno: return "otra-maquina\notro-arranque\npid:[1]\n1\n1\n";
    default: return {};
    }
}

// Snapshot of a.doc and a.xml as estado texts; equality compares both members, and texto renders
// them for failure messages.
struct Par {
    QByteArray doc, xml;
    bool operator==(const Par&) const = default;
    QByteArray texto() const { return "(" + doc + ", " + xml + ")"; }
};

} // namespace

// Returns an empty string when every check holds; otherwise it returns the first failed check,
// followed by the case summary and the three snapshots.
QString PruebaRecupera(const QString& raiz, const uint8_t* datos, size_t largo)
{
    Lector l(datos, largo);
    // base is the case root, c the requests folder holding both pairs, and o the hidden folder of
    // the interrupted save.
    const QString base = raiz + QStringLiteral("/caso/");
    const QString c = base + QStringLiteral("solicitudes/");
    const QString o = c + QStringLiteral(".guardando-caso/");
    QDir(base).removeRecursively();
    QDir().mkpath(c);
    // The guard also unsets the variable, so a case that ran without locking does not pass that
    // setting to the next one, even when a check returns early.
    const auto limpia = qScopeGuard([&] {
        qunsetenv("ORMEDAL_PRUEBA_SIN_BLOQUEO");
        QDir(base).removeRecursively();
    });
    QByteArray caso;
    // Re-reads the disk on every call, so each snapshot reflects the moment it was taken.
    const auto par = [&] { return Par{estado(c + QStringLiteral("a.doc")), estado(c + QStringLiteral("a.xml"))}; };
    // The other pair and the file outside the requests folder; recovery must leave their joined
    // states exactly as deFuera recorded them.
    const auto ajeno = [&] {
        return estado(c + QStringLiteral("b.doc")) + estado(c + QStringLiteral("b.xml"))
               + estado(base + QStringLiteral("fuera.xml"));
    };

    // El par guardado antes del guardado interrumpido, y lo que no es de él.
    const bool sinBloqueo = l.si();
    const bool habiaDoc = l.si();
    const bool habiaXml = l.si();
    escribe(base + QStringLiteral("fuera.xml"), "fuera");
    escribe(c + QStringLiteral("b.doc"), "b doc");
    escribe(c + QStringLiteral("b.xml"), "b xml");
    if (habiaDoc)
        escribe(c + QStringLiteral("a.doc"), "doc viejo");
    if (habiaXml)
        escribe(c + QStringLiteral("a.xml"), "xml viejo");
    // Read back from disk, so an old file that was never written appears as "@no", and the
    // expected-pair checks accept its absence.
    const Par viejo = par();
    const Par nuevo{"doc nuevo", "xml nuevo"};
    const QByteArray deFuera = ajeno();

    // El guardado, hasta el paso en que murió: 0 no empezó; 1 carpeta; 2 el
    // documento; 3 el XML; 4 la marca; 5 el XML puesto; 6 los dos puestos;
    // 7 el documento no se pudo poner y está la marca de deshacer; 8 deshecho.
    const int etapa = l.hasta(9);
    // quien picks the record written to proceso; SinRegistro leaves that file out even when the
    // folder exists.
    const int quien = l.hasta(Registros);
    // Readable summary of every choice; each damage appends to it, and it appears in failure
    // messages.
    caso += "etapa " + QByteArray::number(etapa) + (sinBloqueo ? ", sin bloqueo" : "") + ", registro "
            + QByteArray::number(quien) + (habiaDoc ? ", había doc" : "") + (habiaXml ? ", había xml" : "");
    const QString docNuevo = o + QStringLiteral("a.doc"), xmlNuevo = o + QStringLiteral("a.xml");
    if (etapa >= 1) {
        QDir().mkpath(o);
        if (quien != SinRegistro)
            escribe(o + QStringLiteral("proceso"), registro(quien));
    }
    if (etapa >= 2)
        escribe(docNuevo, nuevo.doc);
    if (etapa >= 3)
        escribe(xmlNuevo, nuevo.xml);
    QByteArray listo;
    // From stage 4 the marker lists a.doc, then for the doc and the xml the current identity
    // followed by the staged one; with habiaXml the current a.xml is first hard-linked as
    // anterior.xml so an undo can restore it by renaming.
    if (etapa >= 4) {
        if (habiaXml)
            ::link(local(c + QStringLiteral("a.xml")).constData(),
                   local(o + QStringLiteral("anterior.xml")).constData());
        // A missing old doc gives "-" as its current identity, and the hard link does not alter
        // a.xml's inode, size or mtime.
        listo = "a.doc\n" + identidad(c + QStringLiteral("a.doc")) + ' ' + identidad(docNuevo) + '\n'
                + identidad(c + QStringLiteral("a.xml")) + ' ' + identidad(xmlNuevo) + '\n';
        escribe(o + QStringLiteral("listo"), listo);
    }
    // From stage 5 the staged XML moves into place; only stage 6 also moves the document, so at
    // stages 7 and 8 the staged doc is still in o.
    if (etapa >= 5)
        std::rename(local(xmlNuevo).constData(), local(c + QStringLiteral("a.xml")).constData());
    if (etapa == 6)
        std::rename(local(docNuevo).constData(), local(c + QStringLiteral("a.doc")).constData());
    // The undo marker starts with a line saying whether an old XML was kept, then repeats listo;
    // it is written before listo is removed.
    if (etapa >= 7) {
        escribe(o + QStringLiteral("deshacer"), (habiaXml ? "1\n" : "0\n") + listo);
        QFile::remove(o + QStringLiteral("listo"));
    }
    // Stage 8 finishes the undo: the old XML comes back from anterior.xml, or the placed XML is
    // deleted when there was none.
    if (etapa == 8) {
        if (habiaXml)
            std::rename(local(o + QStringLiteral("anterior.xml")).constData(),
                        local(c + QStringLiteral("a.xml")).constData());
        else
            QFile::remove(c + QStringLiteral("a.xml"));
    }

    // Los estropicios.
    const QStringList sitios{o + QStringLiteral("a.doc"),   o + QStringLiteral("a.xml"),
                             o + QStringLiteral("anterior.xml"), o + QStringLiteral("listo"),
                             o + QStringLiteral("deshacer"), o + QStringLiteral("proceso"),
                             c + QStringLiteral("a.doc"),   c + QStringLiteral("a.xml")};
    const QStringList nombres{QStringLiteral("listo"), QStringLiteral("deshacer"), QStringLiteral("anterior.xml"),
                              QStringLiteral("a.doc"), QStringLiteral("a.xml"),    QStringLiteral("proceso")};
    // Chosen once before the damages: the undo marker if it exists, else the ready one; before
    // stage 4 neither exists and esFichero makes damages 0 to 2 do nothing.
    const QString marca = o + (QFileInfo::exists(o + QStringLiteral("deshacer")) ? QStringLiteral("deshacer")
                                                                                  : QStringLiteral("listo"));
    int estropicios = 0;
    bool marcaCambiada = false; // con un byte cambiado, una marca puede seguir siendo válida
    // Zero to three damages, each picked by one byte modulo 9.
    for (int veces = l.hasta(4); veces > 0; --veces) {
        ++estropicios;
        const int cual = l.hasta(9);
        caso += "; estropicio " + QByteArray::number(cual);
        switch (cual) {
        case 0: // la marca, con bytes al azar
            if (esFichero(marca))
                escribe(marca, l.trozo(80));
            break;
        case 1: { // la marca con un byte cambiado
            QByteArray bytes = estado(marca);
            if (esFichero(marca) && !bytes.isEmpty()) {
                // The position is taken modulo the current size, so size 40 and byte 45 change
                // index 5; the new byte may equal the old one.
                bytes[l.hasta(int(bytes.size()))] = char(l.byte());
                escribe(marca, bytes);
                marcaCambiada = true;
            }
            break;
        }
        case 2: // la marca cortada
            if (esFichero(marca))
                escribe(marca, estado(marca).left(l.hasta(int(QFileInfo(marca).size()) + 1)));
            break;
        case 3: // falta algo
            quita(sitios[l.hasta(sitios.size())]);
            break;
        case 4: { // en su lugar hay una carpeta, una tubería o un enlace
            const QString sitio = sitios[l.hasta(sitios.size())];
            // Skips when the parent folder is missing, such as o before stage 1, so mkpath cannot
            // create the hidden folder on its own.
            if (!QFileInfo(QFileInfo(sitio).absolutePath()).isDir())
                break;
            quita(sitio);
            switch (l.hasta(4)) {
            case 0: QDir().mkpath(sitio); break;
            case 1: ::mkfifo(local(sitio).constData(), 0600); break;
            // One link targets fuera.xml outside the requests folder, the other the relative name
            // b.xml, which resolves against the link's own folder.
            case 2: ::symlink(local(base + QStringLiteral("fuera.xml")).constData(), local(sitio).constData()); break;
            default: ::symlink("b.xml", local(sitio).constData()); break;
            }
            break;
        }
        case 5: // otro guardado puso después su documento o su XML
            if (l.si())
                sustituye(c + QStringLiteral("a.doc"), "doc otro");
            else
                sustituye(c + QStringLiteral("a.xml"), "xml otro");
            break;
        case 6: { // un fichero de más en la carpeta oculta
            // Slashes and NULs become underscores so the name stays a single entry inside o;
            // empty, "." and ".." are skipped.
            QByteArray nombre = l.trozo(12).replace('/', '_').replace('\0', '_');
            if (QFileInfo(o).isDir() && !nombre.isEmpty() && nombre != "." && nombre != "..")
                escribe(o + QFile::decodeName(nombre), l.trozo(40));
            break;
        }
        case 7: { // otra carpeta oculta, con basura que parece del programa
            const QString otra = c + QStringLiteral(".guardando-zz/");
            QDir().mkpath(otra);
            QByteArray texto;
            switch (l.hasta(3)) {
            case 0: texto = l.trozo(60); break;
            case 1:
                // Marker-like lines whose identities take numbers from the input, placed in a
                // second hidden folder that recovery must not treat as the pair's.
                texto = "a.doc\n- " + QByteArray::number(l.byte()) + ":9:1:1\n- 1:9:1:" + QByteArray::number(l.byte())
                        + '\n';
                break;
            default:
                texto = QByteArray(l.si() ? "1" : "0") + "\na.doc\n- 1:9:1:1\n- " + QByteArray::number(l.byte())
                        + ":9:1:1\n";
                break;
            }
            escribe(otra + nombres[l.hasta(nombres.size())], texto);
            break;
        }
        default: { // la misma ruta con otra hora de modificación
            // UTIME_OMIT keeps the access time; the modification time becomes 10^9 plus one byte
            // in seconds, with another byte in nanoseconds, set on the link itself, so identidad
            // changes while the bytes stay the same.
            const struct timespec horas[2] = {{0, UTIME_OMIT}, {1000000000 + l.byte(), l.byte()}};
            ::utimensat(AT_FDCWD, local(sitios[l.hasta(sitios.size())]).constData(), horas, AT_SYMLINK_NOFOLLOW);
            break;
        }
        }
    }

    // Quién guardaba, visto por el arranque.
    const QByteArray apuntado = estado(o + QStringLiteral("proceso"));
    // True only when the record equals the fixed Muerto text and the machine id is known.
    const bool consta = !maquina().isEmpty() && apuntado == registro(Muerto);
    // Con bloqueo, los de este proceso esperan a él: lo que dejó, se toca.
    const bool vive = apuntado == registro(OtroVivo) && !apuntado.isEmpty();
    // Without locking, only a save recorded as Muerto may be recovered; with locking, anything not
    // held by the living parent may be. For example, OtroVivo with locking gives seToca false, so
    // recovery must change nothing.
    const bool seToca = sinBloqueo ? consta : !vive;

    const Par antes = par();
    const QByteArray ocultaAntes = contenido(o);
    // Set after the snapshots and before the two recovery runs; the scope guard removes it.
    if (sinBloqueo)
        qputenv("ORMEDAL_PRUEBA_SIN_BLOQUEO", "ENOLCK");
    // tras and ocultaTras are taken after the first run and otraVez after the second, which must
    // leave the pair unchanged.
    ParSolicitud::Recupera(c);
    const Par tras = par();
    const QByteArray ocultaTras = contenido(o);
    ParSolicitud::Recupera(c);
    const Par otraVez = par();

    const auto falla = [&](const QByteArray& que) {
        return QString::fromUtf8(que + " [" + caso + "] antes " + antes.texto() + ", tras " + tras.texto()
                                 + ", otra vez " + otraVez.texto());
    };
    if (ajeno() != deFuera)
        return falla("se tocó lo que no es del par");
    if (!(otraVez == tras))
        return falla("la segunda recuperación cambió el par");
    // An untouchable save must leave the pair and the hidden folder's listing exactly as they
    // were.
    if (!seToca) {
        if (!(tras == antes) || ocultaTras != ocultaAntes)
            return falla("se tocó el guardado de un proceso que vive o del que no consta que murió");
        return {};
    }
    // With no damage the result is exact: stages 4 to 6 have a complete ready marker, so the new
    // pair is expected; every other stage expects the old pair, and o must be gone.
    if (estropicios == 0) {
        const Par esperado = etapa >= 4 && etapa <= 6 ? nuevo : viejo;
        if (!(tras == esperado))
            return falla("no quedó el par " + esperado.texto());
        if (QFileInfo::exists(o))
            return falla("quedó la carpeta oculta");
        return {};
    }
    // When no marker byte was altered, damages may only leave the pair as it was, or whole as the
    // old or the new pair.
    if (!marcaCambiada) {
        if (!(tras == antes || tras == viejo || tras == nuevo))
            return falla("el par no quedó ni como estaba ni entero");
        return {};
    }
    // An altered marker may still validate, so each file only has to match one of the known
    // versions, and the XML may also be missing.
    const QByteArrayList docs{antes.doc, viejo.doc, nuevo.doc};
    const QByteArrayList xmls{antes.xml, viejo.xml, nuevo.xml, "@no"};
    if (!docs.contains(tras.doc) || !xmls.contains(tras.xml))
        return falla("el par quedó con algo que no es de él");
    return {};
}
