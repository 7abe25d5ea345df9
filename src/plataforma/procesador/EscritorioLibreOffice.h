#pragma once

#include <QString>

namespace plataforma::procesador {

// El LibreOffice de escritorio que enseña al usuario un documento nuevo, sin
// título, hecho a partir de un fichero (el manual de "Ayuda"), como se hace un
// documento nuevo a partir de una plantilla: el fichero solo se lee, y el
// programa no tiene que esperar a que LibreOffice lo lea ni guardar una copia
// que sobreviva a la ejecución. Esa ventana es del usuario: el programa no la
// cierra nunca, y arranca con el entorno del usuario (su carpeta temporal, no
// la de la ejecución, que se borra al acabar).
class EscritorioLibreOffice {
public:
    // ¿Puede ese soffice abrir ventanas aquí? Hace falta una pantalla y un
    // LibreOffice con interfaz (los paquetes "nogui" no la traen): sin ellas
    // no se arranca nada, porque un LibreOffice sin ventana no acabaría nunca.
    static bool puedeMostrar(const QString& soffice);

    // Abre en LibreOffice, sin esperar, un documento nuevo sin título hecho a
    // partir del fichero. Lanza el error 429 si no se puede mostrar.
    static void abre(const QString& soffice, const QString& fichero);
};

} // namespace plataforma::procesador
