#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace ModCargaFicheros {

// Desplazamiento con que se cifran los catálogos. El programa lo suma a cada
// byte al descifrar; la herramienta `cifra` lo resta. Los dos lo toman de aquí.
inline constexpr qint16 kDesplazamiento = 11;

// Suma el desplazamiento a cada byte en aritmética de 16 bits con signo. Un
// desbordamiento es el error 6; una suma fuera de 0..255, el error 5.
void DesplazaBytes(QByteArray& bytes, qint16 desplazamiento);

// Línea descifrada, de la misma longitud; cada carácter es un byte ANSI.
QString DescifraLinea(const QString& linea, qint16 desplazamiento);

// Descifra carpeta & nombre en carpeta & "temp.tmp" y devuelve "temp.tmp".
// Si algo falla, avisa del error y devuelve la cadena vacía.
QString DescifraFichero(const QString& carpeta, const QString& nombre);

// Texto del fichero llano strRutaFicheros & nombre: CR LF delante de cada línea.
QString LeeFicheroTexto(const QString& nombre);

// De la página OEM (850) a la ANSI (1252), con la misma longitud.
QString OemAAnsi(const QString& texto);

// Bucle de lectura de los catálogos: descifra el fichero y pasa cada línea de
// "temp.tmp", ya como texto ANSI, a porLinea.
void LeeLineasCatalogo(const QString& nombre, const std::function<void(const QString&)>& porLinea);
// El mismo bucle, con cada línea como una vista que vale durante la llamada:
// sus columnas se toman sin copiarlas. Antes de la primera, alEmpezar recibe
// cuántas líneas vienen, para que quien las guarda pida la memoria de una vez.
void LeeLineasCatalogo(const QString& nombre, const std::function<void(qsizetype lineas)>& alEmpezar,
                       const std::function<void(QStringView)>& porLinea);

// Columna de posición fija (desde 1), sin los espacios de los extremos. Una
// línea que acaba antes da lo que haya, o nada.
QString Columna(const QString& linea, int inicio, int longitud);
// La misma columna, como vista sobre la línea.
QStringView VistaColumna(QStringView linea, int inicio, int longitud);

// Parte un texto en líneas acabadas en CR o en CR LF; la última puede no
// llevarlo. Un LF suelto es un carácter más de la línea.
void ParteLineas(QByteArrayView datos, const std::function<void(QByteArrayView)>& porLinea);

} // namespace ModCargaFicheros
