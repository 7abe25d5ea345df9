#pragma once

namespace plataforma {

// Pone en español los textos propios de Qt (el menú de cada caja: deshacer,
// cortar, pegar, seleccionar todo...), con las traducciones de Qt que trae el
// sistema. Se llama una vez, con la aplicación creada y antes de abrir
// ventanas. Sin esas traducciones los textos se quedan en inglés y el
// programa sigue; devuelve si se han puesto.
bool instalaTextosQt();

} // namespace plataforma
