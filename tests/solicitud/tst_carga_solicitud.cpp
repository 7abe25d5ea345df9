#include "ComoUsuario.h"
#include "GuionMensajes.h"
#include "SolicitudPrueba.h"

#include "documents/ModWord.h"
#include "plataforma/nucleo/ErrorPrograma.h"
#include "documents/frmProgresoGeneral.h"
#include "plataforma/formularios/EntradaCaja.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>

using namespace plataforma;
using namespace solicitud_prueba;

namespace {

const QString kDoc = QStringLiteral("12345678Z_10101A1.doc");
const QString kXml = QStringLiteral("12345678Z_10101A1.xml");

QByteArray lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escribe(const QString& ruta, const QByteArray& contenido)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(contenido), contenido.size());
}

// Una solicitud guardada con dos vacantes, para cambiarle después el XML.
void guardaSolicitud(ProgramaPrueba& programa)
{
    registraUsuario(programa, QStringLiteral("12345678Z"));
    frmSolicitudes* f = programa.abre();
    rellenaDatos(*f);
    anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, 2, 10000);
    habilitaMenu(*f);
    GuionMensajes guion;
    f->mnuP(2000)->trigger();
}

// Lo que se guarda de un formulario: los controles con Tag y las cuatro listas.
QStringList vuelca(frmSolicitudes& f)
{
    QStringList lineas;
    for (const ControlFormulario& c : f.Controles()) {
        if (c.Tag.isEmpty())
            continue;
        QString valor;
        if (c.tipo == TipoControl::CuadroTexto)
            valor = static_cast<QLineEdit*>(c.control)->text();
        else if (c.tipo == TipoControl::BotonOpcion)
            valor = static_cast<QRadioButton*>(c.control)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else
            valor = static_cast<DataCombo*>(c.control)->Text();
        lineas << c.Tag + u'=' + valor;
    }
    using namespace ModCargaFicheros;
    for (const auto& rs : {rsVacantesSolicitadas, rsResultasSolicitadas, rsCursos, rsDocumentos}) {
        if (rs->RecordCount() == 0)
            continue;
        auto copia = rs->Clone();
        for (copia->MoveFirst(); !copia->Eof(); copia->MoveNext()) {
            QStringList campos;
            for (int i = 0; i < copia->NumCampos(); ++i)
                campos << copia->Valor(i).toString();
            lineas << campos.join(u'|');
        }
    }
    return lineas;
}

// Una solicitud con todas las reglas de opciones en juego y textos con acentos.
void rellenaTodo(frmSolicitudes& f)
{
    rellenaDatos(f);
    auto& d = f.datos;
    d.txtTelefono->setText(QStringLiteral("600123456"));
    d.txtDomicilio->setText(QStringLiteral("Calle Año Nuevo, 3 - 2º \"B\" & <ático>"));
    d.txtLocalidad->setText(QStringLiteral("Valdoria"));
    d.txtCP->setText(QStringLiteral("01001"));
    d.optPetConyugeSi->click();
    d.txtDNIConyuge->setText(QStringLiteral("87654321X"));
    d.txtConyuApellido1->setText(QStringLiteral("Gómez"));
    d.txtCOnyuApellido2->setText(QStringLiteral("Ibáñez"));
    d.txtConyuNombre->setText(QStringLiteral("Íñigo"));
    d.optDiscSi->click();
    d.txtTipoDisc->setText(QStringLiteral("Auditiva"));
    d.txtAdaptaciones->setText(QStringLiteral("Intérprete de signos"));
    d.txtNRP->setText(QStringLiteral("1234567890A"));
    d.txtFechaIngreso->setText(QStringLiteral("01/09/2005"));
    d.optOtras->click();
    d.optReingesoSi->click();
    d.cboSituaciones->SetValue(QStringLiteral("04"));
    d.txtSitAdm->setText(d.cboSituaciones->Text());
    d.txtFechaSit->setText(QStringLiteral("15/06/2020"));
    d.optSSOtros->click();
    d.txtSS->setText(QStringLiteral("Servicio Cántabro"));
    d.optTemporal->click();
    d.txtPuesto->setText(QStringLiteral("Hospital de Valdoria"));
    d.optAreaPrefSi->click();
    d.cboAreaPref->SetValue(QStringLiteral("01"));
    d.cboProvincia->SetValue(QStringLiteral("01"));
    using namespace ModCargaFicheros;
    anadePlazas(rsVacantesSolicitadas, 3, 10000, QStringLiteral("Unidad de Críticos"));
    anadePlazas(rsResultasSolicitadas, 2, 20000);
    anadeCursos(2);
    rsDocumentos->AddNew();
    rsDocumentos->SetValor(QStringLiteral("IdDocumento"), 1);
    rsDocumentos->SetValor(QStringLiteral("Documento"), QStringLiteral("Título de Especialista"));
    rsDocumentos->SetValor(QStringLiteral("Horas"), QStringLiteral("20"));
    rsDocumentos->SetValor(QStringLiteral("Fecha"), QStringLiteral("01/02/2003"));
    rsDocumentos->SetValor(QStringLiteral("Centro"), QStringLiteral("Universidad"));
    rsDocumentos->Update();
}

