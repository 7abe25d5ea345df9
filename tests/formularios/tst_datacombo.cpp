#include "plataforma/formularios/DataCombo.h"
#include "plataforma/nucleo/ErrorPrograma.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace plataforma;

namespace {

// Localidades: código, nombre y provincia (columna oculta).
RecordsetPtr localidades()
{
    auto rs = Recordset::Nuevo();
    rs->AppendCampo("CodLocalidad", TipoCampo::Texto, 7);
    rs->AppendCampo("Localidad", TipoCampo::Texto, 60);
    rs->AppendCampo("CodProvincia", TipoCampo::Texto, 2);
    rs->Open();
    for (const auto& [cod, nombre, prov] :
         {std::tuple{"0500100", "Ávila", "05"}, {"0500200", "Arenas", "05"},
          {"4100100", "Sevilla", "41"}, {"4100200", "Écija", "41"}, {"4100300", "Osuna", "41"}}) {
        rs->AddNew();
        rs->SetValor(0, cod);
        rs->SetValor(1, nombre);
        rs->SetValor(2, prov);
    }
    rs->SetSort(" Localidad ASC ");
    return rs;
}

const QVector<ColumnaDatos> columnasLocalidad{
    {"Código", "CodLocalidad", false, 900}, {"Localidad", "Localidad", false, 3000}, {"", "CodProvincia", true, 0}};

void liga(DataCombo& combo, const RecordsetPtr& rs)
{
    combo.SetPropiedad(DataCombo::DispidCampoValor, rs->NombreCampo(0));
    combo.SetPropiedad(DataCombo::DispidCampoMostrado, rs->NombreCampo(rs->NumCampos() > 1 ? 1 : 0));
    combo.SetDataSourceList(nullptr);
    combo.SetDataSourceList(rs);
    combo.SetPropiedad(DataCombo::DispidListaAlDia, true);
}

// Tecla a tecla, también las letras acentuadas (su tecla es su mayúscula).
void teclea(QWidget* destino, const QString& texto)
{
    for (const QChar c : texto) {
        const Qt::KeyboardModifiers mod = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Click, destino, Qt::Key(c.toUpper().unicode()), QString(c), mod);
    }
}

int filasListadas(const DataCombo& combo)
{
    return combo.Lista()->model()->rowCount();
}

// Una ventana con el combo y una caja detrás, activa y con el foco en el combo.
struct Ventana {
    QWidget ventana;
    DataCombo* combo = new DataCombo;
    QLineEdit* siguiente = new QLineEdit;
    QStringList eventos;

    explicit Ventana(const RecordsetPtr& rs)
    {
        auto* capa = new QVBoxLayout(&ventana);
        capa->addWidget(combo);
        capa->addWidget(siguiente);
        combo->SetColumnas(columnasLocalidad);
        liga(*combo, rs);
        QObject::connect(combo, &DataCombo::Seleccion, [this] { eventos << "Seleccion"; });
        QObject::connect(combo, &DataCombo::Salida, [this] { eventos << "Salida"; });
        QObject::connect(combo, &DataCombo::Cambio, [this] { eventos << "Cambio"; });
        QObject::connect(combo, &DataCombo::Cierre, [this] { eventos << "Cierre"; });
        QObject::connect(combo, &DataCombo::Tecla, [this](int& c) { eventos << QString("Tecla %1").arg(c); });
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        combo->setFocus();
    }
    bool activa() { return QTest::qWaitForWindowActive(&ventana) && combo->Linea()->hasFocus(); }
    QPoint centroDeFila(int fila)
    {
        QTableView* lista = combo->Lista();
        return lista->visualRect(lista->model()->index(fila, 1)).center();
    }
};

// Lleva el foco a otro control en cuanto el vigilado lo pierde, como un
// manejador de la pérdida de foco que lo pasa a otra caja. Vive con el vigilado.
class PasaElFoco : public QObject {
public:
    PasaElFoco(QWidget& vigilado, QWidget& destino)
        : QObject(&vigilado)
        , m_destino(&destino)
    {
        vigilado.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::FocusOut && m_destino)
            m_destino->setFocus();
        return false;
    }

private:
    QPointer<QWidget> m_destino;
};

} // namespace

