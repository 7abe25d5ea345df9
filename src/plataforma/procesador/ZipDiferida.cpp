// Las funciones de libzip que usa el programa, con la biblioteca cargada la
// primera vez que se abre o se escribe un documento (BibliotecaDiferida.h).
// Una función nueva de libzip se añade aquí con la firma de su cabecera.

#include "plataforma/nucleo/BibliotecaDiferida.h"

#include <zip.h>

namespace {

// The one library object all the wrappers share. As a function-local static it is built on the
// first call to any wrapper, and C++ guarantees that construction runs only once even if threads
// race.
plataforma::BibliotecaDiferida& libzip()
{
    static plataforma::BibliotecaDiferida biblioteca(ORMEDAL_BIBLIOTECA_ZIP);
    return biblioteca;
}

} // namespace

// #funcion turns the wrapper's own name into the string used to look the function up in the
// library, so each wrapper loads the symbol with its exact name.
#define REAL(funcion) plataforma::FuncionDiferida<funcion>(libzip(), #funcion)

extern "C" {

// These definitions have C linkage and the same signatures as zip.h, so the program's calls to
// these names land here. Each forwards its arguments and returns the loaded function's result
// unchanged.
void zip_error_init(zip_error_t* error)
{
    REAL(zip_error_init)(error);
}

void zip_error_fini(zip_error_t* error)
{
    REAL(zip_error_fini)(error);
}

// freep is passed through as is. When it is nonzero, libzip takes ownership of data and frees it
// along with the source.
zip_source_t* zip_source_buffer_create(const void* data, zip_uint64_t len, int freep, zip_error_t* error)
{
    return REAL(zip_source_buffer_create)(data, len, freep, error);
}

zip_source_t* zip_source_buffer(zip_t* za, const void* data, zip_uint64_t len, int freep)
{
    return REAL(zip_source_buffer)(za, data, len, freep);
}

void zip_source_keep(zip_source_t* src)
{
    REAL(zip_source_keep)(src);
}

void zip_source_free(zip_source_t* src)
{
    REAL(zip_source_free)(src);
}

int zip_source_open(zip_source_t* src)
{
    return REAL(zip_source_open)(src);
}

zip_int64_t zip_source_read(zip_source_t* src, void* data, zip_uint64_t len)
{
    return REAL(zip_source_read)(src, data, len);
}

int zip_source_stat(zip_source_t* src, zip_stat_t* st)
{
    return REAL(zip_source_stat)(src, st);
}

int zip_source_close(zip_source_t* src)
{
    return REAL(zip_source_close)(src);
}

zip_t* zip_open_from_source(zip_source_t* src, int flags, zip_error_t* error)
{
    return REAL(zip_open_from_source)(src, flags, error);
}

zip_int64_t zip_get_num_entries(zip_t* za, zip_flags_t flags)
{
    return REAL(zip_get_num_entries)(za, flags);
}

int zip_stat_index(zip_t* za, zip_uint64_t index, zip_flags_t flags, zip_stat_t* st)
{
    return REAL(zip_stat_index)(za, index, flags, st);
}

zip_file_t* zip_fopen_index(zip_t* za, zip_uint64_t index, zip_flags_t flags)
{
    return REAL(zip_fopen_index)(za, index, flags);
}

zip_int64_t zip_fread(zip_file_t* zf, void* buf, zip_uint64_t nbytes)
{
    return REAL(zip_fread)(zf, buf, nbytes);
}

int zip_fclose(zip_file_t* zf)
{
    return REAL(zip_fclose)(zf);
}

zip_int64_t zip_file_add(zip_t* za, const char* name, zip_source_t* src, zip_flags_t flags)
{
    return REAL(zip_file_add)(za, name, src, flags);
}

int zip_set_file_compression(zip_t* za, zip_uint64_t index, zip_int32_t method, zip_uint32_t flags)
{
    return REAL(zip_set_file_compression)(za, index, method, flags);
}

int zip_close(zip_t* za)
{
    return REAL(zip_close)(za);
}

void zip_discard(zip_t* za)
{
    REAL(zip_discard)(za);
}

} // extern "C"
