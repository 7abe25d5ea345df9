#include "form/ColumnasFormulario.h"
#include "ui_PaginaCursos.h"
#include "ui_PaginaDatos.h"
#include "ui_PaginaDocumentos.h"
#include "ui_PaginaResultas.h"
#include "ui_PaginaVacantes.h"

#include <QTabWidget>
#include <QTest>

class TstPaginas : public QObject {
    Q_OBJECT
private slots:
    void seConstruyen();
};

void TstPaginas::seConstruyen()
{
    QTabWidget tab;
    Ui::PaginaDatos datos;
    Ui::PaginaCursos cursos;
    Ui::PaginaVacantes vacantes;
    Ui::PaginaResultas resultas;
    Ui::PaginaDocumentos documentos;
    auto* p0 = new QWidget; datos.setupUi(p0); tab.addTab(p0, "Datos");
    auto* p1 = new QWidget; cursos.setupUi(p1); tab.addTab(p1, "Cursos");
    auto* p2 = new QWidget; vacantes.setupUi(p2); tab.addTab(p2, "Vacantes");
    auto* p3 = new QWidget; resultas.setupUi(p3); tab.addTab(p3, "Resultas");
    auto* p4 = new QWidget; documentos.setupUi(p4); tab.addTab(p4, "Documentos");
    ColumnasFormulario(tab);
}

QTEST_MAIN(TstPaginas)
#include "tst_paginas.moc"
