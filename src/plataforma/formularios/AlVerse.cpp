#include "AlVerse.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace plataforma {

namespace {

// Filtro de la aplicación que solo está puesto mientras hay trabajo que
// espera: fuera de eso no queda nada en el camino de los eventos.
class EsperaVentana : public QObject {
public:
    static EsperaVentana& instancia()
    {
        static auto* espera = new EsperaVentana;
        return *espera;
    }

    void agrega(std::function<void()> trabajo)
    {
        if (m_pendientes.empty())
            QCoreApplication::instance()->installEventFilter(this);
        m_pendientes.push_back(std::move(trabajo));
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Expose && objeto->isWindowType() && !m_pendientes.empty()) {
            const auto* ventana = static_cast<QWindow*>(objeto);
            if (ventana->isTopLevel() && ventana->isExposed()) {
                QCoreApplication::instance()->removeEventFilter(this);
                // En cola: la ventana se pinta al tratar esta misma exposición.
                QTimer::singleShot(0, qApp, [pendientes = std::exchange(m_pendientes, {})] {
                    for (const auto& trabajo : pendientes)
                        trabajo();
                });
            }
        }
        return false;
    }

private:
    std::vector<std::function<void()>> m_pendientes;
};

} // namespace

void alVerseVentana(std::function<void()> trabajo)
{
    EsperaVentana::instancia().agrega(std::move(trabajo));
}

void preparaSalidaAlVerse()
{
    if (!qEnvironmentVariableIsSet("ORMEDAL_PRUEBA_SALE_AL_VERSE"))
        return;
    alVerseVentana([] {
        // El procesador gastado hasta aquí: con la máquina cargada varía
        // mucho menos que el tiempo de reloj.
        timespec cpu{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        char linea[48];
        const int largo = std::snprintf(linea, sizeof linea, "vista %lld\n",
                                        static_cast<long long>(cpu.tv_sec) * 1000000 + cpu.tv_nsec / 1000);
        // Sin búfer: quien mide lee esta línea en cuanto se escribe.
        [[maybe_unused]] const auto escritos = ::write(STDOUT_FILENO, linea, static_cast<size_t>(largo));
        if (qEnvironmentVariable("ORMEDAL_PRUEBA_SALE_AL_VERSE") == QLatin1String("sigue"))
            return;
        // Después de lo demás que esperaba a esta ventana.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    });
}

} // namespace plataforma
