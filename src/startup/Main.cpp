#include "Main.h"

void Main()
{
}
