// Cada hoja de plazas, impresa de verdad, en una sola página con su código de
// barras: las plazas que lista el código leído se ven en el texto de la misma
// página. Con los nombres de la instalación de ejemplo (el Cuerpo con más
// plazas) y con nombres tan largos como dejan los catálogos; y, con más plazas
// por hoja de las que caben, el código sigue pegado a la última plaza. La
// primera hoja, con todas sus cajas llenas hasta donde admiten, también cabe
// en su página con su código.
#include "GuionMensajes.h"
#include "HojasEsperadas.h"
#include "ImpresoraPdf.h"
#include "PlazasPrueba.h"
#include "SolicitudPrueba.h"

#include "documents/CodigoBarras.h"
#include "documents/ImpresionSolicitud.h"
#include "documents/ModWord.h"
#include "form/AccesoFormulario.h"
#include "form/DatosCodBarras.h"
#include "plataforma/formularios/EntradaCaja.h"

#include <QAction>
#include <QRandomGenerator>
#include <QRegularExpression>

using namespace plataforma;
using namespace solicitud_prueba;

namespace {

const QString Imprimiendo = QStringLiteral(
    "IMPORTANTE: Espere unos momentos, se está imprimiendo la solicitud. Cuando estén todas las hojas impresas, "
    "pulse el botón Aceptar.");

// El Cuerpo de la instalación de ejemplo con más plazas: 326 vacantes y 514 resultas.
const QString CuerpoGrande = QStringLiteral("20101");

QString dniNuevo()
{
    const int numero = int(QRandomGenerator::global()->bounded(10000000, 99999999));
    return QString::number(numero) + QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE").at(numero % 23);
}

// Textos de 50 caracteres, lo más que caben en los catálogos, con palabras
// largas y mayúsculas, que es lo que más ocupa al partir las líneas.
QString largo(const QString& texto)
{
    return texto.leftJustified(50, u' ', true);
}

void anadePlazasLargas(RecordsetPtr& rs, int n, int primerCodigo)
{
    for (int orden = 1; orden <= n; ++orden) {
        rs->AddNew();
        rs->SetValor(QStringLiteral("IdSolicitud"), orden);
        rs->SetValor(QStringLiteral("Orden"), orden);
        rs->SetValor(QStringLiteral("CodConvocatoria"), QString::number(primerCodigo + orden));
        rs->SetValor(QStringLiteral("NomConvocatoria"),
                     largo(QStringLiteral("FEA Cirugía Oral y Maxilofacial - Unidad de Implantología Avanzada")));
        rs->SetValor(QStringLiteral("Consejeria"),
                     largo(QStringLiteral("Complejo Hospitalario Universitario de Valdoria San Lázaro Norte")));
        rs->SetValor(QStringLiteral("Localidad"),
                     largo(QStringLiteral("Villanueva de los Infantes del Río Montecerro (Riberalta)")));
        rs->SetValor(QStringLiteral("Area"),
                     largo(QStringLiteral("Área de Salud de Valdoria Norte y Comarca de Montecerro Alto")));
        rs->Update();
    }
}

// Orden y código de cada plaza de la lista, por Orden.
QMap<int, QString> codigosDe(const RecordsetPtr& lista)
{
    QMap<int, QString> codigos;
    const RecordsetPtr copia = lista->Clone();
    for (int i = 0; i < copia->RecordCount(); ++i) {
        copia->IrAFila(i);
        codigos.insert(copia->Valor(QStringLiteral("Orden")).toInt(),
                       copia->Valor(QStringLiteral("CodConvocatoria")).toString());
    }
    return codigos;
}

struct Plaza {
    int orden;
    QString codigo;
};

// Las plazas que lista el texto de un código de hoja de plazas (tras el
// prefijo, la clase y el número de hoja): grupos de Orden (4) y código (5).
QList<Plaza> plazasDelCodigo(const QString& datos)
{
    QList<Plaza> plazas;
    for (qsizetype i = 0; i + 9 <= datos.size(); i += 9)
        plazas << Plaza{datos.mid(i, 4).toInt(), datos.mid(i + 4, 5).trimmed()};
    return plazas;
}

// La fila de la plaza en el texto de la página: su Orden y su código, uno
// detrás del otro en la misma línea.
bool seVe(const QString& pagina, const Plaza& p)
{
    return pagina.contains(QRegularExpression(QStringLiteral("(^|\\s)%1\\s+%2(\\s|$)")
                                                  .arg(p.orden)
                                                  .arg(QRegularExpression::escape(p.codigo)),
                                              QRegularExpression::MultilineOption));
}

// El texto esperado del código de una hoja, con los códigos de la lista.
QString textoEsperado(const QString& prefijo, const QString& tipo, const Hoja& h, const QMap<int, QString>& codigos)
{
    QString t = prefijo + tipo + QStringLiteral("%1").arg(h.numero, 3, 10, QLatin1Char('0'));
    for (int orden = h.desde; orden < h.desde + h.cuantas; ++orden)
        t += QStringLiteral("%1").arg(orden, 4, 10, QLatin1Char('0'))
             + QStringLiteral("%1").arg(codigos.value(orden), 5, QLatin1Char(' '));
    return t + u'F';
}

// Un texto de verdad repetido, palabra a palabra, hasta la longitud dada.
QString aLaMedida(const QString& texto, int longitud)
{
    QString t = texto;
    while (t.size() < longitud)
        t += u' ' + texto;
    return t.left(longitud);
}

// Lo que se escribe en cada caja de la primera hoja: datos como los de
// verdad, con tildes, eñes y signos, que es lo que más ocupa en el código.
const QHash<QString, QString>& textosDeVerdad()
{
    static const QHash<QString, QString> textos{
        {QStringLiteral("txtNombre"), QStringLiteral("María del Perpetuo Socorro")},
        {QStringLiteral("txtApellido1"), QStringLiteral("Fernández de Córdoba y Figueroa")},
        {QStringLiteral("txtApellido2"), QStringLiteral("Núñez-Cañizares de la Peña")},
        {QStringLiteral("txtConyuNombre"), QStringLiteral("José Ignacio María")},
        {QStringLiteral("txtConyuApellido1"), QStringLiteral("Álvarez de Toledo y Mencos")},
        {QStringLiteral("txtCOnyuApellido2"), QStringLiteral("Martínez de Pisón")},
        {QStringLiteral("txtDomicilio"), QStringLiteral("Avenida de la Constitución, 125, bloque 3, esc. B, 4º izda.")},
        {QStringLiteral("txtLocalidad"), QStringLiteral("Villanueva de la Concepción")},
        {QStringLiteral("txtNRP"), QStringLiteral("0123456713 A1234")},
        {QStringLiteral("txtTipoDisc"), QStringLiteral("Física y sensorial (auditiva)")},
        {QStringLiteral("txtAdaptaciones"), QStringLiteral("Mobiliario adaptado y acceso sin escalones")},
        {QStringLiteral("txtSitAdm"), QStringLiteral("Excedencia voluntaria por interés particular")},
        {QStringLiteral("txtSS"), QStringLiteral("Servicio de Salud del Principado de Asturias")},
        {QStringLiteral("txtPuesto"), QStringLiteral("Complejo Hospitalario Universitario Insular-Materno Infantil")},
        {QStringLiteral("txtLocalidadPuesto"), QStringLiteral("San Cristóbal de La Laguna")},
        {QStringLiteral("txtProvinciaPuesto"), QStringLiteral("Santa Cruz de Tenerife")},
        {QStringLiteral("txtDemarDest"), QStringLiteral("Demarcación Sanitaria de Tenerife Norte")},
        {QStringLiteral("txtLocaDest"), QStringLiteral("San Cristóbal de La Laguna")},
        // Los que tienen forma fija, en toda su longitud (el DNI es el del usuario).
        {QStringLiteral("txtFecNacimiento"), QStringLiteral("07/03/1985")},
        {QStringLiteral("txtTelefono"), QStringLiteral("922123456")},
        {QStringLiteral("txtCP"), QStringLiteral("38201")},
        {QStringLiteral("txtDNIConyuge"), QStringLiteral("00000023T")},
        {QStringLiteral("txtFechaIngreso"), QStringLiteral("01/09/2010")},
        {QStringLiteral("txtFechaSit"), QStringLiteral("15/01/2020")},
        {QStringLiteral("txtFecPosesion"), QStringLiteral("01/03/2019")},
        // Combos en los que se puede teclear un texto que no es de su lista.
        {QStringLiteral("cboProvinciasQel"), QStringLiteral("Santa Cruz de Tenerife")},
        {QStringLiteral("cboAreaQel"), QStringLiteral("Área de Salud de Tenerife Norte y Comarca de Anaga")},
        {QStringLiteral("cboLocalidadesQel"), QStringLiteral("San Cristóbal de La Laguna (Santa Cruz de Tenerife)")},
        {QStringLiteral("cboZBSQel"), QStringLiteral("Zona Básica de Salud de La Laguna-Mercedes")},
        {QStringLiteral("cboAreaPref"), QStringLiteral("Área de Salud Valdoria Norte y Comarca")},
    };
    return textos;
}

} // namespace

