#include "Descifrado.h"

#include "Ficheros.h"
#include "ModCargaFicheros.h"

#include "plataforma/nucleo/CodePage.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

using namespace plataforma;

namespace ModCargaFicheros {

namespace {
const QString kTemporal = QStringLiteral("temp.tmp");
constexpr char kFinLinea[] = "\r\n";
} // namespace

void ParteLineas(QByteArrayView datos, const std::function<void(QByteArrayView)>& porLinea)
{
    const char* p = datos.data();
    const char* const fin = p + datos.size();
    while (p < fin) {
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', fin - p));
        if (!cr) {
            porLinea(QByteArrayView(p, fin - p));
            return;
        }
        porLinea(QByteArrayView(p, cr - p));
        p = cr + 1;
        if (p < fin && *p == '\n')
            ++p;
    }
}

namespace {

// DesplazaBytes sobre n bytes seguidos, byte a byte: da el error del primero
// que se sale.
void DesplazaUnoAUno(char* bytes, qsizetype n, qint16 desplazamiento)
{
    for (char* c = bytes; c != bytes + n; ++c) {
        const int suma = static_cast<unsigned char>(*c) + desplazamiento;
        if (suma > std::numeric_limits<qint16>::max() || suma < std::numeric_limits<qint16>::min())
            throw ErrorPrograma(NumError::Desbordamiento);
        if (suma < 0 || suma > 255)
            throw ErrorPrograma(NumError::ArgumentoNoValido);
        *c = static_cast<char>(suma);
    }
}

// Si todos los bytes, desplazados, caben en 0..255. Los bucles de aquí y de
// Suma no tienen saltos: el compilador los hace por bloques de bytes.
bool CabenDesplazados(QByteArrayView bytes, qint16 desplazamiento)
{
    const auto* const b = reinterpret_cast<const unsigned char*>(bytes.data());
    unsigned char menor = 255;
    unsigned char mayor = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        menor = std::min(menor, b[i]);
        mayor = std::max(mayor, b[i]);
    }
    return bytes.isEmpty() || (menor + desplazamiento >= 0 && mayor + desplazamiento <= 255);
}

// DesplazaBytes sobre bytes que se sabe que caben desplazados.
void Suma(char* bytes, qsizetype n, qint16 desplazamiento)
{
    auto* const b = reinterpret_cast<unsigned char*>(bytes);
    const auto suma = static_cast<unsigned char>(desplazamiento);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(b[i] + suma);
}

void Desplaza(char* bytes, qsizetype n, qint16 desplazamiento)
{
    if (CabenDesplazados(QByteArrayView(bytes, n), desplazamiento))
        Suma(bytes, n, desplazamiento);
    else
        DesplazaUnoAUno(bytes, n, desplazamiento);
}

// DescifraFichero, que deja además en descifrado las líneas descifradas.
QString Descifra(const QString& carpeta, const QString& nombre, QByteArray& descifrado)
{
    std::optional<FicheroSalida> salida;
    qsizetype hecho = 0; // bytes de descifrado con líneas enteras
    const auto error = Intenta([&] {
        const QByteArray cifrado = LeeFicheroEntero(carpeta + nombre);
        salida.emplace(carpeta + kTemporal);
        // Se escribe cada línea en su sitio, sin copias ni crecimientos por el
        // camino. Lo que más crece: una línea de n bytes con CR solo (n + 1)
        // sale con n + 2, y la última sin fin de línea, con dos bytes más.
        descifrado.resize(cifrado.size() + cifrado.size() / 2 + 2);
        // Si ningún byte del fichero (fines de línea incluidos) se sale al
        // desplazarlo, ninguna línea da error: se suma sin mirar byte a byte.
        const bool cabenTodos = CabenDesplazados(cifrado, kDesplazamiento);
        ParteLineas(cifrado, [&](QByteArrayView linea) {
            if (linea.isEmpty())
                return;
            char* destino = descifrado.data() + hecho;
            std::memcpy(destino, linea.data(), static_cast<size_t>(linea.size()));
            if (cabenTodos)
                Suma(destino, linea.size(), kDesplazamiento);
            else
                DesplazaUnoAUno(destino, linea.size(), kDesplazamiento);
            std::memcpy(destino + linea.size(), kFinLinea, 2);
            hecho += linea.size() + 2;
        });
        descifrado.truncate(hecho);
        salida->Escribe(descifrado);
        salida->Cierra();
    });
    if (!error)
        return kTemporal;

    descifrado.truncate(hecho);
    MsgBox(QStringLiteral("Se ha producido el siguiente error %1-%2").arg(error->numero()).arg(error->descripcion()),
           Botones::Aceptar, Icono::Critico);
    // Quedan en "temp.tmp" las líneas descifradas antes del fallo.
    if (salida) {
        Intenta([&] {
            salida->Escribe(descifrado);
            salida->Cierra();
        });
    }
    return {};
}

} // namespace

