/*
 * Drives each catalogue interpreter over small encrypted files written in a temporary folder and
 * compares the resulting recordset row by row, as text. strRutaFicheros is global and is pointed
 * at that folder before any load. The plaza interpreters also search the global rsAreas, so the
 * areas catalogue is loaded into it first. Further cases cover the plaza interpreter ending the
 * program on failure, the other interpreters passing the error to the caller, and RellenaCampo's
 * padding rules.
 */
#include "CatalogosPrueba.h"
#include "EntornoPrueba.h"
#include "GuionMensajes.h"

#include "catalogues/ModCargaFicheros.h"

#include "plataforma/nucleo/Errores.h"

using namespace ModCargaFicheros;
using namespace plataforma;

namespace {

// Filas visibles de un recordset, en su orden, con los valores separados por
// "|" y Null escrito \N.
QStringList Filas(const RecordsetPtr& rs)
{
    // Null and an empty string are told apart, as \N versus nothing between the bars, for example
    // "02|Corta||".
    QStringList filas;
    for (int f = 0; f < rs->RecordCount(); ++f) {
        QStringList valores;
        for (int c = 0; c < rs->NumCampos(); ++c) {
            const QVariant v = rs->ValorEnFila(f, c);
            valores.append(v.isNull() ? QStringLiteral("\\N") : v.toString());
        }
        filas.append(valores.join(QLatin1Char('|')));
    }
    return filas;
}

// Pads with spaces or cuts, so the result is always exactly ancho bytes: Ancho("01", 8) gives "01"
// followed by six spaces.
QByteArray Ancho(const QByteArray& texto, int ancho) { return texto.leftJustified(ancho, ' ', true); }

// Línea de plaza con sus columnas fijas; sin área ni zona acaba en la 167.
QByteArray LineaPlaza(const QByteArray& codigo, const QByteArray& area, const QByteArray& zona = "01")
{
    // The widths 5+50+50+53+2+7 add up to 167, and area and zone add 8 each, reaching 183. Only a
    // null area leaves them out; an empty but non-null one would still add 16 blanks.
    QByteArray linea = Ancho(codigo, 5) + Ancho("Enfermero/a - EAP Pe\xf1" "alba", 50) +
                       Ancho("Gerencia de Atenci\xf3n Primaria", 50) + Ancho("Pe\xf1" "alba de Arriba", 53) + "01" +
                       "7102800";
    if (!area.isNull())
        linea += Ancho(area, 8) + Ancho(zona, 8);
    return linea;
}

// Each line is code (8 bytes), name (50) and province (2). The third line repeats code 02, so
// lookups by code show which match wins.
const QList<QByteArray> kAreas = {
    Ancho("01", 8) + Ancho("\xc1rea de Salud Valdoria Norte", 50) + "71",
    Ancho("02", 8) + Ancho("\xc1rea de Salud Valdoria Sur", 50) + "71",
    Ancho("02", 8) + Ancho("Duplicada", 50) + "71",
};

} // namespace

