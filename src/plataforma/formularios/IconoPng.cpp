/*
 * Builds one icon from several PNG paths, decoding each only as PNG and adding every image that
 * reads as a further pixmap.
 */
#include "IconoPng.h"

#include <QImageReader>
#include <QPixmap>

namespace plataforma {

QIcon IconoPng(std::initializer_list<QString> imagenes)
{
    QIcon icono;
    for (const QString& imagen : imagenes) {
        QImageReader lector(imagen, "png");
        lector.setAutoDetectImageFormat(false);
        const QImage leida = lector.read();
        if (!leida.isNull())
            icono.addPixmap(QPixmap::fromImage(leida));
    }
    // If no path could be read, the icon has no pixmaps and isNull() is true.
    return icono;
}

} // namespace plataforma
