/*
 * Input helpers for line edits: a numeric key filter, a replay of it for pasted text, DNI
 * validation with zero padding and a check letter, and padding to a length. FiltraTecla and
 * FiltraTexto both go through teclaNumerica, so typed and pasted text obey one rule.
 */
#include "ModGeneral.h"

#include "plataforma/formularios/Teclado.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"

#include <QLineEdit>

#include <algorithm>

namespace ModGeneral {

using plataforma::Botones;
using plataforma::Icono;

namespace {

constexpr int kIntro = 13;
constexpr int kRetroceso = 8;

const QString kLetrasDNI = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");

bool esDigito(QChar c)
{
    // Solo las cifras ASCII: un DNI con cifras de otra escritura no es un DNI.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// El filtro de las cajas numéricas para un carácter: el que se escribe, o 0.
int teclaNumerica(int KeyAscii, bool hayComa)
{
    if (KeyAscii == '-')
        return KeyAscii;
    if (KeyAscii == '.')
        KeyAscii = ',';
    // A dot has already become a comma here, so either key types the single decimal separator.
    const bool pasa = esDigito(QChar(KeyAscii)) || KeyAscii == kRetroceso || (KeyAscii == ',' && !hayComa);
    return pasa ? KeyAscii : 0;
}

void pintaTexto(QLineEdit& caja, const QColor& color)
{
    QPalette paleta = caja.palette();
    paleta.setColor(QPalette::Text, color);
    caja.setPalette(paleta);
}

} // namespace

void EnviaTab()
{
    plataforma::EnviaTabulador();
}

void FiltraTecla(QLineEdit& caja, int& KeyAscii)
{
    if (KeyAscii == kIntro)
        EnviaTab(); // y la tecla se descarta más abajo
    // Intro (13) fails the filter and comes back as 0, so only the Tab is sent.
    KeyAscii = teclaNumerica(KeyAscii, caja.text().contains(QLatin1Char(',')));
}

QString FiltraTexto(const QString& texto)
{
    QString queda;
    for (const QChar c : texto) {
        // The comma test looks at what has been kept so far, as the box would hold while typing:
        // "1,2,3" keeps "1,23".
        const int k = teclaNumerica(c.unicode(), queda.contains(QLatin1Char(',')));
        // Backspace passes the filter but has nothing to erase in pasted text, so it is dropped.
        if (k != 0 && k != kRetroceso)
            queda.append(QChar(k));
    }
    return queda;
}

bool ValidaDNI(QLineEdit& caja)
{
    QString texto = caja.text();
    if (texto.size() < 9) {
        // The padded text is shown even if it then fails: "1234567Z" becomes "01234567Z".
        texto = Rellena(texto, 9, true, QStringLiteral("0"));
        caja.setText(texto);
    }

    bool valido = texto.size() == 9 && std::all_of(texto.begin(), texto.begin() + 8, esDigito);
    if (valido) {
        const int numero = texto.left(8).toInt();
        // The letter indexes the table by the number modulo 23: 12345678 % 23 = 14, giving Z;
        // lowercase is accepted.
        valido = texto.at(8).toUpper() == kLetrasDNI.at(numero % 23);
    }

    if (valido) {
        pintaTexto(caja, QColor(0, 0, 0));
        caja.setText(texto.toUpper());
        return true;
    }
    pintaTexto(caja, QColor(254, 0, 0));
    plataforma::MsgBox(QStringLiteral("DNI no válido"), Botones::Aceptar, Icono::Exclamacion,
                       QStringLiteral("Error en DNI"));
    return false;
}

QString Rellena(const QString& texto, int longitud, bool izquierda, const QString& caracter)
{
    // Any fill other than exactly one character warns and yields an empty string.
    if (caracter.size() != 1) {
        plataforma::MsgBox(QStringLiteral("Sólo se admiten caracteres, no cadenas en el argumento 'caracter'"),
                           Botones::Aceptar, Icono::Ninguno, QStringLiteral("Error"));
        return {};
    }
    const qsizetype faltan = longitud - texto.size();
    if (faltan <= 0)
        return texto;
    const QString relleno(faltan, caracter.at(0));
    return izquierda ? relleno + texto : texto + relleno;
}

} // namespace ModGeneral
