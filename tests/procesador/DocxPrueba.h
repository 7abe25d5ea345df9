/*
 * Builds minimal DOCX files for the tests from a fragment of body XML. creaDocx puts three parts
 * into a Paquete, namely the content types, the package relationships that point at
 * word/document.xml, and the document built by documentoXml, and then writes the package to the
 * path. parrafo, campoTexto, casilla and tabla return WordprocessingML fragments meant to be
 * joined into that body, and bmp returns image bytes. The builders insert their arguments with
 * QString::arg and do not escape them, so callers must pass text that is already valid XML.
 */
#pragma once

#include "plataforma/procesador/Paquete.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QString>
#include <QtEndian>

// Documentos DOCX mínimos para las pruebas, a partir del XML del cuerpo.
namespace docx_prueba {

inline QByteArray documentoXml(const QString& cuerpo)
{
    // The body fragment goes before sectPr, which stays the body's last child. The result is UTF-8
    // bytes, which matches the declaration.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
               "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
               "<w:body>%1<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
               "<w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\"/>"
               "</w:sectPr></w:body></w:document>")
        .arg(cuerpo)
        .toUtf8();
}

inline void creaDocx(const QString& ruta, const QString& cuerpo)
{
    plataforma::procesador::Paquete p;
    p.ponParte(QStringLiteral("[Content_Types].xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
               "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
               "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
               "vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml\"/></Types>");
    // The only relationship, rId1, makes word/document.xml the main document.
    p.ponParte(QStringLiteral("_rels/.rels"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
               "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    p.ponParte(QStringLiteral("word/document.xml"), documentoXml(cuerpo));
    // The three parts are written only here; Paquete is not used again after this call.
    p.escribe(ruta);
}

inline QString parrafo(const QString& texto)
{
    // xml:space="preserve" keeps spaces at the start and end of the text.
    return QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">%1</w:t></w:r></w:p>").arg(texto);
}

inline QString campoTexto(const QString& nombre, const QString& valor = {})
{
    // A text form field: a begin run with the field's name, an instruction run, a separator, a
    // bold result run holding valor (empty by default), and an end run.
    return QStringLiteral(
               "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"%1\"/><w:enabled/>"
               "<w:textInput/></w:ffData></w:fldChar></w:r>"
               "<w:r><w:instrText xml:space=\"preserve\"> FORMTEXT </w:instrText></w:r>"
               "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
               "<w:r><w:rPr><w:b/></w:rPr><w:t>%2</w:t></w:r>"
               "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>")
        .arg(nombre, valor);
}

inline QString casilla(const QString& nombre, bool marcada)
{
    // A checkbox field has no separator or result run; its marked state is only the default value,
    // "1" or "0".
    return QStringLiteral(
               "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"%1\"/><w:enabled/>"
               "<w:checkBox><w:sizeAuto/><w:default w:val=\"%2\"/></w:checkBox></w:ffData></w:fldChar></w:r>"
               "<w:r><w:instrText xml:space=\"preserve\"> FORMCHECKBOX </w:instrText></w:r>"
               "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>")
        .arg(nombre, marcada ? QStringLiteral("1") : QStringLiteral("0"));
}

// Tabla con filas de celdas de texto; la primera fila en negrita de tramo
// (su marca de párrafo no lo está). Anchos en vigésimos de punto.
inline QString tabla(const QList<QStringList>& filas, const QList<int>& anchos)
{
    QString s = QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid>");
    for (int a : anchos)
        s += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(a);
    s += QStringLiteral("</w:tblGrid>");
    for (int i = 0; i < filas.size(); ++i) {
        // Row heights grow with the index (400, 500, 600, …), so each row differs.
        s += QStringLiteral("<w:tr><w:trPr><w:trHeight w:val=\"%1\"/></w:trPr>").arg(400 + 100 * i);
        // anchos.value(j) gives 0 for a cell beyond the listed widths.
        for (int j = 0; j < filas[i].size(); ++j)
            s += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr>"
                                "<w:p><w:r>%2<w:t>%3</w:t></w:r></w:p></w:tc>")
                     .arg(anchos.value(j))
                     .arg(i == 0 ? QStringLiteral("<w:rPr><w:b/></w:rPr>") : QString())
                     .arg(filas[i][j]);
        s += QStringLiteral("</w:tr>");
    }
    return s + QStringLiteral("</w:tbl>");
}

// BMP de 24 bits de ancho × alto píxeles, a 96 ppp.
inline QByteArray bmp(int ancho, int alto)
{
    // Each row is padded to a multiple of 4 bytes: a width of 5 gives 15 + 3 = 18, and clearing
    // the low two bits gives 16.
    const int fila = (ancho * 3 + 3) & ~3;
    // 54 bytes of headers (14 for the file, 40 for the info block) followed by zeroed pixel rows,
    // so the image is black.
    QByteArray b(54 + fila * alto, '\0');
    auto* d = reinterpret_cast<uchar*>(b.data());
    d[0] = 'B';
    d[1] = 'M';
    // Offset 2 holds the total file size and offset 10 the start of the pixel data, just after the
    // headers.
    qToLittleEndian<quint32>(quint32(b.size()), d + 2);
    qToLittleEndian<quint32>(54, d + 10);
    qToLittleEndian<quint32>(40, d + 14);
    qToLittleEndian<qint32>(ancho, d + 18);
    // A positive height means the rows are stored bottom-up; the compression field at offset 30
    // stays zero, which means no compression.
    qToLittleEndian<qint32>(alto, d + 22);
    qToLittleEndian<quint16>(1, d + 26);
    qToLittleEndian<quint16>(24, d + 28);
    // Resolution in pixels per metre: 3780 is about 96 pixels per inch.
    qToLittleEndian<qint32>(3780, d + 38);
    qToLittleEndian<qint32>(3780, d + 42);
    return b;
}

} // namespace docx_prueba
