#include "foundation/reporting_settings_secrets.h"

#include "foundation/secret_protection.h"
#include "platform/connection_text.h"

#include <QStringList>

namespace {

const QString kProxyPassword = QStringLiteral("ProxyPassword");
const QString kVorlundPassword = QStringLiteral("VorlundPassword");
const QString kConnectionString = QStringLiteral("External DB Query - Connection String");

}  // namespace

QString MapConnectionStringPasswordItems(const QString& connectionString,
                                         const std::function<QString(const QString&)>& fn) {
  return MapConnectionTextValues(
      connectionString,
      [](const TConnectionTextItem& item) { return IsConnectionPasswordKey(item.Key) && !item.Value.isEmpty(); }, fn);
}

QString ProtectSettingSecret(const QString& plain) {
  return plain.isEmpty() ? plain : ScrambleSecret(plain);
}

bool IsProtectedSettingSecret(const QString& stored) {
  if (stored.isEmpty()) return false;
  for (QChar c : stored)
    if (c.unicode() <= 0x20 || c.unicode() >= 0x7f) return false;
  const QByteArray text = stored.toLatin1();
  // Every character must belong to the alphabet and the text must be exactly what encoding its
  // bytes gives (no stray bits at the end, no impossible length).
  if (EncodeSixBitText(DecodeSixBitText(text)) != text) return false;
  const QByteArray plain = UnscrambleText(text);
  if (plain.isEmpty()) return false;
  for (char byte : plain) {
    const auto b = static_cast<unsigned char>(byte);
    if (b < 0x20 || b == 0x7f) return false;
  }
  const QString decoded = QString::fromLocal8Bit(plain);
  return !decoded.contains(QChar::ReplacementCharacter);
}

QString RevealSettingSecret(const QString& stored) {
  return IsProtectedSettingSecret(stored) ? UnscrambleSecret(stored) : stored;
}

QString ProtectConnectionStringPassword(const QString& connectionString) {
  return MapConnectionStringPasswordItems(connectionString, [](const QString& v) { return ProtectSettingSecret(v); });
}

QString RevealConnectionStringPassword(const QString& connectionString) {
  return MapConnectionStringPasswordItems(connectionString, [](const QString& v) { return RevealSettingSecret(v); });
}

bool IsSecretSettingName(const QString& storageName) {
  return storageName.compare(kProxyPassword, Qt::CaseInsensitive) == 0 ||
         storageName.compare(kVorlundPassword, Qt::CaseInsensitive) == 0 ||
         storageName.compare(kConnectionString, Qt::CaseInsensitive) == 0;
}

QString SecretInStoredForm(const QString& storageName, const QString& value) {
  if (value.isEmpty()) return value;
  if (storageName.compare(kConnectionString, Qt::CaseInsensitive) == 0)
    return MapConnectionStringPasswordItems(value, [](const QString& v) {
      return IsProtectedSettingSecret(v) ? v : ProtectSettingSecret(v);
    });
  if (storageName.compare(kProxyPassword, Qt::CaseInsensitive) == 0 ||
      storageName.compare(kVorlundPassword, Qt::CaseInsensitive) == 0)
    return IsProtectedSettingSecret(value) ? value : ProtectSettingSecret(value);
  return value;
}
