#include "foundation/secret_protection.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "foundation/engine_registry.h"

namespace {

const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";

constexpr TScrambleConstants kDefaultScramble{0x4E2B, 0x8D35, 0x3A71};
TScrambleConstants g_scramble = kDefaultScramble;
bool g_scrambleLoaded = false;

// The engine's settings may name other constants (those of an installation that wrote values
// with them); each missing or unreadable one keeps its default.
std::uint16_t ScrambleSetting(const QString& name, std::uint16_t fallback) {
  try {
    return static_cast<std::uint16_t>(ReadSentrixRegistryInteger(name, fallback) & 0xFFFF);
  } catch (...) {
    return fallback;
  }
}

const TScrambleConstants& Scramble() {
  if (!g_scrambleLoaded) {
    g_scramble.StartKey = ScrambleSetting(QStringLiteral("Secret Scramble Start Key"), kDefaultScramble.StartKey);
    g_scramble.Multiplier = ScrambleSetting(QStringLiteral("Secret Scramble Multiplier"), kDefaultScramble.Multiplier);
    g_scramble.Addend = ScrambleSetting(QStringLiteral("Secret Scramble Addend"), kDefaultScramble.Addend);
    g_scrambleLoaded = true;
  }
  return g_scramble;
}

const QString kUserMark = QStringLiteral("dvu1:");
const QString kPassphraseMark = QStringLiteral("dvp1:");
constexpr int kKeyLength = 32;
constexpr int kNonceLength = 12;
constexpr int kTagLength = 16;
constexpr int kSaltLength = 16;
constexpr int kPassphraseIterations = 200000;
const QByteArray kUserAad = QByteArrayLiteral("dovrin user secret");
const QByteArray kPassphraseAad = QByteArrayLiteral("dovrin passphrase secret");

int AlphabetPosition(char c) {
  for (int i = 0; i < 64; ++i)
    if (kAlphabet[i] == c) return i;
  return -1;
}

QByteArray RandomBytes(int count) {
  QByteArray bytes(count, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
    throw ESecretProtection(QStringLiteral("No random numbers available to protect a secret"));
  return bytes;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// nonce + ciphertext + tag
QByteArray SealGcm(const QByteArray& key, const QByteArray& plain, const QByteArray& aad) {
  const QByteArray nonce = RandomBytes(kNonceLength);
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  QByteArray out(plain.size() + 16, '\0');
  int len = 0, total = 0;
  const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
  const auto* n = reinterpret_cast<const unsigned char*>(nonce.constData());
  bool ok =
      ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, n) == 1 &&
      EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.constData()),
                        static_cast<int>(aad.size())) == 1 &&
      EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                        reinterpret_cast<const unsigned char*>(plain.constData()), static_cast<int>(plain.size())) == 1;
  total = len;
  ok = ok && EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &len) == 1;
  total += len;
  QByteArray tag(kTagLength, '\0');
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLength, tag.data()) == 1;
  if (!ok) throw ESecretProtection(QStringLiteral("The secret could not be protected"));
  out.truncate(total);
  return nonce + out + tag;
}

QByteArray OpenGcm(const QByteArray& key, const QByteArray& sealed, const QByteArray& aad) {
  if (sealed.size() < kNonceLength + kTagLength)
    throw ESecretProtection(QStringLiteral("The protected value is damaged"));
  const QByteArray nonce = sealed.left(kNonceLength);
  QByteArray tag = sealed.right(kTagLength);
  const QByteArray cipher = sealed.mid(kNonceLength, sealed.size() - kNonceLength - kTagLength);
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  QByteArray out(cipher.size() + 16, '\0');
  int len = 0, total = 0;
  bool ok =
      ctx &&
      EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                         reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
      EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.constData()),
                        static_cast<int>(aad.size())) == 1 &&
      EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                        reinterpret_cast<const unsigned char*>(cipher.constData()),
                        static_cast<int>(cipher.size())) == 1;
  total = len;
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLength, tag.data()) == 1;
  ok = ok && EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &len) == 1;
  if (!ok) throw ESecretProtection(QStringLiteral("The protected value cannot be opened with this key"));
  total += len;
  out.truncate(total);
  return out;
}

