#pragma once

#include "Motor.h"

#include <QString>
#include <memory>

namespace plataforma::procesador {

namespace detalle {
struct EstadoDocumento;
}
using EstadoPtr = std::shared_ptr<detalle::EstadoDocumento>;

class Seleccion;

// Tramo del documento entre dos puntos (el de la selección, para Tables.Add).
class Rango {
public:
    Rango(EstadoPtr estado, motor::Punto inicio, motor::Punto fin);
    // Los párrafos, separados por "\r".
    QString Text() const;

private:
    friend class Tablas;
    EstadoPtr m_estado;
    motor::Punto m_inicio, m_fin;
};

class Marcador {
public:
    void Select();
    QString Name() const;

private:
    friend class Documento;
    Marcador(EstadoPtr estado, motor::Nodo inicio);
    EstadoPtr m_estado;
    motor::Nodo m_inicio;
};

class CasillaVerificacion {
public:
    bool Value() const;
    void setValue(bool marcada);

private:
    friend class CampoFormulario;
    CasillaVerificacion(EstadoPtr estado, motor::Nodo casilla);
    EstadoPtr m_estado;
    motor::Nodo m_casilla;
};

// Campo de formulario de texto o casilla de verificación, por su nombre.
class CampoFormulario {
public:
    QString Name() const;
    // Texto del resultado; en una casilla, "1" o "0". Los saltos de línea del
    // texto se guardan dentro del campo y se leen como "\r\n".
    QString Result() const;
    void setResult(const QString& texto);
    // Solo en las casillas; en un campo de texto es el error 4605.
    CasillaVerificacion CheckBox() const;

private:
    friend class Documento;
    CampoFormulario(EstadoPtr estado, motor::Nodo datos);
    EstadoPtr m_estado;
    motor::Nodo m_datos; // w:ffData
};

class Bordes {
public:
    bool Enable() const;
    void setEnable(bool activos);

private:
    friend class Tabla;
    Bordes(EstadoPtr estado, motor::Nodo tabla);
    EstadoPtr m_estado;
    motor::Nodo m_tabla;
};

// Medidas en puntos, como las da el procesador.
class Fila {
public:
    double Height() const;
    // 0 deja la altura automática; otra, como altura mínima.
    void setHeight(double puntos);

private:
    friend class Filas;
    friend class Tabla;
    Fila(EstadoPtr estado, motor::Nodo fila);
    EstadoPtr m_estado;
    motor::Nodo m_fila;
};

class Filas {
public:
    // Añade una fila al final con el formato de la última, vacía.
    Fila Add();
    int Count() const;

private:
    friend class Tabla;
    Filas(EstadoPtr estado, motor::Nodo tabla);
    EstadoPtr m_estado;
    motor::Nodo m_tabla;
};

class Celda {
public:
    void Select();
    double Width() const;
    void setWidth(double puntos);

private:
    friend class Tabla;
    Celda(EstadoPtr estado, motor::Nodo celda);
    EstadoPtr m_estado;
    motor::Nodo m_celda;
};

class Columna {
public:
    double Width() const;
    void setWidth(double puntos);
    void Select();

private:
    friend class Tabla;
    Columna(EstadoPtr estado, motor::Nodo tabla, int indice);
    EstadoPtr m_estado;
    motor::Nodo m_tabla;
    int m_indice;
};

class Columnas {
public:
    int Count() const;

private:
    friend class Tabla;
    Columnas(EstadoPtr estado, motor::Nodo tabla);
    EstadoPtr m_estado;
    motor::Nodo m_tabla;
};

// Filas, columnas y celdas se numeran desde 1; fuera de la tabla, error 5941.
class Tabla {
public:
    Filas Rows() const;
    Fila Rows(int fila) const;
    Celda Cell(int fila, int columna) const;
    Columnas Columns() const;
    Columna Columns(int columna) const;
    Bordes Borders() const;
    void Select();

private:
    friend class Tablas;
    Tabla(EstadoPtr estado, motor::Nodo tabla);
    EstadoPtr m_estado;
    motor::Nodo m_tabla;
};

// Las tablas del cuerpo del documento, en su orden.
class Tablas {
public:
    int Count() const;
    Tabla Item(int indice) const;
    // Tabla nueva en el rango (lo sustituye si no está vacío), sin bordes,
    // con las columnas repartidas en el ancho de la página. La selección
    // queda en su primera celda.
    Tabla Add(const Rango& rango, int filas, int columnas);

private:
    friend class Documento;
    explicit Tablas(EstadoPtr estado);
    EstadoPtr m_estado;
};

// Documento abierto (un paquete DOCX editado en memoria). Tras Close, todo
// uso es el error 5825.
class Documento {
public:
    // Ruta completa, vacía hasta que se guarda; nombre sin carpeta.
    QString FullName() const;
    QString Name() const;

    void SaveAs(const QString& ruta);
    // Guarda en su ruta; un documento nunca guardado es el error 4248.
    void Save();
    void Close(bool guardarCambios = false);

    // Marcadores y campos por nombre, sin distinguir mayúsculas; el que no
    // existe es el error 5941.
    Marcador Bookmarks(const QString& nombre) const;
    CampoFormulario FormFields(const QString& nombre) const;
    Tablas Tables() const;
    Tabla Tables(int indice) const;

    // Todo el cuerpo del documento.
    Rango Content() const;

    Seleccion Selection() const;

private:
    friend class Aplicacion;
    friend class Documentos;
    explicit Documento(EstadoPtr estado);
    EstadoPtr m_estado;
};

} // namespace plataforma::procesador
