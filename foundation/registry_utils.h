#pragma once
// Per-product settings in the registry: the key "\Software\" + Key + "\Settings\" under Root,
// created when missing. Never raise.

#include <QString>

#include "platform/registry.h"

// The value, or Default (which is then written) when the value is missing; Default when the
// key cannot be opened.
QString ReadRegistryString(const QString& Key, const QString& ValueName, const QString& Default, HKEY Root);
int ReadRegistryInteger(const QString& Key, const QString& ValueName, int Default, HKEY Root);
void WriteRegistryString(const QString& Key, const QString& ValueName, const QString& Value, HKEY Root);
void WriteRegistryInteger(const QString& Key, const QString& ValueName, int Value, HKEY Root);