class TestCatalogos : public QObject {
    Q_OBJECT

private slots:
    void interpreta_data()
    {
        QTest::addColumn<QString>("catalogo");
        QTest::addColumn<QList<QByteArray>>("lineas");
        QTest::addColumn<QStringList>("filas");

        // Provinces take the code from the first two bytes and the name after it, with trailing
        // blanks dropped.
        QTest::newRow("provincias") << "F0001.enc" << QList<QByteArray>{"71Valdoria            ", "72Montecerro"}
                                    << QStringList{"71|Valdoria", "72|Montecerro"};
        QTest::newRow("provincias: vacías fuera") << "F0002.enc" << QList<QByteArray>{"", "73Riberalta", ""}
                                                  << QStringList{"73|Riberalta"};
        // Localities pad their first five bytes with zeros on the right up to seven, and the
        // province is the first two. So "72   Montecerro" gives 7200000, and the lone "7" gives
        // 7000000 with an empty name. Rows come out sorted by name, with the empty one first.
        QTest::newRow("localidades: código y orden")
            << "F0003.enc"
            << QList<QByteArray>{"71007Valdoria", "72   Montecerro", "71014Fuentecilla", "7", "73001\xc1lamo"}
            << QStringList{"7000000||7", "7300100|Álamo|73", "7101400|Fuentecilla|71", "7200000|Montecerro|72",
                           "7100700|Valdoria|71"};
        // Bodies read the group from bytes 1-2, the code from 3-7 and the name from byte 8. "X
        // X0101" trims the group to X, and the repeated line stays as two rows.
        QTest::newRow("cuerpos: corto, X y repetido")
            << "F0004.enc"
            << QList<QByteArray>{"A110201M\xe9" "dico de Familia", "A110201M\xe9" "dico de Familia", "X X0101",
                                 "A2X2001", "E 50101Celador"}
            << QStringList{"10201|Médico de Familia|A1", "10201|Médico de Familia|A1", "X0101||X", "X2001||A2",
                           "50101|Celador|E"};
        // Only the first two bytes count, so "C2xx" yields C2 and "E " yields E.
        QTest::newRow("grupos") << "F0005.enc" << QList<QByteArray>{"A1", "E ", "C2xx"}
                                << QStringList{"A1", "E", "C2"};
        // A line that is too short gives empty strings, not Null, for the fields it lacks.
        QTest::newRow("consejerías")
            << "F0006.enc" << QList<QByteArray>{"01" + Ancho("Hospital de Valdoria", 50) + Ancho("01", 8) + "71", "02Corta"}
            << QStringList{"01|Hospital de Valdoria|01|71", "02|Corta||"};
        // Bytes 6 and 7 are skipped, and the linked code is read from byte 8.
        QTest::newRow("enlaces: 6 y 7 no se leen") << "F0008.enc" << QList<QByteArray>{"10001XX20101", "10002  "}
                                                   << QStringList{"10001|20101", "10002|"};
        // For zones, bytes 1-2 land in the third column and bytes 3-4 are the code. The name is
        // converted from OEM and then trimmed, and the last two fields stay Null.
        QTest::newRow("zonas: nombre OEM, provincia e institución nulas")
            << "F0013.enc" << QList<QByteArray>{"0103Pe\xa4" "alba", "0104  Ca\xa5" "ada  "}
            << QStringList{"03|Peñalba|01|\\N|\\N", "04|CaÑada|01|\\N|\\N"};
        // Areas take an eight-byte code followed by the name. "1234567890" shows that the name
        // starts at byte 9 and that a missing province comes out empty.
        QTest::newRow("áreas") << "F0014.enc" << QList<QByteArray>{kAreas.at(0), "1234567890"}
                               << QStringList{"01|Área de Salud Valdoria Norte|71", "12345678|90|"};
        // For situations, byte 3 is a one-character field shown last, and the name starts at byte
        // 4.
        QTest::newRow("situaciones") << "F0015.enc"
                                     << QList<QByteArray>{"010Servicio activo", "081Otra", "09"}
                                     << QStringList{"01|Servicio activo|0", "08|Otra|1", "09||"};
        QTest::newRow("instituciones") << "F0016.enc" << QList<QByteArray>{"017102800", "02710"}
                                       << QStringList{"01|7102800", "02|710"};
        QTest::newRow("áreas de preferencia") << "F0017.enc" << QList<QByteArray>{"01" + Ancho("Norte", 50) + "71"}
                                              << QStringList{"01|Norte|71"};
    }

    void interpreta()
    {
        QFETCH(QString, catalogo);
        QFETCH(QList<QByteArray>, lineas);
        QFETCH(QStringList, filas);
        CarpetaCatalogos carpeta;
        // The interpreters read this global path, so it must be set before anything is loaded.
        strRutaFicheros = carpeta.ruta();
        carpeta.cifrado(catalogo, lineas);

        RecordsetPtr rs;
        // Some catalogues have a separate create step and a read step that takes the file name.
        // The others are loaded by a single call that reads its own file.
        if (catalogo == u"F0001.enc" || catalogo == u"F0002.enc") {
            CreaRSProvincias(rs);
            LeeProvincias(catalogo, rs);
        } else if (catalogo == u"F0003.enc") {
            CargaLocalidades(rs);
        } else if (catalogo == u"F0004.enc") {
            CargaCuerpos(rs);
        } else if (catalogo == u"F0005.enc") {
            CargaGrupos(rs);
        } else if (catalogo == u"F0006.enc") {
            CargaConsejerias(rs);
        } else if (catalogo == u"F0008.enc") {
            CargaPlazasCuerpo(rs);
        } else if (catalogo == u"F0013.enc") {
            CreaRSZonas(rs);
            LeeZonas(catalogo, rs);
        } else if (catalogo == u"F0014.enc") {
            CreaRSAreas(rs);
            LeeAreas(catalogo, rs);
        } else if (catalogo == u"F0015.enc") {
            CargaSituaciones(rs);
        } else if (catalogo == u"F0016.enc") {
            CargaInstituciones(rs);
        } else if (catalogo == u"F0017.enc") {
            CreaRSAreasPref(rs);
            LeeAreasPref(catalogo, rs);
        }
        QCOMPARE(Filas(rs), filas);
        // Every loaded recordset must report filter "0", the value the plazas test also reads as
        // meaning no filter is left.
        QCOMPARE(rs->Filter(), QStringLiteral("0"));
    }

