// The level editor: single key presses in an editing flight place, pick, move, reshape
// and delete the course's objects in front of the glider.
#pragma once

class CBRep;
class CObject;
class CPlayer;

extern CBRep* actualbrep;      // the shape new objects get
extern CObject* actualobject;  // the selected object

// Called once per frame of an editing flight with the slot-0 player.
void DoEditing(CPlayer* p);
