#include "app/Wiring.h"
#include "runtime/Shell.h"

int main()
{
    Tovu::WireProgram();
    return Tovu::RunGame();
}
