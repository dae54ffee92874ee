// The main menu on the text screen: the course list, the two player boxes, and the keys
// that choose a course, each slot's control handler, and a normal or an editing flight.
#pragma once

// Called by the main cycle before each flight: runs until Enter or E starts a flight on
// the highlighted course (playlevelname, playlevelrandom, editing) or Esc sets exitgame.
// Returns 0 and leaves the screen as it is.
int menu();
// Called by menu: both player boxes, the frame around slot choose only (-1: none), each
// with its handler's name. Returns 0.
int handlernames(int choose);
// Called by menu: the course titles in the list box, course choose in reverse video
// (-1: none). Returns 0.
int levelnames(int choose);
