#pragma once

// Teclas reales, pulsación a pulsación y suelta a suelta, como llegan del
// sistema: cada una va al control que tiene el foco en ese momento, que puede
// no ser el que tenía el foco al pulsarla.

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

namespace teclas {

namespace detalle {

inline int tecla(const QString& nombre)
{
    static const QHash<QString, int> nombres{
        {QStringLiteral("Mayus"), Qt::Key_Shift},       {QStringLiteral("Control"), Qt::Key_Control},
        {QStringLiteral("Alt"), Qt::Key_Alt},           {QStringLiteral("AltGr"), Qt::Key_AltGr},
        {QStringLiteral("BloqMayus"), Qt::Key_CapsLock}, {QStringLiteral("Tab"), Qt::Key_Tab},
        {QStringLiteral("Intro"), Qt::Key_Return},      {QStringLiteral("Retroceso"), Qt::Key_Backspace},
        {QStringLiteral("Supr"), Qt::Key_Delete},       {QStringLiteral("Izquierda"), Qt::Key_Left},
        {QStringLiteral("Derecha"), Qt::Key_Right},     {QStringLiteral("Inicio"), Qt::Key_Home},
        {QStringLiteral("Fin"), Qt::Key_End},           {QStringLiteral("Espacio"), Qt::Key_Space},
    };
    if (const auto it = nombres.constFind(nombre); it != nombres.constEnd())
        return *it;
    const QChar c = nombre.at(0).toUpper();
    return c.unicode(); // las teclas de Qt de letras y cifras son su carácter en mayúscula
}

inline QString texto(int codigo, Qt::KeyboardModifiers modificadores, const QString& nombre)
{
    switch (codigo) {
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Space: return QStringLiteral(" ");
    default: break;
    }
    if (codigo >= Qt::Key_Escape)
        return {};
    return (modificadores & Qt::ShiftModifier) ? nombre.toUpper() : nombre.toLower();
}

} // namespace detalle

// Piezas separadas por blancos: "+X" pulsa la tecla X, "-X" la suelta,
// "*+X" y "*-X" lo mismo por repetición automática (tecla mantenida); otra
// pieza es una serie de caracteres que se pulsan y se sueltan uno tras otro.
// Nombres: Mayus, Control, Alt, AltGr, BloqMayus, Tab (con Mayús pulsada es
// Mayús+Tab), Intro, Retroceso, Supr, Izquierda, Derecha, Inicio, Fin,
// Espacio, o una letra o cifra (en mayúscula si Mayús está pulsada).
//
// Con `deprisa` nada de lo que los manejadores dejan en cola corre hasta que
// se han mandado todas las teclas, como cuando llegan más deprisa de lo que
// el programa las atiende; si no, la cola se atiende tras cada tecla.
inline void Teclea(const QString& secuencia, bool deprisa)
{
    Qt::KeyboardModifiers modificadores;
    const auto manda = [&](bool pulsa, const QString& nombre, bool repetida) {
        int codigo = detalle::tecla(nombre);
        if (codigo == Qt::Key_Tab && (modificadores & Qt::ShiftModifier))
            codigo = Qt::Key_Backtab;
        // Las modificadoras cuentan para las teclas que vienen después, y la
        // suelta de una modificadora ya no la lleva.
        const Qt::KeyboardModifiers propia = codigo == Qt::Key_Shift ? Qt::ShiftModifier
            : codigo == Qt::Key_Control                             ? Qt::ControlModifier
            : codigo == Qt::Key_Alt                                 ? Qt::AltModifier
                                                                    : Qt::NoModifier;
        if (pulsa)
            modificadores |= propia;
        else
            modificadores &= ~propia;
        QWidget* destino = QApplication::focusWidget();
        if (!destino)
            destino = QApplication::activeWindow();
        if (!destino)
            return;
        const QString letra = detalle::texto(codigo, modificadores, nombre);
        QKeyEvent evento(pulsa ? QEvent::KeyPress : QEvent::KeyRelease, codigo, modificadores, letra, repetida);
        QSpontaneKeyEvent::setSpontaneous(&evento);
        if (pulsa && qt_sendShortcutOverrideEvent(destino, evento.timestamp(), codigo, modificadores, letra, repetida))
            return;
        qApp->notify(destino, &evento);
        if (!deprisa)
            QCoreApplication::processEvents();
    };
    for (const QString& pieza : secuencia.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool repetida = pieza.startsWith(QLatin1Char('*'));
        const QString resto = repetida ? pieza.mid(1) : pieza;
        if (resto.size() > 1 && (resto.startsWith(QLatin1Char('+')) || resto.startsWith(QLatin1Char('-')))) {
            manda(resto.startsWith(QLatin1Char('+')), resto.mid(1), repetida);
            continue;
        }
        for (const QChar c : resto) {
            manda(true, QString(c), false);
            manda(false, QString(c), false);
        }
    }
    QCoreApplication::processEvents();
}

// La tecla que lleva a la barra de menús: F10, o Alt sola (pulsada y
// soltada sin otra tecla en medio).
inline void AlMenu(QWidget* destino, bool conF10)
{
    if (conF10) {
        QTest::keyClick(destino, Qt::Key_F10);
    } else {
        QTest::keyPress(destino, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(destino, Qt::Key_Alt);
    }
}

} // namespace teclas
