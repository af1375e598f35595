#pragma once
// The statement that reads the main VAT codes of the companies' reporting combinations that are
// marked as fixed assets in a country. It is text only (in the house style); the caller adapts
// it to the dialect and runs it.

#include <QString>

#include "foundation/country.h"

// Users: company IDs for an SQL IN list.
QString GetAllFixedAssetsQuery(const QString& Users, TCountry Country);
