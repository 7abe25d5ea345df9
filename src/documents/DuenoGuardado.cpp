#include "DuenoGuardado.h"

#include "MarcasPar.h"

#include <QFile>
#include <QList>

#include <unistd.h>

namespace guardado {

namespace {

QByteArray primeraLinea(const char* ruta)
{
    QFile f(QString::fromLatin1(ruta));
    return f.open(QIODevice::ReadOnly) ? f.readLine(256).trimmed() : QByteArray();
}

struct EstadoProceso {
    bool existe = false;
    QByteArray inicio; // en tics desde el arranque de la máquina
};

EstadoProceso estadoDe(const QByteArray& pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray linea = f.read(4096);
    const qsizetype fin = linea.lastIndexOf(')');
    if (fin < 0)
        return {};
    // Tras el nombre: el estado es el campo 3 y el inicio el 22. Un proceso
    // que ha muerto y nadie ha recogido ya no guarda nada.
    const QList<QByteArray> campos = linea.mid(fin + 2).split(' ');
    if (campos.size() < 20 || campos[0] == "Z" || campos[0] == "X")
        return {};
    return {true, campos[19]};
}

struct Dueno {
    QByteArray maquina, arranque, espacio, pid, inicio;

    QByteArray texto() const
    {
        return maquina + '\n' + arranque + '\n' + espacio + '\n' + pid + '\n' + inicio + '\n';
    }
};

const Dueno& esteProceso()
{
    static const Dueno yo = [] {
        Dueno d;
        d.maquina = primeraLinea("/etc/machine-id");
        if (d.maquina.isEmpty())
            d.maquina = primeraLinea("/var/lib/dbus/machine-id");
        d.arranque = primeraLinea("/proc/sys/kernel/random/boot_id");
        // Otro espacio de procesos (un contenedor) no ve los de este.
        char espacio[64];
        const ssize_t n = ::readlink("/proc/self/ns/pid", espacio, sizeof espacio);
        if (n > 0 && n < qsizetype(sizeof espacio))
            d.espacio = QByteArray(espacio, n);
        d.pid = QByteArray::number(::getpid());
        d.inicio = estadoDe(d.pid).inicio;
        return d;
    }();
    return yo;
}

} // namespace

QByteArray TextoDeEsteProceso()
{
    return esteProceso().texto();
}

Vida VidaDelDueno(const QString& ruta)
{
    const auto datos = LeeCorto(ruta);
    if (!datos)
        return IdentidadDe(ruta).tipo == Identidad::Ausente ? Vida::SinDueno : Vida::Desconocida;
    // Cinco líneas, cada una con su salto: menos es un registro a medio escribir.
    if (datos->count('\n') < 5)
        return Vida::SinDueno;
    const QList<QByteArray> lineas = datos->split('\n');
    if (lineas.size() != 6)
        return Vida::Desconocida;
    const Dueno suyo{lineas[0], lineas[1], lineas[2], lineas[3], lineas[4]};
    const Dueno& yo = esteProceso();
    if (suyo.texto() != *datos || yo.arranque.isEmpty())
        return Vida::Desconocida;
    if (suyo.arranque == yo.arranque) {
        bool esNumero = false;
        suyo.pid.toUInt(&esNumero);
        if (suyo.espacio != yo.espacio || yo.espacio.isEmpty() || !esNumero)
            return Vida::Desconocida;
        if (suyo.pid == yo.pid && suyo.inicio == yo.inicio)
            return Vida::Propio;
        const EstadoProceso estado = estadoDe(suyo.pid);
        return estado.existe && estado.inicio == suyo.inicio ? Vida::Vivo : Vida::Muerto;
    }
    return !yo.maquina.isEmpty() && suyo.maquina == yo.maquina ? Vida::Muerto : Vida::Desconocida;
}

} // namespace guardado
