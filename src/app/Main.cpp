#include "runtime/Shell.h"

int main()
{
    return Tovu::RunGame();
}
