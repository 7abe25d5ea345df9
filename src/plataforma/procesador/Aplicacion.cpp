#include "Aplicacion.h"

#include "ErroresProcesador.h"
#include "EstadoDocumento.h"
#include "ServicioProcesador.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QScopeGuard>

namespace plataforma::procesador {

namespace {

// Las instancias vivas del programa, para unirse a la que ya está en marcha.
std::vector<std::weak_ptr<Aplicacion>>& vivas()
{
    static std::vector<std::weak_ptr<Aplicacion>> lista;
    return lista;
}

QString nombreFichero(const detalle::EstadoDocumento& d)
{
    const QFileInfo info(d.nombre);
    return info.suffix().isEmpty() ? d.nombre + QStringLiteral(".docx") : d.nombre;
}

// La copia que se imprime, sin los saltos que darían hojas en blanco, en una
// carpeta propia dentro de la de la ejecución, que queda a cargo de quien la
// pide. Lleva los datos personales: si la ejecución muere a medias, la
// siguiente la borra con el resto de su carpeta.
QString copiaParaImprimir(detalle::EstadoDocumento& d)
{
    QTemporaryDir carpeta(QDir(carpetaTemporalProcesador()).filePath(QStringLiteral("impresion-XXXXXX")));
    if (!carpeta.isValid())
        throw errorProcesador(Err::ErrorEscritura);
    carpeta.setAutoRemove(false);
    const QString ruta = carpeta.filePath(QFileInfo(nombreFichero(d)).completeBaseName()
                                          + QStringLiteral(".docx"));
    try {
        d.guardaParaImprimir(ruta);
    } catch (...) {
        QDir(carpeta.path()).removeRecursively();
        throw;
    }
    return ruta;
}

} // namespace

// --- aplicación -------------------------------------------------------------------

std::shared_ptr<Aplicacion> Aplicacion::Nueva()
{
    if (!servicioProcesador()->instalado())
        throw errorProcesador(Err::NoSePuedeIniciar);
    std::shared_ptr<Aplicacion> app(new Aplicacion);
    auto& lista = vivas();
    std::erase_if(lista, [](const auto& w) { return w.expired(); });
    lista.push_back(app);
    return app;
}

std::shared_ptr<Aplicacion> Aplicacion::Activa()
{
    auto& lista = vivas();
    for (auto it = lista.rbegin(); it != lista.rend(); ++it)
        if (auto app = it->lock(); app && !app->m_salida)
            return app;
    throw errorProcesador(Err::NoHayInstancia);
}

Aplicacion::~Aplicacion()
{
    // Soltar la instancia sin Quit deja sus documentos abiertos para quien
    // aún los tenga.
    for (const auto& d : m_abiertos)
        d->aplicacion = nullptr;
}

void Aplicacion::compruebaViva() const
{
    if (m_salida)
        throw errorProcesador(Err::ServidorNoDisponible);
}

bool Aplicacion::Visible() const
{
    compruebaViva();
    return m_visible;
}

void Aplicacion::setVisible(bool visible)
{
    compruebaViva();
    m_visible = visible;
    if (visible)
        for (const auto& d : m_abiertos)
            if (!d->mostrado)
                muestra(*d);
}

void Aplicacion::muestra(detalle::EstadoDocumento& d)
{
    // El procesador de escritorio hace su propio documento nuevo a partir del
    // mismo fichero: el de aquí sigue siendo nuestro, y no hace falta ninguna
    // copia que tenga que durar lo que tarde en leerla. Lo que se haya
    // cambiado aquí no se ve allí (lo único que se muestra es el manual, tal
    // como se abre).
    servicioProcesador()->muestra(d.origen);
    d.mostrado = true;
}

Documentos& Aplicacion::Documents()
{
    compruebaViva();
    return m_documentos;
}

Documento Aplicacion::ActiveDocument()
{
    compruebaViva();
    if (m_abiertos.empty())
        throw errorProcesador(Err::SinDocumento);
    return Documento(m_abiertos.back());
}

Seleccion Aplicacion::Selection()
{
    return ActiveDocument().Selection();
}

void Aplicacion::cierra(const detalle::EstadoDocumento* documento)
{
    std::erase_if(m_abiertos, [documento](const EstadoPtr& d) { return d.get() == documento; });
}

void Aplicacion::Quit(bool guardarCambios)
{
    compruebaViva();
    for (const auto& d : m_abiertos) {
        if (guardarCambios && !d->ruta.isEmpty())
            d->guarda(d->ruta);
        d->cerrado = true;
        d->aplicacion = nullptr;
    }
    m_abiertos.clear();
    m_salida = true;
}

void Aplicacion::PrintOut(bool /*background*/)
{
    auto& d = *ActiveDocument().m_estado;
    auto servicio = servicioProcesador();
    servicio->compruebaImpresion();
    // Siempre se espera a que CUPS tenga el trabajo: lo que lo impida (el
    // documento no se convierte, la impresora lo rechaza) tiene que llegar a
    // quien imprime, que es quien se lo dice al usuario. Lo que sigue en
    // segundo plano es la impresión en sí, en CUPS. Con LibreOffice ya
    // arrancado son unas décimas de segundo.
    const QString ruta = copiaParaImprimir(d);
    const auto limpia = qScopeGuard([&] { QDir(QFileInfo(ruta).absolutePath()).removeRecursively(); });
    servicio->imprime(ruta, d.nombre);
}

QString Aplicacion::Version() const
{
    compruebaViva();
    return servicioProcesador()->version();
}

// --- documentos ---------------------------------------------------------------------

Documento Documentos::Add(const QString& plantilla)
{
    auto& app = m_aplicacion;
    app.compruebaViva();
    auto estado = detalle::EstadoDocumento::abre(plantilla);
    estado->origen = QFileInfo(plantilla).absoluteFilePath();
    estado->nombre = QStringLiteral("Documento%1").arg(++app.m_numeroDocumento);
    estado->aplicacion = &app;
    app.m_abiertos.push_back(estado);
    if (app.m_visible)
        app.muestra(*estado);
    return Documento(estado);
}

int Documentos::Count() const
{
    m_aplicacion.compruebaViva();
    return static_cast<int>(m_aplicacion.m_abiertos.size());
}

Documento Documentos::Item(int indice) const
{
    m_aplicacion.compruebaViva();
    if (indice < 1 || indice > Count())
        throw errorProcesador(Err::MiembroNoExiste);
    return Documento(m_aplicacion.m_abiertos[static_cast<size_t>(indice - 1)]);
}

void Documento::Close(bool guardarCambios)
{
    m_estado->compruebaAbierto();
    if (guardarCambios)
        Save();
    if (m_estado->aplicacion)
        m_estado->aplicacion->cierra(m_estado.get());
    m_estado->aplicacion = nullptr;
    m_estado->cerrado = true;
}

} // namespace plataforma::procesador