class TestDataCombo : public QObject {
    Q_OBJECT

private slots:
    void combosDeUnRecordsetSeEstrechanJuntosYUnClonSoloElSuyo()
    {
        auto rsAreas = localidades();
        auto rsAreasResultas = rsAreas->Clone();
        DataCombo vacantes, preferencia, resultas;
        liga(vacantes, rsAreas);
        liga(preferencia, rsAreas);
        liga(resultas, rsAreasResultas);
        QCOMPARE(filasListadas(vacantes), 5);

        rsAreas->SetFilter("CodProvincia='05' ");
        QCOMPARE(filasListadas(vacantes), 2);
        QCOMPARE(filasListadas(preferencia), 2);
        QCOMPARE(filasListadas(resultas), 5);

        rsAreasResultas->SetFilter("CodProvincia='41' ");
        QCOMPARE(filasListadas(resultas), 3);
        QCOMPARE(filasListadas(vacantes), 2);
        QCOMPARE(vacantes.Lista()->model()->index(0, 1).data().toString(), QString("Arenas"));

        // Lo que ya tenía puesto deja de ser un elemento de la lista.
        resultas.SetValue("4100300");
        QVERIFY(resultas.ValorEnLista());
        rsAreasResultas->SetFilter("CodProvincia='05' ");
        QCOMPARE(resultas.Value(), QString("4100300"));
        QVERIFY(!resultas.ValorEnLista());
        QVERIFY(!resultas.IsItemInList());
        rsAreasResultas->SetFilter("");
        QVERIFY(resultas.ValorEnLista());
    }

    void valorTextoYColumnas()
    {
        auto rs = localidades();
        DataCombo combo;
        combo.SetColumnas(columnasLocalidad);
        liga(combo, rs);
        // Lo que hace el programa no provoca eventos.
        QSignalSpy cambio(&combo, &DataCombo::Cambio);
        QSignalSpy seleccion(&combo, &DataCombo::Seleccion);
        auto sinEventos = qScopeGuard([&] { QVERIFY(cambio.isEmpty() && seleccion.isEmpty()); });
        QCOMPARE(combo.NumColumnas(), 3);
        QVERIFY(combo.Lista()->isColumnHidden(2));
        QCOMPARE(combo.Lista()->columnWidth(0), 60);

        combo.SetValue("4100200");
        QCOMPARE(combo.Text(), QString("Écija"));
        QCOMPARE(combo.Columna(2), QString("41")); // la columna oculta de la provincia
        QVERIFY(combo.ValorEnLista() && combo.IsItemInList());

        combo.SetText("sevilla"); // el texto elige la fila y su valor
        QCOMPARE(combo.Value(), QString("4100100"));
        QCOMPARE(combo.Text(), QString("Sevilla"));
        QCOMPARE(combo.Columna(0), QString("4100100"));

        combo.SetText("Otra");
        QCOMPARE(combo.Value(), QString("Otra"));
        QVERIFY(!combo.HayFilaElegida());
        QCOMPARE(combo.Columna(2), QString());
        QVERIFY(!combo.ValorEnLista() && !combo.IsItemInList());

        combo.SetValue("08"); // un valor que no está: se ve tal cual
        QCOMPARE(combo.Text(), QString("08"));
        combo.SetValue("");
        QCOMPARE(combo.Text(), QString());
        QVERIFY(!combo.ValorEnLista());

        // El filtro decide qué es de la lista: ni el valor ni el texto se buscan fuera.
        rs->SetFilter("CodProvincia='05'");
        combo.SetText("Osuna");
        QCOMPARE(combo.Value(), QString("Osuna"));
        combo.SetValue("0500200");
        QCOMPARE(combo.Text(), QString("Arenas"));

        QCOMPARE(combo.Propiedad(DataCombo::DispidCampoValor).toString(), QString("CodLocalidad"));
        QCOMPARE(combo.Propiedad(DataCombo::DispidCampoMostrado).toString(), QString("Localidad"));
        QVERIFY(combo.Propiedad(DataCombo::DispidListaAlDia).toBool());
        try {
            combo.SetPropiedad(7, true);
            QFAIL("el identificador 7 no existe");
        } catch (const ErrorPrograma& e) {
            QCOMPARE(e.numero(), 438);
        }
        try {
            combo.Columna(3);
            QFAIL("la columna 3 no existe");
        } catch (const ErrorPrograma& e) {
            QCOMPARE(e.numero(), NumError::SubindiceFueraDeIntervalo);
        }
    }

