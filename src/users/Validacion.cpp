#include "Validacion.h"

#include "CSHA256.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/xml/DocumentoXml.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace Validacion {

using plataforma::DocumentoXml;
using plataforma::NodoXml;

namespace {

std::unique_ptr<DocumentoXml> objUsuarios;
QString strRutaUsuarios;
// El almacén tal como está en el disco, para volver a él si no se puede guardar.
DocumentoXml objGuardado;
bool bDanado = false;

// Los resúmenes que entran en las consultas son siempre 64 cifras
// hexadecimales: lo tecleado nunca llega a la consulta tal cual.
QString consultaPorDNI(const QString& hashDNI)
{
    return QStringLiteral("//Usuarios/Usuario[DNI='%1']").arg(hashDNI);
}

DocumentoXml& usuarios()
{
    if (!objUsuarios)
        throw plataforma::ErrorPrograma(plataforma::NumError::ObjetoNoEstablecido);
    return *objUsuarios;
}

// Texto del hijo, o "" cuando el elemento no lo tiene: lo que no escribe el
// programa no es una entrada y no debe parar la búsqueda.
QString textoHijo(const NodoXml& elemento, const QString& nombre)
{
    const NodoXml hijo = elemento.selectSingleNode(nombre);
    return hijo.isNull() ? QString() : hijo.text();
}

} // namespace

QString CalculaHash(const QString& texto)
{
    const CSHA256 sha;
    return sha.SHA256(texto).toUpper();
}

bool CargaUsuarios(const QString& ruta)
{
    const auto error = plataforma::Intenta([&] {
        objUsuarios = std::make_unique<DocumentoXml>();
        objUsuarios->load(ruta);
        strRutaUsuarios = ruta;
        objGuardado = objUsuarios->copia();
        // Solo un fichero que no está se puede empezar de cero sin perder a nadie.
        bDanado = QFileInfo::exists(ruta) && objUsuarios->selectSingleNode(QStringLiteral("/Usuarios")).isNull();
    });
    return !error;
}

bool AlmacenDanado()
{
    return bDanado;
}

QString TextoAlmacenDanado()
{
    return QStringLiteral("el fichero de usuarios está dañado y no se puede leer: %1")
        .arg(QDir::toNativeSeparators(strRutaUsuarios));
}

bool ExisteUsuario(const QString& dni)
{
    return !usuarios().selectSingleNode(consultaPorDNI(CalculaHash(dni))).isNull();
}

QString ObtienePwdUsuario(const QString& dni)
{
    const QString hash = CalculaHash(dni);
    const auto entradas = usuarios().selectNodes(QStringLiteral("//Usuarios/*"));
    for (int i = 0; i < entradas.length(); ++i) {
        const NodoXml entrada = entradas.item(i);
        if (textoHijo(entrada, QStringLiteral("DNI")) == hash)
            return textoHijo(entrada, QStringLiteral("Pwd"));
    }
    return {};
}

bool CompruebaPassword(const QString& dni, const QString& pwd)
{
    return CalculaHash(pwd) == ObtienePwdUsuario(dni);
}

void AltaUsuario(const QString& dni, const QString& pwd)
{
    DocumentoXml& documento = usuarios();
    // Guardar encima borraría las contraseñas de todos los demás.
    if (bDanado)
        throw plataforma::ErrorPrograma(plataforma::NumError::ErrorES, TextoAlmacenDanado());
    NodoXml raiz = documento.selectSingleNode(QStringLiteral("//Usuarios"));
    if (raiz.isNull()) {
        // El fichero no estaba: se empieza uno para que la contraseña recién
        // elegida no se pierda.
        documento = DocumentoXml();
        raiz = documento.appendChild(QStringLiteral("Usuarios"));
    }

    const QString entrada = QStringLiteral("<Usuario><DNI>%1</DNI><Pwd>%2</Pwd></Usuario>")
                                .arg(CalculaHash(dni), CalculaHash(pwd));
    DocumentoXml nuevo;
    nuevo.loadXML(entrada);
    raiz.appendChild(nuevo.selectSingleNode(QStringLiteral("*")));

    try {
        documento.save(strRutaUsuarios);
    } catch (const plataforma::ErrorPrograma&) {
        // El fichero sigue como estaba; lo cargado vuelve a ser lo mismo, de
        // modo que nadie da por guardada una contraseña que no lo está.
        documento = objGuardado.copia();
        throw;
    }
    objGuardado = documento.copia();
}

void BajaUsuario(const QString& dni)
{
    const QString hash = CalculaHash(dni);
    DocumentoXml& documento = usuarios();
    const NodoXml raiz = documento.selectSingleNode(QStringLiteral("//Usuarios"));
    const int total = documento.selectNodes(QStringLiteral("//Usuarios/*")).length();
    for (int i = 0; i < total; ++i) {
        const NodoXml entrada = documento.selectSingleNode(QStringLiteral("//Usuarios/Usuario[%1]").arg(i + 1));
        if (entrada.isNull())
            break;
        if (textoHijo(entrada, QStringLiteral("DNI")) == hash) {
            raiz.removeChild(entrada);
            return;
        }
    }
}

} // namespace Validacion
