#pragma once

#include <QList>
#include <QString>
#include <optional>

class QWidget;

// Los controles de las ventanas del programa, por el nombre que les da el
// guion: el del propio control ("txtDNI") o, en una matriz de controles, el
// nombre con el índice entre paréntesis ("lblGrid(2)", el objeto "lblGrid_2").
namespace Controles {

// Nombre del objeto que corresponde al nombre del guion; vacío si el nombre
// no tiene la forma de un nombre de control.
QString NombreObjeto(const QString& nombre);

// Las ventanas a la vista, en el orden en que se busca en ellas: la modal
// activa, la principal y las demás.
QList<QWidget*> Ventanas();

// El control de ese nombre, o nullptr.
QWidget* Busca(const QString& nombre);
// El control de ese nombre; si no hay ninguno, el guion para (estado 2).
QWidget* Exige(const QString& nombre);
// Lo mismo, de una clase dada; uno de otra clase también para el guion.
template <class T>
T* Exige(const QString& nombre, const QString& clase);

// ¿Lo alcanza el ratón del usuario? Activo y no oculto, ni él ni el marco que
// lo contiene, y en la ventana modal si hay una. Estar en una pestaña que no
// se muestra no cuenta.
bool AlAlcance(const QWidget& control);

// Texto del control: el de una caja o un combo, el título de una etiqueta o
// de un botón (de opción y casillas incluidos); vacío en los demás.
QString Texto(const QWidget& control);
// Valor de un botón de opción o una casilla ("1" o "0") o de un combo de
// datos; los demás controles no tienen.
std::optional<QString> Valor(const QWidget& control);

// Falla con "control de otra clase": parte no plantilla de Exige<T>.
[[noreturn]] void FallaClase(const QString& nombre, const QString& clase);

template <class T>
T* Exige(const QString& nombre, const QString& clase)
{
    QWidget* control = Exige(nombre);
    T* deClase = qobject_cast<T*>(control);
    if (!deClase)
        FallaClase(nombre, clase);
    return deClase;
}

} // namespace Controles
