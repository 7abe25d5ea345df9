#pragma once

#include "Motor.h"
#include "Paquete.h"
#include "Seleccion.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <vector>

namespace plataforma::procesador {
class Aplicacion;
}

namespace plataforma::procesador::detalle {

struct EstadoSeleccion {
    motor::Punto inicio, fin;
    // Celdas enteras seleccionadas (una tabla, una columna, una celda).
    std::vector<motor::Nodo> celdas;
    // Formato pedido con la selección vacía, para lo próximo que se escriba.
    std::optional<bool> negrita;
    std::optional<int> mediosPuntos;
};

struct EstadoDocumento {
    Paquete paquete;
    pugi::xml_document xml;
    QString ruta;
    QString nombre;
    // El fichero del que se hizo (Documents.Add).
    QString origen;
    bool cerrado = false;
    bool mostrado = false;
    int siguienteImagen = 1;
    unsigned siguienteDibujo = 1;
    Aplicacion* aplicacion = nullptr;
    EstadoSeleccion sel;
    Busqueda busqueda;

    // Abre el paquete de la ruta; el documento que sale de una plantilla es
    // un documento, no una plantilla.
    static std::shared_ptr<EstadoDocumento> abre(const QString& ruta);

    motor::Nodo cuerpo() const;
    void compruebaAbierto() const;
    // Pone al día el XML del documento en el paquete.
    void serializa();
    void guarda(const QString& destino);
    // La copia que se imprime: como guarda, sin los saltos de página que solo
    // darían hojas en blanco (motor::quitaSaltosSobrantes). El documento no
    // cambia.
    void guardaParaImprimir(const QString& destino);

    // Selección: coloca, normaliza (posiciones dentro de sus párrafos).
    void selecciona(motor::Punto inicio, motor::Punto fin);
    void seleccionaCeldas(std::vector<motor::Nodo> celdas);
    void normaliza();

    // Parte de imagen nueva con su relación; devuelve el identificador.
    QString anadeImagen(const QByteArray& bmp);
};

// Quita lo seleccionado y devuelve dónde escribir, con el formato que toma
// lo escrito (copiado en copia, que sobrevive a lo borrado).
motor::Punto vaciaSeleccion(EstadoDocumento& d, pugi::xml_document& copia, motor::Nodo& formato);

} // namespace plataforma::procesador::detalle
