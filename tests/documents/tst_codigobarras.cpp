// Los textos de los códigos de barras: la clave, los cambios de caracteres,
// el dibujo que hace el control y dónde acaba cada hoja de plazas.
#include "EntornoPrueba.h"

#include "barcode/Barvekx.h"
#include "catalogues/ModCargaFicheros.h"
#include "documents/CodigoBarras.h"
#include "documents/FormularioSolicitud.h"
#include "documents/ImpresionSolicitud.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <ZXing/ReadBarcode.h>

namespace {

// Form whose DNI, Cuerpo and Grupo texts are set by the test and whose other members return empty
// or fixed values, so ClaveSolicitud can be checked without a real window.
struct FormularioFalso : FormularioSolicitud {
    QString dni, cuerpo, grupo;
    ColeccionControles controles;
    QTimer timer;
    const ColeccionControles& Controles() const override { return controles; }
    QString TextoDNI() const override { return dni; }
    QString ValorCuerpo() const override { return cuerpo; }
    QString ValorGrupo() const override { return grupo; }
    bool OptNo() const override { return false; }
    QTimer& Timer1() override { return timer; }
    QAction* mnuP(int) const override { return nullptr; }
    QWidget& Ventana() override { return ventana; }
    void SeleccionaPlazasRS() override {}
    QStringList CamposDemasiadoLargos(const std::function<bool(const QString&)>&) const override { return {}; }
    // Ventana returns a reference to this member, so the form must outlive any use of that
    // reference.
    QWidget ventana;
};

// Converts the bitmap to 8-bit gray and decodes only PDF417 with ZXing; returns "<sin leer>" when
// nothing is read, so a comparison shows a readable mismatch.
QByteArray descifra(const QString& bmp)
{
    const QImage imagen = QImage(bmp).convertToFormat(QImage::Format_Grayscale8);
    // bytesPerLine is passed as the row stride because QImage rows can be padded past the image
    // width.
    const ZXing::ImageView vista(imagen.constBits(), imagen.width(), imagen.height(), ZXing::ImageFormat::Lum,
                                 int(imagen.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(vista, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::PDF417));
    if (!r.isValid())
        return "<sin leer>";
    return QByteArray(reinterpret_cast<const char*>(r.bytes().data()), qsizetype(r.bytes().size()));
}

// Lo que pinta el símbolo en el mapa de bits: el rectángulo que cubren sus barras.
QRect barras(const QString& bmp)
{
    // Joins every pixel with lightness below 128 into one bounding rectangle; an all-white image
    // gives a null QRect.
    const QImage imagen = QImage(bmp).convertToFormat(QImage::Format_Grayscale8);
    QRect r;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if (imagen.pixelColor(x, y).lightness() < 128)
                r |= QRect(x, y, 1, 1);
    return r;
}

// Datos de primera hoja como los de una solicitud con todas sus cajas llenas:
// nombres con tildes y eñes, la letra que más ocupa en el código.
QString datosDensos(int caracteres)
{
    QString t;
    // Repeats the name block until it is at least as long as asked, then cuts to exactly that
    // length, so datosDensos(620) is the fixed prefix, 620 name characters and a final F.
    while (t.size() < caracteres)
        t += QStringLiteral("José María Núñez|");
    return QStringLiteral("12345678Z20101A215/12/202614:05:09P001") + t.left(caracteres) + u'F';
}

QString hojaDePlazas(int plazas)
{
    // Each place adds a 4-digit zero-padded order and 10000 + order in 5 characters: order 1 gives
    // "000110001", 9 characters per place.
    QString t = QStringLiteral("12345678Z20101A215/12/202614:05:09V003");
    for (int orden = 1; orden <= plazas; ++orden)
        t += QStringLiteral("%1%2").arg(orden, 4, 10, QLatin1Char('0')).arg(10000 + orden, 5, 10, QLatin1Char(' '));
    return t + u'F';
}

// Plazas de cada hoja de una lista de n plazas con porHoja por hoja, según la
// regla de fin de hoja, y si la última la cerró la regla (con su salto de página).
std::pair<QList<int>, bool> hojas(int n, int porHoja)
{
    // Walks orders 1..n, counting places on the current sheet and closing it whenever FinDeHoja
    // says so; a leftover partial sheet is added at the end, and cerradaPorRegla keeps only the
    // answer for order n.
    QList<int> tamanos;
    int enHoja = 0;
    bool cerradaPorRegla = false;
    for (int orden = 1; orden <= n; ++orden) {
        ++enHoja;
        cerradaPorRegla = ModWord::FinDeHoja(orden, n, porHoja);
        if (cerradaPorRegla) {
            tamanos << enHoja;
            enHoja = 0;
        }
    }
    if (enHoja > 0)
        tamanos << enHoja;
    return {tamanos, cerradaPorRegla};
}

} // namespace

class TestCodigoBarras : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Generated bitmaps go into the temporary folder, which dibujoQueNoCabe expects to find empty.
    void initTestCase() { ModCargaFicheros::strRutaSolicitudes = m_dir.path() + u'/'; }

