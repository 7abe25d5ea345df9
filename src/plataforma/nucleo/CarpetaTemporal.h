#pragma once

#include <QString>

namespace plataforma {

// La carpeta temporal propia de la ejecución. Lo que el programa escribe en la
// carpeta temporal del sistema (la de TMPDIR) va dentro de ella: las copias
// que se imprimen, con los datos personales del solicitante, y el LibreOffice
// que las convierte, con su perfil y sus temporales. Solo la abre este
// usuario (0700) y se borra entera al acabar: al volver de main o al salir con
// exit, y al terminar en el acto (TerminaPrograma). Lo que deja una ejecución
// que murió sin acabar (matada, caída) lo borra la siguiente al crear la suya.
// Que su dueño se ha ido lo dice un cerrojo (flock) que la ejecución tiene
// mientras vive sobre un fichero de dentro, no su pid, que puede ser ya de
// otro proceso.
class CarpetaTemporal {
public:
    // La carpeta de la ejecución; se crea al primer uso, y entonces se borran
    // las de las ejecuciones muertas. ErrorPrograma si no se puede crear.
    static QString ruta();

    // La borra ya, después de parar lo apuntado con antesDeBorrar. La
    // siguiente llamada a ruta() crea otra, en la carpeta temporal de ese momento.
    static void borra();

    // Lo que escribe en la carpeta y hay que parar antes de borrarla en el
    // acto (borra, TerminaPrograma). Cada función se apunta una vez.
    static void antesDeBorrar(void (*para)());

    // Lo que una ejecución deja fuera de su carpeta con nombres que salen de
    // ella (los tubos de LibreOffice, que van siempre a /tmp): se llama con la
    // carpeta de cada ejecución muerta antes de borrarla.
    static void alLimpiarAbandonada(void (*limpia)(const QString& carpeta));

    // Un objeto estático que escribe en la carpeta la llama antes de crearse:
    // así, al salir del programa, la carpeta se borra después de que ese
    // objeto se haya destruido (y parado).
    static void reserva();

    // Borra, en la carpeta temporal dada, las carpetas de las ejecuciones de
    // este usuario cuyo dueño ya no vive. Nunca sigue enlaces simbólicos, y lo
    // que no sabe de quién es lo deja.
    static void limpiaAbandonadas(const QString& temporal);

    // El principio del nombre de cada carpeta (le siguen seis letras o cifras)
    // y el fichero de dentro con el cerrojo.
    static constexpr const char* Prefijo = "ormedal-";
    static constexpr const char* Cerrojo = "en-uso";
};

} // namespace plataforma
