// State the game shell hands from stage to stage: menu -> flight -> hall of fame.
#pragma once

class CHandler;
class CKbdHandler;
class CJStickHandler;

extern CKbdHandler* keyhandler;      // "  Keyboard 1", head of the handler chain
extern CKbdHandler* keyhandler2;     // "  Keyboard 2"
extern CJStickHandler* joyhandler;   // "  Joystick 1"
extern CHandler* pHandler[2];        // each player slot's handler; null = nobody

extern int chooselevel;              // course under the menu's cursor
extern int choosehandler;            // player slot under the menu's cursor
extern char* playlevelname;          // the chosen course's levfnames entry
extern unsigned int playlevelrandom; // the chosen course's seed
extern int exitgame;                 // 1 when the player left the menu with Esc
extern int editing;                  // 1 when the coming flight is an editing flight
extern int savelevel;                // 1 when the flight ended with the editor's save key
extern int hasinitialized;           // 1 once the view tables exist
extern int finished[2];              // per slot: reached the finish
extern float fintime[2];             // per slot: the time taken
