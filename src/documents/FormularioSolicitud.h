#pragma once

#include "ControlFormulario.h"

#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QTimer;
class QWidget;

// Lo que las rutinas de guardar e imprimir necesitan del formulario de la
// solicitud, que está en una capa de arriba: sus controles con su clase y su
// Tag, los datos de la clave, la opción oculta OptNo, Timer1 y el menú.
class FormularioSolicitud {
public:
    virtual ~FormularioSolicitud() = default;

    virtual const ColeccionControles& Controles() const = 0;
    // Texto de txtDNI y valor (el código) de cboCuerpo y cboGrupo.
    virtual QString TextoDNI() const = 0;
    virtual QString ValorCuerpo() const = 0;
    virtual QString ValorGrupo() const = 0;
    virtual bool OptNo() const = 0;
    virtual QTimer& Timer1() = 0;
    // Elemento del menú por su índice (1000 a 5000).
    virtual QAction* mnuP(int indice) const = 0;
    // La ventana, para alcanzar sus controles por el nombre.
    virtual QWidget& Ventana() = 0;
    // Pone como plazas disponibles las del Cuerpo elegido.
    virtual void SeleccionaPlazasRS() = 0;
    // Los campos (por su etiqueta) cuyo texto hace que los datos del
    // solicitante no quepan, cuando cabe dice si unos datos caben.
    virtual QStringList CamposDemasiadoLargos(const std::function<bool(const QString& datos)>& cabe) const = 0;
};
