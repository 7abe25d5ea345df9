// Arranque del programa hasta ver la ventana de entrada, frente al de un
// diálogo Qt mínimo (dialogo_minimo): cada uno en un proceso nuevo, en un
// servidor X de verdad (un Xvfb propio, con el gestor de ventanas openbox),
// uno y otro alternados, y con el orden de cada pareja cambiado en la
// siguiente para que ninguno se lleve siempre la caché caliente.
//
// El tiempo va de lanzar el proceso a leer la línea que escribe al verse su
// primera ventana (mapeada y pintada; gancho ORMEDAL_PRUEBA_SALE_AL_VERSE):
// carga de bibliotecas, inicializadores, Qt y lo que el programa hace antes
// de mostrar la ventana. Da la mediana de cada uno, su dispersión (recorrido
// intercuartílico) y la razón de las medianas; lo mismo con el procesador
// gastado hasta verse la ventana. Meta: razón menor que 1,2.
//
// El programa arranca en la instalación de ejemplo de la compilación. Se
// mide con: bench_arranque [--benchmark_...]

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

using Reloj = std::chrono::steady_clock;

// Un servidor X propio con su gestor de ventanas, para toda la medición.
class PantallaVirtual {
public:
    PantallaVirtual()
    {
        int tubo[2];
        if (::pipe2(tubo, O_CLOEXEC) != 0)
            return;
        // -displayfd: el servidor elige un número libre y lo escribe ahí.
        const std::string fd = std::to_string(tubo[1]);
        ::fcntl(tubo[1], F_SETFD, 0);
        const char* argumentos[] = {"Xvfb",      "-displayfd", fd.c_str(), "-screen", "0", "1366x768x24",
                                    "-nolisten", "tcp",        nullptr};
        if (::posix_spawnp(&m_xvfb, "Xvfb", nullptr, nullptr, const_cast<char**>(argumentos), environ) != 0)
            m_xvfb = 0;
        ::close(tubo[1]);
        std::string numero;
        char c;
        while (m_xvfb && ::read(tubo[0], &c, 1) == 1 && c != '\n')
            numero += c;
        ::close(tubo[0]);
        if (numero.empty())
            return;
        m_display = ":" + numero;
        ::setenv("DISPLAY", m_display.c_str(), 1);
        const char* gestor[] = {"openbox", nullptr};
        if (::posix_spawnp(&m_openbox, "openbox", nullptr, nullptr, const_cast<char**>(gestor), environ) != 0) {
            m_openbox = 0;
            return;
        }
        // El gestor está listo cuando anuncia su ventana de comprobación.
        for (int i = 0; i < 100 && !gestorListo(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    ~PantallaVirtual()
    {
        for (pid_t pid : {m_openbox, m_xvfb}) {
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }

    bool lista() const { return m_openbox > 0 && gestorListo(); }

private:
    static bool gestorListo()
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        return xprop.waitForFinished() && xprop.exitCode() == 0
               && xprop.readAllStandardOutput().contains("window id");
    }

    pid_t m_xvfb = 0;
    pid_t m_openbox = 0;
    std::string m_display;
};

struct Arranque {
    double ms;    // de lanzar el proceso a verse la ventana
    double cpuMs; // procesador gastado por el proceso hasta entonces
};

// Lo que tarda ejecutable en ver su primera ventana; nada si acaba sin avisar.
std::optional<Arranque> MideArranque(const char* ejecutable)
{
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const char* argumentos[] = {ejecutable, nullptr};
    const Reloj::time_point inicio = Reloj::now();
    pid_t hijo = 0;
    const int lanzado =
        ::posix_spawn(&hijo, ejecutable, &acciones, nullptr, const_cast<char**>(argumentos), environ);
    posix_spawn_file_actions_destroy(&acciones);
    ::close(tubo[1]);
    if (lanzado != 0) {
        ::close(tubo[0]);
        return std::nullopt;
    }
    std::string salida;
    char bloque[64];
    std::optional<Arranque> medido;
    for (ssize_t n; (n = ::read(tubo[0], bloque, sizeof bloque)) > 0;) {
        salida.append(bloque, static_cast<size_t>(n));
        const size_t vista = salida.find("vista ");
        if (vista != std::string::npos && salida.find('\n', vista) != std::string::npos) {
            const double ms = std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count();
            medido = Arranque{ms, std::strtod(salida.c_str() + vista + 6, nullptr) / 1e3};
            break;
        }
    }
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return std::nullopt;
    return medido;
}

double Cuantil(std::vector<double> valores, double q)
{
    std::sort(valores.begin(), valores.end());
    const double posicion = q * double(valores.size() - 1);
    const auto abajo = static_cast<size_t>(posicion);
    const size_t arriba = std::min(abajo + 1, valores.size() - 1);
    return valores[abajo] + (posicion - double(abajo)) * (valores[arriba] - valores[abajo]);
}

void BM_ArranqueHastaEntrada(benchmark::State& estado)
{
    static PantallaVirtual pantalla;
    if (!pantalla.lista()) {
        estado.SkipWithError("sin Xvfb u openbox");
        return;
    }
    const char* const programa = PROGRAMA_EJEMPLO "/ormedal";
    const char* const dialogo = DIALOGO_MINIMO;
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("ORMEDAL_PRUEBA_SALE_AL_VERSE", "1", 1);

    // Las primeras parejas llenan la caché de páginas: no cuentan.
    for (int i = 0; i < 3; ++i) {
        MideArranque(dialogo);
        MideArranque(programa);
    }
    std::vector<Arranque> dialogos;
    std::vector<Arranque> programas;
    bool dialogoPrimero = true;
    for (auto _ : estado) {
        std::optional<Arranque> d;
        std::optional<Arranque> p;
        if (dialogoPrimero) {
            d = MideArranque(dialogo);
            p = MideArranque(programa);
        } else {
            p = MideArranque(programa);
            d = MideArranque(dialogo);
        }
        dialogoPrimero = !dialogoPrimero;
        if (!d || !p) {
            estado.SkipWithError(!d ? "el diálogo mínimo no ha avisado al verse"
                                    : "el programa no ha avisado al ver la ventana de entrada");
            return;
        }
        dialogos.push_back(*d);
        programas.push_back(*p);
        estado.SetIterationTime(p->ms / 1e3);
    }
    const auto cuantil = [](const std::vector<Arranque>& medidas, double Arranque::*campo, double q) {
        std::vector<double> valores;
        for (const Arranque& a : medidas)
            valores.push_back(a.*campo);
        return Cuantil(std::move(valores), q);
    };
    const auto riq = [&](const std::vector<Arranque>& medidas, double Arranque::*campo) {
        return cuantil(medidas, campo, 0.75) - cuantil(medidas, campo, 0.25);
    };
    estado.counters["dialogo_ms"] = cuantil(dialogos, &Arranque::ms, 0.5);
    estado.counters["dialogo_riq_ms"] = riq(dialogos, &Arranque::ms);
    estado.counters["ormedal_ms"] = cuantil(programas, &Arranque::ms, 0.5);
    estado.counters["ormedal_riq_ms"] = riq(programas, &Arranque::ms);
    estado.counters["razon"] = cuantil(programas, &Arranque::ms, 0.5) / cuantil(dialogos, &Arranque::ms, 0.5);
    // Lo mismo con el procesador gastado, que la carga de la máquina infla
    // mucho menos que el reloj: la razón que vale cuando el reloj es ruidoso.
    estado.counters["dialogo_cpu_ms"] = cuantil(dialogos, &Arranque::cpuMs, 0.5);
    estado.counters["ormedal_cpu_ms"] = cuantil(programas, &Arranque::cpuMs, 0.5);
    estado.counters["razon_cpu"] =
        cuantil(programas, &Arranque::cpuMs, 0.5) / cuantil(dialogos, &Arranque::cpuMs, 0.5);
}
BENCHMARK(BM_ArranqueHastaEntrada)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
