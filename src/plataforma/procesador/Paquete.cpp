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

ErrorPrograma documentoDemasiadoGrande()
{
    return errorProcesador(Err::ArchivoDanado,
                           QStringLiteral("El archivo parece estar dañado: sus partes pasan de %1 MB al descomprimirlas.")
                               .arg(Paquete::MaximoTotal >> 20));
}

// Lee una parte sin fiarse del tamaño que declara el zip: se para en cuanto
// pasa de lo declarado o, si no declara nada, del máximo de una parte o de lo
// que queda del total; una parte que da más o menos de lo declarado está dañada.
QByteArray leeParte(zip_t* zip, zip_int64_t indice, const zip_stat_t& st, const QString& nombre, qsizetype queda)
{
    const bool conTamano = (st.valid & ZIP_STAT_SIZE) != 0;
    const qsizetype tope = conTamano ? qsizetype(st.size) : std::min(Paquete::MaximoParte, queda);
    if (tope > queda)
        throw documentoDemasiadoGrande();
    zip_file_t* f = zip_fopen_index(zip, indice, 0);
    if (!f)
        throw errorProcesador(Err::ArchivoDanado);
    const auto cierra = qScopeGuard([f] { zip_fclose(f); });

    // Un byte más del tope: así se ve que la parte acaba donde debe sin otra
    // reserva.
    QByteArray contenido(conTamano ? tope + 1 : std::min<qsizetype>(64 * 1024, tope + 1), Qt::Uninitialized);
    qsizetype leidos = 0;
    for (;;) {
        if (leidos == contenido.size()) {
            if (leidos > tope) {
                if (conTamano)
                    throw errorProcesador(Err::ArchivoDanado);
                throw leidos > Paquete::MaximoParte ? parteDemasiadoGrande(nombre) : documentoDemasiadoGrande();
            }
            contenido.resize(std::min(2 * leidos, tope + 1));
        }
        const zip_int64_t n = zip_fread(f, contenido.data() + leidos, zip_uint64_t(contenido.size() - leidos));
        if (n < 0)
            throw errorProcesador(Err::ArchivoDanado);
        if (n == 0)
            break;
        leidos += qsizetype(n);
    }
    if (conTamano && leidos != tope)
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

    // Lo que declaran las partes se suma antes de descomprimir ninguna: un
    // documento que se infla de más se rechaza sin haber gastado la memoria.
    struct Entrada {
        zip_int64_t indice;
        zip_stat_t st;
        QString nombre;
    };
    std::vector<Entrada> entradas;
    const zip_int64_t n = zip_get_num_entries(z.zip, 0);
    entradas.reserve(static_cast<size_t>(std::max<zip_int64_t>(n, 0)));
    zip_uint64_t declarado = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        Entrada e{i, {}, {}};
        if (zip_stat_index(z.zip, i, 0, &e.st) != 0)
            throw errorProcesador(Err::ArchivoDanado);
        e.nombre = QString::fromUtf8(e.st.name);
        if (e.nombre.endsWith(u'/'))
            continue;
        if (e.st.valid & ZIP_STAT_SIZE) {
            if (e.st.size > zip_uint64_t(MaximoParte))
                throw parteDemasiadoGrande(e.nombre);
            declarado += e.st.size;
            if (declarado > zip_uint64_t(MaximoTotal))
                throw documentoDemasiadoGrande();
        }
        entradas.push_back(std::move(e));
    }

    Paquete paquete;
    paquete.m_partes.reserve(entradas.size());
    qsizetype queda = MaximoTotal;
    for (const Entrada& e : entradas) {
        QByteArray contenido = leeParte(z.zip, e.indice, e.st, e.nombre, queda);
        queda -= contenido.size();
        paquete.m_partes.emplace_back(e.nombre, std::move(contenido));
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
