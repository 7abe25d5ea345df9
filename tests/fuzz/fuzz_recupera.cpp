// El caso de la recuperación del par guardado, guiado por libFuzzer. Un caso
// que rompe algo se deja, como de costumbre, en crash-*; copiado a
// tests/fuzz/casos, la prueba de siempre lo repite.
#include "CasoRecupera.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    // En memoria si se puede: solo cuenta qué queda, no que llegue al disco.
    static QTemporaryDir raiz{QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                  ? QStringLiteral("/dev/shm/fuzz_recupera-XXXXXX")
                                  : QDir::tempPath() + QStringLiteral("/fuzz_recupera-XXXXXX")};
    const QString fallo = PruebaRecupera(raiz.path(), datos, largo);
    if (!fallo.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(fallo));
        std::abort();
    }
    return 0;
}
