/*
 * Reports a program error through the installed service, or through a message box if none is
 * installed, and then ends the program. It also converts any exception being handled into an
 * ErrorPrograma.
 */
#include "Errores.h"

#include "MsgBox.h"

#include <new>

namespace plataforma {

namespace {
ServicioInformeError& servicioInformeError()
{
    // Empty until instalaServicioInformeError sets it; an empty function selects the message box.
    static ServicioInformeError servicio;
    return servicio;
}
} // namespace

void InformeError(const ErrorPrograma& error)
{
    if (const auto& servicio = servicioInformeError())
        servicio(error);
    else
        MsgBox(QStringLiteral("Error en tiempo de ejecución '%1':\n\n%2")
                   .arg(error.numero())
                   .arg(error.descripcion()),
               Botones::Aceptar, Icono::Critico);
    // Runs after either branch, so an installed service cannot stop the program from ending.
    TerminaPrograma();
}

void instalaServicioInformeError(ServicioInformeError servicio)
{
    servicioInformeError() = std::move(servicio);
}

ErrorPrograma errorEnCurso()
{
    try {
        throw;
    } catch (const ErrorPrograma& error) {
        return error;
    } catch (const std::bad_alloc&) {
        // Code 7 takes its text from the table, which is the insufficient-memory message.
        return ErrorPrograma(7);
    } catch (const std::exception& error) {
        return ErrorPrograma(5, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        // Code 51 is not in the descripcionError table, so the text is given here explicitly.
        return ErrorPrograma(51, QStringLiteral("Error interno"));
    }
}

} // namespace plataforma
