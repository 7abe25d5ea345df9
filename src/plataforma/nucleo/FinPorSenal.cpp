#include "FinPorSenal.h"

#include "CarpetaTemporal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace plataforma {

namespace {

constexpr int kSenales[] = {SIGTERM, SIGHUP, SIGINT};

// Lo único que toca el manejador: un entero atómico sin cerrojos y el
// extremo de escritura del tubo.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> senalRecibida{0};
int tubo[2] = {-1, -1};

extern "C" void alRecibirSenal(int senal)
{
    const int error = errno;
    int ninguna = 0;
    // La primera es la que cuenta: con ella acaba el programa.
    senalRecibida.compare_exchange_strong(ninguna, senal);
    const char aviso = 1;
    // Con el tubo lleno ya hay aviso pendiente.
    [[maybe_unused]] const ssize_t escrito = ::write(tubo[1], &aviso, 1);
    errno = error;
}

[[noreturn]] void terminaPorSenal(int senal)
{
    // Lo de "Salir": el LibreOffice de las impresiones se para y la carpeta
    // de la ejecución se borra. El manejador sigue puesto: otra señal
    // mientras tanto solo escribe en el tubo, que ya nadie lee.
    CarpetaTemporal::borra();
    std::fflush(nullptr);
    struct sigaction porDefecto {};
    porDefecto.sa_handler = SIG_DFL;
    sigemptyset(&porDefecto.sa_mask);
    ::sigaction(senal, &porDefecto, nullptr);
    sigset_t sola;
    sigemptyset(&sola);
    sigaddset(&sola, senal);
    ::pthread_sigmask(SIG_UNBLOCK, &sola, nullptr);
    ::raise(senal);
    // Solo si la señal no acabara con el proceso: el estado con que la
    // anuncia un intérprete de órdenes.
    std::_Exit(128 + senal);
}

} // namespace

void instalaFinPorSenales()
{
    if (tubo[0] >= 0)
        return;
    if (::pipe2(tubo, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("pipe2");
        tubo[0] = tubo[1] = -1;
        return;
    }
    // El aviso se lee en el hilo de la aplicación, en cualquier bucle de
    // mensajes que corra en él.
    auto* aviso = new QSocketNotifier(tubo[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [aviso] {
        aviso->setEnabled(false);
        AtiendeFinPedido();
    });

    struct sigaction accion {};
    accion.sa_handler = alRecibirSenal;
    sigemptyset(&accion.sa_mask);
    // Las llamadas al sistema que corta la señal siguen: nada de lo que
    // escribe el programa falla por ella.
    accion.sa_flags = SA_RESTART;
    for (const int senal : kSenales) {
        struct sigaction actual {};
        if (::sigaction(senal, nullptr, &actual) == 0 && actual.sa_handler == SIG_IGN)
            continue;
        ::sigaction(senal, &accion, nullptr);
    }
}

int SenalDeFin()
{
    return senalRecibida.load();
}

void AtiendeFinPedido()
{
    if (const int senal = SenalDeFin())
        terminaPorSenal(senal);
}

} // namespace plataforma
