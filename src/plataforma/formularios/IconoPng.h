#pragma once

#include <QIcon>
#include <QString>

#include <initializer_list>

namespace plataforma {

// Icono hecho de imágenes PNG (ficheros o recursos), que se leen como PNG
// sin más. QIcon::addFile y QPixmap averiguan el formato ofreciendo cada
// fichero a todos los complementos de imagen de Qt, que se cargan entonces
// con sus bibliotecas (GIF, ICO, JPEG y libjpeg): con los iconos de la
// ventana de entrada, eso retrasaba la primera ventana del programa. Una
// imagen que no se puede leer no añade nada, como en addFile.
QIcon IconoPng(std::initializer_list<QString> imagenes);

} // namespace plataforma
