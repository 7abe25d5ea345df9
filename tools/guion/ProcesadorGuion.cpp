/*
 * Acts as the word processor for script runs: installation and version come from the real
 * LibreOffice service, while printing turns each document into a numbered PDF in a folder. Each
 * print takes its number under a mutex, converts the document inside a temporary folder next to
 * the output, and then renames the result into place. Showing a document only writes a line.
 */
#include "ProcesadorGuion.h"

#include "Salida.h"

#include "plataforma/procesador/ErroresProcesador.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QTemporaryDir>

using namespace plataforma::procesador;

ProcesadorGuion::ProcesadorGuion(QString carpetaImpresos)
    : m_carpeta(std::move(carpetaImpresos))
{
}

bool ProcesadorGuion::instalado()
{
    return m_libreOffice.instalado();
}

QString ProcesadorGuion::version()
{
    return m_libreOffice.version();
}

void ProcesadorGuion::compruebaImpresion()
{
    if (!instalado())
        throw errorProcesador(Err::NoSePuedeIniciar);
}

void ProcesadorGuion::imprime(const QString& documento, const QString&)
{
    int numero;
    {
        // El número se toma al empezar: es el orden en que se imprimió.
        QMutexLocker bloqueo(&m_mutex);
        // The counter is incremented under the lock, so concurrent prints get distinct numbers.
        numero = ++m_impresos;
    }
    if (!QDir().mkpath(m_carpeta))
        throw errorProcesador(Err::ErrorEscritura);
    // La conversión se hace al lado, para que el PDF aparezca entero de una vez.
    QTemporaryDir conversion(QDir(m_carpeta).filePath(QStringLiteral(".conversion-XXXXXX")));
    if (!conversion.isValid())
        throw errorProcesador(Err::ErrorEscritura);
    const QString pdf = ServicioLibreOffice::convierteAPdf(documento, conversion.path());
    // The field width is a minimum: print 7 becomes "007.pdf" and print 1000 becomes "1000.pdf".
    const QString destino = QDir(m_carpeta).filePath(QStringLiteral("%1.pdf").arg(numero, 3, 10, QLatin1Char('0')));
    // An older file with the same name is removed first, because QFile::rename does not overwrite
    // an existing file.
    QFile::remove(destino);
    if (!QFile::rename(pdf, destino))
        throw errorProcesador(Err::ErrorEscritura);
}

void ProcesadorGuion::muestra(const QString& documento)
{
    Salida::Escribe(QStringLiteral("MUESTRA %1").arg(documento));
}
