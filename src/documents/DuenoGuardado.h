#pragma once

#include <QByteArray>
#include <QString>

// Quién hace un guardado, apuntado en su carpeta oculta: donde no se puede
// bloquear la carpeta de las solicitudes, un arranque solo toca lo que dejó
// un proceso que consta que ha muerto.
namespace guardado {

// Este proceso: la máquina, su arranque, su espacio de procesos, el pid y
// cuándo empezó (el pid solo no basta: se reutiliza).
QByteArray TextoDeEsteProceso();

enum class Vida {
    Vivo,
    Propio,   // este mismo proceso
    Muerto,   // de esta máquina, y de un arranque anterior o un proceso que ya no existe
    SinDueno, // no hay registro, o está cortado: su proceso murió antes de acabar de escribirlo
    Desconocida
};

// La del proceso apuntado en el fichero ruta.
Vida VidaDelDueno(const QString& ruta);

} // namespace guardado
