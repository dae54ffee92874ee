// The store's schema as numbered migrations, applied in order once each; a database
// records the ones it has. New ones are only ever added at the end.
#pragma once

#include <array>

struct CMigration {
    int number;
    const char* sql;
};

// SQLite's dialect.
inline constexpr std::array<CMigration, 1> SQLITE_MIGRATIONS = {{
    {1, R"(
CREATE TABLE players (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    name_key TEXT NOT NULL UNIQUE,
    token_hash TEXT NOT NULL,
    created INTEGER NOT NULL
);
CREATE TABLE blobs (
    hash TEXT PRIMARY KEY,
    kind TEXT NOT NULL,
    bytes BLOB NOT NULL
);
CREATE TABLE courses (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    title TEXT NOT NULL,
    seed INTEGER NOT NULL,
    version TEXT NOT NULL,
    author_id INTEGER,
    author TEXT NOT NULL,
    author_time REAL NOT NULL,
    pack_hash TEXT NOT NULL,
    files_hash TEXT NOT NULL,
    published INTEGER NOT NULL
);
CREATE TABLE entries (
    course_id TEXT NOT NULL REFERENCES courses(id),
    player_id INTEGER NOT NULL REFERENCES players(id),
    time REAL NOT NULL,
    frame_rate REAL NOT NULL,
    recording TEXT NOT NULL,
    listed INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    PRIMARY KEY (course_id, player_id)
);
-- Every flight ever listed, by a hash of its readings: one flight is one player's.
CREATE TABLE flights (
    flight TEXT PRIMARY KEY,
    player_id INTEGER NOT NULL,
    course_id TEXT NOT NULL,
    listed INTEGER NOT NULL
);
CREATE INDEX entries_by_time ON entries (course_id, time, seq);
CREATE INDEX entries_by_player ON entries (player_id);
)"},
}};
