#pragma once

#include "plataforma/recordset/Recordset.h"

#include <QObject>
#include <QString>
#include <array>
#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;
class frmSolicitudes;
namespace plataforma {
class DataGrid;
}

// Panel de entrada de los cursos o de los documentos: aceptar (añadir o
// escribir la fila editada), cancelar, modificar y borrar. Las dos listas
// son gemelas; cada una es un panel con sus controles y sus diferencias.
class PanelLista : public QObject {
    Q_OBJECT

public:
    struct Gemelo {
        plataforma::RecordsetPtr& lista;
        plataforma::DataGrid* grid;
        qint16& modo;
        // Cajas y campos de texto del registro, en su orden.
        std::array<QLineEdit*, 4> cajas;
        std::array<const char*, 4> campos;
        QLineEdit* id;
        const char* campoId;
        QString nombreId; // para SiguienteId
        qint32 primerId;
        QLineEdit* foco;
        QPushButton* aceptar;
        QPushButton* cancelar;
        QPushButton* modificar;
        QPushButton* borrar;
        // Cajas obligatorias con su aviso, en el orden en que se miran.
        std::vector<std::pair<QLineEdit*, QString>> obligatorias;
        bool focoAlFallar;
        bool borrarVuelveAlPrincipio;
    };

    static Gemelo Cursos(frmSolicitudes& f);
    static Gemelo Documentos(frmSolicitudes& f);

    PanelLista(frmSolicitudes& formulario, Gemelo gemelo);

    // LimpiaCurso / LimpiaDocumento.
    void Limpia();

private:
    bool Valida();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdUpdate_Click();
    void cmdDel_Click();

    frmSolicitudes& f;
    Gemelo g;
};
