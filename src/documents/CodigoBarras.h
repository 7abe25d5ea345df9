#pragma once

// Textos y dibujos de los códigos de barras de una solicitud impresa: la clave
// que abre cada texto, el cambio de los caracteres que el lector del servicio
// no admite y el mapa de bits que hace el control para cada hoja.

#include <QString>

class FormularioSolicitud;

namespace barvek {
class Barvekx;
}

namespace ModWord {

// DNI (9, con blancos a la derecha), Cuerpo (sus 5 últimos caracteres, con
// ceros a la izquierda) y Grupo (con un blanco a la derecha si está vacío).
QString ClaveSolicitud(const FormularioSolicitud& formulario);

// El texto con los acentos, la eñe y los signos cambiados, en el orden de
// siempre: primero el "&", que así solo marca una letra acentuada.
QString NormalizaTextoCodigo(QString texto);

// El símbolo de un texto no cabe entero en su dibujo ni con todas las
// columnas que caben a lo ancho. Un símbolo cortado no lo lee ningún lector:
// ese dibujo no se hace.
struct CodigoNoCabe {};

// Pone el texto normalizado en el control, le da el tamaño (en twips; el alto
// crece un 30 %) y guarda el símbolo como mapa de bits en la carpeta de las
// solicitudes. Devuelve la ruta sin ".bmp", exista o no el fichero.
// El símbolo va con 15 columnas si así cabe entero en el dibujo; si no, con
// las menos que lo hagan caber, a lo sumo las que caben a lo ancho con los
// mismos módulos y filas; si ni así cabe, con todas y más arriba (el margen
// de arriba baja de 10 hasta 2 píxeles). Si ni así cabe, lanza CodigoNoCabe
// sin escribir nada.
QString GeneraCodigoBarras(const QString& texto, barvek::Barvekx& control, qint16 ancho, qint16 alto);

// ¿Haría GeneraCodigoBarras el dibujo de este texto, con este tamaño? Deja el
// control con los ajustes del dibujo, sin dibujarlo.
bool CabeCodigoBarras(const QString& texto, barvek::Barvekx& control, qint16 ancho, qint16 alto);

} // namespace ModWord