    void plazas_data()
    {
        QTest::addColumn<QList<QByteArray>>("lineas");
        QTest::addColumn<QStringList>("filas");
        // Each expected row lists the fixed columns, then area and zone, then the area name looked
        // up in rsAreas, and a last field that stays Null.
        QTest::newRow("con área") << QList<QByteArray>{LineaPlaza("10001", "01", "03")}
                                  << QStringList{"10001|Enfermero/a - EAP Peñalba|Gerencia de Atención Primaria|"
                                                 "Peñalba de Arriba|01|7102800|71|01|03|Área de Salud Valdoria Norte|\\N"};
        // Area 02 appears twice in kAreas, and the first entry, Valdoria Sur, is the one used.
        QTest::newRow("área repetida: la primera") << QList<QByteArray>{LineaPlaza("10002", "02")}
                                                   << QStringList{"10002|Enfermero/a - EAP Peñalba|Gerencia de Atención "
                                                                  "Primaria|Peñalba de Arriba|01|7102800|71|02|01|Área "
                                                                  "de Salud Valdoria Sur|\\N"};
        // An unknown area keeps its code but gets a Null name, and the zone takes LineaPlaza's
        // default of 01.
        QTest::newRow("área que no existe") << QList<QByteArray>{LineaPlaza("10003", "09")}
                                            << QStringList{"10003|Enfermero/a - EAP Peñalba|Gerencia de Atención "
                                                           "Primaria|Peñalba de Arriba|01|7102800|71|09|01|\\N|\\N"};
        // Cada código de área se busca una vez: las plazas siguientes con el
        // mismo código reciben lo mismo, también si no existe.
        QTest::newRow("áreas que se repiten")
            << QList<QByteArray>{LineaPlaza("10001", "01", "03"), LineaPlaza("10003", "09"), LineaPlaza("10005", "01", "03"),
                                 LineaPlaza("10006", "09")}
            << QStringList{"10001|Enfermero/a - EAP Peñalba|Gerencia de Atención Primaria|Peñalba de Arriba|01|7102800|71|"
                           "01|03|Área de Salud Valdoria Norte|\\N",
                           "10003|Enfermero/a - EAP Peñalba|Gerencia de Atención Primaria|Peñalba de Arriba|01|7102800|71|"
                           "09|01|\\N|\\N",
                           "10005|Enfermero/a - EAP Peñalba|Gerencia de Atención Primaria|Peñalba de Arriba|01|7102800|71|"
                           "01|03|Área de Salud Valdoria Norte|\\N",
                           "10006|Enfermero/a - EAP Peñalba|Gerencia de Atención Primaria|Peñalba de Arriba|01|7102800|71|"
                           "09|01|\\N|\\N"};
        // Without the last 16 bytes, area and zone are empty strings and the area name is Null.
        QTest::newRow("sin área ni zona") << QList<QByteArray>{LineaPlaza("10004", QByteArray())}
                                          << QStringList{"10004|Enfermero/a - EAP Peñalba|Gerencia de Atención "
                                                         "Primaria|Peñalba de Arriba|01|7102800|71|||\\N|\\N"};
    }

    void plazas()
    {
        QFETCH(QList<QByteArray>, lineas);
        QFETCH(QStringList, filas);
        CarpetaCatalogos carpeta;
        strRutaFicheros = carpeta.ruta();
        // The same lines go into F0009 for vacancies and F0010 for resultas, so both loaders are
        // checked against one expected list.
        carpeta.cifrado(QStringLiteral("F0014.enc"), kAreas);
        carpeta.cifrado(QStringLiteral("F0009.enc"), lineas);
        carpeta.cifrado(QStringLiteral("F0010.enc"), lineas);
        // rsAreas is the global that the plaza loaders search, so it is filled before either of
        // them runs.
        CreaRSAreas(rsAreas);
        LeeAreas(QStringLiteral("F0014.enc"), rsAreas);

        RecordsetPtr vacantes, resultas;
        CargaCatalogoVacantes(vacantes);
        CargaCatalogoResultas(resultas);
        QCOMPARE(Filas(vacantes), filas);
        QStringList sinDemarcacion;
        // Resultas rows lack the last column, so each expected row is cut at its last bar:
        // "...Valdoria Norte|\N" becomes "...Valdoria Norte".
        for (const QString& fila : filas)
            sinDemarcacion.append(fila.left(fila.lastIndexOf(QLatin1Char('|'))));
        QCOMPARE(Filas(resultas), sinDemarcacion);
        // La búsqueda del área no deja filtro puesto.
        QCOMPARE(rsAreas->Filter(), QStringLiteral("0"));
    }

