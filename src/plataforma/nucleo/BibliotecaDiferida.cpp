#include "BibliotecaDiferida.h"

#include "ErrorPrograma.h"

#include <dlfcn.h>

namespace plataforma {

namespace {
// El número con que la plataforma avisa de una biblioteca que no carga.
constexpr int kErrorCargaBiblioteca = 48;
} // namespace

void* BibliotecaDiferida::funcion(const char* simbolo)
{
    std::call_once(m_carga, [this] {
        m_manejador = ::dlopen(m_nombre, RTLD_NOW | RTLD_LOCAL);
        if (!m_manejador)
            m_motivo = ::dlerror();
    });
    void* direccion = nullptr;
    const char* motivo = m_motivo.c_str();
    if (m_manejador) {
        // dlerror a la vez en varios hilos no es fiable: se mira el resultado.
        direccion = ::dlsym(m_manejador, simbolo);
        if (!direccion)
            motivo = "no tiene la función";
    }
    if (!direccion)
        throw ErrorPrograma(kErrorCargaBiblioteca, QStringLiteral("Error al cargar la biblioteca %1 (%2): %3")
                                                       .arg(QString::fromLatin1(m_nombre),
                                                            QString::fromLatin1(simbolo),
                                                            QString::fromLocal8Bit(motivo)));
    return direccion;
}

} // namespace plataforma
