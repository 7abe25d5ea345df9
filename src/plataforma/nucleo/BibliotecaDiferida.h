#pragma once

#include <mutex>
#include <string>
#include <type_traits>

namespace plataforma {

// Biblioteca compartida que el programa no carga al arrancar, sino la primera
// vez que llama a una de sus funciones. Las que solo hacen falta para
// imprimir o leer documentos (CUPS, libzip) arrastran decenas de bibliotecas
// (cifrado, Kerberos, compresión...): cargarlas, reubicarlas e iniciarlas
// retrasaba la ventana de entrada más que todo lo que hace el programa antes
// de mostrarla.
//
// Quien la usa define, con el nombre y la firma de su cabecera, cada función
// de la biblioteca que llama el programa, y la define pasando a la real:
//
//     void cupsSetServer(const char* s) { FuncionDiferida<cupsSetServer>(cups(), "cupsSetServer")(s); }
//
// El compilador comprueba cada firma contra la cabecera; una función que se
// llame sin estar definida así no enlaza.
class BibliotecaDiferida {
public:
    // nombre: el de la biblioteca con su versión de ABI ("libcups.so.2").
    explicit BibliotecaDiferida(const char* nombre) noexcept
        : m_nombre(nombre)
    {
    }
    BibliotecaDiferida(const BibliotecaDiferida&) = delete;
    BibliotecaDiferida& operator=(const BibliotecaDiferida&) = delete;

    // Dirección de la función simbolo, cargando antes la biblioteca si hace
    // falta. Si no se puede cargar o no tiene esa función: ErrorPrograma 48
    // ("Error al cargar la biblioteca ...", con el motivo del sistema).
    void* funcion(const char* simbolo);

private:
    const char* m_nombre;
    std::once_flag m_carga;
    void* m_manejador = nullptr;
    std::string m_motivo;
};

// La función real que corresponde a Funcion (su definición diferida), con
// su mismo tipo; se busca en la primera llamada y se recuerda.
template <auto& Funcion>
auto* FuncionDiferida(BibliotecaDiferida& biblioteca, const char* simbolo)
{
    using Puntero = std::add_pointer_t<std::remove_reference_t<decltype(Funcion)>>;
    static const Puntero real = reinterpret_cast<Puntero>(biblioteca.funcion(simbolo));
    return real;
}

} // namespace plataforma
