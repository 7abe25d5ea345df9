#pragma once

#include "plataforma/recordset/Recordset.h"

#include <QWidget>
#include <memory>

namespace plataforma::procesador {
class Aplicacion;
}

class QLabel;
class QLineEdit;

// Ventana de las pruebas del intérprete de guiones: un poco de cada clase de
// control con manejadores como los del programa (el foco que pasa solo al
// siguiente a mitad de texto, la caja que no deja salir con un texto malo,
// una pregunta, ventanas modales, un error sin atrapar y el fin del
// programa, imprimir y mostrar un documento), y etiquetas que dejan ver lo que hicieron.
class VentanaPrueba : public QWidget {
    Q_OBJECT

public:
    VentanaPrueba();

private:
    QLabel* etiqueta(const QString& nombre);

    std::shared_ptr<plataforma::procesador::Aplicacion> m_procesador;
    plataforma::RecordsetPtr m_provincias;
    plataforma::RecordsetPtr m_lista;
    QLineEdit* m_nombre;
    QLineEdit* m_resto;
    QLabel* m_respuesta;
};
