#pragma once

class Interprete;
class QString;

// Las órdenes del guion que valen para cualquier ventana del programa:
// RELOJ, USUARIO, ESCRIBE, TAB, ELIGE, MARCA, PULSA, FILA, RESPONDE y ESTADO.
namespace OrdenesGenerales {

// carpetaPrograma: de donde USUARIO carga el almacén de usuarios.
void Registra(Interprete& interprete, const QString& carpetaPrograma);

} // namespace OrdenesGenerales
