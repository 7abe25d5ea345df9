#pragma once

#include <QIcon>
#include <QString>

// Registra los iconos de las ventanas de usuarios. Hace falta llamarlo porque
// la biblioteca es estática y el enlazador descartaría el registro que nadie usa.
void CargaIconosUsuarios();

// El icono nombre ("aceptar", "clave", "salir") de las ventanas de usuarios,
// leído sin cargar los complementos de imagen de Qt (plataforma::IconoPng).
QIcon IconoUsuarios(const QString& nombre);
