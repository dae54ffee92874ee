// The game program. Until the shell exists it only says so.
#include <cstdio>

int main()
{
    printf("Kalven: the game itself is not built yet; the tests and kalven-tool are.\n");
    return 0;
}
