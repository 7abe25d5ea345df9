#pragma once

#include <QObject>
#include <QString>

class frmSolicitudes;

// Búsquedas en los catálogos y filtros de las plazas disponibles: el filtro
// que sale de los valores de búsqueda de cada lado, los pasos comunes que lo
// aplican, las cajas de código y los combos de plazas.
class BusquedasPlazas : public QObject {
    Q_OBJECT

public:
    explicit BusquedasPlazas(frmSolicitudes& formulario);

    // Filtro de las plazas disponibles de Vacantes ("V") o Resultas ("R"),
    // en mayúsculas o minúsculas; "0" si no hay ninguno.
    QString ConstruyeFiltroPlazas(const QString& tipo) const;
    // Habilita los combos de búsqueda de Vacantes según haya o no provincia.
    void HabilitaCombosVacantes();

    // Vuelve a filtrar las plazas disponibles de un lado con sus búsquedas.
    void RefiltraVacantes();
    void RefiltraResultas();
    // "Códigos Localizados: " y las Vacantes disponibles que se ven.
    void CuentaVacantes();

private:
    void txtCodVacante_LostFocus();
    void txtCodResulta_LostFocus();

    frmSolicitudes& f;
};
