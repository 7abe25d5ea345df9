/*
 * Tests the error and message layer, using scripted message boxes (GuionMensajes) and a
 * TerminadorPrueba that counts terminations instead of ending the process. It checks that box
 * titles default to the application's, and that an uncaught ErrorPrograma inside EjecutaEvento
 * shows a report and terminates. It also checks that an installed report service replaces the box
 * and that TerminaPrograma ends without a report. Finally it checks that Intenta returns errors as
 * values and that the clock can be fixed.
 */
#include "EntornoPrueba.h"
#include "GuionMensajes.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"

#include <QTest>

using namespace plataforma;

class TestErrores : public QObject {
    Q_OBJECT

private slots:
    void cajaSinTituloLlevaElDeLaAplicacion()
    {
        GuionMensajes guion;
        // This expectation names a title even though the matching MsgBox call gives none, which
        // proves the default title.
        guion.espera("Hola", Respuesta::Si, Icono::Pregunta, QStringLiteral("Veltrano"));
        guion.espera("Adiós", Respuesta::Aceptar, Icono::Exclamacion, QStringLiteral("Error en DNI"));
        QCOMPARE(MsgBox("Hola", Botones::SiNo, Icono::Pregunta), Respuesta::Si);
        QCOMPARE(MsgBox("Adiós", Botones::Aceptar, Icono::Exclamacion, "Error en DNI"), Respuesta::Aceptar);
        // mostrados records what each box showed, including its buttons.
        QCOMPARE(guion.mostrados().at(0).botones, Botones::SiNo);
    }

    void errorSinAtraparDaElInformeYTermina()
    {
        GuionMensajes guion;
        TerminadorPrueba terminador;
        // The expected text joins the error number and its description, with a critical icon.
        guion.espera(QStringLiteral("Error en tiempo de ejecución '13':\n\nNo coinciden los tipos"),
                     Respuesta::Aceptar, Icono::Critico, QStringLiteral("Veltrano"));
        bool siguio = false;
        EjecutaEvento([&] {
            throw ErrorPrograma(NumError::TiposNoCoinciden);
            // Never reached; siguio proves that the throw ended the handler.
            siguio = true;
        });
        QVERIFY(!siguio);
        // Exactly one termination is expected for one uncaught error.
        QCOMPARE(terminador.veces(), 1);
    }

    // Con un servicio instalado, el informe va a él en lugar de a la caja, y
    // el programa termina igual.
    void informeAUnServicioInstalado()
    {
        GuionMensajes guion; // ninguna caja
        TerminadorPrueba terminador;
        QList<std::pair<int, QString>> informes;
        instalaServicioInformeError(
            [&](const ErrorPrograma& error) { informes.append({error.numero(), error.descripcion()}); });
        EjecutaEvento([] { throw ErrorPrograma(NumError::ObjetoNoEstablecido); });
        // An empty function uninstalls the service, so the box returns.
        instalaServicioInformeError({});
        QCOMPARE(informes.size(), 1);
        QCOMPARE(informes.first().first, 91);
        QCOMPARE(informes.first().second, descripcionError(91));
        QCOMPARE(terminador.veces(), 1);

        // Sin servicio vuelve la caja.
        guion.espera(QStringLiteral("Error en tiempo de ejecución '53':\n\nNo se ha encontrado el archivo"));
        EjecutaEvento([] { throw ErrorPrograma(NumError::ArchivoNoEncontrado); });
        // The count reaches 2, so the service path and the box path both terminate.
        QCOMPARE(terminador.veces(), 2);
    }

    void terminarDentroDeUnEventoNoDaInforme()
    {
        GuionMensajes guion; // ninguna caja
        TerminadorPrueba terminador;
        // The guion expects no box, yet the program still counts as terminated.
        EjecutaEvento([] { TerminaPrograma(); });
        QVERIFY(terminador.terminado());
    }

    void intentaDevuelveElErrorYSigue()
    {
        int pasos = 0;
        // Intenta catches the ErrorPrograma and returns it in an optional. When nothing is thrown,
        // the optional is empty, and pasos reaching 2 shows that both callables ran.
        const auto error = Intenta([&] {
            ++pasos;
            throw ErrorPrograma(NumError::ArchivoNoEncontrado);
        });
        QVERIFY(error.has_value());
        QCOMPARE(error->numero(), 53);
        QCOMPARE(error->descripcion(), QStringLiteral("No se ha encontrado el archivo"));
        QVERIFY(!Intenta([&] { ++pasos; }).has_value());
        QCOMPARE(pasos, 2);
    }

    void intentaTraduceOtrasExcepciones()
    {
        // Any other exception becomes error number 5, with its message as the description.
        const auto error = Intenta([] { throw std::runtime_error("fallo"); });
        QVERIFY(error.has_value());
        QCOMPARE(error->numero(), 5);
        QCOMPARE(error->descripcion(), QStringLiteral("fallo"));
    }

    void intentaNoDetieneLaTerminacion()
    {
        TerminadorPrueba terminador;
        // ProgramaTerminado passes through Intenta, so a termination cannot be swallowed.
        QVERIFY_THROWS_EXCEPTION(ProgramaTerminado, Intenta([] { TerminaPrograma(); }));
    }

    void relojInyectado()
    {
        // Hoy and Ahora return the fixed time while reloj is alive.
        RelojFijo reloj(QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7)));
        QCOMPARE(Hoy(), QDate(2026, 3, 1));
        QCOMPARE(Ahora().time(), QTime(9, 5, 7));
    }
};

QTEST_GUILESS_MAIN(TestErrores)
#include "tst_errores.moc"
