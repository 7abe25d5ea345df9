#pragma once

#include <QObject>

class frmSolicitudes;

// Elección del Cuerpo y del Grupo: el Grupo que fija el Cuerpo, el aviso de
// una solicitud guardada con los mismos datos y las plazas disponibles del
// Cuerpo elegido.
class EleccionCuerpo : public QObject {
    Q_OBJECT

public:
    explicit EleccionCuerpo(frmSolicitudes& formulario);

    bool ExisteSolicitud();
    void SeleccionaPlazasRS();
    // Posición en arrListasCuerpo de la entrada del Cuerpo; -1 si no hay.
    static qint16 BuscaCuerpo(const QString& codigo);

private:
    void cboCuerpo_Seleccion();
    void cboCuerpo_Salida();
    void cboGrupo_Seleccion();
    void cboGrupo_Salida();
    void vaciaPlazasCuerpo();

    frmSolicitudes& f;
};
