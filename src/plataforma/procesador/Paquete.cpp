#include "Paquete.h"

#include "ErroresProcesador.h"
#include "plataforma/nucleo/EscribeFichero.h"

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <zip.h>

namespace plataforma::procesador {

namespace {

// Cierra el zip al salir de ámbito, pase lo que pase.
struct ZipAbierto {
    zip_t* zip = nullptr;
    ~ZipAbierto()
    {
        if (zip)
            zip_discard(zip);
    }
};

bool esImagen(const QString& nombre)
{
    return nombre.startsWith(QLatin1String("word/media/"));
}

ErrorPrograma parteDemasiadoGrande(const QString& nombre)
{
    return errorProcesador(Err::ArchivoDanado,
                           QStringLiteral("El archivo parece estar dañado: su parte %1 pasa de %2 MB al descomprimirla.")
                               .arg(nombre)
                               .arg(Paquete::MaximoParte >> 20));
}

// Lee una parte sin fiarse del tamaño que declara el zip: se para en cuanto
// pasa del máximo, y una parte que da más o menos de lo declarado está dañada.
QByteArray leeParte(zip_t* zip, zip_int64_t indice, const zip_stat_t& st, const QString& nombre)
{
    const bool conTamano = (st.valid & ZIP_STAT_SIZE) != 0;
    if (conTamano && st.size > zip_uint64_t(Paquete::MaximoParte))
        throw parteDemasiadoGrande(nombre);
    zip_file_t* f = zip_fopen_index(zip, indice, 0);
    if (!f)
        throw errorProcesador(Err::ArchivoDanado);
    const auto cierra = qScopeGuard([f] { zip_fclose(f); });

    // Un byte más de lo declarado: así se ve que la parte acaba donde dice
    // sin otra reserva.
    QByteArray contenido(conTamano ? qsizetype(st.size) + 1 : 64 * 1024, Qt::Uninitialized);
    qsizetype leidos = 0;
    for (;;) {
        if (leidos == contenido.size()) {
            if (leidos > Paquete::MaximoParte)
                throw parteDemasiadoGrande(nombre);
            contenido.resize(std::min(2 * leidos, Paquete::MaximoParte + 1));
        }
        const zip_int64_t n = zip_fread(f, contenido.data() + leidos, zip_uint64_t(contenido.size() - leidos));
        if (n < 0)
            throw errorProcesador(Err::ArchivoDanado);
        if (n == 0)
            break;
        leidos += qsizetype(n);
    }
    if (conTamano && zip_uint64_t(leidos) != st.size)
        throw errorProcesador(Err::ArchivoDanado);
    contenido.truncate(leidos);
    return contenido;
}

} // namespace

Paquete Paquete::lee(const QString& ruta)
{
    QFile fichero(ruta);
    if (!fichero.exists())
        throw errorProcesador(Err::ArchivoNoEncontrado);
    if (!fichero.open(QIODevice::ReadOnly))
        throw errorProcesador(Err::ArchivoNoAbierto);
    const QByteArray bytes = fichero.readAll();

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* fuente = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &error);
    ZipAbierto z;
    if (fuente)
        z.zip = zip_open_from_source(fuente, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!z.zip) {
        if (fuente)
            zip_source_free(fuente);
        throw errorProcesador(Err::ArchivoDanado);
    }

    Paquete paquete;
    const zip_int64_t n = zip_get_num_entries(z.zip, 0);
    paquete.m_partes.reserve(static_cast<size_t>(n));
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z.zip, i, 0, &st) != 0)
            throw errorProcesador(Err::ArchivoDanado);
        const QString nombre = QString::fromUtf8(st.name);
        if (nombre.endsWith(u'/'))
            continue;
        paquete.m_partes.emplace_back(nombre, leeParte(z.zip, i, st, nombre));
    }
    return paquete;
}

void Paquete::escribe(const QString& ruta) const
{
    // El zip se arma en memoria y se escribe con EscribeFichero: un fallo a
    // medias (disco lleno) deja el documento anterior tal como estaba y llega
    // a quien guarda con el error del sistema.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* destino = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!destino)
        throw errorProcesador(Err::ErrorEscritura);
    zip_source_keep(destino);
    zip_t* zip = zip_open_from_source(destino, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!zip) {
        zip_source_free(destino);
        throw errorProcesador(Err::ErrorEscritura);
    }
    bool bien = true;
    for (const auto& [nombre, contenido] : m_partes) {
        zip_source_t* s = zip_source_buffer(zip, contenido.constData(), contenido.size(), 0);
        const QByteArray n = nombre.toUtf8();
        const zip_int64_t idx = s ? zip_file_add(zip, n.constData(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            if (s)
                zip_source_free(s);
            bien = false;
            break;
        }
        // Los mapas de bits comprimen bien, pero a poco nivel basta: el
        // tiempo de guardar cuenta más que unos kilobytes.
        zip_set_file_compression(zip, idx, ZIP_CM_DEFLATE, esImagen(nombre) ? 1 : 6);
    }
    if (!bien || zip_close(zip) != 0) {
        // Si zip_close falla, el archivo sigue abierto y hay que soltarlo.
        zip_discard(zip);
        zip_source_free(destino);
        throw errorProcesador(Err::ErrorEscritura);
    }

    QByteArray bytes;
    bool leido = false;
    zip_stat_t st;
    if (zip_source_stat(destino, &st) == 0 && zip_source_open(destino) == 0) {
        bytes.resize(static_cast<qsizetype>(st.size));
        leido = zip_source_read(destino, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size);
        zip_source_close(destino);
    }
    zip_source_free(destino);
    if (!leido)
        throw errorProcesador(Err::ErrorEscritura);

    EscribeFichero(ruta, bytes);
}

bool Paquete::contiene(const QString& nombre) const
{
    for (const auto& p : m_partes)
        if (p.first == nombre)
            return true;
    return false;
}

const QByteArray& Paquete::parte(const QString& nombre) const
{
    for (const auto& p : m_partes)
        if (p.first == nombre)
            return p.second;
    throw errorProcesador(Err::ArchivoDanado);
}

void Paquete::ponParte(const QString& nombre, QByteArray contenido)
{
    for (auto& p : m_partes)
        if (p.first == nombre) {
            p.second = std::move(contenido);
            return;
        }
    m_partes.emplace_back(nombre, std::move(contenido));
}

} // namespace plataforma::procesador
