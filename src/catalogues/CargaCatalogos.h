#pragma once

#include "ListasCuerpo.h"

namespace ModCargaFicheros {

// Lo que la carga de catálogos pide a la ventana que la muestra.
class VentanaCarga : public BarraProgreso {
public:
    // Número del paso que empieza: es el que da el mensaje si falla.
    virtual void Linea(int numero) = 0;
    virtual void Repinta() = 0;
    virtual void AtiendeEventos() = 0;
};

// Carga sin ventana (herramientas y mediciones): solo recuerda la barra y el
// último paso empezado.
class CargaSinVentana : public VentanaCarga {
public:
    float Value() const override { return m_valor; }
    void SetValue(float valor) override { m_valor = valor; }
    void Linea(int numero) override { m_linea = numero; }
    void Repinta() override {}
    void AtiendeEventos() override {}
    int linea() const { return m_linea; }

private:
    float m_valor = 0;
    int m_linea = 0;
};

// Avance de la barra en cada paso de la carga.
inline constexpr qint16 kPasoProgreso = 30;

// Pasos 120 a 680 de la carga: todos los catálogos salvo el de Cuerpos (que
// ya está en rsCuerpos), el clon rsLocalidadesQel, las listas de plazas por
// Cuerpo y las cuatro listas vacías de la solicitud, en el orden que los unos
// necesitan de los otros (las áreas antes que los catálogos de plazas, estos y
// sus enlaces antes que las listas por Cuerpo).
void CargaCatalogos(VentanaCarga& ventana, qint16 k = kPasoProgreso);

} // namespace ModCargaFicheros
