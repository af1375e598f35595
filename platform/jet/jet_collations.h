#pragma once
// Text comparison as Access has it: without regard to case, over the whole of Unicode. The
// NOCASE collation of the SQLite file (which every text column carries) and the matching of
// LIKE patterns both fold case this way.

#include <QChar>
#include <QStringView>

// Registers NOCASE for UTF-8 and UTF-16 on an open SQLite connection handle (a sqlite3*), in
// place of SQLite's ASCII-only one. The result is SQLite's: SQLITE_OK, or the code of the
// registration that failed (SQLITE_NOMEM where it found no room). The comparisons take no memory.
int RegisterJetCollations(void* sqliteHandle);

// Compares two texts as Access does: -1, 0 or 1.
int JetCompareText(QStringView a, QStringView b);

// Matches a text against a LIKE pattern with "%" and "_" as wildcards and an optional escape
// character, without regard to case.
bool JetLikeMatch(QStringView pattern, QStringView text, QChar escape);
