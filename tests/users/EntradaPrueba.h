#pragma once

#include "users/frmUsuario.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// Contesta a la ventana de entrada en cuanto se abra (modal, dentro del
// arranque): entra con el DNI, que ha de ser nuevo en el almacén, o sale.
inline void EntraAlAbrirse(const QString& dni = QStringLiteral("12345678Z"), bool entra = true)
{
    auto* sondeo = new QTimer(qApp);
    QObject::connect(sondeo, &QTimer::timeout, sondeo, [sondeo, dni, entra] {
        auto* ventana = qobject_cast<frmUsuario*>(QApplication::activeModalWidget());
        if (!ventana || !ventana->isVisible())
            return;
        sondeo->deleteLater();
        if (!entra) {
            ventana->findChild<QPushButton*>(QStringLiteral("cmdSalir"))->click();
            return;
        }
        ventana->findChild<QLineEdit*>(QStringLiteral("txtDNI"))->setText(dni);
        ventana->findChild<QPushButton*>(QStringLiteral("cmdAceptarDNI"))->click();
    });
    sondeo->start(5);
}
