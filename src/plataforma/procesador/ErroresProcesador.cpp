/*
 * Maps each Err to the number and message that the word processor's automation gives. General
 * runtime numbers take their text from descripcionError, and the processor's own numbers take a
 * fixed Spanish text. A non-empty detalle replaces the text but never the number.
 */
#include "ErroresProcesador.h"

namespace plataforma::procesador {

ErrorPrograma errorProcesador(Err error, const QString& detalle)
{
    // numero starts at 0 and stays 0 only for an Err value that has no case below.
    int numero = 0;
    QString texto;
    switch (error) {
    case Err::MiembroNoExiste:
        numero = NumError::MiembroNoExiste;
        texto = descripcionError(numero);
        break;
    case Err::ArchivoNoEncontrado:
        numero = 5174;
        texto = QStringLiteral("No se encuentra este archivo.");
        break;
    case Err::ArchivoNoAbierto:
        numero = 75;
        texto = descripcionError(numero);
        break;
    case Err::ArchivoDanado:
        numero = 5792;
        texto = QStringLiteral("El archivo parece estar dañado.");
        break;
    case Err::ErrorEscritura:
        numero = NumError::ErrorES;
        texto = descripcionError(numero);
        break;
    case Err::PermisoDenegado:
        numero = NumError::PermisoDenegado;
        texto = descripcionError(numero);
        break;
    case Err::RutaNoEncontrada:
        numero = NumError::RutaNoEncontrada;
        texto = descripcionError(numero);
        break;
    case Err::SinDocumento:
        numero = 4248;
        texto = QStringLiteral("Este comando no está disponible porque no hay ningún documento abierto.");
        break;
    case Err::ObjetoEliminado:
        numero = 5825;
        texto = QStringLiteral("Se ha eliminado el objeto.");
        break;
    case Err::ServidorNoDisponible:
        numero = 462;
        texto = QStringLiteral("El equipo servidor remoto no existe o no está disponible");
        break;
    case Err::NoSePuedeIniciar:
        // This case and NoHayInstancia both give 429, so only the text tells a failed start apart
        // from having no running instance to join.
        numero = 429;
        texto = QStringLiteral("No se puede iniciar el procesador de textos: LibreOffice no está instalado.");
        break;
    case Err::NoHayInstancia:
        numero = 429;
        texto = QStringLiteral("No hay ningún procesador de textos en marcha.");
        break;
    case Err::ErrorImpresion:
        numero = 4198;
        texto = QStringLiteral("Error en el comando.");
        break;
    case Err::NoDisponible:
        numero = 4605;
        texto = QStringLiteral("Este método o propiedad no está disponible para este objeto.");
        break;
    case Err::ArgumentoNoValido:
        numero = NumError::ArgumentoNoValido;
        texto = descripcionError(numero);
        break;
    case Err::ImagenNoValida:
        numero = 5152;
        texto = QStringLiteral("Este no es un nombre de archivo válido.");
        break;
    }
    // The caller's detail overrides the standard text. For example, ErrorImpresion keeps 4198 but
    // carries the printer's reason, and an empty detail keeps the text from the table.
    if (!detalle.isEmpty())
        texto = detalle;
    return ErrorPrograma(numero, texto);
}

} // namespace plataforma::procesador
