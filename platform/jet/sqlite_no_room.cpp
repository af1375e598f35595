#include "platform/jet/sqlite_no_room.h"

#include "platform/exception.h"

#include <sqlite3.h>

#include <cerrno>

bool SqliteFoundNoRoom(sqlite3* db, int code) {
  if ((code & 0xff) == SQLITE_NOMEM || code == SQLITE_IOERR_NOMEM) return true;
  return (code & 0xff) == SQLITE_IOERR && db != nullptr && sqlite3_system_errno(db) == ENOMEM;
}

void RaiseWhereSqliteFoundNoRoom(sqlite3* db, int code, const char16_t* reason) {
  if (SqliteFoundNoRoom(db, code)) RaiseOutOfMemory(reason);
}
