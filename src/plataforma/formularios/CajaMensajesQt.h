#pragma once

namespace plataforma {

// Las cajas de mensajes del programa: QMessageBox modal sobre la ventana activa.
void instalaCajasMensajesQt();

} // namespace plataforma
