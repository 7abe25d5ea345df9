#include "TextosQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace plataforma {

bool instalaTextosQt()
{
    // El programa está en español sea cual sea el idioma del sistema: se
    // carga el catálogo español de Qt, no el del idioma de la sesión.
    auto* traduccion = new QTranslator(QCoreApplication::instance());
    if (traduccion->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(traduccion))
        return true;
    delete traduccion;
    return false;
}

} // namespace plataforma
