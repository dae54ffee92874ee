// The commands of kalven-server beside serving: a verification worker taking jobs from the
// database's queue, and the copy of a one-machine SQLite service into PostgreSQL.
#pragma once

//   kalven-server worker --db postgresql://... [--data-dir DATA] [--files DIR] [--jobs N] [--lease SECONDS]
int WorkerMain(int argc, char** argv);
//   kalven-server migrate --from sqlite:DIR --to postgresql://...
int MigrateMain(int argc, char** argv);
