#pragma once

// Una solicitud de prueba en el formulario: datos, plazas, cursos y
// documentos, y lo que hace falta para leer lo que se guardó o se imprimió.

#include "ProgramaPrueba.h"

#include "catalogues/Catalogos.h"
#include "catalogues/ModCargaFicheros.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/procesador/Aplicacion.h"
#include "plataforma/procesador/Paquete.h"
#include "users/Validacion.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace solicitud_prueba {

using plataforma::RecordsetPtr;

inline const QString Cuerpo = QStringLiteral("10101");
inline const QString Grupo = QStringLiteral("A1");

// El usuario ya tiene contraseña: guardar no abre la ventana de contraseña.
inline void registraUsuario(const ProgramaPrueba& programa, const QString& dni)
{
    Validacion::CargaUsuarios(programa.carpeta() + QStringLiteral("/usuarios.xml"));
    if (!Validacion::ExisteUsuario(dni))
        Validacion::AltaUsuario(dni, QStringLiteral("CLAVE"));
}

// Lo mínimo para que se pueda guardar e imprimir completa.
inline void rellenaDatos(frmSolicitudes& f)
{
    f.datos.cboCuerpo->SetValue(Cuerpo);
    f.datos.cboGrupo->SetValue(Grupo);
    f.datos.txtNombre->setText(QStringLiteral("María José"));
    f.datos.txtApellido1->setText(QStringLiteral("Peña"));
    f.datos.txtApellido2->setText(QStringLiteral("Núñez"));
    f.datos.txtFecNacimiento->setText(QStringLiteral("07/03/1985"));
}

// Plazas con Orden 1..n y códigos desde primerCodigo.
inline void anadePlazas(RecordsetPtr& rs, int n, int primerCodigo,
                        const QString& nombre = QStringLiteral("Centro de Salud"))
{
    for (int orden = 1; orden <= n; ++orden) {
        rs->AddNew();
        rs->SetValor(QStringLiteral("IdSolicitud"), orden);
        rs->SetValor(QStringLiteral("Orden"), orden);
        rs->SetValor(QStringLiteral("CodConvocatoria"), QString::number(primerCodigo + orden));
        rs->SetValor(QStringLiteral("NomConvocatoria"), QStringLiteral("%1 %2").arg(nombre).arg(orden));
        rs->SetValor(QStringLiteral("Consejeria"), QStringLiteral("Sanidad"));
        rs->SetValor(QStringLiteral("Localidad"), QStringLiteral("Valdoria"));
        rs->SetValor(QStringLiteral("CodArea"), QStringLiteral("01"));
        rs->SetValor(QStringLiteral("CodZona"), QStringLiteral("0101"));
        rs->SetValor(QStringLiteral("Area"), QStringLiteral("Norte"));
        rs->SetValor(QStringLiteral("Zona"), QStringLiteral("Zona 1"));
        rs->SetValor(QStringLiteral("Demarcacion"), QStringLiteral("Demarcación 1"));
        rs->Update();
    }
}

inline void anadeCursos(int n)
{
    auto& rs = ModCargaFicheros::rsCursos;
    for (int i = 1; i <= n; ++i) {
        rs->AddNew();
        rs->SetValor(QStringLiteral("Curso"), QStringLiteral("curso %1").arg(i));
        rs->SetValor(QStringLiteral("NHoras"), 10 + i);
        rs->SetValor(QStringLiteral("Ano"), 2000 + i % 20);
        rs->SetValor(QStringLiteral("Centro"), QStringLiteral("Escuela %1").arg(i));
        rs->SetValor(QStringLiteral("IdCurso"), i);
        rs->Update();
    }
}

inline void anadeDocumentos(int n)
{
    auto& rs = ModCargaFicheros::rsDocumentos;
    for (int i = 1; i <= n; ++i) {
        rs->AddNew();
        rs->SetValor(QStringLiteral("IdDocumento"), i);
        rs->SetValor(QStringLiteral("Documento"), QStringLiteral("documento %1").arg(i));
        rs->SetValor(QStringLiteral("Horas"), QStringLiteral("10"));
        rs->SetValor(QStringLiteral("Fecha"), QStringLiteral("01/02/2020"));
        rs->SetValor(QStringLiteral("Centro"), QStringLiteral("Centro %1").arg(i));
        rs->Update();
    }
}

// Las cuatro listas de la solicitud, vacías, como las deja un formulario nuevo.
inline void vaciaListas()
{
    using namespace ModCargaFicheros;
    CreaRSPlazasSolicitud(rsVacantesSolicitadas);
    CreaRSPlazasSolicitud(rsResultasSolicitadas);
    CreaRSCursos(rsCursos);
    CreaRSDocumentos(rsDocumentos);
}

// Un documento (el guardado o el impreso) abierto para leerlo.
struct Lectura {
    std::shared_ptr<plataforma::procesador::Aplicacion> app = plataforma::procesador::Aplicacion::Nueva();
    plataforma::procesador::Documento doc;
    QString xml; // word/document.xml

    explicit Lectura(const QString& ruta)
        : doc(app->Documents().Add(ruta))
        , xml(QString::fromUtf8(plataforma::procesador::Paquete::lee(ruta).parte(QStringLiteral("word/document.xml"))))
    {
    }
    ~Lectura() { app->Quit(); }

    QString celda(int tabla, int fila, int columna)
    {
        doc.Tables(tabla).Cell(fila, columna).Select();
        return app->Selection().Text();
    }
    QString campo(const QString& nombre) const { return doc.FormFields(nombre).Result(); }
    bool casilla(const QString& nombre) const { return doc.FormFields(nombre).CheckBox().Value(); }
    int tablas() const { return doc.Tables().Count(); }
    int filas(int tabla) const { return doc.Tables(tabla).Rows().Count(); }
    QString texto() const { return doc.Content().Text(); }
    int imagenes() const { return int(xml.count(QStringLiteral("<w:drawing"))); }
};

// El último documento que recibió la impresora simulada, escrito en la carpeta.
inline QString ultimoImpreso(const ProgramaPrueba& programa, const QString& carpeta)
{
    const auto impresos = programa.procesador->impresos();
    if (impresos.isEmpty())
        return {};
    const QString ruta = carpeta + QStringLiteral("/impreso%1.docx").arg(impresos.size());
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(impresos.last());
    return ruta;
}

} // namespace solicitud_prueba

#include "users/frmCreaPwd.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

namespace solicitud_prueba {

// Como el usuario al pasar de pestaña con DNI, Cuerpo y Grupo puestos:
// "Imprimir" y "Guardar" quedan habilitados.
inline void habilitaMenu(frmSolicitudes& f)
{
    f.tabPrincipal()->setCurrentIndex(1);
    f.tabPrincipal()->setCurrentIndex(0);
}

// Contesta a la ventana de contraseña en cuanto se abra (modal): la ve y la
// cierra sin poner contraseña. Cuenta las veces que se abrió.
class VentanaContrasena {
public:
    VentanaContrasena()
    {
        QObject::connect(&m_sondeo, &QTimer::timeout, &m_sondeo, [this] {
            auto* ventana = qobject_cast<frmCreaPwd*>(QApplication::activeModalWidget());
            if (!ventana || !ventana->isVisible())
                return;
            dnis << ventana->strDNI;
            ventana->reject();
        });
        m_sondeo.start(5);
    }
    QStringList dnis;

private:
    QTimer m_sondeo;
};

} // namespace solicitud_prueba
