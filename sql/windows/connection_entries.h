#pragma once
// The entries of the connection store as the windows list them: keys in the registry's order
// with their descriptions.

#include <QString>
#include <QStringList>

#include <vector>

struct TConnectionListEntry {
  QString Key;
  QString Description;
};

// Every entry of the store in the registry's enumeration order (ascending key names).
std::vector<TConnectionListEntry> ListConnectionEntries();
