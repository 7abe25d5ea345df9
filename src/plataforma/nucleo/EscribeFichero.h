#pragma once

#include <QByteArrayView>
#include <QString>

namespace plataforma {

// Escribe el fichero entero o no lo toca: los bytes van a un temporal de la
// misma carpeta, se comprueba que cada uno ha llegado al disco (escrito,
// volcado con fsync y cerrado sin error) y solo entonces el temporal sustituye
// al fichero. Si algo falla, el temporal se borra, el fichero anterior queda
// entero y se lanza ErrorPrograma con la descripción del sistema:
// 61 disco lleno (o límite de tamaño), 70 permiso denegado, 75 la ruta es una
// carpeta, 76 no existe la carpeta, 57 cualquier otro fallo de E/S.
// El fichero nuevo conserva los permisos del que sustituye. Un enlace
// simbólico se sigue: se sustituye el fichero al que apunta. Un fichero de
// solo lectura (SoloLectura) no se sustituye: es el error 70.
void EscribeFichero(const QString& ruta, QByteArrayView contenido);

// El fichero existe y no se debe escribir: ningún permiso de escritura en su
// modo, o el sistema no deja escribirlo a este usuario. Se miran los permisos
// porque el cambio de nombre con que se guarda no los pide, y porque al
// administrador el sistema siempre le deja escribir.
bool SoloLectura(const QString& ruta);

// Escribe todos los bytes en el fichero abierto fd y los vuelca al disco
// (fsync). false, con errno puesto, si algo falla; el fichero no se cierra.
bool EscribeEntero(int fd, QByteArrayView contenido);

} // namespace plataforma
