#pragma once

#include "plataforma/nucleo/ErrorPrograma.h"

namespace plataforma::procesador {

// Errores del procesador de textos, con los números que da la automatización
// del procesador y en los que se apoyan los llamadores (5941 sobre todo).
enum class Err {
    MiembroNoExiste,      // 5941: marcador, campo, tabla, fila o celda que no existe
    ArchivoNoEncontrado,  // 5174
    ArchivoNoAbierto,     // 75
    ArchivoDanado,        // 5792
    ErrorEscritura,       // 57
    PermisoDenegado,      // 70
    RutaNoEncontrada,     // 76
    SinDocumento,         // 4248
    ObjetoEliminado,      // 5825
    ServidorNoDisponible, // 462: la aplicación ya salió (Quit)
    NoSePuedeIniciar,     // 429: no hay procesador de textos instalado
    NoHayInstancia,       // 429: no hay ninguna instancia viva a la que unirse
    ErrorImpresion,       // 4198
    NoDisponible,         // 4605: miembro que no se aplica a este objeto
    ArgumentoNoValido,    // 5
    ImagenNoValida,       // 5152
};

ErrorPrograma errorProcesador(Err error, const QString& detalle = {});

} // namespace plataforma::procesador