QByteArray ReadKeyFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

// The per-user key; made on first use. The file is written under a temporary name and linked
// into place, so that two copies starting together agree on one key.
QByteArray UserKey() {
  const QString fileName = UserSecretKeyFileName();
  QByteArray key = ReadKeyFile(fileName);
  if (key.isEmpty() && !QFileInfo::exists(fileName)) {
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    const QByteArray fresh = RandomBytes(kKeyLength);
    QByteArray temp = QFile::encodeName(fileName) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw ESecretProtection(QStringLiteral("The key file for protected secrets cannot be written"));
    ::fchmod(fd, 0600);
    const bool written =
        ::write(fd, fresh.constData(), static_cast<size_t>(fresh.size())) == fresh.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (written) ::link(temp.constData(), QFile::encodeName(fileName).constData());
    ::unlink(temp.constData());
    key = ReadKeyFile(fileName);
  }
  if (key.size() != kKeyLength)
    throw ESecretProtection(QStringLiteral("The key file for protected secrets is damaged"));
  ::chmod(QFile::encodeName(fileName).constData(), 0600);
  return key;
}

QByteArray PassphraseKey(const QString& passphrase, const QByteArray& salt, int iterations) {
  const QByteArray pass = passphrase.toUtf8();
  QByteArray key(kKeyLength, '\0');
  if (PKCS5_PBKDF2_HMAC(pass.constData(), static_cast<int>(pass.size()),
                        reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), kKeyLength, reinterpret_cast<unsigned char*>(key.data())) != 1)
    throw ESecretProtection(QStringLiteral("The key could not be derived from the passphrase"));
  return key;
}

QByteArray FromBase64(const QString& text) {
  const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!result) throw ESecretProtection(QStringLiteral("The protected value is damaged"));
  return *result;
}

}  // namespace

QByteArray EncodeSixBitText(const QByteArray& Data) {
  QByteArray result;
  result.reserve((Data.size() * 8 + 5) / 6);
  unsigned accumulator = 0;
  int bits = 0;
  for (char c : Data) {
    accumulator = (accumulator << 8) | static_cast<unsigned char>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      result.append(kAlphabet[(accumulator >> bits) & 0x3F]);
      accumulator &= (1u << bits) - 1;
    }
  }
  if (bits > 0) result.append(kAlphabet[(accumulator << (6 - bits)) & 0x3F]);
  return result;
}

QByteArray DecodeSixBitText(const QByteArray& Text) {
  QByteArray result;
  unsigned accumulator = 0;
  int bits = 0;
  for (char c : Text) {
    const int position = AlphabetPosition(c);
    if (position < 0) break;
    accumulator = (accumulator << 6) | static_cast<unsigned>(position);
    if (bits + 6 >= 8) {
      result.append(static_cast<char>((accumulator >> (bits - 2)) & 0xFF));
      accumulator &= (1u << (bits - 2)) - 1;
      bits -= 2;
    } else {
      bits += 6;
    }
  }
  return result;
}

TScrambleConstants DefaultScrambleConstants() { return kDefaultScramble; }
TScrambleConstants ScrambleConstants() { return Scramble(); }
void SetScrambleConstants(const TScrambleConstants& constants) {
  g_scramble = constants;
  g_scrambleLoaded = true;
}

QByteArray ScrambleBytes(const QByteArray& Data, const TScrambleConstants& constants) {
  QByteArray out(Data);
  std::uint16_t key = constants.StartKey;
  for (qsizetype i = 0; i < Data.size(); ++i) {
    const auto plain = static_cast<unsigned char>(Data[i]);
    const auto scrambled = static_cast<unsigned char>(((plain + 1) & 0xFF) ^ (key >> 8));
    out[i] = static_cast<char>(scrambled);
    key = static_cast<std::uint16_t>((key + scrambled) * constants.Multiplier + constants.Addend);
  }
  return out;
}

