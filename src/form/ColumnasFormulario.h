#pragma once

class QWidget;

// Columnas de diseño de todos los combos de datos y rejillas de la solicitud:
// título, campo ligado y si está oculta, en el orden en que los leen las demás
// rutinas por posición. Los busca por nombre entre los hijos del formulario; que
// falte uno es un error de programación (error 91).
void ColumnasFormulario(QWidget& formulario);
