#pragma once

#include <QString>
#include <chrono>

namespace plataforma::procesador {

// El LibreOffice de escritorio que enseña al usuario un documento nuevo
// basado en una copia (el manual de "Ayuda"). Esa ventana es del usuario: el
// programa no la cierra nunca. Al acabar el programa se borra cada copia que
// LibreOffice ya ha leído, y se cierra lo que se arrancó para mostrarla si
// resultó no tener ventana (un LibreOffice sin interfaz no acabaría nunca).
class EscritorioLibreOffice {
public:
    // ¿Puede ese soffice abrir ventanas aquí? Hace falta una pantalla y un
    // LibreOffice con interfaz (los paquetes "nogui" no la traen).
    static bool puedeMostrar(const QString& soffice);

    // Abre en LibreOffice, sin esperar, un documento sin título hecho a partir
    // de la copia. La copia y su carpeta pasan a cargo de esta clase. Lanza el
    // error 429 si no se puede mostrar.
    static void abre(const QString& soffice, const QString& copia);

    // Lo que se hace al acabar el programa (se llama solo): espera como mucho
    // `espera` a que LibreOffice termine de leer las copias que aún no ha
    // leído, borra las que ya no tiene abiertas y cierra los LibreOffice que
    // se arrancaron sin ventana.
    static void recoge(std::chrono::milliseconds espera = esperaAlTerminar);

    // Lo que un LibreOffice recién arrancado puede tardar en leer el documento
    // con el equipo muy cargado (su primer arranque crea el perfil). Solo se
    // espera si el programa acaba antes de que lo haya leído.
    static constexpr std::chrono::milliseconds esperaAlTerminar{120000};
};

} // namespace plataforma::procesador
