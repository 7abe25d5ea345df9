#include "Programa.h"

#include <QCoreApplication>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace Programa {

namespace {
QString& carpetaFijada()
{
    static QString carpeta;
    return carpeta;
}
} // namespace

void PreparaMemoria()
{
    constexpr size_t kMiB = 1024 * 1024;
    // Los búferes de cada catálogo (el fichero leído y el descifrado) salen
    // del montón y el siguiente fichero reutiliza los del anterior: pedidos
    // con mmap, cada uno volvía al sistema al soltarlo y sus páginas se
    // tocaban de nuevo, una a una, en el siguiente.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(32 * kMiB));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(128 * kMiB));
    mallopt(M_TOP_PAD, static_cast<int>(64 * kMiB));

    // El montón crece ahora de una vez lo que ocupa la carga, y esa zona va en
    // páginas grandes: llenarla cuesta así unos pocos fallos de página en
    // lugar de miles. Pedir y soltar un bloque no toca ninguna página.
    auto* const desde = static_cast<char*>(sbrk(0));
    if (void* bloque = std::malloc(16 * kMiB))
        std::free(bloque);
    auto* const hasta = static_cast<char*>(sbrk(0));
    constexpr std::uintptr_t kPaginaGrande = 2 * kMiB;
    const std::uintptr_t inicio = (reinterpret_cast<std::uintptr_t>(desde) + kPaginaGrande - 1) & ~(kPaginaGrande - 1);
    const std::uintptr_t fin = reinterpret_cast<std::uintptr_t>(hasta) & ~(kPaginaGrande - 1);
    if (fin > inicio)
        madvise(reinterpret_cast<void*>(inicio), fin - inicio, MADV_HUGEPAGE);
}

QString Carpeta()
{
    if (!carpetaFijada().isEmpty())
        return carpetaFijada();
    return QCoreApplication::applicationDirPath();
}

void FijaCarpeta(const QString& carpeta)
{
    carpetaFijada() = carpeta;
}

QString Version()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMayor).arg(kVersionMenor).arg(kVersionRevision);
}

} // namespace Programa