    // Lo tecleado es un elemento de la lista solo si elige una fila listada: por
    // su nombre entero (sin mirar mayúsculas ni blancos de los extremos) o, en
    // un combo que lo admite, por su código. La fila elegida da sus columnas.
    void tecleadoEligeSuFilaONada_data()
    {
        QTest::addColumn<bool>("codigoTecleado");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("fila"); // código de la fila elegida; vacío: ninguna

        QTest::newRow("nombre") << false << "Osuna" << "4100300";
        QTest::newRow("nombre en otra caja") << false << "oSUNA" << "4100300";
        QTest::newRow("nombre con tilde en otra caja") << false << "éCIJA" << "4100200";
        QTest::newRow("nombre entre blancos") << false << "  Osuna " << "4100300";
        QTest::newRow("parte del nombre") << false << "Osu" << "";
        QTest::newRow("nombre más algo") << false << "Osunas" << "";
        QTest::newRow("nombre que el filtro quita") << false << "Ávila" << "";
        QTest::newRow("código en un combo sin códigos") << false << "4100300" << "";
        QTest::newRow("solo blancos") << false << "   " << "";
        QTest::newRow("código") << true << "4100300" << "4100300";
        QTest::newRow("código entre blancos") << true << " 4100200  " << "4100200";
        QTest::newRow("parte del código") << true << "41003" << "";
        QTest::newRow("código que el filtro quita") << true << "0500100" << "";
        QTest::newRow("nombre en un combo con códigos") << true << "SEVILLA" << "4100100";
        QTest::newRow("solo blancos con códigos") << true << "  " << "";
    }

    void tecleadoEligeSuFilaONada()
    {
        QFETCH(bool, codigoTecleado);
        QFETCH(QString, tecleado);
        QFETCH(QString, fila);
        auto rs = localidades();
        rs->SetFilter("CodProvincia='41'");
        Ventana v(rs);
        v.combo->SetCodigoTecleado(codigoTecleado);
        QVERIFY(v.activa());
        teclea(v.combo->Linea(), tecleado);

        QCOMPARE(v.combo->Text(), tecleado); // lo tecleado se queda como está
        QCOMPARE(v.combo->ValorEnLista(), !fila.isEmpty());
        QCOMPARE(v.combo->HayFilaElegida(), !fila.isEmpty());
        QCOMPARE(v.combo->Value(), fila.isEmpty() ? tecleado : fila);
        QCOMPARE(v.combo->Columna(0), fila);
        QCOMPARE(v.combo->Columna(2), fila.isEmpty() ? QString() : QString("41"));
        // Lo mismo al salir del combo.
        QTest::keyClick(v.combo->Linea(), Qt::Key_Tab);
        QTRY_VERIFY(v.siguiente->hasFocus());
        QCOMPARE(v.combo->ValorEnLista(), !fila.isEmpty());
        QCOMPARE(v.combo->Columna(0), fila);
    }

    // Un valor es de la lista junto con su fila: un texto suelto no lo es aunque
    // sea un código, y uno puesto por el programa se lee de su fila en cuanto
    // la lista lo muestra.
    void valorEnListaSiempreConSuFila()
    {
        auto rs = localidades();
        DataCombo combo;
        combo.SetColumnas(columnasLocalidad);
        liga(combo, rs);
        combo.SetCodigoTecleado(true); // solo cuenta para lo que teclea el usuario

        combo.SetText("4100300");
        QCOMPARE(combo.Value(), QString("4100300"));
        QVERIFY(!combo.ValorEnLista());
        QCOMPARE(combo.Columna(1), QString());

        rs->SetFilter("CodProvincia='05'");
        combo.SetValue("4100300");
        QVERIFY(!combo.ValorEnLista());
        QCOMPARE(combo.Columna(1), QString());
        rs->SetFilter("");
        QVERIFY(combo.ValorEnLista());
        QCOMPARE(combo.Columna(1), QString("Osuna"));
        QCOMPARE(combo.Columna(2), QString("41"));
    }

    void unSoloCampoEsValorYTexto()
    {
        auto grupos = Recordset::Nuevo();
        grupos->AppendCampo("Grupo", TipoCampo::Texto, 2);
        grupos->Open();
        for (const char* g : {"A1", "A2", "C1"}) {
            grupos->AddNew();
            grupos->SetValor(0, g);
        }
        DataCombo combo;
        combo.SetDataSourceList(grupos); // sin ajustes: primer campo y segundo, o el primero
        combo.SetValue("A2");
        QCOMPARE(combo.Text(), QString("A2"));
        QCOMPARE(combo.NumColumnas(), 1);
        QCOMPARE(combo.Lista()->model()->headerData(0, Qt::Horizontal).toString(), QString("Grupo"));
    }

