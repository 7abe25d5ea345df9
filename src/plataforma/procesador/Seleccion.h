#pragma once

#include "Constantes.h"
#include "Documento.h"

#include <QString>

namespace plataforma::procesador {

struct TextoReemplazo {
    QString Text;
    void ClearFormatting() {}
};

// Búsqueda de la selección. Solo busca texto literal: los comodines, la
// búsqueda fonética y las formas de palabra son el error 5.
class Busqueda {
public:
    QString Text;
    TextoReemplazo Replacement;
    bool Forward = true;
    Ajuste Wrap = Ajuste::Parar;
    bool Format = false;
    bool MatchCase = false;
    bool MatchWholeWord = false;
    bool MatchWildcards = false;
    bool MatchSoundsLike = false;
    bool MatchAllWordForms = false;

    void ClearFormatting() { Format = false; }
    // Sin reemplazo, selecciona lo encontrado. Con Todos, la selección no se mueve.
    bool Execute(Reemplazo replace = Reemplazo::Ninguno);

private:
    friend struct detalle::EstadoDocumento;
    detalle::EstadoDocumento* m_documento = nullptr;
};

class Fuente {
public:
    bool Bold() const;
    void setBold(bool negrita);
    // En puntos; 0 si el texto no lo fija y lo toma del estilo.
    double Size() const;
    void setSize(double puntos);

private:
    friend class Seleccion;
    explicit Fuente(EstadoPtr estado);
    EstadoPtr m_estado;
};

class FormatoParrafo {
public:
    Alineacion Alignment() const;
    void setAlignment(Alineacion alineacion);
    // Conservar con el siguiente: el párrafo va en la misma página que el que le sigue.
    bool KeepWithNext() const;
    void setKeepWithNext(bool conservar);

private:
    friend class Seleccion;
    explicit FormatoParrafo(EstadoPtr estado);
    EstadoPtr m_estado;
};

class Celdas {
public:
    int Count() const;
    // Une las celdas seleccionadas de una fila en una; otra cosa es el error 4605.
    void Merge();

private:
    friend class Seleccion;
    explicit Celdas(EstadoPtr estado);
    EstadoPtr m_estado;
};

class FormasEnLinea {
public:
    // Mapa de bits (BMP) insertado en la selección y guardado con el
    // documento; el punto de inserción queda tras la imagen. Las imágenes
    // vinculadas no se admiten (error 5).
    void AddPicture(const QString& fichero, bool LinkToFile = false, bool SaveWithDocument = true);

private:
    friend class Seleccion;
    explicit FormasEnLinea(EstadoPtr estado);
    EstadoPtr m_estado;
};

// La selección del documento. Sin maquetación, una línea es un párrafo, o
// una fila dentro de una tabla.
class Seleccion {
public:
    // Escribe sobre la selección; "\r\n" (o "\r", o "\n") parte el párrafo.
    void TypeText(const QString& texto);
    QString Text() const;

    Busqueda& Find();
    void Collapse(Colapso direccion = Colapso::AlInicio);
    // Devuelven cuántas unidades se ha movido.
    int MoveUp(Unidad unidad = Unidad::Linea, int veces = 1, Extension extension = Extension::Mover);
    int MoveDown(Unidad unidad = Unidad::Linea, int veces = 1, Extension extension = Extension::Mover);
    int MoveRight(Unidad unidad = Unidad::Caracter, int veces = 1,
                  Extension extension = Extension::Mover);
    void InsertBreak(Salto tipo = Salto::Pagina);

    Rango Range() const;
    Celdas Cells() const;
    Fuente Font() const;
    FormatoParrafo ParagraphFormat() const;
    FormasEnLinea InlineShapes() const;

private:
    friend class Documento;
    explicit Seleccion(EstadoPtr estado);
    EstadoPtr m_estado;
};

} // namespace plataforma::procesador
