#pragma once

#include <QString>
#include <functional>

namespace plataforma {

enum class Botones { Aceptar, SiNo, SiNoCancelar };
enum class Icono { Ninguno, Exclamacion, Pregunta, Informacion, Critico };
enum class Respuesta { Aceptar, Si, No, Cancelar };

// Título de las cajas que no traen uno propio.
inline const QString TituloAplicacion = QStringLiteral("Veltrano");

struct Mensaje {
    QString texto;
    Botones botones = Botones::Aceptar;
    Icono icono = Icono::Ninguno;
    QString titulo; // ya resuelto: nunca vacío
};

// Caja de mensajes modal; devuelve la respuesta del usuario.
// Sin título propio lleva el de la aplicación.
Respuesta MsgBox(const QString& texto, Botones botones = Botones::Aceptar,
                 Icono icono = Icono::Ninguno, const QString& titulo = {});

// Quien muestra las cajas: QMessageBox en el programa, un respondedor con
// guion en las pruebas. Una función vacía repone la del programa.
using ServicioMensajes = std::function<Respuesta(const Mensaje&)>;
void instalaServicioMensajes(ServicioMensajes servicio);

// La del programa, que instala la capa de formularios al arrancar.
void instalaServicioMensajesPorDefecto(ServicioMensajes servicio);

} // namespace plataforma
