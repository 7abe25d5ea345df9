#pragma once

namespace plataforma {

// El fin que pide el sistema: al cerrar la sesión o apagar el equipo llega
// SIGTERM (o SIGHUP, si se cierra el terminal), y Ctrl+C en el terminal da
// SIGINT. El programa acaba entonces como con "Salir", sin preguntar nada:
// para el LibreOffice que convierte lo que se imprime y borra la carpeta
// temporal de la ejecución. Después muere por la misma señal, como si no la
// hubiera atendido, para que quien lo lanzó (la sesión, un guion) sepa por
// qué ha acabado.
//
// El manejador de la señal solo apunta cuál ha llegado y lo avisa por un
// tubo que lee el bucle de mensajes, sea cual sea el que corre (el de la
// aplicación, el de una ventana modal o el de una caja de mensajes). Un
// trabajo que corre de un tirón (un guardado, que no atiende otros eventos
// que los de pintar su ventana de progreso) acaba antes de que se lea: el
// par guardado nunca se queda a medio sustituir por esto. Lo que espera al
// usuario no espera más: una caja de mensajes que se va a mostrar con el fin
// ya pedido no se muestra y el programa acaba ahí mismo; si era un guardado a
// mitad, deja su carpeta oculta, que el arranque siguiente termina o
// descarta, como tras matar el programa.
//
// Una señal que ya llega ignorada (nohup) se sigue ignorando. Una segunda
// señal mientras se acaba no interrumpe la limpieza.
//
// Se instala una vez, con la aplicación de Qt ya creada.
void instalaFinPorSenales();

// La señal que ha pedido el fin, o 0 si no ha llegado ninguna. Quien espera
// sin atender eventos (una conversión a PDF) la mira para no hacer esperar
// al fin.
int SenalDeFin();

// Si se ha pedido el fin, el programa acaba aquí; si no, no hace nada. Lo
// llama quien va a esperar una respuesta del usuario.
void AtiendeFinPedido();

} // namespace plataforma