void DesplazaBytes(QByteArray& bytes, qint16 desplazamiento)
{
    Desplaza(bytes.data(), bytes.size(), desplazamiento);
}

QString DescifraLinea(const QString& linea, qint16 desplazamiento)
{
    QByteArray bytes = HaciaAnsi(linea);
    DesplazaBytes(bytes, desplazamiento);
    return DesdeAnsi(bytes);
}

QString DescifraFichero(const QString& carpeta, const QString& nombre)
{
    QByteArray descifrado;
    return Descifra(carpeta, nombre, descifrado);
}

namespace {

// Las líneas que da ParteLineas.
qsizetype CuentaLineas(QByteArrayView datos)
{
    qsizetype lineas = 0;
    const char* p = datos.data();
    const char* const fin = p + datos.size();
    while ((p = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(fin - p))))) {
        ++lineas;
        ++p;
    }
    if (datos.endsWith('\r') || datos.endsWith("\r\n") || datos.isEmpty())
        return lineas;
    return lineas + 1;
}

// Descifra el catálogo y devuelve las líneas que ha dejado en "temp.tmp":
// no hace falta volver a leerlas.
QByteArray LeeDescifrado(const QString& nombre)
{
    QByteArray texto;
    const QString descifrado = Descifra(strRutaFicheros, nombre, texto);
    // Tras un descifrado fallido se abre la carpeta misma, y eso falla.
    if (descifrado.isEmpty())
        texto = LeeFicheroEntero(strRutaFicheros + descifrado);
    return texto;
}

} // namespace

void LeeLineasCatalogo(const QString& nombre, const std::function<void(qsizetype lineas)>& alEmpezar,
                       const std::function<void(QStringView)>& porLinea)
{
    const QByteArray texto = LeeDescifrado(nombre);
    if (alEmpezar)
        alEmpezar(CuentaLineas(texto));
    ParteLineas(texto, [&](QByteArrayView linea) { porLinea(DesdeAnsi(linea)); });
}

void LeeLineasCatalogo(const QString& nombre, const std::function<void(const QString&)>& porLinea)
{
    ParteLineas(LeeDescifrado(nombre), [&](QByteArrayView linea) { porLinea(DesdeAnsi(linea)); });
}

QStringView VistaColumna(QStringView linea, int inicio, int longitud)
{
    QStringView columna = linea.mid(inicio - 1, longitud);
    qsizetype desde = 0;
    qsizetype hasta = columna.size();
    while (desde < hasta && columna[desde] == u' ')
        ++desde;
    while (hasta > desde && columna[hasta - 1] == u' ')
        --hasta;
    return columna.mid(desde, hasta - desde);
}

QString Columna(const QString& linea, int inicio, int longitud)
{
    return VistaColumna(linea, inicio, longitud).toString();
}

QString LeeFicheroTexto(const QString& nombre)
{
    const QByteArray datos = LeeFicheroEntero(strRutaFicheros + nombre);
    QString texto;
    ParteLineas(datos, [&](QByteArrayView linea) { texto += QStringLiteral("\r\n") + DesdeAnsi(linea); });
    return texto;
}

QString OemAAnsi(const QString& texto)
{
    // Lo que no existe en la página ANSI (los trazos de marco) queda en '?'.
    return DesdeAnsi(HaciaAnsi(DesdeOem(HaciaAnsi(texto))));
}

} // namespace ModCargaFicheros
