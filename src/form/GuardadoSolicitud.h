#pragma once

#include <QObject>

class frmSolicitudes;

// La orden de guardar del formulario: sus comprobaciones, la contraseña de un
// usuario nuevo, el nombre de la solicitud guardada y la rutina de guardar e
// imprimir que toca según la versión del procesador de textos.
class GuardadoSolicitud : public QObject {
    Q_OBJECT

public:
    explicit GuardadoSolicitud(frmSolicitudes& formulario);

    // true si la solicitud quedó guardada; si no, el usuario ya ha visto por qué.
    bool GuardaSolicitud(bool imprimir, bool borrador);
    bool ValidaDatosGrabar(bool borrador);

private:
    frmSolicitudes& f;
};
