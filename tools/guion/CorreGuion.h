#pragma once

#include <QString>
#include <functional>

class Interprete;

// Lo común a las herramientas que siguen guiones sobre ventanas del programa
// (guion-solicitud y la entrada de pruebas): los argumentos PROGRAMA GUION, la
// plataforma offscreen, las carpetas del programa como las fija el arranque,
// los servicios que escriben en la salida y el intérprete con las órdenes
// generales. Las órdenes propias las añade quien llama. Devuelve el estado
// de salida cuando no llega a correr el guion (ayuda, argumentos que faltan).
int CorreGuion(int argc, char* argv[], const QString& ayuda,
               const std::function<void(Interprete&, const QString& carpetaPrograma)>& anadeOrdenes);