QByteArray UnscrambleBytes(const QByteArray& Data, const TScrambleConstants& constants) {
  QByteArray out(Data);
  std::uint16_t key = constants.StartKey;
  for (qsizetype i = 0; i < Data.size(); ++i) {
    const auto scrambled = static_cast<unsigned char>(Data[i]);
    out[i] = static_cast<char>(((scrambled ^ (key >> 8)) - 1) & 0xFF);
    key = static_cast<std::uint16_t>((key + scrambled) * constants.Multiplier + constants.Addend);
  }
  return out;
}

QByteArray ScrambleBytes(const QByteArray& Data, std::uint16_t StartKey) {
  TScrambleConstants constants = Scramble();
  constants.StartKey = StartKey;
  return ScrambleBytes(Data, constants);
}

QByteArray UnscrambleBytes(const QByteArray& Data, std::uint16_t StartKey) {
  TScrambleConstants constants = Scramble();
  constants.StartKey = StartKey;
  return UnscrambleBytes(Data, constants);
}

QByteArray ScrambleText(const QByteArray& Plain) { return EncodeSixBitText(ScrambleBytes(Plain, Scramble())); }

QByteArray UnscrambleText(const QByteArray& Stored) { return UnscrambleBytes(DecodeSixBitText(Stored), Scramble()); }

QString ScrambleSecret(const QString& Plain) { return QString::fromLatin1(ScrambleText(Plain.toLocal8Bit())); }

QString UnscrambleSecret(const QString& Stored) { return QString::fromLocal8Bit(UnscrambleText(Stored.toLatin1())); }

QString UserSecretKeyFileName() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
  return config + QStringLiteral("/dovrin/user-secret.key");
}

bool IsProtectedForUser(const QString& Stored) { return Stored.startsWith(kUserMark); }

QString ProtectForUser(const QString& Plain) {
  return kUserMark + QString::fromLatin1(SealGcm(UserKey(), Plain.toUtf8(), kUserAad).toBase64());
}

QString RevealForUser(const QString& Stored) {
  if (!IsProtectedForUser(Stored)) return Stored;
  return QString::fromUtf8(OpenGcm(UserKey(), FromBase64(Stored.mid(kUserMark.size())), kUserAad));
}

bool IsProtectedWithPassphrase(const QString& Stored) { return Stored.startsWith(kPassphraseMark); }

QString ProtectWithPassphrase(const QString& Plain, const QString& Passphrase) {
  const QByteArray salt = RandomBytes(kSaltLength);
  QByteArray header(4, '\0');
  for (int i = 0; i < 4; ++i) header[i] = static_cast<char>((kPassphraseIterations >> (24 - 8 * i)) & 0xFF);
  const QByteArray sealed =
      SealGcm(PassphraseKey(Passphrase, salt, kPassphraseIterations), Plain.toUtf8(), kPassphraseAad);
  return kPassphraseMark + QString::fromLatin1((header + salt + sealed).toBase64());
}

QString RevealWithPassphrase(const QString& Stored, const QString& Passphrase) {
  if (!IsProtectedWithPassphrase(Stored)) return Stored;
  const QByteArray data = FromBase64(Stored.mid(kPassphraseMark.size()));
  if (data.size() < 4 + kSaltLength + kNonceLength + kTagLength)
    throw ESecretProtection(QStringLiteral("The protected value is damaged"));
  int iterations = 0;
  for (int i = 0; i < 4; ++i) iterations = (iterations << 8) | static_cast<unsigned char>(data[i]);
  if (iterations < 1000 || iterations > 10000000)
    throw ESecretProtection(QStringLiteral("The protected value is damaged"));
  const QByteArray salt = data.mid(4, kSaltLength);
  return QString::fromUtf8(
      OpenGcm(PassphraseKey(Passphrase, salt, iterations), data.mid(4 + kSaltLength), kPassphraseAad));
}

QString MaskSecret(const QString& Secret) { return QString(Secret.size(), QLatin1Char('*')); }
