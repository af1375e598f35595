#pragma once
// SQLite's ways of saying that it found no room in memory, for every place that reads its result
// codes: its own SQLITE_NOMEM, and a file operation that the system refused for want of memory
// (an I/O error whose system error is ENOMEM, as the mapping of a write-ahead log's index is
// refused under a bound on the address space). Such a failure is named as every want of memory is
// ("Memory allocation failed : ", platform/out_of_memory.h), never as a fault of the file.

struct sqlite3;

// Whether the result code `code` of a call on the handle (which may be null) says so.
bool SqliteFoundNoRoom(sqlite3* db, int code);

// Raises EOutOfMemory with the reason literal given in full ("Memory allocation failed : " and
// what found no room) where the result code says so; returns otherwise.
void RaiseWhereSqliteFoundNoRoom(sqlite3* db, int code, const char16_t* reason);
