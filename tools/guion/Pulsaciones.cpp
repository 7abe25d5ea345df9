#include "Pulsaciones.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace Pulsaciones {

namespace {

struct Tecla {
    Qt::Key codigo;
    bool mayusculas;
};

// La tecla que escribe el carácter: las letras por su tecla (la de la
// mayúscula, como en el teclado), los demás caracteres de Latin-1 por su
// código y, fuera de Latin-1, ninguna tecla: solo el texto.
Tecla teclaDe(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'\t')
        return {Qt::Key_Tab, false};
    if (u > 0xFF)
        return {Qt::Key_unknown, false};
    if (c.isLetter()) {
        const char16_t mayuscula = c.toUpper().unicode();
        return {Qt::Key(mayuscula <= 0xFF ? mayuscula : u), c.isUpper()};
    }
    return {Qt::Key(u), false};
}

// El que recibe el teclado: la lista abierta, si la hay, como hace Qt con las
// ventanas emergentes; si no, el control con el foco o, sin él, la ventana activa.
QWidget* receptor()
{
    if (QWidget* emergente = QApplication::activePopupWidget())
        return emergente->focusWidget() ? emergente->focusWidget() : emergente;
    if (QWidget* foco = QApplication::focusWidget())
        return foco;
    return QApplication::activeWindow();
}

void envia(bool pulsar, Qt::Key codigo, Qt::KeyboardModifiers modificadores, const QString& texto)
{
    if (QWidget* destino = receptor())
        QTest::simulateEvent(destino, pulsar, codigo, modificadores, texto, false);
    QCoreApplication::processEvents();
}

void pulsaYSuelta(Tecla tecla, const QString& texto)
{
    if (tecla.mayusculas)
        envia(true, Qt::Key_Shift, Qt::NoModifier, {});
    const Qt::KeyboardModifiers modificadores = tecla.mayusculas ? Qt::ShiftModifier : Qt::NoModifier;
    envia(true, tecla.codigo, modificadores, texto);
    envia(false, tecla.codigo, modificadores, texto);
    if (tecla.mayusculas)
        envia(false, Qt::Key_Shift, Qt::ShiftModifier, {});
}

} // namespace

void Teclea(const QString& texto)
{
    for (const QChar c : texto)
        pulsaYSuelta(teclaDe(c), QString(c));
}

void Pulsa(Qt::Key tecla, const QString& texto)
{
    pulsaYSuelta({tecla, false}, texto);
}

void PulsaConMayusculas(Qt::Key tecla)
{
    pulsaYSuelta({tecla, true}, {});
}

} // namespace Pulsaciones
