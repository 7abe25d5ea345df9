#include "ImpresoraCups.h"

#include "ErroresProcesador.h"

#include <QFile>

#include <cups/cups.h>

#include <memory>

namespace plataforma::procesador::ImpresoraCups {

namespace {

struct LiberaDestino {
    void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
using Destino = std::unique_ptr<cups_dest_t, LiberaDestino>;

struct LiberaIpp {
    void operator()(ipp_t* p) const { ippDelete(p); }
};

Destino predeterminado()
{
    // La biblioteca guarda, por hilo, el servidor que leyó la primera vez:
    // se vuelve a leer (CUPS_SERVER, la configuración del cliente) en cada
    // impresión, como lo haría un lp nuevo.
    cupsSetServer(nullptr);
    Destino d(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
    if (!d)
        throw errorProcesador(Err::ErrorImpresion, QStringLiteral("No hay ninguna impresora predeterminada."));
    return d;
}

QString opcion(const cups_dest_t& d, const char* nombre)
{
    return QString::fromUtf8(cupsGetOption(nombre, d.num_options, d.options));
}

// Por qué está detenido el destino, como lo dice CUPS: el motivo que dio
// quien lo paró o, sin él, sus razones de estado.
QString motivoDeParada(const cups_dest_t& d)
{
    const QByteArray uri = opcion(d, "printer-uri-supported").toUtf8();
    if (!uri.isEmpty()) {
        ipp_t* peticion = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(peticion, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
        ippAddString(peticion, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     "printer-state-message");
        const std::unique_ptr<ipp_t, LiberaIpp> respuesta(cupsDoRequest(CUPS_HTTP_DEFAULT, peticion, "/"));
        if (ipp_attribute_t* a = ippFindAttribute(respuesta.get(), "printer-state-message", IPP_TAG_TEXT)) {
            const QString mensaje = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
            if (!mensaje.isEmpty())
                return mensaje;
        }
    }
    return opcion(d, "printer-state-reasons");
}

} // namespace

QString destino()
{
    return QString::fromUtf8(predeterminado()->name);
}

int entrega(const QString& pdf, const QString& titulo)
{
    const Destino d = predeterminado();
    const QString rechazo = QStringLiteral("La impresora no ha aceptado el documento. %1");
    if (opcion(*d, "printer-state").toInt() == IPP_PSTATE_STOPPED) {
        const QString nombre = QString::fromUtf8(d->name);
        const QString motivo = motivoDeParada(*d);
        throw errorProcesador(Err::ErrorImpresion,
                              rechazo.arg(motivo.isEmpty() || motivo == QLatin1String("none")
                                              ? QStringLiteral("El destino %1 está detenido.").arg(nombre)
                                              : QStringLiteral("El destino %1 está detenido (%2).").arg(nombre, motivo)));
    }
    // Las opciones del destino van con el trabajo, como las pondría lp.
    const int trabajo = cupsPrintFile2(CUPS_HTTP_DEFAULT, d->name, QFile::encodeName(pdf).constData(),
                                       titulo.toUtf8().constData(), d->num_options, d->options);
    if (trabajo <= 0)
        throw errorProcesador(Err::ErrorImpresion,
                              rechazo.arg(QString::fromUtf8(cupsLastErrorString())).trimmed());
    return trabajo;
}

} // namespace plataforma::procesador::ImpresoraCups
