// Lo que cuesta entrar: el resumen de un DNI y la búsqueda en un almacén grande.
#include "users/Validacion.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString dniDe(int n)
{
    static const QString letras = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')) + letras.at(n % 23);
}

void BM_CalculaHashDNI(benchmark::State& estado)
{
    const QString dni = dniDe(12345678);
    for (auto _ : estado)
        benchmark::DoNotOptimize(Validacion::CalculaHash(dni));
}
BENCHMARK(BM_CalculaHashDNI);

// Referencia: el SHA-256 de Qt sobre los mismos bytes.
void BM_QCryptographicHashDNI(benchmark::State& estado)
{
    const QByteArray dni = dniDe(12345678).toLatin1();
    for (auto _ : estado)
        benchmark::DoNotOptimize(QCryptographicHash::hash(dni, QCryptographicHash::Sha256).toHex().toUpper());
}
BENCHMARK(BM_QCryptographicHashDNI);

// Almacén de N usuarios; se busca el último, el peor caso.
struct AlmacenGrande {
    QTemporaryDir carpeta;
    QString ruta = carpeta.filePath(QStringLiteral("usuarios.xml"));
    explicit AlmacenGrande(int usuarios)
    {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Usuarios>";
        const QString pwd = Validacion::CalculaHash(QStringLiteral("SECRETO"));
        for (int i = 0; i < usuarios; ++i)
            xml += QStringLiteral("<Usuario><DNI>%1</DNI><Pwd>%2</Pwd></Usuario>")
                       .arg(Validacion::CalculaHash(dniDe(i)), pwd)
                       .toLatin1();
        QFile fichero(ruta);
        fichero.open(QIODevice::WriteOnly);
        fichero.write(xml + "</Usuarios>\n");
    }
};

void BM_CargaUsuarios(benchmark::State& estado)
{
    AlmacenGrande almacen(static_cast<int>(estado.range(0)));
    for (auto _ : estado)
        benchmark::DoNotOptimize(Validacion::CargaUsuarios(almacen.ruta));
}
BENCHMARK(BM_CargaUsuarios)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Lo que hace la ventana de entrada con un usuario registrado.
void BM_EntradaRegistrado(benchmark::State& estado)
{
    const int usuarios = static_cast<int>(estado.range(0));
    AlmacenGrande almacen(usuarios);
    Validacion::CargaUsuarios(almacen.ruta);
    const QString dni = dniDe(usuarios - 1);
    for (auto _ : estado) {
        benchmark::DoNotOptimize(Validacion::ExisteUsuario(dni));
        benchmark::DoNotOptimize(Validacion::CompruebaPassword(dni, QStringLiteral("SECRETO")));
    }
}
BENCHMARK(BM_EntradaRegistrado)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
