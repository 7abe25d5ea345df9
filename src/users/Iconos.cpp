/*
 * Registers the usuarios resource on the first call only, through a function-local static, then
 * builds each icon from its resource path.
 */
#include "Iconos.h"

#include "plataforma/formularios/IconoPng.h"

#include <QtGlobal>

static void registra()
{
    Q_INIT_RESOURCE(usuarios);
}

void CargaIconosUsuarios()
{
    static const bool registrados = (registra(), true);
    Q_UNUSED(registrados);
}

QIcon IconoUsuarios(const QString& nombre)
{
    CargaIconosUsuarios();
    return plataforma::IconoPng({QStringLiteral(":/usuarios/iconos/%1.png").arg(nombre)});
}