    void clave_data()
    {
        QTest::addColumn<QString>("dni");
        QTest::addColumn<QString>("cuerpo");
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QString>("clave");
        // The rows fix the key: DNI padded with blanks to 9 and never cut, Cuerpo as its last 5
        // characters or left-padded with zeros to 5, then Grupo, or one blank when Grupo is empty.
        QTest::newRow("corto") << "12345678Z" << "123" << "A" << "12345678Z00123A";
        QTest::newRow("cuerpo largo: sus 5 últimos") << "12345678Z" << "1234567" << "A" << "12345678Z34567A";
        QTest::newRow("grupo de dos") << "12345678Z" << "A1234" << "A1" << "12345678ZA1234A1";
        QTest::newRow("DNI corto con blancos") << "123" << "12345" << "1" << "123      123451";
        QTest::newRow("DNI largo sin cortar") << "1234567890Z" << "1" << "2" << "1234567890Z000012";
        QTest::newRow("sin grupo") << "12345678Z" << "12345" << "" << "12345678Z12345 ";
        QTest::newRow("sin nada") << "" << "" << "" << "         00000 ";
    }

    void clave()
    {
        QFETCH(QString, dni);
        QFETCH(QString, cuerpo);
        QFETCH(QString, grupo);
        QFETCH(QString, clave);
        FormularioFalso f;
        f.dni = dni;
        f.cuerpo = cuerpo;
        f.grupo = grupo;
        QCOMPARE(ModWord::ClaveSolicitud(f), clave);
    }

