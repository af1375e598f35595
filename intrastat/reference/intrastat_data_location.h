#pragma once
// Where the Intrastat reference database is: the connection string configured under the
// application key "IntrastatData", and the default, an SQLite file of the Jet provider in the
// program's data folder.

#include <QString>

// "Talvik/IntrastatData.mdb" in the data folder of the embedded warehouse.
QString DefaultIntrastatDataFile();
// The Jet connection string of the default file.
QString DefaultIntrastatConnectionString();
// The value "ConnectionString" of the application key "IntrastatData" under the engine root
// (its password item opened), Default when it is missing; nothing is written back.
QString ConfiguredIntrastatConnectionString(const QString& Default);
// The file named by the "Data Source=" item of a Jet connection string (found in any letter
// case); empty when the string is not one of the Jet provider.
QString IntrastatJetFile(const QString& ConnectionString);
