# ORMEDAL_SANITIZE: todo el proyecto con AddressSanitizer y
# UndefinedBehaviorSanitizer. Un comportamiento indefinido no sigue adelante:
# termina el proceso, para que la prueba en que ocurre falle. Las pruebas se
# pasan así con scripts/sanitizadores.sh, que pone las opciones y las
# supresiones (solo de bibliotecas ajenas).
option(ORMEDAL_SANITIZE "Compilar con AddressSanitizer y UndefinedBehaviorSanitizer" OFF)
if(ORMEDAL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