    void plazas_fallo_data()
    {
        QTest::addColumn<bool>("falta");
        QTest::addColumn<QStringList>("mensajes");
        // With F0010 missing, the decrypting step shows the not-found message first and the loader
        // then shows its own.
        QTest::newRow("catálogo que falta")
            << true
            << QStringList{QStringLiteral("Se ha producido el siguiente error 53-No se ha encontrado el archivo"),
                           QStringLiteral("error al cargar plazas")};
        // Here the file exists, so decrypting succeeds and only the loader's message appears when
        // the quoted area code makes it fail.
        QTest::newRow("área con comilla") << false << QStringList{QStringLiteral("error al cargar plazas")};
    }

    // El intérprete de plazas avisa y termina el programa en el acto.
    void plazas_fallo()
    {
        QFETCH(bool, falta);
        QFETCH(QStringList, mensajes);
        CarpetaCatalogos carpeta;
        strRutaFicheros = carpeta.ruta();
        carpeta.cifrado(QStringLiteral("F0014.enc"), kAreas);
        if (!falta)
            carpeta.cifrado(QStringLiteral("F0010.enc"), QList<QByteArray>{LineaPlaza("10001", "0'1")});
        CreaRSAreas(rsAreas);
        LeeAreas(QStringLiteral("F0014.enc"), rsAreas);

        // Both are set up before the call so the test can check afterwards that the program was
        // ended, with which status, and which messages were shown in order.
        TerminadorPrueba terminador;
        GuionMensajes guion;
        for (const QString& mensaje : mensajes)
            guion.espera(mensaje);
        RecordsetPtr resultas;
        // Once the loader returns through EjecutaEvento, the test checks that it ended with
        // kSalidaConError and that its last message had no icon and showed the application title.
        EjecutaEvento([&] { CargaCatalogoResultas(resultas); });
        QVERIFY(terminador.terminado());
        QCOMPARE(terminador.estado(), kSalidaConError);
        QCOMPARE(guion.mostrados().last().icono, Icono::Ninguno);
        QCOMPARE(guion.mostrados().last().titulo, TituloAplicacion);
    }

    // Los demás intérpretes no atrapan nada: el error llega a quien llama.
    void otrosInterpretesPasanElError()
    {
        CarpetaCatalogos carpeta;
        strRutaFicheros = carpeta.ruta();
        GuionMensajes guion;
        // No F0004 file exists, so the decrypting step shows error 53 and the loader then raises
        // error 75 to the caller.
        guion.espera(QStringLiteral("Se ha producido el siguiente error 53-No se ha encontrado el archivo"));
        RecordsetPtr cuerpos;
        const auto error = Intenta([&] { CargaCuerpos(cuerpos); });
        QVERIFY(error);
        QCOMPARE(error->numero(), 75);
        // The recordset is created even though loading failed, so it can be read and is empty.
        QCOMPARE(cuerpos->RecordCount(), 0);
    }

    void rellenaCampo_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("longitud");
        QTest::addColumn<bool>("izquierda");
        QTest::addColumn<QString>("relleno");
        QTest::addColumn<QString>("esperado");
        // Right padding fills after the value: "71001" padded to 7 with "0" gives "7100100".
        QTest::newRow("derecha") << QVariant(QStringLiteral("71001")) << 7 << false << "0" << "7100100";
        QTest::newRow("izquierda") << QVariant(QStringLiteral("12")) << 5 << true << "_" << "___12";
        QTest::newRow("corta lo que sobra") << QVariant(QStringLiteral("123456789")) << 7 << false << "0" << "1234567";
        // A null value counts as empty, so the result is all padding.
        QTest::newRow("nulo") << QVariant() << 3 << false << "0" << "000";
        QTest::newRow("número") << QVariant(42) << 4 << true << "0" << "0042";
        // The padding must be exactly one character. Longer or empty padding gives an empty result
        // and shows no message.
        QTest::newRow("relleno largo") << QVariant(QStringLiteral("7")) << 7 << false << "00" << "";
        QTest::newRow("relleno vacío") << QVariant(QStringLiteral("7")) << 7 << false << "" << "";
    }

    void rellenaCampo()
    {
        QFETCH(QVariant, valor);
        QFETCH(int, longitud);
        QFETCH(bool, izquierda);
        QFETCH(QString, relleno);
        QFETCH(QString, esperado);
        // guion expects nothing, so any message shown during the call fails the test.
        GuionMensajes guion; // no debe mostrar nada
        QCOMPARE(RellenaCampo(valor, qint16(longitud), izquierda, relleno), esperado);
    }
};

QTEST_GUILESS_MAIN(TestCatalogos)
#include "tst_catalogos.moc"
