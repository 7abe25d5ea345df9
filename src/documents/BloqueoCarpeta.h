#pragma once

#include <QString>

#include <chrono>

// El bloqueo de la carpeta de las solicitudes mientras se guarda un par: un
// candado de escritura sobre un fichero oculto de la carpeta, abierto para
// leer y escribir, del tipo de fcntl que va con la apertura del fichero
// (F_OFD_SETLK). Los sistemas de ficheros de red (NFS, CIFS) llevan al
// servidor los candados de fcntl; los de flock solo los imitan con ellos, y en
// NFS piden el fichero abierto para escribir. Como el de flock, y no como el
// clásico de fcntl, el candado es de esta apertura y no del proceso: dos
// guardados del mismo proceso se excluyen, cerrar otra apertura del mismo
// fichero no lo suelta, y se suelta solo al cerrarlo o al morir el proceso.
namespace guardado {

enum class Bloqueo {
    Tomado,
    Ocupado,  // otro lo tiene y no lo ha soltado en la espera
    Imposible // el sistema de ficheros no sabe bloquear (ENOLCK, EINVAL...)
};

// El fichero del bloqueo de la carpeta, abierto; se crea la primera vez y se
// queda. -1 si no se puede abrir (una carpeta de solo lectura o que no existe).
int AbreBloqueo(const QString& carpeta);

// Toma el bloqueo sobre el fichero abierto, esperando a lo sumo espera a que
// otro lo suelte. Se suelta al cerrar el fichero.
Bloqueo Bloquea(int fd, std::chrono::milliseconds espera);

} // namespace guardado
