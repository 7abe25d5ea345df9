#pragma once

#include <csignal>
#include <sys/resource.h>

// Mientras vive, ningún fichero que escriba el proceso puede pasar de `bytes`:
// la escritura que lo intente se queda a medias y después falla con EFBIG
// (SIGXFSZ se ignora), como en un disco que se llena a mitad de un guardado.
// Solo pone el límite blando, que se puede volver a subir; al destruirse
// repone el límite y la señal de antes.
class LimiteTamano {
public:
    explicit LimiteTamano(rlim_t bytes)
    {
        m_senal = std::signal(SIGXFSZ, SIG_IGN);
        m_puesto = ::getrlimit(RLIMIT_FSIZE, &m_antes) == 0;
        if (m_puesto) {
            rlimit limite = m_antes;
            limite.rlim_cur = bytes;
            m_puesto = ::setrlimit(RLIMIT_FSIZE, &limite) == 0;
        }
    }
    ~LimiteTamano()
    {
        if (m_puesto)
            ::setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_senal);
    }
    LimiteTamano(const LimiteTamano&) = delete;
    LimiteTamano& operator=(const LimiteTamano&) = delete;

    bool puesto() const { return m_puesto; }

private:
    rlimit m_antes{};
    bool m_puesto = false;
    void (*m_senal)(int) = SIG_DFL;
};
