#pragma once

// Lo que toda ventana del programa debe cumplir, comprobado desde fuera.

#include "general/IconoPrograma.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStringList>
#include <QWidget>

// Los defectos que tiene la ventana (vacío si ninguno): lleva el icono del
// programa; es tan ancha como su título en negrita más sitio para el icono y
// tres botones de la barra; y, si es de tamaño fijo, no se puede agrandar ni
// maximizar.
inline QString DefectosDeVentana(const QWidget& ventana, bool tamanoFijo)
{
    QStringList defectos;
    const QImage icono = ventana.windowIcon().pixmap(32).toImage();
    if (icono.isNull() || icono != ModGeneral::IconoPrograma().pixmap(32).toImage())
        defectos << QStringLiteral("no lleva el icono del programa");
    QFont negrita = QApplication::font();
    negrita.setBold(true);
    const int titulo = QFontMetrics(negrita).horizontalAdvance(ventana.windowTitle()) + 4 * 24;
    if (ventana.width() < titulo)
        defectos << QStringLiteral("mide %1 de ancho y el título pide %2").arg(ventana.width()).arg(titulo);
    if (tamanoFijo) {
        if (ventana.minimumSize() != ventana.maximumSize())
            defectos << QStringLiteral("se puede cambiar de tamaño");
        if (ventana.windowFlags() & Qt::WindowMaximizeButtonHint)
            defectos << QStringLiteral("se puede maximizar");
        if (!(ventana.windowFlags() & Qt::WindowCloseButtonHint))
            defectos << QStringLiteral("no se puede cerrar");
    }
    return defectos.join(QStringLiteral("; "));
}
