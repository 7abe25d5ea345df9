#pragma once

#include <QString>

class FormularioSolicitud;

// Recupera en el formulario la solicitud guardada carpeta & fichero: los
// controles con Tag desde los campos de su documento y las listas desde su
// XML. Si algo falla por el camino lo avisa y no deja nada a medias a la
// vista; guardar después encima de la solicitud guardada pregunta antes.
void CargaSolicitud(const QString& fichero, const QString& carpeta, FormularioSolicitud& formulario);

// Pone de acuerdo con lo recuperado los controles que dependen de otros.
void AjustaControlesSolicitud(FormularioSolicitud& formulario);
