// guion-solicitud PROGRAMA GUION: el formulario de la solicitud manejado por
// un guion de órdenes de usuario, para las pruebas. La ayuda (--help) describe
// el formato, que no debe cambiar: hay pruebas que dependen de él.

#include "CorreGuion.h"
#include "Interprete.h"
#include "OrdenesFormulario.h"

namespace {

// The raw string literal keeps quotes and sequences such as "\n" as literal characters, so the
// help shows them exactly as written. The exit statuses it lists come from the code: 1 from the
// error report handler and 0 from the terminator (both in ServiciosGuion::Instala), and 3 from a
// question with an empty queue. File names such as 001.pdf come from the field width used in
// ProcesadorGuion::imprime.
const char* const kAyuda = R"AYUDA(uso: guion-solicitud PROGRAMA GUION

Ejecuta el formulario de la solicitud en la plataforma offscreen con PROGRAMA
como carpeta del programa (dispuesta como build/ormedal/: conf.xml,
usuarios.xml, ficheros/ con los catálogos, ficheros/temp/) y sigue el guion
GUION como lo haría un usuario, a través de los controles, de modo que corren
todos los manejadores del programa. Como el arranque, carga primero el
catálogo de Cuerpos.

GUION está en UTF-8, con una orden por línea; las líneas en blanco y las que
empiezan por "#" no cuentan. Cada orden se ejecuta cuando el programa ya no
tiene nada pendiente (los tabuladores en cola, por ejemplo). Si una orden abre
una ventana modal (la de la contraseña al primer guardado de un usuario nuevo,
la de carga), las órdenes siguientes se ejecutan con ella abierta y, si nombran
un control suyo, actúan sobre ella: los controles se buscan en la ventana modal
activa, luego en el formulario y luego en las demás ventanas. Un control se
nombra por su nombre ("txtDNI") o, en una matriz de controles, con su índice
("lblGrid(2)"). Los controles de una pestaña que no se muestra también se
alcanzan.

Órdenes:
  RELOJ AAAA-MM-DD HH:MM:SS
      Fija el reloj (la fecha de hoy de las comprobaciones; la fecha y la hora
      de la impresión y de los nombres de las imágenes). No avanza.
  USUARIO dni [registrado]
      Carga el almacén PROGRAMA/usuarios.xml como la ventana de entrada y deja
      el DNI como el del usuario que ha entrado; "registrado" lo marca como
      usuario con contraseña.
  ABRIR [fichero]
      Carga los catálogos como la ventana de carga (sin mostrarla) y abre el
      formulario de la solicitud, nueva o la solicitud guardada fichero.
  ESCRIBE control texto
      Pone el foco en el control, como un clic, y teclea el texto tecla a tecla
      (las mayúsculas con Mayús). El texto es el resto de la línea tras un
      blanco. Cada tecla va a quien tenga el foco en ese momento: si un
      manejador lo mueve a mitad del texto, el resto va al control nuevo.
  PEGA control texto
      Pone el foco en el control, como un clic, y pega el texto (el resto de
      la línea tras un blanco) como Mayús+Insert desde el portapapeles: entra
      de una vez, sin pasar tecla a tecla por el filtro de teclas del control.
  TAB
      Pulsa el tabulador en el control que tiene el foco.
  ELIGE control valor
      En un combo de datos: pone el foco en él, abre su lista y hace clic en la
      fila cuyo valor es valor (el resto de la línea tras un blanco).
  MARCA control
      Clic en un botón de opción (o una casilla).
  PULSA control
      Clic en un botón.
  FILA control n
      Clic en la fila n (desde 1) de una rejilla: queda seleccionada solo ella.
  PESTAÑA n
      Clic en la pestaña n (0 a 4) de tabPrincipal; ha de estar a la vista.
  MENU n
      Clic en el elemento mnuP(n) del menú (n de 1000 a 5000).
  RESPONDE respuesta
      Deja en cola la respuesta (Sí, No, Cancelar o Aceptar) para la próxima
      caja de mensajes que pregunte; ha de ser uno de sus botones.
  TEMPORIZADOR
      Un tic de Timer1, si está activo. Timer1 no da tics por su cuenta.
  CIERRA
      Cierra el formulario como su botón de cerrar.
  ESTADO control
      Escribe "ESTADO control visible=S|N activo=S|N texto=... valor=...":
      visible y activo son los del propio control (sea cual sea la pestaña a
      la vista); texto, el de una caja o un combo, o el título de una etiqueta
      o un botón (vacío en los demás controles); valor solo en los botones de
      opción y las casillas (1 o 0) y en los combos de datos.
  VUELCA
      Escribe cada control del formulario con Tag, en el orden del formulario,
      como "CAMPO Tag=texto" (los botones de opción, 1 o 0); después las filas
      de las cuatro listas, en el orden en que las muestra su rejilla, como
      líneas "VACANTE ...", "RESULTA ...", "CURSO ..." y "DOCUMENTO ...", con
      los campos de cada fila en el orden de su registro separados por "|"
      (Null, vacío); por último "MENU n=S|N" para los cinco elementos del menú
      (activo o no).
  ESPERA
      No hace nada más: el programa sigue con lo que tenga abierto, sin
      ejecutar las órdenes siguientes, hasta que algo de fuera lo acabe (una
      señal).

Salida (en UTF-8, línea a línea; en los textos, cada salto de línea es "\n"):
  MENSAJE título|texto|botones|icono
      Cada caja de mensajes. título es el que muestra la caja (el de la
      aplicación si no lleva uno propio); botones, Aceptar, SíNo o
      SíNoCancelar; icono, ninguno, exclamación, pregunta, información o
      crítico. La caja de solo Aceptar se acepta; una pregunta toma la
      respuesta en cola.
  ERROR número descripción
      El informe de error del programa; estado 1.
  FIN
      El programa termina (también al cerrarse su última ventana); estado 0.
  MUESTRA ruta
      En lugar de abrir un documento en el procesador de textos de escritorio
      (la ayuda): ruta es la del fichero a partir del cual abriría un
      documento nuevo sin título (el manual, PROGRAMA/Manual de Usuario.doc).
  Cada impresión deja el PDF que iría a la impresora en PROGRAMA/impresos/,
  numerado por orden desde 001.pdf en cada ejecución (lo que hubiera con el
  mismo nombre se sustituye). No hace falta impresora, solo LibreOffice.

Estado de salida: 0 al acabar el guion o el programa; 1 tras el informe de
error; 2 si una orden no se entiende o nombra algo que no hay (un control, un
valor que no está en la lista del combo, una fila o una pestaña que no existe),
con la línea en la salida de errores; 3 si una pregunta no tiene respuesta en
cola; también 2 si faltan PROGRAMA o GUION o no se pueden leer. SIGTERM,
SIGHUP y SIGINT lo acaban como al programa, sin escribir FIN: muere por esa
señal después de parar LibreOffice y borrar su carpeta temporal. Un clic que el
usuario no podría dar (en un control oculto o desactivado, en otra ventana
mientras hay una modal, en un elemento del menú desactivado) no hace nada.
)AYUDA";

} // namespace

int main(int argc, char* argv[])
{
    // The help text is decoded as UTF-8 because it contains accented letters. The registration
    // callback ignores its string argument and adds only the form orders from OrdenesFormulario.
    return CorreGuion(argc, argv, QString::fromUtf8(kAyuda),
                      [](Interprete& interprete, const QString&) { OrdenesFormulario::Registra(interprete); });
}
