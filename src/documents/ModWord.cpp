/*
 * Finds the word processor's major version and starts a request's save and print through
 * ImpresionSolicitud, choosing the routine that matches the version.
 */
#include "ModWord.h"

#include "ImpresionSolicitud.h"

#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/procesador/Aplicacion.h"

namespace ModWord {

qint16 VersionWord()
{
    using plataforma::procesador::Aplicacion;
    std::shared_ptr<Aplicacion> word;
    try {
        // Aplicacion::Activa throws ErrorPrograma when none is running, and the catch below then
        // starts a new one.
        word = Aplicacion::Activa();
    } catch (const plataforma::ErrorPrograma&) {
        // Ninguno en marcha: se arranca uno. Si tampoco se puede, el error
        // llega a quien pregunta.
        word = Aplicacion::Nueva();
    }
    // Keeps only the text before the first '.', so "16.0" gives 16.
    const QString mayor = word->Version().section(QLatin1Char('.'), 0, 0);
    bool esNumero = false;
    const int version = mayor.trimmed().toInt(&esNumero);
    // A version that does not start with digits is a type mismatch.
    if (!esNumero)
        throw plataforma::ErrorPrograma(plataforma::NumError::TiposNoCoinciden);
    // A number outside qint16, such as 40000, overflows instead of being wrapped.
    if (version < -32768 || version > 32767)
        throw plataforma::ErrorPrograma(plataforma::NumError::Desbordamiento);
    return static_cast<qint16>(version);
}

bool ImprimeSolicitudW97(const QString& nombre, const QString& carpeta, FormularioSolicitud& formulario,
                         frmProgresoGeneral& progreso, barvek::Barvekx& control, bool imprimir, bool borrador)
{
    // The two print functions differ only in the Rutina passed.
    return ImpresionSolicitud(ImpresionSolicitud::Rutina::W97, nombre, carpeta, formulario, progreso, control,
                              imprimir, borrador)
        .Ejecuta();
}

bool ImprimeSolicitudWXP(const QString& nombre, const QString& carpeta, FormularioSolicitud& formulario,
                         frmProgresoGeneral& progreso, barvek::Barvekx& control, bool imprimir, bool borrador)
{
    return ImpresionSolicitud(ImpresionSolicitud::Rutina::WXP, nombre, carpeta, formulario, progreso, control,
                              imprimir, borrador)
        .Ejecuta();
}

} // namespace ModWord
