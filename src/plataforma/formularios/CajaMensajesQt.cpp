#include "CajaMensajesQt.h"

#include "Ventana.h"
#include "plataforma/nucleo/MsgBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace plataforma {

namespace {

QMessageBox::Icon iconoQt(Icono icono)
{
    switch (icono) {
    case Icono::Exclamacion: return QMessageBox::Warning;
    case Icono::Pregunta: return QMessageBox::Question;
    case Icono::Informacion: return QMessageBox::Information;
    case Icono::Critico: return QMessageBox::Critical;
    case Icono::Ninguno: break;
    }
    return QMessageBox::NoIcon;
}

Respuesta muestra(const Mensaje& mensaje)
{
    QMessageBox caja(iconoQt(mensaje.icono), mensaje.titulo, mensaje.texto, QMessageBox::NoButton,
                     QApplication::activeWindow());
    struct Boton {
        QString texto;
        QMessageBox::ButtonRole papel;
        Respuesta respuesta;
    };
    QList<Boton> botones;
    switch (mensaje.botones) {
    case Botones::Aceptar:
        botones = {{QStringLiteral("Aceptar"), QMessageBox::AcceptRole, Respuesta::Aceptar}};
        break;
    case Botones::SiNo:
        botones = {{QStringLiteral("&Sí"), QMessageBox::YesRole, Respuesta::Si},
                   {QStringLiteral("&No"), QMessageBox::NoRole, Respuesta::No}};
        break;
    case Botones::SiNoCancelar:
        botones = {{QStringLiteral("&Sí"), QMessageBox::YesRole, Respuesta::Si},
                   {QStringLiteral("&No"), QMessageBox::NoRole, Respuesta::No},
                   {QStringLiteral("Cancelar"), QMessageBox::RejectRole, Respuesta::Cancelar}};
        break;
    }
    QHash<QAbstractButton*, Respuesta> respuestas;
    QList<QPushButton*> creados;
    for (const Boton& boton : botones) {
        QPushButton* creado = caja.addButton(boton.texto, boton.papel);
        respuestas.insert(creado, boton.respuesta);
        creados.append(creado);
    }
    caja.setDefaultButton(creados.first());
    // La caja toma el ancho de su texto, que a menudo es más corto que el
    // título: un hueco invisible al pie la ensancha hasta que se lea entero.
    if (auto* capa = qobject_cast<QGridLayout*>(caja.layout())) {
        const QMargins margenes = capa->contentsMargins();
        const int ancho = AnchoParaTitulo(mensaje.titulo) - margenes.left() - margenes.right();
        capa->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), capa->rowCount(), 0, 1,
                      capa->columnCount());
    }
    // Esc o la X de la ventana: Aceptar en una caja de un botón, Cancelar en la
    // de tres; una pregunta de Sí o No no se cierra sin responder.
    if (mensaje.botones != Botones::SiNo)
        caja.setEscapeButton(creados.last());
    caja.exec();
    return respuestas.value(caja.clickedButton(), mensaje.botones == Botones::Aceptar ? Respuesta::Aceptar
                                                                                      : Respuesta::Cancelar);
}

} // namespace

void instalaCajasMensajesQt()
{
    instalaServicioMensajesPorDefecto(muestra);
}

} // namespace plataforma