class TestHojasImpresas : public QObject {
    Q_OBJECT

private slots:
    void init() { ModWord::objWord.reset(); }
    void cleanup()
    {
        ProgramaPrueba::cierraFormularios();
        ModWord::objWord.reset();
    }

    // La primera hoja con todas sus cajas llenas hasta su límite (las que
    // se ven al contestar que sí a todo), con datos de verdad: cabe en una
    // página con su código, que se lee con todos los datos. En minúsculas
    // el código es más largo; en mayúsculas, los renglones. Con un mismo
    // nombre lleno de tildes y eñes en todas las cajas, el código no cabe
    // con 15 columnas: se ensancha y, en minúsculas, además sube.
    void primeraHojaLlena_data()
    {
        QTest::addColumn<QString>("rutina");
        QTest::addColumn<bool>("mayusculas");
        QTest::addColumn<QString>("todas"); // vacío: el texto de verdad de cada caja
        QTest::newRow("W97") << "W97" << false << "";
        QTest::newRow("WXP") << "WXP" << false << "";
        QTest::newRow("W97, en mayúsculas") << "W97" << true << "";
        QTest::newRow("WXP, en mayúsculas") << "WXP" << true << "";
        QTest::newRow("W97, JOSÉ MARÍA NÚÑEZ") << "W97" << true << "José María Núñez";
        QTest::newRow("WXP, JOSÉ MARÍA NÚÑEZ") << "WXP" << true << "José María Núñez";
        QTest::newRow("WXP, José María Núñez") << "WXP" << false << "José María Núñez";
    }

