#pragma once

#include <QString>

// Datos del propio programa: su carpeta y su versión.
namespace Programa {

// Carpeta del ejecutable, sin barra final. Las pruebas fijan otra.
QString Carpeta();
// Una cadena vacía repone la carpeta del ejecutable.
void FijaCarpeta(const QString& carpeta);

// Ajusta la memoria del proceso a lo que hace el arranque: la carga de los
// catálogos pide y suelta búferes de varios MB y llena decenas de MB de filas
// y textos que duran toda la ejecución. Se llama una vez, al empezar main.
void PreparaMemoria();

constexpr int kVersionMayor = 1;
constexpr int kVersionMenor = 2;
constexpr int kVersionRevision = 2;

// "1.2.2": mayor, menor y revisión como números decimales.
QString Version();

} // namespace Programa
