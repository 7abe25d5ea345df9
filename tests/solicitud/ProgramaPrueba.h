#pragma once

#include "EntornoPrueba.h"

#include "app/AbreSolicitud.h"
#include "catalogues/CargaCatalogos.h"
#include "catalogues/ModCargaFicheros.h"
#include "catalogues/Programa.h"
#include "form/frmSolicitudes.h"
#include "general/VariablesGenerales.h"
#include "plataforma/procesador/ServicioProcesador.h"
#include "users/EstadoSesion.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Carpeta de programa temporal copiada de la instalación de ejemplo, con los
// catálogos cargados como los deja la ventana de carga, un procesador de textos
// simulado y el usuario que ha entrado. Abre formularios de solicitud como el
// programa y los cierra al acabar.
class ProgramaPrueba {
public:
    explicit ProgramaPrueba(const QString& dni = QStringLiteral("12345678Z"), bool registrado = false)
        : procesador(std::make_shared<plataforma::procesador::ServicioProcesadorSimulado>())
    {
        QVERIFY(m_dir.isValid());
        copia(QStringLiteral(PROGRAMA_EJEMPLO), m_dir.path());
        Programa::FijaCarpeta(m_dir.path());
        ModCargaFicheros::strRutaFicheros = m_dir.path() + QStringLiteral("/ficheros/");
        ModCargaFicheros::strRutaSolicitudes = m_dir.path() + QStringLiteral("/ficheros/temp/");
        plataforma::procesador::instalaServicioProcesador(procesador);
        ModGeneral::strDNIUsuario = dni;
        ModGeneral::bUsuarioRegistrado = registrado;
        ModGeneral::bAccesoValido = true;
        cargaCatalogos();
    }

    ~ProgramaPrueba()
    {
        cierraFormularios();
        plataforma::procesador::instalaServicioProcesador({});
        Programa::FijaCarpeta(QString());
    }

    QString carpeta() const { return m_dir.path(); }
    QString solicitudes() const { return ModCargaFicheros::strRutaSolicitudes; }

    void cargaCatalogos()
    {
        ModCargaFicheros::CargaCuerpos(ModCargaFicheros::rsCuerpos);
        ModCargaFicheros::CargaSinVentana ventana;
        ModCargaFicheros::CargaCatalogos(ventana);
        // Lo que deja elegido una prueba anterior no pasa a la siguiente.
        ModCargaFicheros::rsVacantesCuerpo.reset();
        ModCargaFicheros::rsResultasCuerpo.reset();
    }

    void conf(const QString& xml) const
    {
        QFile f(m_dir.path() + QStringLiteral("/conf.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Como el de la instalación: Latin-1 y declarado.
        f.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + xml.toLatin1());
    }

    // Un formulario nuevo, como lo abre el programa tras la carga.
    frmSolicitudes* abre()
    {
        AbreSolicitud();
        auto* f = qobject_cast<frmSolicitudes*>(ModGeneral::frmSolicitudActual.data());
        if (f) {
            f->activateWindow();
            QTest::qWait(0);
        }
        return f;
    }

    // Cierra sin preguntar lo que quede abierto de la prueba.
    static void cierraFormularios()
    {
        QList<QPointer<frmSolicitudes>> abiertos;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmSolicitudes*>(w))
                abiertos.append(f);
        for (const auto& f : abiertos) {
            if (f) {
                f->Timer1().stop();
                f->bCerrarSinPreguntar = false;
                f->setAttribute(Qt::WA_DeleteOnClose, false);
                delete f.data();
            }
        }
    }

    std::shared_ptr<plataforma::procesador::ServicioProcesadorSimulado> procesador;

private:
    static void copia(const QString& origen, const QString& destino)
    {
        QDirIterator it(origen, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            const QString relativa = QDir(origen).relativeFilePath(ruta);
            if (relativa == QLatin1String("ormedal") || relativa.endsWith(QLatin1String(".so")))
                continue;
            QDir().mkpath(QFileInfo(destino + QLatin1Char('/') + relativa).path());
            QFile::copy(ruta, destino + QLatin1Char('/') + relativa);
        }
        QDir().mkpath(destino + QStringLiteral("/ficheros/temp"));
    }

    QTemporaryDir m_dir;
};
