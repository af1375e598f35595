#pragma once
// The secrets among the reporting settings and their stored form: the proxy password, the
// Vorlund password and the password item of the external query's connection string are kept in
// the settings table (and in settings exports) only in the scrambled six-bit form that the
// family's other programs read. Older installations may have left them in clear; such values
// are told from the protected form and read as they stand.

#include <QString>

#include <functional>

// The protected form of a non-empty secret (an empty text stays empty).
QString ProtectSettingSecret(const QString& plain);
// The secret in clear: a value in the protected form is opened, a value in clear is returned
// as it stands.
QString RevealSettingSecret(const QString& stored);
// Whether a stored value is in the protected form (a valid six-bit text whose opened bytes are
// printable text).
bool IsProtectedSettingSecret(const QString& stored);

// Applies fn to the value of every non-empty password item ("Password=" or "Pwd=") of a
// connection string, its items read as the drivers read them (platform/connection_text.h); a
// value that was enclosed is written back in its braces or quotes, one that needs quotes quoted.
// The other items stay as they stand.
QString MapConnectionStringPasswordItems(const QString& connectionString,
                                         const std::function<QString(const QString&)>& fn);

// A connection string with the value of its "Password" (or "Pwd") item protected, or opened;
// the other items stay as they stand.
QString ProtectConnectionStringPassword(const QString& connectionString);
QString RevealConnectionStringPassword(const QString& connectionString);

// Whether a storage name belongs to a secret setting ("ProxyPassword", "VorlundPassword") or to
// the connection string that carries one.
bool IsSecretSettingName(const QString& storageName);

// The value of a settings row as it must be kept: a secret found in clear is protected, every
// other value stays as it stands.
QString SecretInStoredForm(const QString& storageName, const QString& value);
