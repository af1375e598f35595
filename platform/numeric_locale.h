#pragma once
// The process's numeric conventions of the C library. The C library's number functions read and
// write numbers in the process's LC_NUMERIC, and libraries the engine uses call them: libxml2
// reads the numbers of a schema and writes those of XPath through them, the ODBC driver reads the
// numbers a server sends. Qt's application object takes every category from the user's
// environment, so each program keeps the numeric one at "C" from right after making it. What is
// shown in the user's conventions goes through QLocale, which reads the environment itself.

// Sets LC_NUMERIC of the process to "C"; the other categories keep what the program was given.
// Call it at the start of a program, before other threads run.
void KeepCNumericLocale();