    void normaliza_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("normalizado");
        // The rows fix the mapping: a, e, i, o, u with any of four accents and ñ become & plus the
        // base letter, an existing & becomes a blank, ¿?¡! become blanks, º ª · become '.', a
        // double quote becomes ', ç becomes c, and Ý or characters outside Latin-1 pass unchanged.
        QTest::newRow("ejemplo con &") << "[Peña & Cía.]" << "[Pe&na   C&ia.]";
        QTest::newRow("ejemplo con signos") << "[¿Calle Nº 5?]" << "[ Calle N. 5 ]";
        QTest::newRow("sin cambios") << "ABC abc 0123 /-,;:()|'" << "ABC abc 0123 /-,;:()|'";
        QTest::newRow("diéresis") << "äëïöüÄËÏÖÜ" << "&a&e&i&o&u&A&E&I&O&U";
        QTest::newRow("circunflejos") << "âêîôûÂÊÎÔÛ" << "&a&e&i&o&u&A&E&I&O&U";
        QTest::newRow("agudos") << "áéíóúÁÉÍÓÚ" << "&a&e&i&o&u&A&E&I&O&U";
        QTest::newRow("graves") << "àèìòùÀÈÌÒÙ" << "&a&e&i&o&u&A&E&I&O&U";
        QTest::newRow("eñes") << "ñÑ" << "&n&N";
        QTest::newRow("ordinales y punto medio") << "1º 2ª l·l" << "1. 2. l.l";
        QTest::newRow("comillas") << "\"Hospital\"" << "'Hospital'";
        QTest::newRow("interrogación y exclamación") << "¿?¡!" << "    ";
        QTest::newRow("cedillas") << "çÇ" << "cC";
        // & must be blanked before accents are replaced, or the & made from á would be blanked
        // too.
        QTest::newRow("el & va primero") << "&á" << " &a";
        QTest::newRow("distingue mayúsculas") << "Ýý" << "Ýý";
        QTest::newRow("fuera de Latin-1") << "€ 中 ŵ" << "€ 中 ŵ";
    }

    void normaliza()
    {
        QFETCH(QString, texto);
        QFETCH(QString, normalizado);
        QCOMPARE(ModWord::NormalizaTextoCodigo(texto), normalizado);
    }

    void dibujo_data()
    {
        QTest::addColumn<int>("alto");
        QTest::addColumn<int>("altoControl");
        // Each control height is 1.3 times its drawing height: 2000 gives 2600 and 900 gives 1170.
        QTest::newRow("primera hoja") << 2000 << 2600;
        QTest::newRow("hoja de plazas") << 900 << 1170;
    }

    // Los ajustes del control, el nombre del fichero por el reloj y un
    // símbolo que se lee con el texto ya normalizado.
    void dibujo()
    {
        QFETCH(int, alto);
        QFETCH(int, altoControl);
        RelojFijo reloj(QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9)));
        barvek::Barvekx control;
        const QString texto = QStringLiteral("12345678Z00123A15/12/202614:05:09P001N|Peña|F");
        // The file name comes from the fixed clock, so the returned path, without the .bmp
        // extension, is known in advance.
        const QString ruta = ModWord::GeneraCodigoBarras(texto, control, 6000, qint16(alto));
        QCOMPARE(ruta, m_dir.path() + QStringLiteral("/2026121514050905"));
        QVERIFY(control.standAlone());
        QCOMPARE(control.pdfMode(), 1);
        // The control holds the normalized text: the ñ of Peña is stored as &n.
        QCOMPARE(control.pdfcode(), QStringLiteral("12345678Z00123A15/12/202614:05:09P001N|Pe&na|F"));
        QCOMPARE(control.pdfbarHeight(), 4);
        QCOMPARE(control.pdfColumns(), 15);
        QCOMPARE(control.pdfleftMargin(), 10);
        QCOMPARE(control.pdftopMargin(), 10);
        QCOMPARE(control.pdfbackColor(), barvek::OleColor(0xFFFFFF));
        // Control size is in pixels, the twips values divided by kTwipsPerPixel.
        QCOMPARE(control.width(), 6000 / barvek::Barvekx::kTwipsPerPixel);
        QCOMPARE(control.height(), altoControl / barvek::Barvekx::kTwipsPerPixel);
        // The bitmap written to disk decodes back to exactly the Latin-1 bytes of pdfcode.
        QCOMPARE(descifra(ruta + QStringLiteral(".bmp")), control.pdfcode().toLatin1());
        QVERIFY(QFile::remove(ruta + QStringLiteral(".bmp")));
    }

    // Un símbolo que con 15 columnas pide más filas de las que caben en el
    // dibujo se ensancha y, si ni así cabe, sube: entero dentro del dibujo,
    // con blanco alrededor, y se lee. Con 15 columnas la última fila saldría
    // cortada.
    void dibujoEnsanchado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("alto");
        QTest::addColumn<int>("arriba"); // margen de arriba
        // arriba is the expected top margin: 10 when the widened symbol fits, smaller when it only
        // fits after moving up.
        QTest::newRow("primera hoja llena") << datosDensos(620) << 2000 << 10;
        QTest::newRow("primera hoja que solo cabe más arriba") << datosDensos(680) << 2000 << 3;
        QTest::newRow("hoja de 50 plazas") << hojaDePlazas(50) << 900 << 10;
        QTest::newRow("hoja de 58 plazas") << hojaDePlazas(58) << 900 << 10;
        QTest::newRow("hoja de 66 plazas, más arriba") << hojaDePlazas(66) << 900 << 4;
    }

    void dibujoEnsanchado()
    {
        QFETCH(QString, texto);
        QFETCH(int, alto);
        QFETCH(int, arriba);
        barvek::Barvekx control;
        // CabeCodigoBarras has to answer yes for the same text and sizes that GeneraCodigoBarras
        // then draws.
        QVERIFY(ModWord::CabeCodigoBarras(texto, control, 6000, qint16(alto)));
        const QString ruta = ModWord::GeneraCodigoBarras(texto, control, 6000, qint16(alto));
        // Removes the bitmap even if a later check fails, so the shared folder stays empty for
        // dibujoQueNoCabe.
        const auto borra = qScopeGuard([&] { QFile::remove(ruta + QStringLiteral(".bmp")); });
        QVERIFY(control.pdfColumns() > 15);
        QVERIFY(control.pdfColumns() <= 30);
        const QRect simbolo = barras(ruta + QStringLiteral(".bmp"));
        QCOMPARE(simbolo.topLeft(), QPoint(10, arriba));
        // Each of the data columns, the PDF417 start pattern and the two row indicators is 17
        // pixels wide and the stop pattern 18, e.g. 20 columns give 17*23 + 18 = 409.
        QCOMPARE(simbolo.width(), 17 * (control.pdfColumns() + 3) + 18);
        // Each symbol row is 4 pixels high, matching the bar height of 4 set on the control.
        QCOMPARE(simbolo.height(), 4 * control.symbolRows());
        // At least 2 blank pixels must remain to the right of and below the symbol inside the
        // control.
        QVERIFY2(simbolo.right() + 2 < control.width() && simbolo.bottom() + 2 < control.height(),
                 qPrintable(QStringLiteral("%1 x %2 en %3 x %4")
                                .arg(simbolo.right())
                                .arg(simbolo.bottom())
                                .arg(control.width())
                                .arg(control.height())));
        // Decoded bytes are compared with the normalized input, so the check does not rely on what
        // the control stores.
        QCOMPARE(descifra(ruta + QStringLiteral(".bmp")), ModWord::NormalizaTextoCodigo(texto).toLatin1());
    }

    // Lo que ni ensanchado cabe no se dibuja: ningún fichero, y quien
    // imprime lo sabe.
    void dibujoQueNoCabe_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("alto");
        QString acentos;
        while (acentos.size() < 600)
            acentos += QStringLiteral("ÁÉÍÓÚÑ|");
        QTest::newRow("primera hoja en mayúsculas con tilde") << datosDensos(20) + acentos << 2000;
        QTest::newRow("primera hoja de 700 caracteres") << datosDensos(700) << 2000;
        QTest::newRow("hoja de 67 plazas") << hojaDePlazas(67) << 900;
        QTest::newRow("hoja de 80 plazas") << hojaDePlazas(80) << 900;
    }

    void dibujoQueNoCabe()
    {
        QFETCH(QString, texto);
        QFETCH(int, alto);
        RelojFijo reloj(QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9)));
        barvek::Barvekx control;
        QVERIFY(!ModWord::CabeCodigoBarras(texto, control, 6000, qint16(alto)));
        // Besides CabeCodigoBarras returning false, GeneraCodigoBarras throws CodigoNoCabe and
        // leaves no file behind.
        QVERIFY_THROWS_EXCEPTION(ModWord::CodigoNoCabe, ModWord::GeneraCodigoBarras(texto, control, 6000, qint16(alto)));
        QVERIFY(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
    }

    // Un fichero que no se puede escribir no es un error: la ruta vuelve igual.
    void dibujoQueNoSeEscribe()
    {
        RelojFijo reloj(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        const QString antes = ModCargaFicheros::strRutaSolicitudes;
        // Writing into a folder that does not exist fails; the shared path is restored right after
        // the call, before any check can return early.
        ModCargaFicheros::strRutaSolicitudes = m_dir.path() + QStringLiteral("/no-existe/");
        barvek::Barvekx control;
        const QString ruta = ModWord::GeneraCodigoBarras(QStringLiteral("X"), control, 6000, 900);
        ModCargaFicheros::strRutaSolicitudes = antes;
        // The path comes back with the usual clock-based name even though no bitmap was written.
        QCOMPARE(ruta, m_dir.path() + QStringLiteral("/no-existe/2026010203040504"));
        QVERIFY(!QFile::exists(ruta + QStringLiteral(".bmp")));
    }

    void plazasPorHoja_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("porHoja");
        // The text is trimmed and read as an integer; anything that is not a positive integer,
        // such as 0, -3, 40.5 or "", gives 35.
        QTest::newRow("35") << "35" << 35;
        QTest::newRow("40 con blancos") << " 40 " << 40;
        QTest::newRow("uno") << "1" << 1;
        QTest::newRow("cero") << "0" << 35;
        QTest::newRow("negativo") << "-3" << 35;
        QTest::newRow("decimal") << "40.5" << 35;
        QTest::newRow("texto") << "x" << 35;
        QTest::newRow("vacío") << "" << 35;
    }

    void plazasPorHoja()
    {
        QFETCH(QString, texto);
        QFETCH(int, porHoja);
        QCOMPARE(ModWord::PlazasPorHoja(texto), porHoja);
    }

    void finDeHoja_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("porHoja");
        QTest::addColumn<QList<int>>("tamanos");
        QTest::addColumn<bool>("ultimaPorRegla");
        // Read from the rows: a sheet closes after porHoja places; when more than 31 but fewer
        // than porHoja places are left for the last sheet, it closes after 31 and the rest go on
        // one more sheet, e.g. 75 of 40 gives 40, 31, 4; a last sheet of 31 or fewer is not closed
        // by the rule.
        QTest::newRow("0 de 40") << 0 << 40 << QList<int>{} << false;
        QTest::newRow("34 de 40") << 34 << 40 << QList<int>{31, 3} << false;
        QTest::newRow("35 de 40") << 35 << 40 << QList<int>{31, 4} << false;
        QTest::newRow("36 de 40") << 36 << 40 << QList<int>{31, 5} << false;
        QTest::newRow("40 de 40") << 40 << 40 << QList<int>{40} << true;
        QTest::newRow("70 de 40") << 70 << 40 << QList<int>{40, 30} << false;
        QTest::newRow("75 de 40") << 75 << 40 << QList<int>{40, 31, 4} << false;
        QTest::newRow("34 de 35") << 34 << 35 << QList<int>{31, 3} << false;
        QTest::newRow("35 de 35") << 35 << 35 << QList<int>{35} << true;
        QTest::newRow("70 de 35") << 70 << 35 << QList<int>{35, 35} << true;
        QTest::newRow("50 de 30") << 50 << 30 << QList<int>{30, 20} << false;
        QTest::newRow("31 de 35") << 31 << 35 << QList<int>{31} << false;
        QTest::newRow("32 de 35") << 32 << 35 << QList<int>{31, 1} << false;
    }

    void finDeHoja()
    {
        QFETCH(int, n);
        QFETCH(int, porHoja);
        QFETCH(QList<int>, tamanos);
        QFETCH(bool, ultimaPorRegla);
        const auto [obtenidos, porRegla] = hojas(n, porHoja);
        QCOMPARE(obtenidos, tamanos);
        QCOMPARE(porRegla, ultimaPorRegla);
    }
};

QTEST_MAIN(TestCodigoBarras)
#include "tst_codigobarras.moc"
