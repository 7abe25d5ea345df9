/*
 * Maps platform error numbers to their Spanish descriptions and builds ErrorPrograma exceptions
 * from them. The one-argument constructor looks the text up through descripcionError and delegates
 * to the two-argument one, which also prepares the UTF-8 "number: description" string that what()
 * hands out.
 */
#include "ErrorPrograma.h"

#include <QHash>

namespace plataforma {

QString descripcionError(int numero)
{
    // Built once, on the first call, as a function-local static. It covers every NumError constant
    // and also 7, 11, 52, 58, 62 and 75, which have no named constant.
    static const QHash<int, QString> textos{
        {5, QStringLiteral("Llamada a procedimiento o argumento no válidos")},
        {6, QStringLiteral("Desbordamiento")},
        {7, QStringLiteral("Memoria insuficiente")},
        {9, QStringLiteral("El subíndice está fuera del intervalo")},
        {11, QStringLiteral("División por cero")},
        {13, QStringLiteral("No coinciden los tipos")},
        {52, QStringLiteral("Nombre o número de archivo incorrecto")},
        {53, QStringLiteral("No se ha encontrado el archivo")},
        {57, QStringLiteral("Error de E/S en el dispositivo")},
        {58, QStringLiteral("El archivo ya existe")},
        {61, QStringLiteral("Disco lleno")},
        {62, QStringLiteral("La entrada sobrepasa el final del archivo")},
        {70, QStringLiteral("Permiso denegado")},
        {75, QStringLiteral("Error de acceso a la ruta o al archivo")},
        {76, QStringLiteral("No se ha encontrado la ruta de acceso")},
        {91, QStringLiteral("Variable de objeto o variable de bloque With no establecida")},
        {94, QStringLiteral("Uso no válido de Null")},
        {3001, QStringLiteral("Los argumentos son del tipo incorrecto, están fuera del intervalo "
                              "aceptable o están en conflicto entre sí.")},
        {3021, QStringLiteral("BOF o EOF es True, o el registro actual se eliminó; la operación "
                              "solicitada requiere un registro actual.")},
        {3219, QStringLiteral("No se permite la operación en este contexto.")},
        {3265, QStringLiteral("No se encontró el elemento en la colección que corresponde con el "
                              "nombre o el ordinal pedido.")},
        {3704, QStringLiteral("No se permite realizar esta operación si el objeto está cerrado.")},
        {5941, QStringLiteral("El miembro de la colección solicitado no existe.")},
        {-2147217887, QStringLiteral("La operación de varios pasos generó errores. Compruebe los "
                                     "valores de estado.")},
    };
    const auto it = textos.constFind(numero);
    if (it != textos.constEnd())
        return *it;
    // A number that is not in the table, such as 1000, gets this generic text instead of failing.
    return QStringLiteral("Error definido por la aplicación o por el objeto");
}

ErrorPrograma::ErrorPrograma(int numero)
    : ErrorPrograma(numero, descripcionError(numero))
{
}

// m_utf8 is built from m_numero and m_descripcion, so it depends on those members being declared
// before it in the class. For example, 53 with its default text gives "53: No se ha encontrado el
// archivo". Keeping these bytes in a member keeps the pointer returned by what() valid for as long
// as the exception exists.
ErrorPrograma::ErrorPrograma(int numero, QString descripcion)
    : m_numero(numero)
    , m_descripcion(std::move(descripcion))
    , m_utf8(QStringLiteral("%1: %2").arg(m_numero).arg(m_descripcion).toUtf8())
{
}

} // namespace plataforma
