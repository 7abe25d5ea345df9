#pragma once

#include <QString>
#include <QVector>

class QWidget;

// Clase de un control de la colección del formulario, como la distinguen quienes
// guardan, imprimen y recuperan una solicitud.
enum class TipoControl { CuadroTexto, BotonOpcion, ComboDatos, Otro };

struct ControlFormulario {
    QWidget* control = nullptr;
    TipoControl tipo = TipoControl::Otro;
    // Nombre del campo del documento que guarda su valor; vacío en los que no se guardan.
    QString Tag;
};

using ColeccionControles = QVector<ControlFormulario>;
