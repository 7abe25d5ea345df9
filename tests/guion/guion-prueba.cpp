// guion-prueba PROGRAMA GUION
//
// El intérprete de guiones de guion-solicitud sin el formulario de la
// solicitud: las órdenes generales y VENTANA, que abre la ventana de pruebas
// (VentanaPrueba) como ventana principal. Las pruebas de tests/guion lo usan
// para ver el teclado, el ratón, las cajas de mensajes, las ventanas modales
// y los finales del programa sobre ventanas reales.

#include "CorreGuion.h"
#include "Interprete.h"
#include "VentanaPrueba.h"

#include <QPointer>

int main(int argc, char* argv[])
{
    return CorreGuion(argc, argv, QStringLiteral("uso: guion-prueba PROGRAMA GUION\n"),
                      [](Interprete& interprete, const QString&) {
                          static QPointer<VentanaPrueba> ventana;
                          interprete.fijaVentanaPrincipal([] { return ventana.data(); });
                          interprete.registra(QStringLiteral("VENTANA"), [](const LineaGuion&) {
                              ventana = new VentanaPrueba;
                              ventana->setAttribute(Qt::WA_DeleteOnClose);
                              ventana->show();
                          });
                      });
}
