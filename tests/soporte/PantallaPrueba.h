#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

// Una pantalla de un tamaño dado para la plataforma sin pantalla, que por su
// cuenta da 800×600. Se crea antes que la aplicación: la plataforma lee su
// configuración al arrancar. Con otra plataforma (una pantalla de verdad) no
// cambia nada.
class PantallaPrueba {
public:
    PantallaPrueba(int ancho, int alto)
    {
        const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
        if (!plataforma.isEmpty() && plataforma != "offscreen")
            return;
        const QString ruta = m_dir.filePath(QStringLiteral("pantalla.json"));
        QFile fichero(ruta);
        if (!m_dir.isValid() || !fichero.open(QIODevice::WriteOnly))
            qFatal("No se puede preparar la pantalla de la prueba");
        fichero.write(QStringLiteral(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false,
 "screens": [{"name": "Pantalla", "x": 0, "y": 0, "width": %1, "height": %2,
              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                          .arg(ancho)
                          .arg(alto)
                          .toUtf8());
        fichero.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(ruta));
    }

private:
    QTemporaryDir m_dir;
};
