#pragma once

#include "ParSolicitud.h"

#include <QObject>
#include <QString>

class QWidget;

// Lo que una ventana sabe de su solicitud guardada: qué par recuperó o
// escribió por última vez, cómo estaba entonces (su huella) y si lo tiene
// entero. Guardar encima de un par que la ventana no tiene entero (la carga
// falló, o su XML estaba dañado) o que otra ventana ha cambiado después
// perdería lo guardado sin que el usuario lo haya visto: antes de sustituirlo
// se le pregunta, una sola vez por guardado.
class ParConocido : public QObject {
    Q_OBJECT

public:
    // El de la ventana, que vive y muere con ella.
    static ParConocido& De(QWidget& ventana);

    // La carga, antes de leer nada: hasta que Recuperado diga otra cosa, el
    // par no está entero en la ventana.
    void Recuperando(const QString& carpeta, const QString& nombreDoc);
    // La carga acabó bien; xmlDanado: las listas se recuperaron vacías
    // porque el XML no se podía leer.
    void Recuperado(bool xmlDanado);

    // El guardado, con la carpeta bloqueada y antes de sustituir el par:
    // ahora es la huella del que está en su sitio. Si sustituirlo perdería
    // algo que la ventana no tiene, pregunta; true si se puede sustituir.
    bool ConfirmaSustituir(const QString& carpeta, const QString& nombreDoc, const HuellaPar& ahora) const;
    // El guardado puso su par, con esta huella.
    void Escrito(const QString& carpeta, const QString& nombreDoc, const HuellaPar& puesto);

private:
    enum class Estado { Entero, XmlDanado, CargaFallida };

    using QObject::QObject;

    QString m_ruta; // del ".doc"; vacía mientras la ventana no ha recuperado ni escrito ninguno
    HuellaPar m_huella;
    Estado m_estado = Estado::Entero;
};
