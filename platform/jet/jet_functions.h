#pragma once
// The Access functions and operators on SQLite, registered on the connection under "jet_" names
// that the translation writes: the date functions (over day serials, giving day serials), the
// text and conversion functions, Format, the aggregates First and Last, LIKE without regard to
// case, and Access's "&", "+", "/", "\", Mod, "^", And, Or and Xor where SQLite's operators would
// give another answer. A value Access refuses (a text that is no number or date, a division by
// zero, Null where Access wants a value) fails the statement with Access's message.

// Registers the functions on an open SQLite connection handle (a sqlite3*). The result is SQLite's:
// SQLITE_OK, or the code of the first registration that failed (SQLITE_NOMEM where it found no
// room), after which the connection must not be used as the Access database.
int RegisterJetFunctions(void* sqliteHandle);

// Makes an open SQLite connection handle the Access database: the functions, the collations of
// jet_collations.h, and a text in double quotes is never taken for a text where a name is
// expected (a misspelt name fails instead of comparing with its own spelling). The result is
// SQLite's, as above.
int PrepareJetConnection(void* sqliteHandle);