    void elegirConElRatonYConElTeclado()
    {
        auto rs = localidades();
        Ventana v(rs);
        QVERIFY(v.activa());

        QTest::keyClick(v.combo->Linea(), Qt::Key_F4);
        QVERIFY(v.combo->ListaAbierta());
        QTest::mouseClick(v.combo->Lista()->viewport(), Qt::LeftButton, {}, v.centroDeFila(3));
        QVERIFY(!v.combo->ListaAbierta());
        QCOMPARE(v.eventos, QStringList({"Cambio", "Cierre", "Seleccion"}));
        QCOMPARE(v.combo->Text(), QString("Osuna"));
        QCOMPARE(v.combo->Value(), QString("4100300"));
        QCOMPARE(v.combo->Columna(2), QString("41"));

        // Con el teclado: abrir, bajar a la segunda, Intro.
        v.eventos.clear();
        v.combo->SetValue("");
        QTest::keyClick(v.combo->Linea(), Qt::Key_Down, Qt::AltModifier);
        QVERIFY(v.combo->ListaAbierta());
        QTest::keyClick(v.combo->Linea(), Qt::Key_Down);
        QTest::keyClick(v.combo->Linea(), Qt::Key_Down);
        QTest::keyClick(v.combo->Linea(), Qt::Key_Return);
        QCOMPARE(v.eventos, QStringList({"Cambio", "Cierre", "Seleccion"}));
        QCOMPARE(v.combo->Text(), QString("Ávila"));

        // Escape cierra sin elegir; elegir la misma fila no cambia el texto.
        v.eventos.clear();
        QTest::keyClick(v.combo->Linea(), Qt::Key_F4);
        QTest::keyClick(v.combo->Linea(), Qt::Key_Escape);
        QCOMPARE(v.eventos, QStringList({"Cierre"}));
        v.eventos.clear();
        QTest::keyClick(v.combo->Linea(), Qt::Key_F4);
        QTest::keyClick(v.combo->Linea(), Qt::Key_Return); // la elegida está señalada
        QCOMPARE(v.eventos, QStringList({"Cierre", "Seleccion"}));
    }

    void teclearCambiaElTextoYBuscaLaFila()
    {
        auto rs = localidades();
        Ventana v(rs);
        QVERIFY(v.activa());
        QTest::keyClicks(v.combo->Linea(), "Osu");
        QCOMPARE(v.eventos, QStringList({"Tecla 79", "Cambio", "Tecla 115", "Cambio", "Tecla 117", "Cambio"}));
        QCOMPARE(v.combo->Value(), QString("Osu"));
        QVERIFY(!v.combo->IsItemInList());
        QTest::keyClicks(v.combo->Linea(), "na");
        QCOMPARE(v.combo->Value(), QString("4100300"));
        QVERIFY(v.combo->IsItemInList());
        QVERIFY(v.combo->ValorEnLista());
        v.eventos.clear();
        QTest::keyClick(v.combo->Linea(), Qt::Key_Backspace);
        QCOMPARE(v.eventos, QStringList({"Tecla 8", "Cambio"}));
        QCOMPARE(v.combo->Value(), QString("Osun"));

        // Con la lista abierta, lo tecleado va a la línea y señala la fila.
        QTest::keyClick(v.combo->Linea(), Qt::Key_F4);
        v.combo->Linea()->clear();
        QTest::keyClicks(v.combo->Linea(), "se");
        QVERIFY(v.combo->ListaAbierta());
        QCOMPARE(v.combo->Lista()->currentIndex().row(), 4);
        QTest::keyClick(v.combo->Linea(), Qt::Key_Return);
        QCOMPARE(v.combo->Text(), QString("Sevilla"));
    }

    void salidaAlPasarAOtroControl()
    {
        auto rs = localidades();
        Ventana v(rs);
        QVERIFY(v.activa());
        QTest::keyClick(v.combo->Linea(), Qt::Key_F4); // abrir la lista no es salir
        QTest::keyClick(v.combo->Linea(), Qt::Key_Escape);
        QCOMPARE(v.eventos, QStringList({"Cierre"}));
        QTest::keyClick(v.combo->Linea(), Qt::Key_Tab);
        QTRY_VERIFY(v.siguiente->hasFocus());
        QCOMPARE(v.eventos, QStringList({"Cierre", "Salida"}));
    }