    void primeraHojaLlena()
    {
        QFETCH(QString, rutina);
        QFETCH(bool, mayusculas);
        QFETCH(QString, todas);
        if (const QString falta = impresora_pdf::faltaAlgo(); !falta.isEmpty())
            QSKIP(qPrintable(falta));
        const QString dni = dniNuevo();
        ProgramaPrueba programa(dni);
        procesador::instalaServicioProcesador({});
        registraUsuario(programa, dni);
        RelojFijo reloj(QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9)));
        // Un Cuerpo con la descripción tan larga como admite su catálogo.
        {
            Recordset& cuerpos = ModCargaFicheros::Rs(ModCargaFicheros::rsCuerpos);
            cuerpos.IrAFila(cuerpos.PrimeraFilaCon(0, Cuerpo));
            cuerpos.SetValor(QStringLiteral("DescCuerpo"),
                             aLaMedida(QStringLiteral("Facultativo Especialista de Área - Anestesiología y Reanimación"),
                                       cuerpos.TamanoCampo(1)));
            cuerpos.Update();
        }
        frmSolicitudes* f = programa.abre();
        QVERIFY(f);
        ModWord::strVersionWord = rutina == QLatin1String("W97") ? QStringLiteral("8") : QStringLiteral("16");
        rellenaDatos(*f);
        auto& d = f->datos;
        d.optPetConyugeSi->setChecked(true);
        d.optDiscSi->setChecked(true);
        d.optOtras->setChecked(true);
        d.cboSituaciones->SetText(QStringLiteral("Otra"));
        d.optSSOtros->setChecked(true);
        d.optAreaPrefSi->setChecked(true);
        const auto caso = [&](const QString& t) { return mayusculas ? t.toUpper() : t; };
        // Las cajas de forma fija (fechas, teléfono, código postal, DNI) y el
        // área de preferencia, que se elige de su lista, llevan siempre su texto de verdad.
        const auto texto = [&](const QString& caja, int limite) {
            return todas.isEmpty() || limite <= 10 || caja == QLatin1String("cboAreaPref") ? textosDeVerdad().value(caja)
                                                                                            : todas;
        };
        for (QLineEdit* caja : f->findChildren<QLineEdit*>()) {
            if (caja->property("Tag").toString().isEmpty() || caja == d.txtDNI)
                continue;
            QVERIFY2(textosDeVerdad().contains(caja->objectName()), qPrintable(caja->objectName()));
            QVERIFY2(LongitudMaxima(*caja) < 1000,
                     qPrintable(caja->objectName() + QStringLiteral(" no tiene límite")));
            caja->setText(caso(aLaMedida(texto(caja->objectName(), LongitudMaxima(*caja)), LongitudMaxima(*caja))));
            QCOMPARE(caja->text().size(), LongitudMaxima(*caja));
        }
        for (DataCombo* combo : {d.cboProvinciasQel, d.cboAreaQel, d.cboLocalidadesQel, d.cboZBSQel, d.cboAreaPref}) {
            QVERIFY2(combo->maxLength() < 1000, qPrintable(combo->objectName() + QStringLiteral(" no tiene límite")));
            combo->SetText(caso(aLaMedida(texto(combo->objectName(), combo->maxLength()), combo->maxLength())));
            QCOMPARE(combo->Text().size(), combo->maxLength());
        }
        // En la provincia no se teclea y las preferencias no se ven (solo las
        // trae una solicitud guardada): lo más largo de su lista.
        for (DataCombo* combo : {d.cboProvincia, d.cboPrefArea, d.cboPrefLocalidad, d.cboPrefProvincia}) {
            const RecordsetPtr lista = combo->DataSourceList()->Clone();
            QString codigo, texto;
            for (int fila = 0; fila < lista->RecordCount(); ++fila) {
                lista->IrAFila(fila);
                if (lista->Valor(1).toString().size() > texto.size()) {
                    codigo = lista->Valor(0).toString();
                    texto = lista->Valor(1).toString();
                }
            }
            combo->SetValue(codigo);
            QCOMPARE(combo->Text(), texto);
        }
        anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, 1, 10000);
        const QString esperado = ModWord::NormalizaTextoCodigo(ModWord::ClaveSolicitud(AccesoFormulario(*f))
                                                               + QStringLiteral("15/12/202614:05:09P001")
                                                               + DatosCodBarras(*f).GeneraDatosCodBarras() + u'F');
        habilitaMenu(*f);
        {
            GuionMensajes guion;
            guion.espera(Imprimiendo);
            f->mnuP(1000)->trigger();
        }
        const QString pdf = impresora_pdf::esperaPdf(dni);
        QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("ningún PDF en ") + impresora_pdf::carpetaSalida()));
        const auto borra = qScopeGuard([&] { QFile::remove(pdf); });
        const QList<impresora_pdf::Pagina> paginas = impresora_pdf::paginas(pdf);
        f->Timer1_Timer();
        QVERIFY(paginas.size() >= 3);

        // La hoja entera en la primera página, hasta su último párrafo, con
        // su código; la segunda ya es la de los cursos.
        QVERIFY(paginas[0].texto.contains(QStringLiteral("Espacio reservado para la Administración")));
        QCOMPARE(paginas[0].codigo, esperado);
        QVERIFY(paginas[1].texto.trimmed().startsWith(QStringLiteral("Cursos de formación realizados")));
    }

    void hojas_data()
    {
        QTest::addColumn<QString>("rutina");
        QTest::addColumn<bool>("instalacion"); // nombres de la instalación o de 50 caracteres
        QTest::addColumn<int>("porHoja");      // 0: el de la instalación
        QTest::addColumn<int>("plazas");       // de cada lista, con los nombres largos
        QTest::newRow("W97, instalación") << "W97" << true << 0 << 0;
        QTest::newRow("WXP, instalación") << "WXP" << true << 0 << 0;
        QTest::newRow("W97, nombres de 50") << "W97" << false << 0 << 75;
        QTest::newRow("WXP, nombres de 50") << "WXP" << false << 0 << 75;
        // Más plazas por hoja de las que caben en una página: la primera hoja,
        // una de continuación llena y la última, de una plaza.
        QTest::newRow("W97, nombres de 50, 39 por hoja") << "W97" << false << 39 << 79;
        QTest::newRow("WXP, nombres de 50, 39 por hoja") << "WXP" << false << 39 << 79;
        // Tantas por hoja como caben en el código de la hoja, ensanchado.
        QTest::newRow("W97, nombres de 50, 66 por hoja") << "W97" << false << 66 << 67;
    }

    void hojas()
    {
        QFETCH(QString, rutina);
        QFETCH(bool, instalacion);
        QFETCH(int, porHoja);
        QFETCH(int, plazas);
        if (const QString falta = impresora_pdf::faltaAlgo(); !falta.isEmpty())
            QSKIP(qPrintable(falta));
        const QString dni = dniNuevo();
        ProgramaPrueba programa(dni);
        procesador::instalaServicioProcesador({});
        registraUsuario(programa, dni);
        RelojFijo reloj(QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9)));
        frmSolicitudes* f = programa.abre();
        QVERIFY(f);
        ModWord::strVersionWord = rutina == QLatin1String("W97") ? QStringLiteral("8") : QStringLiteral("16");
        // El número de plazas por hoja de la instalación, tal como se entrega.
        QCOMPARE(ModWord::strNumPlazasPorPag, QStringLiteral("35"));
        if (porHoja)
            ModWord::strNumPlazasPorPag = QString::number(porHoja);
        const int N = ModWord::PlazasPorHoja(ModWord::strNumPlazasPorPag);
        rellenaDatos(*f);
        if (instalacion) {
            // Como el usuario: el Cuerpo y todas sus plazas de cada pestaña.
            Usuario::Elige(*f->datos.cboCuerpo, CuerpoGrande);
            f->tabPrincipal()->setCurrentIndex(2);
            Usuario::Pulsa(*f->vacantes.cmdTodasVacantes);
            f->tabPrincipal()->setCurrentIndex(3);
            Usuario::Pulsa(*f->resultas.cmdInsertaTodasResultas);
            QVERIFY(ModCargaFicheros::rsVacantesSolicitadas->RecordCount() > 300);
            QVERIFY(ModCargaFicheros::rsResultasSolicitadas->RecordCount() > 500);
        } else {
            anadePlazasLargas(ModCargaFicheros::rsVacantesSolicitadas, plazas, 10000);
            anadePlazasLargas(ModCargaFicheros::rsResultasSolicitadas, plazas, 20000);
        }
        const QMap<int, QString> codigosV = codigosDe(ModCargaFicheros::rsVacantesSolicitadas);
        const QMap<int, QString> codigosR = codigosDe(ModCargaFicheros::rsResultasSolicitadas);
        const QString prefijo = ModWord::ClaveSolicitud(AccesoFormulario(*f)) + QStringLiteral("15/12/202614:05:09");
        habilitaMenu(*f);
        {
            GuionMensajes guion;
            guion.espera(Imprimiendo);
            f->mnuP(1000)->trigger();
        }
        const QString pdf = impresora_pdf::esperaPdf(dni);
        QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("ningún PDF en ") + impresora_pdf::carpetaSalida()));
        const auto borra = qScopeGuard([&] { QFile::remove(pdf); });
        const QList<impresora_pdf::Pagina> paginas = impresora_pdf::paginas(pdf);
        QVERIFY(!paginas.isEmpty());
        f->Timer1_Timer();

        // Todos los códigos de las hojas de plazas, en orden y cada uno una vez.
        int hoja = 2;
        QStringList esperados;
        for (const Hoja& h : hojasDeLista(codigosV.size(), N, hoja))
            esperados << textoEsperado(prefijo, QStringLiteral("V"), h, codigosV);
        for (const Hoja& h : hojasDeLista(codigosR.size(), N, hoja))
            esperados << textoEsperado(prefijo, QStringLiteral("R"), h, codigosR);
        QStringList leidos;
        for (const auto& p : paginas)
            if (p.codigo.startsWith(prefijo) && p.codigo.mid(prefijo.size(), 1) != u'P')
                leidos << p.codigo;
        QCOMPARE(leidos, esperados);

        const int cabe = qMin(N, 35);
        for (int i = 0; i < paginas.size(); ++i) {
            const QString& codigo = paginas[i].codigo;
            if (!leidos.contains(codigo))
                continue;
            const QList<Plaza> lista = plazasDelCodigo(codigo.mid(prefijo.size() + 4).chopped(1));
            QVERIFY(!lista.isEmpty());
            if (lista.size() <= cabe) {
                // La hoja cabe: todas sus plazas en la página de su código.
                for (const Plaza& p : lista)
                    QVERIFY2(seVe(paginas[i].texto, p),
                             qPrintable(QStringLiteral("la plaza %1 (%2) no está en la página %3 de su código")
                                            .arg(p.orden)
                                            .arg(p.codigo)
                                            .arg(i + 1)));
            } else {
                // No cabe: el código sigue justo debajo de la última plaza,
                // nunca solo en su página.
                QVERIFY2(seVe(paginas[i].texto, lista.last()),
                         qPrintable(QStringLiteral("el código de la página %1 no tiene debajo su última plaza, %2")
                                        .arg(i + 1)
                                        .arg(lista.last().orden)));
            }
        }
    }
};

QTEST_MAIN(TestHojasImpresas)
#include "tst_hojas_impresas.moc"
