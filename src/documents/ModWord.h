#pragma once

// Módulo de las rutinas que guardan e imprimen la solicitud con el procesador
// de textos, y el estado que comparten con el formulario.

#include <QString>
#include <memory>

class FormularioSolicitud;
class frmProgresoGeneral;

namespace barvek {
class Barvekx;
}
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
// Quien recupera una solicitud tuvo que arrancar él mismo el procesador.
inline bool bWordIniciado = false;

// Versión mayor del procesador de textos: se une al que está en marcha o
// arranca uno, lee su versión y lo suelta sin cerrarlo.
qint16 VersionWord();

// Guardan la solicitud con el nombre dado (con ".doc") en la carpeta: el
// documento hecho con la plantilla de su versión del procesador y el XML de
// las listas. Con imprimir, siguen con las hojas impresas y dejan el
// procesador abierto para que Timer1 lo cierre; con borrador, la copia lleva
// "BORRADOR" y ningún código de barras.
// Devuelven true si el par guardado se sustituyó por el nuevo; si no, el
// usuario ya ha visto por qué y el par anterior sigue como estaba.
bool ImprimeSolicitudW97(const QString& nombre, const QString& carpeta, FormularioSolicitud& formulario,
                         frmProgresoGeneral& progreso, barvek::Barvekx& control, bool imprimir, bool borrador);
bool ImprimeSolicitudWXP(const QString& nombre, const QString& carpeta, FormularioSolicitud& formulario,
                         frmProgresoGeneral& progreso, barvek::Barvekx& control, bool imprimir, bool borrador);

} // namespace ModWord