frmSolicitudes* recupera(ProgramaPrueba& programa, const QString& fichero)
{
    vaciaListas();
    ModGeneral::strFicheroSolicitud = fichero;
    frmSolicitudes* f = programa.abre();
    ModGeneral::strFicheroSolicitud.clear();
    return f;
}

// Una solicitud con todos sus datos y listas, guardada sin avisos.
frmSolicitudes* guardadaConTodo(ProgramaPrueba& programa)
{
    registraUsuario(programa, QStringLiteral("12345678Z"));
    frmSolicitudes* f = programa.abre();
    rellenaTodo(*f);
    habilitaMenu(*f);
    GuionMensajes guion;
    f->mnuP(2000)->trigger();
    return f;
}

// Un XML bien formado con n vacantes.
QByteArray xmlConVacantes(int n)
{
    const QByteArray plaza = "<Plaza><CodConvocatoria>1</CodConvocatoria><NomConvocatoria>N</NomConvocatoria>"
                             "<Orden>1</Orden><Localidad>L</Localidad><Consejeria>C</Consejeria>"
                             "<IdSolicitud>0</IdSolicitud><CodArea>A</CodArea><CodZona>Z</CodZona>"
                             "<Demarcacion>D</Demarcacion><Area>Ar</Area><Zona>Zo</Zona></Plaza>";
    return "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Plazas><Vacantes>" + plaza.repeated(n)
           + "</Vacantes><Resultas></Resultas><Cursos></Cursos><Documentos></Documentos></Plazas>";
}

// Recupera una solicitud cuya carga falla: el único aviso es el de la carga.
frmSolicitudes* recuperaSinPoder(ProgramaPrueba& programa, const QString& fichero)
{
    QStringList avisos;
    instalaServicioMensajes([&](const Mensaje& m) {
        avisos << m.texto;
        return Respuesta::Aceptar;
    });
    const auto repone = qScopeGuard([] { instalaServicioMensajes({}); });
    frmSolicitudes* f = recupera(programa, fichero);
    if (avisos.size() != 1 || !avisos[0].startsWith(QLatin1String("No se ha podido recuperar la solicitud\n")))
        qWarning() << "avisos de la carga:" << avisos;
    return avisos.size() == 1 ? f : nullptr;
}

bool hayProgreso()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmProgresoGeneral*>(w) && w->isVisible())
            return true;
    return false;
}

} // namespace

class TestCargaSolicitud : public QObject {
    Q_OBJECT

private slots:
    void init() { ModWord::objWord.reset(); }
    void cleanup()
    {
        ProgramaPrueba::cierraFormularios();
        ModWord::objWord.reset();
        ModGeneral::strFicheroSolicitud.clear();
    }

    // Lo guardado vuelve igual a un formulario nuevo.
    void idaYVuelta()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = guardadaConTodo(programa);
        const QStringList antes = vuelca(*f);
        QVERIFY(QFile::exists(programa.solicitudes() + kDoc));

