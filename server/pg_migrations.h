// The PostgreSQL store's schema as numbered migrations, as SQLite's are: the same tables
// in PostgreSQL's dialect, then the verification queue several processes share.
#pragma once

#include <array>

#include "server/migrations.h"

inline constexpr std::array<CMigration, 2> POSTGRES_MIGRATIONS = {{
    {1, R"(
CREATE TABLE players (
    id BIGSERIAL PRIMARY KEY,
    name TEXT NOT NULL,
    name_key TEXT NOT NULL UNIQUE,
    token_hash TEXT NOT NULL,
    created BIGINT NOT NULL
);
CREATE TABLE blobs (
    hash TEXT PRIMARY KEY,
    kind TEXT NOT NULL,
    bytes BYTEA NOT NULL
);
CREATE TABLE courses (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    title TEXT NOT NULL,
    seed BIGINT NOT NULL,
    version TEXT NOT NULL,
    author_id BIGINT,
    author TEXT NOT NULL,
    author_time DOUBLE PRECISION NOT NULL,
    pack_hash TEXT NOT NULL,
    files_hash TEXT NOT NULL,
    published BIGINT NOT NULL,
    seq BIGSERIAL NOT NULL
);
-- Ties go to who was listed first: seq grows with every listing, across servers.
CREATE SEQUENCE entries_seq;
CREATE TABLE entries (
    course_id TEXT NOT NULL REFERENCES courses(id),
    player_id BIGINT NOT NULL REFERENCES players(id),
    time DOUBLE PRECISION NOT NULL,
    frame_rate DOUBLE PRECISION NOT NULL,
    recording TEXT NOT NULL,
    listed BIGINT NOT NULL,
    seq BIGINT NOT NULL DEFAULT nextval('entries_seq'),
    PRIMARY KEY (course_id, player_id)
);
CREATE TABLE flights (
    flight TEXT PRIMARY KEY,
    player_id BIGINT NOT NULL,
    course_id TEXT NOT NULL,
    listed BIGINT NOT NULL
);
CREATE INDEX entries_by_time ON entries (course_id, time, seq);
CREATE INDEX entries_by_player ON entries (player_id);
)"},
    {2, R"(
CREATE TABLE jobs (
    id TEXT PRIMARY KEY,
    seq BIGSERIAL NOT NULL,
    player_id BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
    -- The recording until it is judged: a refused one leaves nothing else behind.
    recording BYTEA,
    state TEXT NOT NULL DEFAULT 'queued',
    attempt INTEGER NOT NULL DEFAULT 0,
    worker TEXT NOT NULL DEFAULT '',
    lease_until TIMESTAMPTZ,
    status INTEGER NOT NULL DEFAULT 0,
    result TEXT NOT NULL DEFAULT '',
    created BIGINT NOT NULL,
    finished TIMESTAMPTZ
);
-- What workers look through: the jobs not done, oldest first.
CREATE INDEX jobs_open ON jobs (seq) WHERE state <> 'done';
)"},
}};
