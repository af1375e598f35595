#pragma once
// Reading the engine's registry key and the settings of the family's other editions.
//
// The engine key "\SOFTWARE\Quenlo\Sentrix" lives under HKEY_LOCAL_MACHINE, or under
// HKEY_CURRENT_USER when the machine-wide switch "Use CurrentUser Registry" says so. Nothing is
// cached: every call reads the registry anew. A missing key or value gives the reader's default;
// a value of another data type than the reader expects raises ERegistryException except where
// said otherwise.

#include <QString>

#include "platform/database_type.h"
#include "platform/registry.h"

// The switch "Use CurrentUser Registry", always read from HKEY_LOCAL_MACHINE (default false).
bool UseCurrentUserRegistry();
// HKEY_CURRENT_USER when UseCurrentUserRegistry, else HKEY_LOCAL_MACHINE.
HKEY GetSentrixRegistryRoot();

// The value Name of "\SOFTWARE\Quenlo\Sentrix\Settings" under Root (or the engine root).
bool ReadSentrixRegistryBool(HKEY Root, const QString& Name, bool Default);
bool ReadSentrixRegistryBool(const QString& Name, bool Default);
int ReadSentrixRegistryInteger(HKEY Root, const QString& Name, int Default);
int ReadSentrixRegistryInteger(const QString& Name, int Default);
// The string Name of "\SOFTWARE\Quenlo\Sentrix" + SubKey (such as "\Settings").
QString ReadSentrixRegistryString(HKEY Root, const QString& Name, const QString& Default, const QString& SubKey);
QString ReadSentrixRegistryString(const QString& Name, const QString& Default, const QString& SubKey);
// Reads the integer Name of "\SOFTWARE\Quenlo\Sentrix" + SubKey under the engine root and
// deletes it; Default when it is missing or cannot be read or deleted.
int TakeSentrixRegistryInteger(const QString& Name, int Default, const QString& SubKey);

// The "Database type" of "Software\Quenlo\Zarn Assistant" under the engine root; dt_Access when
// it cannot be read.
TDatabaseType ReadDatabaseTypeSetting();
TDatabaseType GetConfiguredDatabaseType();

// Settings of the family's editions under "\Software\Quenlo\" + AppKey + "\Settings\"
// (created when missing); with WriteBack the result is written back.
int ReadAppSettingInteger(const QString& AppKey, const QString& ValueName, int Default, bool WriteBack);
QString ReadAppSettingString(HKEY Root, const QString& AppKey, const QString& ValueName, const QString& Default,
                             bool WriteBack);
QString ReadAppSettingStringHKLM(const QString& AppKey, const QString& ValueName, const QString& Default,
                                 bool WriteBack);

// Proxy defaults of the assistant edition ("Zarn Assistant"); every error gives the empty text.
QString GetAssistantProxyServer();
QString GetAssistantProxyPort();
QString GetAssistantProxyUserName();
QString GetAssistantProxyBasicAuthentication();
// Always empty: the assistant edition's stored password is not taken over.
QString GetAssistantProxyPassword();

// Proxy defaults of the update service ("\SOFTWARE\Quenlo\Update\UpdateSettings" under
// HKEY_LOCAL_MACHINE); every missing value or error gives the empty text.
QString GetUpdateProxyServer();
QString GetUpdateProxyPort();
QString GetUpdateProxyUserID();
QString GetUpdateProxyUserDomain();
