#pragma once

// Módulo de las rutinas que guardan e imprimen la solicitud con el procesador
// de textos, y el estado que comparten con el formulario.

#include <QString>
#include <memory>

namespace plataforma::procesador {
class Aplicacion;
}

namespace ModWord {

// El procesador de textos de la última impresión, hasta que el tic de Timer1
// del formulario lo cierra.
inline std::shared_ptr<plataforma::procesador::Aplicacion> objWord;
// Datos del solicitante para el código de barras de la primera hoja.
inline QString strDatosCodBarras;
// Versión mayor del procesador, como texto; la fija el formulario al cargarse.
inline QString strVersionWord;
// Filas de plazas por hoja impresa, tal como viene en conf.xml.
inline QString strNumPlazasPorPag;
// Carpeta de las plantillas: "DOT_" y un "1" o un "0" por pestaña visible u oculta.
inline QString strCarpetaPlantilla;

// Versión mayor del procesador de textos: se une al que está en marcha o
// arranca uno, lee su versión y lo suelta sin cerrarlo.
qint16 VersionWord();

} // namespace ModWord
