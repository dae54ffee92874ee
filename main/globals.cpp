/*
 * Holds the shared state with its start values: no handlers made, no course chosen, no tables
 * built, nobody finished.
 */
#include "main/globals.h"

CKbdHandler* keyhandler = nullptr;
CKbdHandler* keyhandler2 = nullptr;
CJStickHandler* joyhandler = nullptr;
CHandler* pHandler[2] = {nullptr, nullptr};

int chooselevel = 0;
int choosehandler = 0;
char* playlevelname = nullptr;
unsigned int playlevelrandom = 0;
int exitgame = 0;
int editing = 0;
int savelevel = 0;
int hasinitialized = 0;
int finished[2] = {0, 0};
float fintime[2] = {0.0f, 0.0f};