        GuionMensajes guion; // ningún aviso
        frmSolicitudes* otro = recupera(programa, kDoc);
        QCOMPARE(vuelca(*otro), antes);
        auto& d = otro->datos;
        QVERIFY(!d.fraDNIConyuge->isHidden());
        QVERIFY(!d.txtTipoDisc->isHidden());
        QVERIFY(d.fraReingreso->isEnabled());
        QVERIFY(!d.txtSS->isHidden());
        QVERIFY(d.txtFecPosesion->isHidden());
        QVERIFY(!d.cboAreaPref->isHidden());
        QCOMPARE(otro->vacantes.lblCat->text(), f->datos.cboCuerpo->Text());
        QVERIFY(!d.cboCuerpo->isEnabled() && !d.cboGrupo->isEnabled() && !d.txtDNI->isEnabled());
        QVERIFY(otro->mnuP(1000)->isEnabled() && otro->mnuP(2000)->isEnabled());
        QCOMPARE(otro->vacantes.cboPuestoVacante->DataSourceList(), ModCargaFicheros::rsVacantesCuerpo);
        QVERIFY(!hayProgreso());
    }

    // Una situación guardada que no está en la lista se recupera como "Otra".
    void situacionQueNoEstaEnLaLista()
    {
        ProgramaPrueba programa;
        registraUsuario(programa, QStringLiteral("12345678Z"));
        frmSolicitudes* f = programa.abre();
        rellenaDatos(*f);
        f->datos.optOtras->click();
        f->datos.txtSitAdm->setText(QStringLiteral("Comisión de servicios"));
        habilitaMenu(*f);
        {
            GuionMensajes guion;
            f->mnuP(2000)->trigger();
        }
        frmSolicitudes* otro = recupera(programa, kDoc);
        QCOMPARE(otro->datos.cboSituaciones->Value(), QStringLiteral("08"));
        QCOMPARE(otro->datos.cboSituaciones->Text(), QStringLiteral("Otra"));
        QVERIFY(!otro->datos.txtSitAdm->isHidden());
        QCOMPARE(otro->datos.txtSitAdm->text(), QStringLiteral("Comisión de servicios"));
    }

    // Una solicitud guardada antes de que las cajas y los combos de los datos
    // personales tuvieran su longitud máxima, con textos mucho más largos: se
    // carga entera, y "Guardar" la vuelve a guardar entera, con sus listas.
    void textosMasLargosQueSusCajas()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = guardadaConTodo(programa);
        // Cada caja y cada combo con longitud máxima que se guarda, salvo las
        // de la clave de la solicitud (DNI, Cuerpo y Grupo), y la situación,
        // que la carga pone a partir de su texto libre.
        QHash<QString, QString> largos; // nombre del control -> texto guardado
        QHash<QString, QString> tags;
        for (const ControlFormulario& c : f->Controles()) {
            if (c.Tag.isEmpty() || !f->tabPrincipal()->widget(0)->isAncestorOf(c.control))
                continue;
            const QString nombre = c.control->objectName();
            if (QStringList{"txtDNI", "cboCuerpo", "cboGrupo", "cboSituaciones"}.contains(nombre))
                continue;
            int limite = 0;
            if (c.tipo == TipoControl::CuadroTexto)
                limite = LongitudMaxima(*static_cast<QLineEdit*>(c.control));
            else if (c.tipo == TipoControl::ComboDatos)
                limite = static_cast<DataCombo*>(c.control)->maxLength();
            if (limite <= 0 || limite >= 1000)
                continue;
            largos[nombre] = (nombre + QStringLiteral(" Muñoz-Álvarez, 3º ")).repeated(8).left(limite + 40);
            tags[nombre] = c.Tag;
        }
        for (const char* nombre : {"txtDomicilio", "txtNombre", "txtCP", "txtFecNacimiento", "txtSitAdm", "cboAreaPref",
                                   "cboLocalidadesQel"})
            QVERIFY2(largos.contains(QLatin1String(nombre)), nombre);
        {
            auto word = procesador::Aplicacion::Nueva();
            auto doc = word->Documents().Add(programa.solicitudes() + kDoc);
            for (auto it = largos.cbegin(); it != largos.cend(); ++it)
                doc.FormFields(tags[it.key()]).setResult(it.value());
            doc.SaveAs(programa.solicitudes() + kDoc);
            word->Quit();
        }
        const QByteArray xml = lee(programa.solicitudes() + kXml);

        GuionMensajes guion; // ningún aviso
        frmSolicitudes* otro = recupera(programa, kDoc);
        const auto textoDe = [&](const QString& nombre) {
            QWidget* w = otro->findChild<QWidget*>(nombre);
            if (auto* combo = qobject_cast<DataCombo*>(w))
                return combo->Text();
            return static_cast<QLineEdit*>(w)->text();
        };
        for (auto it = largos.cbegin(); it != largos.cend(); ++it)
            QCOMPARE(textoDe(it.key()), it.value());

        otro->mnuP(2000)->trigger();
        Lectura guardado(programa.solicitudes() + kDoc);
        for (auto it = largos.cbegin(); it != largos.cend(); ++it)
            QCOMPARE(guardado.campo(tags[it.key()]), it.value());
        QCOMPARE(lee(programa.solicitudes() + kXml), xml);
    }

    // Un documento sin campos: cada control se queda como estaba, sin avisos,
    // y sin servicio de salud marcado queda OptNo.
    void documentoSinCampos()
    {
        ProgramaPrueba programa;
        QVERIFY(QFile::copy(programa.carpeta() + QStringLiteral("/Manual de Usuario.doc"), programa.solicitudes() + kDoc));
        GuionMensajes guion; // ningún aviso
        frmSolicitudes* f = recupera(programa, kDoc);
        QVERIFY(f->datos.OptNo->isChecked());
        QVERIFY(f->datos.Frame7->isHidden() && f->datos.Frame3->isHidden());
        QVERIFY(f->datos.optVoluntario->isChecked());
        QCOMPARE(f->datos.txtDNI->text(), QStringLiteral("12345678Z"));
        QVERIFY(f->mnuP(2000)->isEnabled());
    }

    // El procesador que ya estaba en marcha sigue, y se vuelve a ver; el que
    // arrancó la carga se cierra al acabar.
    void procesadorYaEnMarchaOArrancado()
    {
        ProgramaPrueba programa;
        QVERIFY(QFile::copy(programa.carpeta() + QStringLiteral("/Manual de Usuario.doc"), programa.solicitudes() + kDoc));
        {
            auto enMarcha = procesador::Aplicacion::Nueva();
            recupera(programa, kDoc);
            QVERIFY(!ModWord::bWordIniciado);
            QVERIFY(enMarcha->Visible());
            QCOMPARE(procesador::Aplicacion::Activa(), enMarcha);
            enMarcha->Quit();
        }
        recupera(programa, kDoc);
        QVERIFY(ModWord::bWordIniciado);
        QVERIFY_THROWS_EXCEPTION(ErrorPrograma, procesador::Aplicacion::Activa());
    }

    // Un fichero que no es un documento: se avisa, no queda nada a la vista
    // y el formulario no se puede guardar encima de la solicitud.
    void documentoQueNoSirve()
    {
        ProgramaPrueba programa;
        QFile roto(programa.solicitudes() + kDoc);
        QVERIFY(roto.open(QIODevice::WriteOnly));
        roto.write("no es un documento");
        roto.close();
        QList<Mensaje> vistos;
        instalaServicioMensajes([&](const Mensaje& m) {
            vistos << m;
            return Respuesta::Aceptar;
        });
        const auto repone = qScopeGuard([] { instalaServicioMensajes({}); });
        frmSolicitudes* f = recupera(programa, kDoc);
        QCOMPARE(vistos.size(), 1);
        const QString aviso = QStringLiteral("No se ha podido recuperar la solicitud\n");
        QVERIFY2(vistos[0].texto.startsWith(aviso) && vistos[0].texto.size() > aviso.size(), qPrintable(vistos[0].texto));
        QVERIFY(!hayProgreso());
        QVERIFY(!f->mnuP(1000)->isEnabled() && !f->mnuP(2000)->isEnabled());
        // El procesador que arrancó la carga no se queda en marcha.
        QVERIFY_THROWS_EXCEPTION(ErrorPrograma, procesador::Aplicacion::Activa());
        QCOMPARE(roto.size(), qint64(18));
    }

    // Un XML de listas vacío, cortado o que no es XML: la solicitud se carga
    // sin avisos y con las listas vacías, pero el primer guardado pregunta
    // antes de pisarlo. Con un no, el par guardado queda como estaba; con un
    // sí se guarda, y ya no se vuelve a preguntar.
    void xmlDanadoPreguntaAntesDeGuardarEncima_data()
    {
        QTest::addColumn<QByteArray>("danado");
        QTest::newRow("vacío") << QByteArray("");
        QTest::newRow("cortado") << QByteArray("<?xml version=\"1.0\"?><Plazas><Vacantes><Plaza><CodConv");
        QTest::newRow("no es XML") << QByteArray("\xFF\xFE basura");
    }

    void xmlDanadoPreguntaAntesDeGuardarEncima()
    {
        QFETCH(QByteArray, danado);
        ProgramaPrueba programa;
        guardaSolicitud(programa);
        escribe(programa.solicitudes() + kXml, danado);
        const QByteArray doc = lee(programa.solicitudes() + kDoc);

        GuionMensajes guion; // la carga no avisa
        frmSolicitudes* f = recupera(programa, kDoc);
        QVERIFY(f->mnuP(2000)->isEnabled());
        QCOMPARE(ModCargaFicheros::rsVacantesSolicitadas->RecordCount(), 0);

        const QString pregunta = QStringLiteral(
            "El fichero con las listas de esta solicitud (%1) está dañado y no se ha podido leer: las plazas, "
            "los cursos y los documentos se han recuperado vacíos.\n\n"
            "¿Desea sustituirlo por las listas que tiene ahora la solicitud?")
                                     .arg(kXml);
        guion.espera({pregunta, Respuesta::No, Botones::SiNo, Icono::Exclamacion, QStringLiteral("Guardar Solicitud"), {}});
        f->mnuP(2000)->trigger();
        QCOMPARE(guion.pendientes(), 0);
        QCOMPARE(lee(programa.solicitudes() + kXml), danado);
        QCOMPARE(lee(programa.solicitudes() + kDoc), doc);

        anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, 1, 30000);
        guion.espera({pregunta, Respuesta::Si, Botones::SiNo, Icono::Exclamacion, QStringLiteral("Guardar Solicitud"), {}});
        f->mnuP(2000)->trigger();
        QCOMPARE(guion.pendientes(), 0);
        QVERIFY(lee(programa.solicitudes() + kXml).contains("<CodConvocatoria>30001</CodConvocatoria>"));

        f->mnuP(2000)->trigger(); // sin pregunta
        QCOMPARE(guion.mostrados().size(), 2);
    }

    // Tras una carga fallida, ningún camino sustituye la solicitud guardada
    // sin preguntar, aunque un cambio de pestaña vuelva a habilitar el menú:
    // con un no, el par queda como estaba, no se imprime nada y el
    // formulario no se cierra; con un sí, se sustituye.
    void cargaFallidaPreguntaAntesDeGuardarEncima_data()
    {
        QTest::addColumn<QString>("fallo");
        QTest::addColumn<QString>("camino");
        for (const char* fallo : {"40000 plazas", "sin una lista", "una lista dos veces", "no es un documento"})
            for (const char* camino : {"Guardar", "Imprimir", "Borrador", "Cerrar"})
                QTest::addRow("%s, %s", fallo, camino) << QString::fromUtf8(fallo) << QString::fromUtf8(camino);
    }

    void cargaFallidaPreguntaAntesDeGuardarEncima()
    {
        QFETCH(QString, fallo);
        QFETCH(QString, camino);
        ProgramaPrueba programa;
        guardaSolicitud(programa);
        const QString doc = programa.solicitudes() + kDoc;
        const QString xml = programa.solicitudes() + kXml;
        if (fallo == QLatin1String("40000 plazas"))
            escribe(xml, xmlConVacantes(40000));
        else if (fallo == QLatin1String("sin una lista"))
            escribe(xml, lee(xml).replace("<Documentos></Documentos>", ""));
        else if (fallo == QLatin1String("una lista dos veces")) {
            // Una tercera vacante, en una segunda lista de vacantes.
            const QByteArray una = xmlConVacantes(1);
            const qsizetype desde = una.indexOf("<Vacantes>");
            const QByteArray segunda = una.mid(desde, una.indexOf("</Vacantes>") + 11 - desde);
            escribe(xml, lee(xml).replace("</Vacantes>", "</Vacantes>" + segunda));
        }
        else
            escribe(doc, "no es un documento");
        const QByteArray docAntes = lee(doc);
        const QByteArray xmlAntes = lee(xml);

        QPointer<frmSolicitudes> f = recuperaSinPoder(programa, kDoc);
        QVERIFY(f);
        QVERIFY(!f->mnuP(2000)->isEnabled());
        // Lo que falte para guardar (e imprimir), y el paso de pestaña que
        // habilita el menú.
        rellenaDatos(*f);
        if (camino == QLatin1String("Borrador"))
            f->datos.txtNombre->clear();
        anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, 1, 30000);
        habilitaMenu(*f);
        QVERIFY(f->mnuP(1000)->isEnabled() && f->mnuP(2000)->isEnabled());

        const QString pregunta =
            QStringLiteral("La solicitud guardada %1 no se ha podido recuperar entera: el formulario no tiene todo lo "
                           "que se guardó en ella.\n\n¿Desea sustituirla por lo que tiene ahora el formulario?")
                .arg(kDoc);
        const bool imprime = camino == QLatin1String("Imprimir") || camino == QLatin1String("Borrador");
        const auto guarda = [&](Respuesta respuesta) {
            GuionMensajes guion;
            if (camino == QLatin1String("Borrador")) {
                guion.espera(QStringLiteral("El campo Nombre es obligatorio"));
                guion.espera(QStringLiteral("Faltan datos por rellenar. ¿Desea imprimir una copia borrador de la "
                                            "solicitud?"),
                             Respuesta::Si);
            }
            if (camino == QLatin1String("Cerrar"))
                guion.espera(QStringLiteral("La aplicación se cerrará, ¿desea guardar los cambios?"), Respuesta::Si);
            guion.espera({pregunta, respuesta, Botones::SiNo, Icono::Exclamacion, QStringLiteral("Guardar Solicitud"), {}});
            if (imprime && respuesta == Respuesta::Si)
                guion.espera(QStringLiteral("IMPORTANTE: Espere unos momentos, se está imprimiendo la solicitud. "
                                            "Cuando estén todas las hojas impresas, pulse el botón Aceptar."));
            if (camino == QLatin1String("Cerrar"))
                return f->close();
            f->mnuP(camino == QLatin1String("Guardar") ? 2000 : 1000)->trigger();
            return false;
        };

        QVERIFY(!guarda(Respuesta::No));
        QCOMPARE(lee(doc), docAntes);
        QCOMPARE(lee(xml), xmlAntes);
        QVERIFY(programa.procesador->impresos().isEmpty());
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->datos.txtApellido1->text(), QStringLiteral("Peña"));

        QCOMPARE(guarda(Respuesta::Si), camino == QLatin1String("Cerrar"));
        QVERIFY(lee(xml).contains("<CodConvocatoria>30001</CodConvocatoria>"));
        QCOMPARE(programa.procesador->impresos().size(), imprime ? 1 : 0);
    }

    // Una lista de más de 32767 elementos no se carga vacía: la carga falla
    // con su motivo, y el formulario no se puede guardar encima.
    void listaDeMasDe32767ElementosNoSeCarga()
    {
        ProgramaPrueba programa;
        guardaSolicitud(programa);

        escribe(programa.solicitudes() + kXml, xmlConVacantes(40000));

        GuionMensajes guion;
        guion.espera(QStringLiteral("No se ha podido recuperar la solicitud\nLa lista de Vacantes de %1 tiene 40000 "
                                    "elementos y no puede tener más de 32767.")
                         .arg(kXml),
                     Respuesta::Aceptar, Icono::Exclamacion);
        frmSolicitudes* f = recupera(programa, kDoc);
        QVERIFY(!f->mnuP(1000)->isEnabled() && !f->mnuP(2000)->isEnabled());
        QCOMPARE(ModCargaFicheros::rsVacantesSolicitadas->RecordCount(), 0);
        QVERIFY(!hayProgreso());
    }
};

QTEST_MAIN(TestCargaSolicitud)
#include "tst_carga_solicitud.moc"
