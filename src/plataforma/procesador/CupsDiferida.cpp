// Las funciones de CUPS que usa el programa, con libcups cargada la primera
// vez que se imprime (BibliotecaDiferida.h). Una función nueva de CUPS se
// añade aquí con la firma de su cabecera.

#include "plataforma/nucleo/BibliotecaDiferida.h"

#include <cups/cups.h>

namespace {

// The library object is built on first use, when a CUPS function is first called.
plataforma::BibliotecaDiferida& cups()
{
    static plataforma::BibliotecaDiferida biblioteca(ORMEDAL_BIBLIOTECA_CUPS);
    return biblioteca;
}

} // namespace

// Gives the library the stringified function name as the symbol to look up. The template argument
// is this wrapper's own function, which supplies the signature. Each wrapper below therefore
// forwards its arguments and result unchanged.
#define REAL(funcion) plataforma::FuncionDiferida<funcion>(cups(), #funcion)

extern "C" {

// Each wrapper has C linkage and the signature declared in cups/cups.h. Calls the program makes
// through that header therefore resolve to these definitions, which fetch the real symbol.
void cupsSetServer(const char* server)
{
    REAL(cupsSetServer)(server);
}

cups_dest_t* cupsGetNamedDest(http_t* http, const char* name, const char* instance)
{
    return REAL(cupsGetNamedDest)(http, name, instance);
}

void cupsFreeDests(int num_dests, cups_dest_t* dests)
{
    REAL(cupsFreeDests)(num_dests, dests);
}

const char* cupsGetOption(const char* name, int num_options, cups_option_t* options)
{
    return REAL(cupsGetOption)(name, num_options, options);
}

int cupsPrintFile2(http_t* http, const char* name, const char* filename, const char* title, int num_options,
                   cups_option_t* options)
{
    return REAL(cupsPrintFile2)(http, name, filename, title, num_options, options);
}

const char* cupsLastErrorString(void)
{
    return REAL(cupsLastErrorString)();
}

// Only the call is forwarded; ownership of request and of the returned response follows libcups.
ipp_t* cupsDoRequest(http_t* http, ipp_t* request, const char* resource)
{
    return REAL(cupsDoRequest)(http, request, resource);
}

ipp_t* ippNewRequest(ipp_op_t op)
{
    return REAL(ippNewRequest)(op);
}

ipp_attribute_t* ippAddString(ipp_t* ipp, ipp_tag_t group, ipp_tag_t value_tag, const char* name,
                              const char* language, const char* value)
{
    return REAL(ippAddString)(ipp, group, value_tag, name, language, value);
}

ipp_attribute_t* ippFindAttribute(ipp_t* ipp, const char* name, ipp_tag_t value_tag)
{
    return REAL(ippFindAttribute)(ipp, name, value_tag);
}

const char* ippGetString(ipp_attribute_t* attr, int element, const char** language)
{
    return REAL(ippGetString)(attr, element, language);
}

void ippDelete(ipp_t* ipp)
{
    REAL(ippDelete)(ipp);
}

} // extern "C"
