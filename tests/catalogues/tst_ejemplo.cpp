/*
 * Checks the sample catalogues kept under DATOS_CATALOGOS. They must be byte for byte what the
 * generator writes at the Ejemplo size, and their plaza names in F0009.txt and F0010.txt must read
 * like published names. The helpers read files and fixed columns directly, without the catalogue
 * interpreters, so only the generator's output is under test.
 */
#include "GeneradorCatalogos.h"

#include "plataforma/nucleo/CodePage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray lee(const QString& ruta)
{
    QFile f(ruta);
    // A file that cannot be opened reads as empty, so a missing one fails the comparison instead
    // of stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<QByteArray> lineas(const QString& ruta)
{
    // Splitting on LF and then trimming also drops the CR of CR LF lines and any blanks at either
    // end. Empty lines are then removed.
    QList<QByteArray> todas = lee(ruta).split('\n');
    for (QByteArray& l : todas)
        l = l.trimmed();
    todas.removeAll(QByteArray());
    return todas;
}

QString columna(const QByteArray& linea, int desde, int ancho)
{
    // desde is 1-based, as in the catalogue layouts.
    return plataforma::DesdeAnsi(linea.mid(desde - 1, ancho)).trimmed();
}

// Unidades propias de una profesión: ninguna plaza de otra va en ellas.
const QList<QPair<QRegularExpression, QRegularExpression>>& unidadesPropias()
{
    // Each pair is a unit pattern, matched against the part of the name after " - ", and the name
    // prefix that any plaza in that unit must have.
    static const QList<QPair<QRegularExpression, QRegularExpression>> tabla{
        {QRegularExpression(QStringLiteral("Laboratorio|Bioquímica|Hematología|Microbiología")),
         QRegularExpression(QStringLiteral("^TSE Laboratorio"))},
        {QRegularExpression(QStringLiteral("Radiología|TAC|Resonancia|Mamografía")),
         QRegularExpression(QStringLiteral("^TSE Radiodiagnóstico"))},
        {QRegularExpression(QStringLiteral("Paritorio|Obstetricia")), QRegularExpression(QStringLiteral("^Matrona"))},
        {QRegularExpression(QStringLiteral("Hemodinámica|Coronaria")), QRegularExpression(QStringLiteral("^FEA Cardiología"))},
        {QRegularExpression(QStringLiteral("Neonatología|Pediátric")),
         QRegularExpression(QStringLiteral("^(FEA Pediatría|Enfermero/a|TCAE) "))},
        {QRegularExpression(QStringLiteral("Reanimación|Dolor|Cirugía Mayor")),
         QRegularExpression(QStringLiteral("^FEA Anestesiología"))},
        {QRegularExpression(QStringLiteral("Rehabilitación|Fisioterapia")),
         QRegularExpression(QStringLiteral("^Fisioterapeuta"))},
        {QRegularExpression(QStringLiteral("Agudos|Media Estancia|Interconsulta")),
         QRegularExpression(QStringLiteral("^Enfermero/a Salud Mental"))},
        {QRegularExpression(QStringLiteral("^Dirección")), QRegularExpression(QStringLiteral("^Directivo"))},
    };
    return tabla;
}

} // namespace

class TestEjemplo : public QObject {
    Q_OBJECT

private slots:
    // Los catálogos de datos/catalogos son los que escribe el generador.
    void esLaDelGenerador()
    {
        QTemporaryDir dir;
        Generador::GeneraCatalogos(dir.path(), Generador::Tamano::Ejemplo);
        const QDir datos(QStringLiteral(DATOS_CATALOGOS));
        const QStringList generados = QDir(dir.path()).entryList({QStringLiteral("F0*.txt")}, QDir::Files);
        // Comparing the name lists first reports a file missing on either side before any contents
        // are compared.
        QCOMPARE(datos.entryList({QStringLiteral("F0*.txt")}, QDir::Files), generados);
        for (const QString& nombre : generados)
            QVERIFY2(lee(dir.filePath(nombre)) == lee(datos.filePath(nombre)), qPrintable(nombre));
    }

    // Nombres de plaza que publicaría un servicio de salud: enteros en sus 50
    // columnas, el puesto delante y, en las unidades propias de una
    // profesión, solo plazas de esa profesión.
    void nombresDePlaza()
    {
        const QDir datos(QStringLiteral(DATOS_CATALOGOS));
        int plazas = 0;
        for (const char* fichero : {"F0009.txt", "F0010.txt"}) {
            for (const QByteArray& linea : lineas(datos.filePath(QLatin1String(fichero)))) {
                ++plazas;
                // Columns 6 to 55 hold the plaza name, and a name ending in "-" or " de" is taken
                // as cut off.
                const QString nombre = columna(linea, 6, 50);
                // Lo que ocupa la columna entera es sospechoso de estar cortado:
                // ha de acabar en una palabra de las que se usan enteras.
                QVERIFY2(!nombre.endsWith(QLatin1Char('-')) && !nombre.endsWith(QLatin1String(" de")),
                         qPrintable(nombre));
                QVERIFY2(nombre.contains(QLatin1String(" - ")) || nombre.contains(QLatin1String(" EAP ")),
                         qPrintable(nombre));
                for (const auto& [unidades, profesion] : unidadesPropias()) {
                    // section(" - ", 1) keeps everything after the first " - ", so a unit name
                    // that itself contains " - " is matched whole.
                    const QString unidad = nombre.section(QStringLiteral(" - "), 1);
                    if (unidades.match(unidad).hasMatch())
                        QVERIFY2(profesion.match(nombre).hasMatch(), qPrintable(nombre));
                }
            }
        }
        // The count keeps the loop from passing on empty or missing files.
        QVERIFY(plazas > 4000);
    }
};

QTEST_GUILESS_MAIN(TestEjemplo)
#include "tst_ejemplo.moc"