    // Destruir el combo que tiene el foco (la ventana que se cierra) no es
    // salir de él: ningún evento sale de un combo a medio destruir, aunque al
    // perder el foco su línea alguien lo lleve a otro control de la ventana.
    void destruirloConElFocoNoLanzaEventos()
    {
        auto rs = localidades();
        Ventana v(rs);
        QVERIFY(v.activa());
        QTest::keyClick(v.combo->Linea(), Qt::Key_F4);
        QVERIFY(v.combo->ListaAbierta());
        new PasaElFoco(*v.combo->Linea(), *v.siguiente);
        delete v.combo;
        QVERIFY(v.siguiente->hasFocus());
        QTest::qWait(0);
        QCOMPARE(v.eventos, QStringList());
    }

    void cierreAlPulsarFueraDeLaLista()
    {
        auto rs = localidades();
        Ventana v(rs);
        QVERIFY(v.activa());
        QTest::keyClick(v.combo->Linea(), Qt::Key_F4);
        QVERIFY(v.combo->ListaAbierta());
        v.combo->Lista()->window()->close(); // como el clic fuera: lo cierra Qt
        QTRY_COMPARE(v.eventos, QStringList({"Cierre"}));
    }

    // Con longitud máxima, lo que se teclea o se pega se corta en ella, y el
    // valor de un texto sin fila es lo que queda.
    void longitudMaxima()
    {
        auto rs = localidades();
        Ventana v(rs);
        QVERIFY(v.activa());
        v.combo->setMaxLength(5);
        QTest::keyClicks(v.combo->Linea(), "Sevillana");
        QCOMPARE(v.combo->Text(), QString("Sevil"));
        QCOMPARE(v.combo->Value(), QString("Sevil"));
        v.combo->Linea()->selectAll();
        QApplication::clipboard()->setText("Osuna del Monte");
        QTest::keySequence(v.combo->Linea(), QKeySequence::Paste);
        QCOMPARE(v.combo->Text(), QString("Osuna"));
        QCOMPARE(v.combo->Value(), QString("4100300"));
        // Lo que pone el programa entra entero, también en el valor.
        v.combo->SetText("Arenas de San Pedro");
        QCOMPARE(v.combo->Text(), QString("Arenas de San Pedro"));
        QCOMPARE(v.combo->Value(), QString("Arenas de San Pedro"));
        QVERIFY(!v.combo->ValorEnLista());
    }

    void teclaPuedeDescartarOCambiarElCaracter()
    {
        auto rs = localidades();
        Ventana v(rs);
        QVERIFY(v.activa());
        v.combo->SetText("Ávila");
        // Como el filtro de las cajas numéricas: el punto pasa a coma, las letras no entran.
        QObject::connect(v.combo, &DataCombo::Tecla, [](int& codigo) {
            if (codigo == '.')
                codigo = ',';
            else if (codigo != ',' && codigo != 8)
                codigo = 0;
        });
        v.combo->Linea()->setCursorPosition(5);
        QTest::keyClicks(v.combo->Linea(), "x.y");
        QCOMPARE(v.combo->Text(), QString("Ávila,"));
        QCOMPARE(v.eventos.filter("Cambio").size(), 1);

        // Descartar todo: ni se teclea, ni se borra, ni se pega, ni se corta.
        QObject::connect(v.combo, &DataCombo::Tecla, [](int& codigo) { codigo = 0; });
        v.eventos.clear();
        QApplication::clipboard()->setText("Sevilla");
        QTest::keyClicks(v.combo->Linea(), "abc");
        QTest::keyClick(v.combo->Linea(), Qt::Key_Backspace);
        QTest::keyClick(v.combo->Linea(), Qt::Key_Delete);
        QTest::keySequence(v.combo->Linea(), QKeySequence::Paste);
        v.combo->Linea()->selectAll();
        QTest::keySequence(v.combo->Linea(), QKeySequence::Cut);
        QCOMPARE(v.combo->Text(), QString("Ávila,"));
        QVERIFY(v.eventos.filter("Cambio").isEmpty());
        // Tres letras, retroceso, supr, los siete caracteres pegados y cortar.
        QCOMPARE(v.eventos.size(), 13);
    }
};

QTEST_MAIN(TestDataCombo)
#include "tst_datacombo.moc"
