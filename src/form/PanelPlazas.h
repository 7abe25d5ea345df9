#pragma once

#include "plataforma/recordset/Recordset.h"

#include <QObject>
#include <QString>
#include <vector>

class BusquedasPlazas;
class QLabel;
class QLineEdit;
class QPushButton;
class frmSolicitudes;
namespace plataforma {
class DataCombo;
class DataGrid;
}

// Panel de entrada de una lista de plazas elegidas y sus órdenes: aceptar
// una plaza elegida (nueva) o un orden cambiado (edición), cancelar,
// modificar, borrar e insertar todas. Vacantes y Resultas son gemelos: cada
// uno es un panel con sus controles, sus listas y sus pocas diferencias.
class PanelPlazas : public QObject {
    Q_OBJECT

public:
    struct Gemelo {
        bool esVacantes;
        QString tipo;   // para ConstruyeFiltroPlazas
        QString titulo; // de los avisos de la plaza
        plataforma::RecordsetPtr& lista;
        plataforma::RecordsetPtr& disponibles;
        qint16& modo;
        qint16& ordenAnterior;
        QLineEdit* orden;
        QLineEdit* codigo;
        QLineEdit* descripcion;
        QLineEdit* id;
        QLineEdit* demarcacion; // solo Vacantes
        QLabel* cuenta;         // solo Vacantes
        plataforma::DataCombo* puesto;
        plataforma::DataGrid* grid;
        QPushButton* aceptar;
        QPushButton* cancelar;
        QPushButton* modificar;
        QPushButton* borrar;
        QPushButton* todas;
        // Combos de búsqueda: institución, localidad, provincia, área, zona.
        std::vector<plataforma::DataCombo*> busqueda;
        // Listas que estrechan esos combos.
        std::vector<plataforma::RecordsetPtr*> listasBusqueda;
    };

    static Gemelo Vacantes(frmSolicitudes& f);
    static Gemelo Resultas(frmSolicitudes& f);

    PanelPlazas(frmSolicitudes& formulario, BusquedasPlazas& busquedas, Gemelo gemelo);

    // LimpiaVacante / LimpiaResultas.
    void Limpia();

private:
    bool Valida();
    void Bloquea(bool bloquear);
    void cmdAceptar_Click();
    void cmdAceptar_GotFocus();
    void cmdCancelar_Click();
    void cmdUpdate_Click();
    void cmdDel_Click();
    void cmdTodas_Click();
    void anadePlaza();
    bool cambiaOrden();
    void refiltra();

    frmSolicitudes& f;
    BusquedasPlazas& b;
    Gemelo g;
};
