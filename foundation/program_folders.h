#pragma once
// The folders the engine keeps its files in: the program folder beside the executable, the
// user's own folder for what the program writes while it runs, the maker's shared and data
// folders named in the registry, and the folder of the background pictures of the paper returns.

#include <QString>

// The folder of the running executable with a trailing "/", fixed on first use.
QString ProgramFolder();
// Points the program folder elsewhere (tests); an empty text returns to the executable's folder.
void SetProgramFolder(const QString& folder);

// The folder of what the program writes for this user while it runs (application logs, ERiC's
// log, the print file): $XDG_STATE_HOME/dovrin/, or ~/.local/state/dovrin/ when that is not set,
// with a trailing "/". It is created when missing and kept readable by the user only (mode
// 0700): the program folder may be read-only, and the logs hold whole tax documents.
QString UserStateFolder();
// The folder of the program's own data files (the embedded warehouse, the Intrastat reference
// data), with a trailing "/": DOVRIN_DATA_DIR when set, else the user's data folder for the
// program ($XDG_DATA_HOME/dovrin/, or ~/.local/share/dovrin/).
QString ProgramDataFolder();
// Creates a folder with its missing parents; every folder it creates is readable by the user only
// (mode 0700). False when the folder does not exist afterwards.
bool CreatePrivateFolder(const QString& folder);
// Creates an empty file readable and writable by the user only (mode 0600) unless something of
// that name exists; a file that exists keeps its rights. A database file made so gives its
// journals the same rights. False when no file of the name exists afterwards.
bool CreatePrivateFile(const QString& file);

// "Shared Folder" and "Data Folder" of HKEY_LOCAL_MACHINE "Software\Quenlo", always with a
// trailing separator; a missing or empty value gives the built-in default.
QString GetSharedFolder();
QString GetDataFolder();
// The built-in default of the base-returns folder setting; empty when no such folder is found.
QString GetDefaultBaseReturnsFolder();
