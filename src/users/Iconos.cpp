#include "Iconos.h"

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
