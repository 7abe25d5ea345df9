#pragma once

#include <QString>

// Almacén de usuarios (usuarios.xml): por cada DNI con contraseña, el resumen
// del DNI y el de la contraseña; nada en claro. Se carga una vez por
// ejecución y cada alta reescribe el fichero entero.
namespace Validacion {

// Resumen SHA-256 del texto en 64 cifras hexadecimales mayúsculas.
QString CalculaHash(const QString& texto);

// Carga el almacén de la ruta y la recuerda para guardarlo. Un fichero que
// falta o que no es XML válido no se nota: el almacén queda vacío.
bool CargaUsuarios(const QString& ruta);

// El fichero existe pero no se pudo leer como almacén (cortado, mal formado,
// otra raíz, error del disco): nadie sabe quién tiene contraseña, así que ni
// se entra sin ella ni se escribe encima.
bool AlmacenDanado();
// Por qué no se puede usar un almacén dañado, con la ruta del fichero; en
// minúscula, para seguir a otro texto.
QString TextoAlmacenDanado();

bool ExisteUsuario(const QString& dni);
// Resumen de la contraseña de la primera entrada del DNI, o "" si no tiene.
QString ObtienePwdUsuario(const QString& dni);
// DNI y contraseña llegan ya en mayúsculas.
bool CompruebaPassword(const QString& dni, const QString& pwd);

// Añade la entrada al final y guarda el almacén. Si no se puede guardar, lanza
// el error y el almacén cargado vuelve a ser el del fichero. Un almacén
// dañado no se toca: lanza el error 57 con TextoAlmacenDanado.
void AltaUsuario(const QString& dni, const QString& pwd);
// Quita la entrada del DNI sin guardar: el AltaUsuario que la sigue guarda.
void BajaUsuario(const QString& dni);

} // namespace Validacion
