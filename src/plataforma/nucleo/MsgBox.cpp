#include "MsgBox.h"

#include "FinPorSenal.h"

#include <cstdio>

namespace plataforma {

namespace {
ServicioMensajes& servicioInstalado()
{
    static ServicioMensajes servicio;
    return servicio;
}
ServicioMensajes& servicioPorDefecto()
{
    static ServicioMensajes servicio;
    return servicio;
}
} // namespace

Respuesta MsgBox(const QString& texto, Botones botones, Icono icono, const QString& titulo)
{
    // Con el fin ya pedido no se pregunta nada: el programa acaba aquí.
    AtiendeFinPedido();
    const Mensaje mensaje{texto, botones, icono, titulo.isEmpty() ? TituloAplicacion : titulo};
    if (const auto& servicio = servicioInstalado())
        return servicio(mensaje);
    if (const auto& servicio = servicioPorDefecto())
        return servicio(mensaje);
    // Sin interfaz: que el mensaje no se pierda.
    std::fprintf(stderr, "%s: %s\n", qPrintable(mensaje.titulo), qPrintable(mensaje.texto));
    return botones == Botones::Aceptar ? Respuesta::Aceptar : Respuesta::No;
}

void instalaServicioMensajes(ServicioMensajes servicio)
{
    servicioInstalado() = std::move(servicio);
}

void instalaServicioMensajesPorDefecto(ServicioMensajes servicio)
{
    servicioPorDefecto() = std::move(servicio);
}

} // namespace plataforma
