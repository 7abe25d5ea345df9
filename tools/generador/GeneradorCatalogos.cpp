/*
 * Builds an invented health region and writes it out as fixed-width catalogue files, and it can
 * also encrypt a folder of such files. ArmaRegion expands the static tables of areas, zones and
 * localities into numbered localities and per-zone indices. EscribeFijos writes the reference
 * catalogues from them, and then GeneraEjemplo or GeneraGrande draws posts through LineaPlaza with
 * a seeded Azar. Zone numbers, institution codes and locality codes all follow from the order of
 * the tables, so ArmaRegion, EscribeFijos and LineaPlaza must walk kAreas in the same order. The
 * output repeats exactly as long as the seeds and the sequence of Azar calls stay unchanged.
 */
#include "GeneradorCatalogos.h"

#include "catalogues/Descifrado.h"

#include "plataforma/nucleo/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace Generador {

namespace {

// --- la región de Norva ------------------------------------------------------

struct Zona {
    const char16_t* nombre;
    // A name may appear in more than one zone, as Valdoria does in Valdoria Centro and Valdoria
    // San Lázaro; ArmaRegion gives each name a single locality, so every repeat shares its code.
    std::vector<const char16_t*> localidades; // la primera es la cabecera
};

// provincia must be one of the codes in kProvincias. ciudadHospital must be the exact name of a
// locality already listed, because ArmaRegion looks it up with std::map::at, which throws when the
// name is missing.
struct Area {
    const char16_t* nombre;
    const char* provincia;
    const char16_t* gerencia;  // atención primaria del área
    const char16_t* hospital;
    const char16_t* ciudadHospital;
    std::vector<Zona> zonas;
};

// The two-character province code is also the prefix of every locality code of that province.
const std::vector<std::pair<const char*, const char16_t*>> kProvincias = {
    {"71", u"Valdoria"}, {"72", u"Montecerro"}, {"73", u"Riberalta"}, {"74", u"Puertomar"}};

// The position of an area in this list fixes its institution codes (2a+1 and 2a+2), its area code
// a+1 and the global numbering of its zones, so reordering it renumbers every file.
const std::vector<Area> kAreas = {
    {u"Área de Salud Valdoria Norte", "71", u"Gerencia de Atención Primaria Valdoria Norte",
     u"Hospital Universitario de Valdoria", u"Valdoria",
     {{u"Valdoria Centro", {u"Valdoria"}},
      {u"Valdoria San Lázaro", {u"Valdoria", u"Fuentecilla", u"El Robledal"}},
      {u"Peñalba", {u"Peñalba de Arriba", u"Peñalba de Abajo", u"Cañizares", u"Valdehuertas", u"Morales del Cerro", u"Cerrillo"}},
      {u"Villar de Campos", {u"Villar de Campos", u"Torremocha del Campo", u"Navalcruz", u"Quintana de Valdoria", u"Valdelosa"}}}},
    {u"Área de Salud Valdoria Sur", "71", u"Gerencia de Atención Primaria Valdoria Sur",
     u"Hospital Comarcal de Miraflores", u"Miraflores de la Vega",
     {{u"Santa Olalla", {u"Santa Olalla del Río", u"Aldeanueva", u"Quintanilla de Abajo", u"Hinojar", u"Torrubia"}},
      {u"Arroyomolinos de Valdoria", {u"Arroyomolinos de Valdoria", u"Carrascal", u"Los Barrios"}},
      {u"Miraflores", {u"Miraflores de la Vega", u"Pozuelo del Páramo", u"Mesones", u"Villamayor de Órbigo"}},
      {u"Castrobuey", {u"Castrobuey", u"Zarzuela de Ojos", u"Albeda", u"San Cebrián", u"Villoria"}}}},
    {u"Área de Salud de Montecerro", "72", u"Gerencia de Atención Primaria de Montecerro",
     u"Complejo Hospitalario de Montecerro", u"Montecerro",
     {{u"Montecerro Casco Antiguo", {u"Montecerro"}},
      {u"Montecerro Ensanche", {u"Montecerro", u"Barrio de la Vega"}},
      {u"Valle del Tormo", {u"Vadillo del Tormo", u"Puebla de Tormo", u"Hontanar", u"Tormellas", u"Sotillo del Tormo"}},
      {u"Sierra Alta", {u"Cabezuela de la Sierra", u"Robledo de Montecerro", u"Navas del Pinar", u"Cerezal", u"Majadas Altas"}}}},
    {u"Área de Salud de Las Hoces", "72", u"Gerencia de Atención Primaria de Las Hoces",
     u"Hospital Comarcal de Las Hoces", u"Las Hoces",
     {{u"Las Hoces", {u"Las Hoces", u"Villaseca", u"Hoyuelos"}},
      {u"Almenar", {u"Almenar", u"Torrecilla de la Orden", u"Fresnedo", u"Cilleros"}},
      {u"Campo de Señorío", {u"Señorío", u"Valdecañas", u"Berrocal", u"Ermita de San Blas"}},
      {u"Ribera del Duerna", {u"Castañar del Duerna", u"Riofrío", u"Moraleja", u"Vegas de Duerna"}}}},
    {u"Área de Salud de Riberalta", "73", u"Gerencia de Atención Primaria de Riberalta",
     u"Hospital General de Riberalta", u"Riberalta",
     {{u"Riberalta Norte", {u"Riberalta", u"El Salobral"}},
      {u"Riberalta Sur", {u"Riberalta", u"Casas de la Ribera"}},
      {u"Vegas del Alcor", {u"Alcor de la Vega", u"Villafranca del Alcor", u"Membrillar", u"La Nava", u"Albendea"}},
      {u"Montes de Oria", {u"Oria", u"Cuevas de Oria", u"Pedrosa", u"Navalmoral de Oria", u"Robledillo de Oria"}},
      {u"Campiña", {u"Carrión de la Campiña", u"Higuera", u"Olmedillo", u"Torrejón de Riberalta", u"Añover"}}}},
    {u"Área de Salud de Puertomar", "74", u"Gerencia de Atención Primaria de Puertomar",
     u"Hospital del Mar de Puertomar", u"Puertomar",
     {{u"Puertomar Puerto", {u"Puertomar"}},
      {u"Puertomar Levante", {u"Puertomar", u"Cala Serena"}},
      {u"Bahía de Ondas", {u"Ondas", u"Playa Chica", u"Los Molinos de Mar", u"Punta de Ondas", u"Las Dunas"}},
      {u"Cabo Gris", {u"Cabo Gris", u"Faro de Arenas", u"Salinetas", u"Puerto Viejo"}}}},
    {u"Área de Salud Costa de Poniente", "74", u"Gerencia de Atención Primaria Costa de Poniente",
     u"Hospital Comarcal de Poniente", u"Villa de Poniente",
     {{u"Poniente", {u"Villa de Poniente", u"Almadraba", u"Calahonda del Mar"}},
      {u"Sierra de Brezo", {u"Brezales", u"Peñaflor de Brezo", u"Aldea del Pino", u"Monteagudo de Brezo", u"Jaramillo"}},
      {u"Marismas", {u"Marisma Alta", u"La Isleta", u"Puente del Caño", u"Caño Viejo", u"Isla Mayor de Poniente"}}}},
};

// Listed in F0006 as the last institution, attached to area 01 and province 71.
const char16_t* const kServiciosCentrales = u"Servicios Centrales de Norva";

// Ambos is resolved for each post into Primaria or Hospital. Gestion posts go either to an area's
// primary-care management or to the central services.
enum class Ambito { Primaria, Hospital, Ambos, Gestion };

// Any body that can end up in a hospital or in management (Hospital, Ambos, Gestion) needs a
// non-empty unidades list, because NombreEnUnidad indexes into it. Primaria bodies never reach it.
struct Cuerpo {
    const char* grupo;
    const char* codigo;
    const char16_t* descripcion;
    const char16_t* puesto; // nombre corto del puesto
    const char16_t* corto;  // aún más corto, para cuando el nombre de la plaza no cabe
    Ambito ambito;
    // In GeneraEjemplo these add up to 4370 posts, numbered 10001 to 14370, which stays within the
    // 5-column code field.
    int plazas;             // plazas de la instalación de ejemplo
    // Unidades del hospital (o de la gerencia, en los de gestión) donde trabaja
    // esta profesión; las de atención primaria son los equipos de cada zona.
    std::vector<const char16_t*> unidades;
};

// GeneraGrande cycles over every entry except the last two, so the two bodies kept out of the
// large installation must stay at the end.
const std::vector<Cuerpo> kCuerpos = {
    {"A1", "10101", u"Facultativo Especialista de Área - Anestesiología y Reanimación", u"FEA Anestesiología",
     u"FEA Anestesiología", Ambito::Hospital, 100,
     {u"Bloque Quirúrgico", u"Reanimación", u"Unidad del Dolor", u"Cirugía Mayor Ambulatoria"}},
    {"A1", "10102", u"Facultativo Especialista de Área - Cardiología", u"FEA Cardiología", u"FEA Cardiología",
     Ambito::Hospital, 90, {u"Hospitalización", u"Consultas Externas", u"Hemodinámica", u"Unidad Coronaria"}},
    {"A1", "10103", u"Facultativo Especialista de Área - Medicina Interna", u"FEA Medicina Interna",
     u"FEA Medicina Interna", Ambito::Hospital, 110,
     {u"Hospitalización", u"Consultas Externas", u"Hospital de Día", u"Urgencias"}},
    {"A1", "10104", u"Facultativo Especialista de Área - Pediatría", u"FEA Pediatría", u"FEA Pediatría",
     Ambito::Hospital, 90,
     {u"Neonatología", u"Hospitalización Pediátrica", u"Urgencias Pediátricas", u"Consultas Externas"}},
    {"A1", "10201", u"Médico de Familia de Equipo de Atención Primaria", u"Médico de Familia", u"Médico de Familia",
     Ambito::Primaria, 520, {}},
    {"A1", "10202", u"Pediatra de Equipo de Atención Primaria", u"Pediatra", u"Pediatra", Ambito::Primaria, 160, {}},
    {"A1", "10301", u"Farmacéutico de Atención Primaria", u"Farmacéutico AP", u"Farmacéutico AP", Ambito::Gestion,
     20, {u"Servicio de Farmacia", u"Uso Racional del Medicamento"}},
    {"A2", "20101", u"Enfermero/a", u"Enfermero/a", u"Enfermero/a", Ambito::Ambos, 840,
     {u"Urgencias", u"Hospitalización", u"Bloque Quirúrgico", u"UCI", u"Hospital de Día", u"Consultas Externas",
      u"Neonatología", u"Hemodiálisis"}},
    {"A2", "20102", u"Fisioterapeuta", u"Fisioterapeuta", u"Fisioterapeuta", Ambito::Ambos, 120,
     {u"Rehabilitación", u"Fisioterapia Respiratoria", u"Rehabilitación Infantil"}},
    {"A2", "20103", u"Matrona", u"Matrona", u"Matrona", Ambito::Ambos, 100,
     {u"Paritorio", u"Obstetricia y Ginecología", u"Consultas de Obstetricia"}},
    {"A2", "X2001", u"Enfermero/a Especialista en Salud Mental", u"Enfermero/a Salud Mental",
     u"Enfermero/a Salud Mental", Ambito::Hospital, 60,
     {u"Unidad de Agudos", u"Hospital de Día", u"Media Estancia", u"Interconsulta"}},
    {"A2", "20201", u"Gestión de la Función Administrativa", u"Gestión Administrativa", u"Gestión Administrativa",
     Ambito::Gestion, 60, {u"Recursos Humanos", u"Contabilidad", u"Contratación", u"Control de Gestión"}},
    {"C1", "30101", u"Técnico Superior Especialista en Laboratorio de Diagnóstico Clínico", u"TSE Laboratorio",
     u"TSE Laboratorio", Ambito::Hospital, 120,
     {u"Laboratorio Central", u"Laboratorio de Urgencias", u"Bioquímica Clínica", u"Hematología",
      u"Microbiología"}},
    {"C1", "30102", u"Técnico Superior Especialista en Imagen para el Diagnóstico", u"TSE Radiodiagnóstico",
     u"TSE Radiodiagnóstico", Ambito::Hospital, 100,
     {u"Radiología Convencional", u"Radiología de Urgencias", u"TAC", u"Resonancia Magnética", u"Mamografía"}},
    {"C1", "30201", u"Administrativo de la Función Administrativa", u"Administrativo", u"Administrativo",
     Ambito::Gestion, 160,
     {u"Recursos Humanos", u"Contabilidad", u"Suministros", u"Registro General", u"Atención al Usuario"}},
    {"C2", "40101", u"Técnico en Cuidados Auxiliares de Enfermería", u"TCAE", u"TCAE", Ambito::Ambos, 760,
     {u"Hospitalización", u"Urgencias", u"Bloque Quirúrgico", u"UCI", u"Consultas Externas", u"Esterilización",
      u"Neonatología"}},
    {"C2", "40201", u"Auxiliar Administrativo", u"Auxiliar Administrativo", u"Aux. Administrativo", Ambito::Ambos,
     500, {u"Admisión", u"Consultas Externas", u"Urgencias", u"Archivo Clínico"}},
    {"E", "50101", u"Celador", u"Celador", u"Celador", Ambito::Ambos, 400,
     {u"Urgencias", u"Bloque Quirúrgico", u"Hospitalización", u"Traslado de Pacientes", u"Almacén General"}},
    {"X", "X0101", u"Personal Directivo de Instituciones Sanitarias", u"Directivo", u"Directivo", Ambito::Gestion,
     30, {u"Dirección Gerencia", u"Dirección Médica", u"Dirección de Enfermería", u"Dirección de Gestión"}},
    {"X", "90001", u"Puestos de Libre Designación", u"Libre designación", u"Libre designación", Ambito::Gestion, 30,
     {u"Jefatura de Servicio", u"Jefatura de Sección", u"Secretaría de Dirección", u"Asesoría Jurídica"}},
};

// Each row holds a code, a one-character flag and a text, written to F0015 in 2, 1 and 60 columns.
const std::vector<std::tuple<const char*, const char*, const char16_t*>> kSituaciones = {
    {"01", "0", u"Servicio activo"},
    {"02", "0", u"Servicios especiales"},
    {"03", "0", u"Servicio en otras administraciones públicas"},
    {"04", "0", u"Excedencia voluntaria por interés particular"},
    {"05", "0", u"Excedencia por cuidado de familiares"},
    {"06", "0", u"Suspensión firme de funciones"},
    {"07", "0", u"Reingreso provisional"},
    {"08", "1", u"Otra"},
};

// --- escritura de columnas fijas ----------------------------------------------

// Generador congruencial propio: la misma instalación en cualquier máquina.
class Azar {
public:
    // The state is 32 bits and unsigned, so the multiply-add wraps modulo 2^32 the same way on
    // every platform.
    explicit Azar(quint32 semilla) : m_estado(semilla) {}
    // Returns a value from 0 to n-1 taken from the bits above the lowest eight; n must be
    // positive. Each call advances the shared state, so adding or removing a call changes every
    // later draw.
    int Entre(int n)
    {
        m_estado = m_estado * 1103515245u + 12345u;
        return static_cast<int>((m_estado >> 8) % static_cast<quint32>(n));
    }

private:
    quint32 m_estado;
};

// Un texto en su columna, relleno con blancos. Un texto que no cabe es un
// fallo del generador: cortado a mitad de palabra no lo publicaría nadie.
QByteArray Columna(const QString& texto, int ancho, bool oem = false)
{
    // The width is counted in bytes after conversion to the chosen code page, because those bytes
    // are what ends up in the file.
    const QByteArray bytes = oem ? plataforma::HaciaOem(texto) : plataforma::HaciaAnsi(texto);
    if (bytes.size() > ancho)
        throw std::runtime_error("no cabe en " + std::to_string(ancho) + " columnas: " + texto.toStdString());
    // The check above guarantees that padding only adds spaces and never cuts the text.
    return bytes.leftJustified(ancho, ' ');
}

// El primer nombre de la lista que cabe en la columna.
QString PrimeroQueCabe(std::initializer_list<QString> nombres, int ancho)
{
    // Candidates are tried from the fullest form to the shortest. Only the ANSI length is tested,
    // which matches how Columna writes these names later.
    for (const QString& nombre : nombres)
        if (plataforma::HaciaAnsi(nombre).size() <= ancho)
            return nombre;
    // The error quotes the first, fullest candidate.
    throw std::runtime_error("ningún nombre cabe en " + std::to_string(ancho) + " columnas: "
                             + std::data(nombres)[0].toStdString());
}

// Latin-1 is enough for the ASCII codes in the tables; only the UTF-16 overload can ask for the
// OEM page.
QByteArray Columna(const char* texto, int ancho) { return Columna(QString::fromLatin1(texto), ancho); }
QByteArray Columna(const char16_t* texto, int ancho, bool oem = false)
{
    return Columna(QString::fromUtf16(texto), ancho, oem);
}

class Fichero {
public:
    // Opens with truncation and throws if it cannot. The file is closed when the object is
    // destroyed, which is why EscribeFijos writes each file inside its own block.
    Fichero(const QString& carpeta, const char* nombre) : m_fichero(carpeta + QLatin1Char('/') + QLatin1String(nombre))
    {
        if (!m_fichero.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("no se puede escribir " + m_fichero.fileName().toStdString());
    }
    // The caller passes the line without a terminator; each line ends with CR LF.
    void Linea(const QByteArray& linea) { m_fichero.write(linea + "\r\n"); }

private:
    QFile m_fichero;
};

// area is a 0-based index into kAreas; the area code written to the files is area+1.
struct Localidad {
    QString codigo;   // 5 caracteres, como en el fichero de localidades
    QString nombre;
    int area;
    QString zona;     // código de la zona de la que es cabecera o en la que está
};

// zonas[a][z] holds the indices into localidades of zone z of area a, in table order.
// ciudadHospital[a] is the index of the locality of area a's hospital.
struct Region {
    std::vector<Localidad> localidades;
    // localidad de cada zona, por área y zona
    std::vector<std::vector<std::vector<int>>> zonas;
    std::vector<int> ciudadHospital;
};

// Zero-padded to at least two digits, so 7 gives "07". A value of 100 or more gives three digits
// and would overflow the 2-column fields.
QString Codigo2(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Localities get numbers per province, and the code is the province followed by num*7 mod 1000 in
// three digits. In province 71 the first new name is 71007 and the second 71014; because 7 and
// 1000 share no factor, the first 999 codes of a province are all different. zona is the global
// number of the zone where the name first appears.
Region ArmaRegion()
{
    Region region;
    std::map<QString, int> porNombre;
    std::map<QString, int> siguiente;
    int numZona = 0;
    for (size_t a = 0; a < kAreas.size(); ++a) {
        const Area& area = kAreas[a];
        region.zonas.emplace_back();
        for (const Zona& zona : area.zonas) {
            ++numZona;
            region.zonas.back().emplace_back();
            for (const char16_t* nombre : zona.localidades) {
                const QString n = QString::fromUtf16(nombre);
                auto it = porNombre.find(n);
                if (it == porNombre.end()) {
                    const QString prov = QString::fromLatin1(area.provincia);
                    const int num = ++siguiente[prov];
                    region.localidades.push_back(
                        {prov + QStringLiteral("%1").arg(num * 7 % 1000, 3, 10, QLatin1Char('0')), n,
                         static_cast<int>(a), Codigo2(numZona)});
                    it = porNombre.emplace(n, static_cast<int>(region.localidades.size()) - 1).first;
                }
                region.zonas.back().back().push_back(it->second);
            }
        }
        // Resolved after the area's zones, so the hospital city has to be among the names seen up
        // to this point.
        region.ciudadHospital.push_back(porNombre.at(QString::fromUtf16(area.ciudadHospital)));
    }
    return region;
}

// Códigos de institución: la gerencia de primaria del área a es 2a+1, su
// hospital 2a+2; los servicios centrales, el último.
QString CodGerencia(int area) { return Codigo2(2 * area + 1); }
// Area 0 gets 01 for its management and 02 for its hospital. With seven areas the central services
// get 15.
QString CodHospital(int area) { return Codigo2(2 * area + 2); }
QString CodCentrales() { return Codigo2(2 * static_cast<int>(kAreas.size()) + 1); }

// Writes the catalogues that do not depend on Azar; the posts and the links are written by the
// callers.
void EscribeFijos(const QString& carpeta, const Region& region, const std::vector<Cuerpo>& cuerpos)
{
    // Both files get the same list of provinces.
    for (const char* nombre : {"F0001.txt", "F0002.txt"}) {
        Fichero f(carpeta, nombre);
        for (const auto& [codigo, provincia] : kProvincias)
            f.Linea(Columna(codigo, 2) + Columna(provincia, 20));
    }
    {
        Fichero f(carpeta, "F0003.txt");
        for (const Localidad& l : region.localidades)
            f.Linea(Columna(l.codigo, 5) + Columna(l.nombre, 60));
    }
    {
        Fichero f(carpeta, "F0004.txt");
        for (const Cuerpo& c : cuerpos)
            f.Linea(Columna(c.grupo, 2) + Columna(c.codigo, 5) + Columna(c.descripcion, 100));
    }
    {
        Fichero f(carpeta, "F0005.txt");
        // Group X is left out of this list even though some bodies use it in F0004.
        for (const char* grupo : {"A1", "A2", "C1", "C2", "E"})
            f.Linea(Columna(grupo, 2));
    }
    {
        Fichero f(carpeta, "F0006.txt");
        for (size_t a = 0; a < kAreas.size(); ++a) {
            // Area code in an 8-column field, for example "01" followed by six blanks.
            const QByteArray area = Columna(Codigo2(static_cast<int>(a) + 1), 8);
            const QByteArray prov = Columna(kAreas[a].provincia, 2);
            f.Linea(Columna(CodGerencia(static_cast<int>(a)), 2) + Columna(kAreas[a].gerencia, 50) + area + prov);
            f.Linea(Columna(CodHospital(static_cast<int>(a)), 2) + Columna(kAreas[a].hospital, 50) + area + prov);
        }
        f.Linea(Columna(CodCentrales(), 2) + Columna(kServiciosCentrales, 50) + Columna("01", 8) + Columna("71", 2));
    }
    {
        // The three files are filled in a single pass. numZona restarts at zero and follows the
        // same order as ArmaRegion, so the zone numbers in F0013 match Localidad::zona and the
        // numbers LineaPlaza computes.
        Fichero zonas(carpeta, "F0013.txt");
        Fichero areas(carpeta, "F0014.txt");
        Fichero pref(carpeta, "F0017.txt");
        int numZona = 0;
        for (size_t a = 0; a < kAreas.size(); ++a) {
            const QString codArea = Codigo2(static_cast<int>(a) + 1);
            areas.Linea(Columna(codArea, 8) + Columna(kAreas[a].nombre, 50) + Columna(kAreas[a].provincia, 2));
            pref.Linea(Columna(codArea, 2) + Columna(kAreas[a].nombre, 50) + Columna(kAreas[a].provincia, 2));
            // Los nombres de las zonas van en la página OEM.
            for (const Zona& z : kAreas[a].zonas)
                zonas.Linea(Columna(codArea, 2) + Columna(Codigo2(++numZona), 2) + Columna(z.nombre, 50, true));
        }
    }
    {
        Fichero f(carpeta, "F0015.txt");
        // Situation rows are written in their table order.
        for (const auto& [codigo, otras, texto] : kSituaciones)
            f.Linea(Columna(codigo, 2) + Columna(otras, 1) + Columna(texto, 60));
    }
    {
        Fichero f(carpeta, "F0016.txt");
        for (size_t a = 0; a < kAreas.size(); ++a) {
            // A locality that belongs to two zones of the same area, such as Valdoria, is listed
            // only once under that area's management; the same name in another area is still
            // listed there.
            std::set<int> vistas;
            for (const auto& zona : region.zonas[a])
                for (int l : zona)
                    if (vistas.insert(l).second)
                        f.Linea(Columna(CodGerencia(static_cast<int>(a)), 2) +
                                Columna(region.localidades[l].codigo + QStringLiteral("00"), 7));
            // Each hospital gets a single line, for the locality of its city.
            f.Linea(Columna(CodHospital(static_cast<int>(a)), 2) +
                    Columna(region.localidades[region.ciudadHospital[a]].codigo + QStringLiteral("00"), 7));
        }
        // Locality 0 is the first one created, the head of the first zone of the first area;
        // LineaPlaza also uses it for central-services posts.
        f.Linea(Columna(CodCentrales(), 2) + Columna(region.localidades[0].codigo + QStringLiteral("00"), 7));
    }
}

// El puesto en una de las unidades de su profesión.
QString NombreEnUnidad(const Cuerpo& cuerpo, Azar& azar)
{
    // Takes exactly one Azar draw; the unit is chosen before the name is fitted to 50 columns.
    const QString unidad = QString::fromUtf16(cuerpo.unidades[azar.Entre(static_cast<int>(cuerpo.unidades.size()))]);
    return PrimeroQueCabe({QString::fromUtf16(cuerpo.puesto) + QStringLiteral(" - ") + unidad,
                           QString::fromUtf16(cuerpo.corto) + QStringLiteral(" - ") + unidad},
                          50);
}

// Una plaza del Cuerpo en un centro de la región, con el nombre que le daría
// el servicio de salud: el puesto y la unidad donde trabaja esa profesión (en
// atención primaria, el equipo de la zona).
QByteArray LineaPlaza(const QString& codigo, const Cuerpo& cuerpo, const Region& region, Azar& azar)
{
    // The order of the draws (area, then scope, then zone and locality or unit) fixes the whole
    // sequence for a given seed.
    const int a = azar.Entre(static_cast<int>(kAreas.size()));
    const Area& area = kAreas[a];
    Ambito ambito = cuerpo.ambito;
    if (ambito == Ambito::Ambos)
        ambito = azar.Entre(5) < 3 ? Ambito::Primaria : Ambito::Hospital;

    QString nombre;
    QString consejeria;
    QString codConsejeria;
    int localidad = 0;
    int zona = 0;
    switch (ambito) {
    case Ambito::Primaria:
    case Ambito::Ambos: {
        // The zone and then a locality within that zone are drawn, so the post can sit in any
        // village of its zone, not only in the head.
        zona = azar.Entre(static_cast<int>(area.zonas.size()));
        const auto& locs = region.zonas[a][zona];
        localidad = locs[azar.Entre(static_cast<int>(locs.size()))];
        const QString equipo = QStringLiteral("EAP ") + QString::fromUtf16(area.zonas[zona].nombre);
        // The last form drops the hyphen to save two more columns when even the short name does
        // not fit.
        nombre = PrimeroQueCabe({QString::fromUtf16(cuerpo.puesto) + QStringLiteral(" - ") + equipo,
                                 QString::fromUtf16(cuerpo.corto) + QStringLiteral(" - ") + equipo,
                                 QString::fromUtf16(cuerpo.corto) + u' ' + equipo},
                                50);
        consejeria = QString::fromUtf16(area.gerencia);
        codConsejeria = CodGerencia(a);
        break;
    }
    case Ambito::Hospital:
        // Hospital posts always go to the hospital's city, with the unit drawn from the body's
        // list.
        localidad = region.ciudadHospital[a];
        nombre = NombreEnUnidad(cuerpo, azar);
        consejeria = QString::fromUtf16(area.hospital);
        codConsejeria = CodHospital(a);
        break;
    case Ambito::Gestion:
        // One draw in four sends a management post to the central services at locality 0.
        if (azar.Entre(4) == 0) {
            localidad = 0;
            consejeria = QString::fromUtf16(kServiciosCentrales);
            codConsejeria = CodCentrales();
        } else {
            // The management of an area sits in the head of its first zone.
            localidad = region.zonas[a][0][0];
            consejeria = QString::fromUtf16(area.gerencia);
            codConsejeria = CodGerencia(a);
        }
        nombre = NombreEnUnidad(cuerpo, azar);
        break;
    }
    const Localidad& loc = region.localidades[localidad];
    // La zona de la plaza es una de las de su localidad.
    QString codZona = loc.zona;
    // For primary care, the zone code is the global number of the zone drawn, not the first zone
    // of the locality. With a=1 and zona=2, area 0's four zones give 4+2+1=7, which is "07".
    if (ambito == Ambito::Primaria)
        codZona = Codigo2([&] {
            int n = 0;
            for (size_t i = 0; i < static_cast<size_t>(a); ++i)
                n += static_cast<int>(kAreas[i].zonas.size());
            return n + zona + 1;
        }());
    const QString codArea = Codigo2(loc.area + 1);
    // Columns of 5, 50, 50, 53, 2, 7, 8 and 8 give 183 bytes before CR LF; any field that does not
    // fit throws.
    return Columna(codigo, 5) + Columna(nombre, 50) + Columna(consejeria, 50) + Columna(loc.nombre, 53) +
           Columna(codConsejeria, 2) + Columna(loc.codigo + QStringLiteral("00"), 7) + Columna(codArea, 8) +
           Columna(codZona, 8);
}

// The fixed seed makes the example installation the same on every run and every machine.
void GeneraEjemplo(const QString& carpeta)
{
    const Region region = ArmaRegion();
    EscribeFijos(carpeta, region, kCuerpos);
    Azar azar(20261216);
    Fichero vacantes(carpeta, "F0009.txt");
    Fichero resultas(carpeta, "F0010.txt");
    Fichero enlaces(carpeta, "F0008.txt");
    // Consecutive codes from 10001 in the order of kCuerpos.
    int siguiente = 10001;
    for (const Cuerpo& cuerpo : kCuerpos) {
        for (int i = 0; i < cuerpo.plazas; ++i) {
            const QString codigo = QString::number(siguiente++);
            const QByteArray linea = LineaPlaza(codigo, cuerpo, region, azar);
            // Unas cuatro de cada diez plazas están vacantes; el resto sale a resultas.
            (azar.Entre(10) < 4 ? vacantes : resultas).Linea(linea);
            // Each link is the post code, two blanks and the body code.
            enlaces.Linea(Columna(codigo, 5) + "  " + Columna(cuerpo.codigo, 5));
        }
    }
}

// Las plazas y los enlaces de la instalación grande divididos por divisor.
void GeneraGrande(const QString& carpeta, int divisor)
{
    // Builds 200 bodies with codes 60000 to 60199 on top of the table bodies and writes the fixed
    // catalogues with them.
    const Region region = ArmaRegion();
    std::vector<Cuerpo> cuerpos;
    std::vector<QByteArray> codigos, descripciones;
    const char* grupos[] = {"A1", "A2", "C1", "C2", "E"};
    for (int i = 0; i < 200; ++i) {
        // i mod 18 cycles over kCuerpos without its last two entries.
        const Cuerpo& base = kCuerpos[static_cast<size_t>(i) % (kCuerpos.size() - 2)];
        codigos.push_back(QByteArray::number(60000 + i));
        Cuerpo c = base;
        // codigo points into the bytes held by codigos, so codigos must outlive cuerpos; both are
        // local to this function.
        c.codigo = codigos.back().constData();
        // Every twentieth body (i = 19, 39, …) is in group X; the others cycle through the five
        // groups.
        c.grupo = i % 20 == 19 ? "X" : grupos[i % 5];
        cuerpos.push_back(c);
    }
    EscribeFijos(carpeta, region, cuerpos);
    Azar azar(4242);
    {
        Fichero vacantes(carpeta, "F0009.txt");
        Fichero resultas(carpeta, "F0010.txt");
        // With divisor 1 there are 40000 posts, and the first 20000 are vacancies; with divisor 10
        // there are 4000, of which 2000 are vacancies.
        for (int i = 0; i < 40000 / divisor; ++i) {
            // Zero-padded to five digits, "00001" to "40000", so each fits the 5-column field.
            const QString codigo = QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
            const Cuerpo& cuerpo = cuerpos[static_cast<size_t>(azar.Entre(200))];
            (i < 20000 / divisor ? vacantes : resultas).Linea(LineaPlaza(codigo, cuerpo, region, azar));
        }
    }
    Fichero enlaces(carpeta, "F0008.txt");
    for (int i = 0; i < 200000 / divisor; ++i) {
        // Links pair a random post with a random body, so a post may get several links, repeated
        // pairs included, or none at all.
        const QString codigo = QStringLiteral("%1").arg(azar.Entre(40000 / divisor) + 1, 5, 10, QLatin1Char('0'));
        enlaces.Linea(Columna(codigo, 5) + "  " + Columna(cuerpos[static_cast<size_t>(azar.Entre(200))].codigo, 5));
    }
}

} // namespace

// Creates the folder, including any missing parents, and throws if that fails. Errors from the
// generators arrive as std::runtime_error.
void GeneraCatalogos(const QString& carpeta, Tamano tamano)
{
    if (!QDir().mkpath(carpeta))
        throw std::runtime_error("no se puede crear " + carpeta.toStdString());
    if (tamano == Tamano::Ejemplo)
        GeneraEjemplo(carpeta);
    else
        GeneraGrande(carpeta, tamano == Tamano::Grande ? 1 : 10);
}

// Encrypts every catalogue in origen into destino with the shift the program undoes when reading.
void CifraCatalogos(const QString& origen, const QString& destino)
{
    QDir().mkpath(destino);
    // Only files named F00*.txt are taken; other files in the folder are ignored.
    const QStringList nombres = QDir(origen).entryList({QStringLiteral("F00*.txt")}, QDir::Files);
    for (const QString& nombre : nombres) {
        QFile entrada(origen + QLatin1Char('/') + nombre);
        if (!entrada.open(QIODevice::ReadOnly))
            throw std::runtime_error("no se puede leer " + nombre.toStdString());
        QByteArray cifrado;
        ModCargaFicheros::ParteLineas(entrada.readAll(), [&](QByteArrayView linea) {
            QByteArray bytes = linea.toByteArray();
            // The negative shift subtracts from each byte what the reader adds back.
            ModCargaFicheros::DesplazaBytes(bytes, static_cast<qint16>(-ModCargaFicheros::kDesplazamiento));
            cifrado.append(bytes).append("\r\n");
        });
        // The extension is replaced, so F0009.txt becomes F0009.enc; an existing file is
        // overwritten.
        QFile salida(destino + QLatin1Char('/') + QFileInfo(nombre).completeBaseName() + QStringLiteral(".enc"));
        if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate) || salida.write(cifrado) != cifrado.size())
            throw std::runtime_error("no se puede escribir " + salida.fileName().toStdString());
    }
}

} // namespace Generador
