#pragma once

#include "plataforma/recordset/Recordset.h"

#include <QString>
#include <vector>

namespace ModCargaFicheros {

// Plazas de Resultas y de Vacantes enlazadas con un Cuerpo.
struct ListaPlazasCuerpo {
    QString CodCuerpo;
    plataforma::RecordsetPtr rsResultas;
    plataforma::RecordsetPtr rsVacantes;
};

// La barra de progreso de la ventana de carga, vista desde los catálogos.
class BarraProgreso {
public:
    virtual ~BarraProgreso() = default;
    virtual float Value() const = 0;
    virtual void SetValue(float valor) = 0;
    // Lee el valor, le suma k y lo vuelve a escribir.
    void Suma(float k) { SetValue(Value() + k); }
};

// Una entrada por fila de cuerpos; las de Grupo distinto de "X" se llenan desde
// el índice 0, en el orden de cuerpos, con las plazas de rsCatalogoResultas y
// rsCatalogoVacantes que enlaza rsPlazasCuerpo. Suma k a la barra antes de cada lista.
void CargaListasCuerpos(const plataforma::RecordsetPtr& cuerpos, std::vector<ListaPlazasCuerpo>& listas,
                        BarraProgreso& barra, qint16 k);

// Añade a destino las plazas de origen que nombran los enlaces, desde la fila
// actual de enlaces hasta el final. Un enlace a un código que origen no tiene
// no añade nada.
void CopiaPlazasCuerpo(plataforma::Recordset& enlaces, plataforma::Recordset& destino, plataforma::Recordset& origen);

} // namespace ModCargaFicheros
