#pragma once

// Lo que las pruebas miran de los procesos que arrancan (LibreOffice sobre
// todo), leído de /proc.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSet>
#include <QStringList>

#include <unistd.h>

namespace procesos_prueba {

// Los argumentos, separados por '\0'.
inline QByteArray argumentosDe(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Vivo: existe y no es un proceso acabado a la espera de que lo recojan.
inline bool vivo(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray campos = stat.readAll();
    const qsizetype fin = campos.lastIndexOf(')');
    return fin >= 0 && campos.mid(fin + 2, 1) != "Z";
}

// Detenido (por una señal de parada, SIGSTOP).
inline bool detenido(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray campos = stat.readAll();
    const qsizetype fin = campos.lastIndexOf(')');
    return fin >= 0 && campos.mid(fin + 2, 1) == "T";
}

// Los procesos vivos (salvo este) que llevan el texto entre sus argumentos.
inline QList<qint64> procesosCon(const QByteArray& texto)
{
    QList<qint64> pids;
    for (const QString& n : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (const qint64 pid = n.toLongLong(); pid > 0 && pid != ::getpid() && argumentosDe(pid).contains(texto)
                                                && vivo(pid))
            pids << pid;
    return pids;
}

// Las rutas de los tubos de LibreOffice (OSL_PIPE_...) en que escucha un proceso.
inline QStringList tubosDe(qint64 pid)
{
    QSet<QByteArray> inodos;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
        const QByteArray destino = QFile::encodeName(QFile::symLinkTarget(fds.filePath(fd))).split('/').last();
        if (destino.startsWith("socket:["))
            inodos << destino.mid(8).chopped(1);
    }
    QFile tabla(QStringLiteral("/proc/net/unix"));
    if (!tabla.open(QIODevice::ReadOnly))
        return {};
    QStringList rutas;
    for (const QByteArray& linea : tabla.readAll().split('\n')) {
        const QList<QByteArray> campos = linea.simplified().split(' ');
        if (campos.size() >= 8 && inodos.contains(campos[6]) && campos[7].contains("OSL_PIPE_"))
            rutas << QFile::decodeName(campos[7]);
    }
    rutas.removeDuplicates();
    return rutas;
}

} // namespace procesos_prueba
