#pragma once

#include "GeneradorCatalogos.h"

#include "catalogues/ModCargaFicheros.h"
#include "catalogues/Programa.h"
#include "general/VariablesGenerales.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Carpeta de programa temporal con la instalación mínima de las pruebas:
// catálogos cifrados y FicheroTexto.txt en ficheros/, conf.xml al lado.
class InstalacionPrueba {
public:
    InstalacionPrueba()
    {
        QVERIFY(m_dir.isValid());
        Generador::CifraCatalogos(QStringLiteral(INSTALACION_MINIMA), ficheros());
        QFile::copy(QStringLiteral(INSTALACION_MINIMA "/FicheroTexto.txt"), ficheros() + QStringLiteral("FicheroTexto.txt"));
        QDir().mkpath(ficheros() + QStringLiteral("temp"));
        // Completo: tras la carga, Main abre el formulario, que lo lee entero.
        QString pestanas;
        for (int i = 0; i < 5; ++i)
            pestanas += QStringLiteral("<Tab><NombreTab>T%1</NombreTab><Visibilidad>S</Visibilidad>"
                                       "<TituloTab>Hoja %1</TituloTab><TituloSobreGrid/></Tab>")
                            .arg(i);
        conf(QStringLiteral("<Configuracion Nombre=\"Prueba\" numPlazasPorPag=\"35\">") + pestanas
             + QStringLiteral("</Configuracion>"));
        Programa::FijaCarpeta(m_dir.path());
        ModCargaFicheros::strRutaFicheros = ficheros();
    }
    ~InstalacionPrueba()
    {
        // El formulario que haya abierto Main no pasa a la prueba siguiente.
        delete ModGeneral::frmSolicitudActual.data();
        Programa::FijaCarpeta(QString());
    }

    QString carpeta() const { return m_dir.path(); }
    QString ficheros() const { return m_dir.path() + QStringLiteral("/ficheros/"); }

    void conf(const QString& xml) const
    {
        QFile f(m_dir.path() + QStringLiteral("/conf.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml.toUtf8());
    }

    void quita(const QString& rutaRelativa) const { QVERIFY(QFile::remove(m_dir.path() + QLatin1Char('/') + rutaRelativa)); }

private:
    QTemporaryDir m_dir;
};
