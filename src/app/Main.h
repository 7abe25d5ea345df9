#pragma once

// Procedimiento de arranque del programa.
void Main();
