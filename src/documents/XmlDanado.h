#pragma once

#include <QString>

// XML de solicitudes guardadas que estaban dañados al cargarlas (vacíos,
// cortados o con otra cosa dentro). La solicitud se carga con las listas
// vacías, y guardarla sustituiría ese fichero por unas listas que el usuario
// no ha visto nunca: el primer guardado pregunta antes.

// La carga de la solicitud dice si su XML estaba dañado.
void RecuerdaXmlDanado(const QString& rutaXml, bool danado);

// La orden de guardar, antes de escribir nada: si el XML de ruta estaba
// dañado, pregunta si se sustituye. true si se puede guardar encima; con un
// sí ya no se vuelve a preguntar, con un no se preguntará en el siguiente.
bool ConfirmaSustituirXmlDanado(const QString& rutaXml);
