#pragma once
// The folders the engine keeps its files in: the program folder beside the executable, the
// maker's shared and data folders named in the registry, and the folder of the background
// pictures of the paper returns.

#include <QString>

// The folder of the running executable with a trailing "/", fixed on first use.
QString ProgramFolder();
// Points the program folder elsewhere (tests); an empty text returns to the executable's folder.
void SetProgramFolder(const QString& folder);

// "Shared Folder" and "Data Folder" of HKEY_LOCAL_MACHINE "Software\Quenlo", always with a
// trailing separator; a missing or empty value gives the built-in default.
QString GetSharedFolder();
QString GetDataFolder();
// The built-in default of the base-returns folder setting; empty when no such folder is found.
QString GetDefaultBaseReturnsFolder();
