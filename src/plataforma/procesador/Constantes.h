#pragma once

// Constantes de la automatización del procesador de textos, con sus valores
// numéricos de siempre.
namespace plataforma::procesador {

enum class Unidad { Caracter = 1, Linea = 5 };
enum class Extension { Mover = 0, Extender = 1 };
enum class Colapso { AlFinal = 0, AlInicio = 1 };
enum class Salto { Linea = 6, Pagina = 7 };
enum class Ajuste { Parar = 0, Continuar = 1, Preguntar = 2 };
enum class Reemplazo { Ninguno = 0, Uno = 1, Todos = 2 };
enum class Alineacion { Izquierda = 0, Centro = 1, Derecha = 2, Justificada = 3 };

} // namespace plataforma::procesador
