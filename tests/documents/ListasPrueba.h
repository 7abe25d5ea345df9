/*
 * Builds empty in-memory recordsets with the fields of a request's place, course and document
 * lists, for tests that fill them or compare against them. Each function appends its fields in a
 * fixed order and opens the recordset before returning it, so callers can add rows at once and
 * read fields by position in that order.
 */
#pragma once

#include "plataforma/recordset/Recordset.h"

// Las listas de una solicitud, vacías, con los campos de siempre.
namespace listas_prueba {

using plataforma::RecordsetPtr;
using plataforma::TipoCampo;

inline RecordsetPtr plazas()
{
    auto rs = plataforma::Recordset::Nuevo();
    // The order of AppendCampo calls fixes each field's position, e.g. Orden is field 1 and
    // CodConvocatoria field 2.
    rs->AppendCampo("IdSolicitud", TipoCampo::Entero);
    rs->AppendCampo("Orden", TipoCampo::Entero);
    rs->AppendCampo("CodConvocatoria", TipoCampo::Texto, 5);
    rs->AppendCampo("NomConvocatoria", TipoCampo::Texto, 50);
    rs->AppendCampo("Consejeria", TipoCampo::Texto, 50);
    rs->AppendCampo("Localidad", TipoCampo::Texto, 53);
    rs->AppendCampo("CodArea", TipoCampo::Texto, 8);
    rs->AppendCampo("CodZona", TipoCampo::Texto, 8);
    rs->AppendCampo("Area", TipoCampo::Texto, 50);
    rs->AppendCampo("Zona", TipoCampo::Texto, 50);
    rs->AppendCampo("Demarcacion", TipoCampo::Texto, 50);
    // Fields are all appended before Open, as in the other helpers that build recordsets.
    rs->Open();
    return rs;
}

inline RecordsetPtr cursos()
{
    auto rs = plataforma::Recordset::Nuevo();
    rs->AppendCampo("Curso", TipoCampo::Texto, 100);
    rs->AppendCampo("NHoras", TipoCampo::Entero);
    rs->AppendCampo("Ano", TipoCampo::Entero);
    rs->AppendCampo("Centro", TipoCampo::Texto, 100);
    rs->AppendCampo("IdCurso", TipoCampo::Entero);
    rs->Open();
    return rs;
}

inline RecordsetPtr documentos()
{
    auto rs = plataforma::Recordset::Nuevo();
    rs->AppendCampo("IdDocumento", TipoCampo::Entero);
    rs->AppendCampo("Documento", TipoCampo::Texto, 100);
    rs->AppendCampo("Horas", TipoCampo::Texto, 6);
    rs->AppendCampo("Fecha", TipoCampo::Texto, 10);
    rs->AppendCampo("Centro", TipoCampo::Texto, 100);
    rs->Open();
    return rs;
}

} // namespace listas_prueba
