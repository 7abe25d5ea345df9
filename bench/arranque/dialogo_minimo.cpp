// La vara de medir del arranque: el programa Qt más sencillo que abre un
// diálogo modal como la ventana de entrada (una etiqueta, una caja y un
// botón), con el mismo gancho que avisa al verse la ventana.

#include "plataforma/formularios/AlVerse.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

int main(int argc, char* argv[])
{
    QApplication aplicacion(argc, argv);
    plataforma::preparaSalidaAlVerse();
    QDialog dialogo;
    dialogo.setWindowTitle(QStringLiteral("Diálogo mínimo"));
    auto* capa = new QHBoxLayout(&dialogo);
    capa->addWidget(new QLabel(QStringLiteral("NIF")));
    capa->addWidget(new QLineEdit);
    capa->addWidget(new QPushButton(QStringLiteral("Aceptar")));
    dialogo.exec();
    return 0;
}
