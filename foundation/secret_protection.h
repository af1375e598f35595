#pragma once
// The protected forms of stored secrets.
//
// - The scrambled six-bit form: the secret's bytes are scrambled with a rolling 16-bit key and
//   written as printable six-bit text. It is the form that the family's other programs read
//   (the settings table, the machine-wide connection store). Its start key, multiplier and
//   addend are settings; the defaults are built in.
// - The per-user form: AES-256-GCM under a random key kept in a file only the user can read
//   ($XDG_CONFIG_HOME/dovrin/user-secret.key, mode 0600). Used for what this user and program
//   alone read back (the certificate PIN). Marked with the prefix "dvu1:".
// - The passphrase form: AES-256-GCM under a key derived from a passphrase (PBKDF2-HMAC-SHA256,
//   a random salt per value), for files meant for another installation. Prefix "dvp1:".

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "platform/exception.h"

// Raised when a protected value cannot be opened (wrong key or passphrase, damaged value).
class ESecretProtection : public Exception {
 public:
  using Exception::Exception;
};

// Six-bit text: three bytes become four characters of a 64-character alphabet, most
// significant bits first, without padding. Decoding stops at the first character outside it.
QByteArray EncodeSixBitText(const QByteArray& Data);
QByteArray DecodeSixBitText(const QByteArray& Text);

// The constants of the scramble.
struct TScrambleConstants {
  std::uint16_t StartKey;
  std::uint16_t Multiplier;
  std::uint16_t Addend;
};
TScrambleConstants DefaultScrambleConstants();
// The constants in force: on first use the engine settings "Secret Scramble Start Key",
// "Secret Scramble Multiplier" and "Secret Scramble Addend" (integers under the engine's
// "\Settings" key), each defaulting to the built-in value; SetScrambleConstants overrides them.
TScrambleConstants ScrambleConstants();
void SetScrambleConstants(const TScrambleConstants& constants);

// Every byte is scrambled; the result has the length of Data.
QByteArray ScrambleBytes(const QByteArray& Data, std::uint16_t StartKey);
QByteArray UnscrambleBytes(const QByteArray& Data, std::uint16_t StartKey);
QByteArray ScrambleBytes(const QByteArray& Data, const TScrambleConstants& constants);
QByteArray UnscrambleBytes(const QByteArray& Data, const TScrambleConstants& constants);

// The stored form: EncodeSixBitText(ScrambleBytes(Plain)) with the constants in force.
QByteArray ScrambleText(const QByteArray& Plain);
QByteArray UnscrambleText(const QByteArray& Stored);
// The same for a text setting: the text is taken as 8-bit text of the locale's charset.
QString ScrambleSecret(const QString& Plain);
QString UnscrambleSecret(const QString& Stored);

// The per-user form. The key file is created on first use.
QString ProtectForUser(const QString& Plain);
// Opens a per-user value; a value without the mark is returned as it stands (older clear form).
// Raises ESecretProtection when a marked value cannot be opened.
QString RevealForUser(const QString& Stored);
bool IsProtectedForUser(const QString& Stored);
// The key file of the per-user form.
QString UserSecretKeyFileName();

// The passphrase form.
QString ProtectWithPassphrase(const QString& Plain, const QString& Passphrase);
// Raises ESecretProtection for a wrong passphrase or a damaged value; a value without the mark
// is returned as it stands.
QString RevealWithPassphrase(const QString& Stored, const QString& Passphrase);
bool IsProtectedWithPassphrase(const QString& Stored);

// One "*" per character: how a secret appears in a log line or on screen.
QString MaskSecret(const QString& Secret);
