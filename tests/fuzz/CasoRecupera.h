#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// Un caso de la recuperación del par guardado sacado de unos bytes
// cualesquiera: la carpeta de las solicitudes con un par guardado, la carpeta
// oculta de un guardado interrumpido en uno de sus pasos (escrita como la deja
// el programa), y encima estropicios: marcas con bytes al azar, cortadas o
// cambiadas, ficheros que faltan o que son carpetas, tuberías o enlaces, un
// par guardado después por otro, otra carpeta oculta con basura. Recupera
// dos veces, con bloqueo o sin él, y comprueba:
// - sin estropicios, el resultado exacto del paso en que se interrumpió;
// - con ellos, el par queda como estaba, entero el de antes o entero el nuevo;
// - lo que no es de ese par (otra solicitud, un fichero de fuera) no cambia;
// - la segunda vez no cambia nada.
// Devuelve lo que no se cumplió, o nada. Todo se hace, y se borra, en raiz.
QString PruebaRecupera(const QString& raiz, const uint8_t* datos, size_t largo);
