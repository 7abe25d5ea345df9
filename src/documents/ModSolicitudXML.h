#pragma once

// Fichero XML de una solicitud guardada: las cuatro listas (vacantes,
// resultas, cursos y documentos) que el documento no puede guardar de forma
// que se lean después.

#include "plataforma/recordset/Recordset.h"
#include "plataforma/xml/DocumentoXml.h"

#include <QString>

namespace ModSolicitudXML {

using plataforma::RecordsetPtr;

// Escribe carpeta & fichero. Lo que XML no admite no llega al fichero
// (TextoXml). Un fichero que no se escribe lanza ErrorPrograma y su
// descripción dice por qué: el error del sistema si no llega entero al disco
// (el anterior queda como estaba), y "<ruta>: Formato erróneo de XML" si el
// texto no es XML, que además va a "traza.txt" y se avisa con "Formato
// erróneo de XML" (una traza que no se puede escribir se avisa con "No se ha
// podido guardar traza.txt: <error del sistema>"). Los demás fallos se saltan
// sin aviso. Las listas quedan tras su última fila.
// Los documentos son siempre los del módulo, ModCargaFicheros::rsDocumentos.
void GuardaSolicitudXML(const QString& strFichero, const QString& strCarpeta,
                        RecordsetPtr& rsVacantes, RecordsetPtr& rsResultas, RecordsetPtr& rsCursosSol);

// El elemento de la fila actual de cada lista.
QString PlazaXML(RecordsetPtr& rsPlazas);
QString CursoXML(RecordsetPtr& rsCursosSol);
QString DocumentoXML(RecordsetPtr& rsDocumentosSol);

// Lo que encontró la lectura del XML de una solicitud.
enum class EstadoXml {
    Cargado,
    NoExiste, // no hay fichero: la solicitud se guardó sin él
    Danado,   // hay fichero, pero no es el XML de una solicitud (vacío, cortado, otra cosa)
};

// Lee carpeta & fichero y añade sus filas a las listas (ojo al orden: resultas
// antes que vacantes). Un fichero que falta o no se puede leer no añade nada,
// y lo dice lo que devuelve; una lista que falta o que está más de una vez,
// un registro incompleto o una lista de más de 32767 elementos es un error
// que pasa al llamador.
// Los documentos van a ModCargaFicheros::rsDocumentos.
EstadoXml CargaSolicitudXML(const QString& strCarpeta, const QString& strFichero,
                       RecordsetPtr& rsResultas, RecordsetPtr& rsVacantes, RecordsetPtr& rsCursosSol);

// Cada una añade n filas con los n primeros registros de su sección.
void CargaPlazasXML(const plataforma::NodoXml& seccion, RecordsetPtr& rsPlazas, qint16 n,
                    const QString& strSeccion);
void CargaCursosXML(const plataforma::DocumentoXml& doc, RecordsetPtr& rsCursosSol, qint16 n);
void CargaDocumentosXML(const plataforma::DocumentoXml& doc, RecordsetPtr& rsDocumentosSol, qint16 n);

// El fichero de traza, en la carpeta del programa.
QString RutaTraza();


} // namespace ModSolicitudXML
