// Where the game plays. Started in a directory that holds a course list "levels", the game
// plays there and reads nothing else, as it always did. Started anywhere else once it is
// installed (its shipped data found beside the executable), or given a directory, it plays
// in the player's game directory, ${XDG_DATA_HOME:-~/.local/share}/kalven, made on first
// use: high scores, edited courses and the settings file are written there, and every file
// the player has not made or changed is read from the shipped data, so a newer release's
// courses reach every player who never edited them.
#pragma once

#include <string>

// Absolute path of the directory the game plays in (its files are read and written there).
// Set by EnterGameDirectory; the help screen shows it.
extern std::string gameDirectory;

struct CGamePlace {
    std::string game;  // the directory to play in, absolute; empty: the current directory
    std::string data;  // the shipped data behind it, absolute; empty: none
};

// Called by EnterGameDirectory and by kalven-tool install: mkdir -p, each new level private to
// the player (0700) as the XDG directories are. False, with errno set, when a level cannot be
// made or the path ends in something that is no directory.
bool MakeDirectories(const std::string& path);

// Called by main for names given on the command line: `path` counted from the current
// directory; an empty or absolute path as it is.
std::string AbsolutePath(const std::string& path);

// Called by main: the shipped data of an installed game, `relative` (such as
// "../share/games/kalven") taken from the directory of the running program, if a course list
// "levels" lies there; empty otherwise.
std::string InstalledDataDirectory(const char* relative);

// Called by ChooseGamePlace: the player's game directory,
// $XDG_DATA_HOME/kalven, or $HOME/.local/share/kalven when XDG_DATA_HOME is unset, empty
// or not absolute; empty when HOME is of no use either.
std::string PlayerGameDirectory(const char* xdgDataHome, const char* home);

// Called by main with the --game-dir and --data-dir options (empty when not given) and
// InstalledDataDirectory. A named game directory, or a named data directory, or (when the
// current directory holds no "levels") an installed game, plays in the game directory over
// the data directory; anything else plays in the current directory with no shipped data.
// Relative names count from the current directory. False, with the reason in `problem`,
// when the data directory is not a directory or no game directory can be named.
bool ChooseGamePlace(const std::string& gameDirOption, const std::string& dataDirOption,
                     const std::string& installedData, CGamePlace& place, std::string& problem);

// Called by main once the place is chosen: makes the game directory if it is missing (each
// new level private to the player, 0700), changes into it and sets gameDirectory and
// dataDirectory. False, with the reason in `problem`, when that fails.
bool EnterGameDirectory(const CGamePlace& place, std::string& problem);
