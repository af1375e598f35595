#include "foundation/secret_protection.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "tests/support/qt_printers.h"

namespace {

QByteArray AllBytes(int length) {
  QByteArray data(length, '\0');
  for (int i = 0; i < length; ++i) data[i] = static_cast<char>((i * 37 + 255) & 0xFF);
  return data;
}

TEST(SixBitText, LengthsAndRoundTripFrom0To300Bytes) {
  for (int n = 0; n <= 300; ++n) {
    const QByteArray data = AllBytes(n);
    const QByteArray text = EncodeSixBitText(data);
    ASSERT_EQ(text.size(), (8 * n + 5) / 6) << n;
    for (char c : text) ASSERT_TRUE(QChar::fromLatin1(c).isLetterOrNumber() || c == '-' || c == '_') << n;
    ASSERT_EQ(DecodeSixBitText(text), data) << n;
  }
}

TEST(SixBitText, DecodingStopsAtAForeignCharacter) {
  const QByteArray text = EncodeSixBitText(QByteArrayLiteral("abcdef"));  // 8 characters, 6 bytes
  EXPECT_EQ(DecodeSixBitText(text.left(4) + "=" + text.mid(4)), QByteArrayLiteral("abc"));
  EXPECT_EQ(DecodeSixBitText(text.left(4) + " " + text.mid(4)), QByteArrayLiteral("abc"));
}

TEST(Scramble, RoundTripScramblesEveryByte) {
  for (int n : {0, 1, 2, 255, 256, 257, 300, 600}) {
    const QByteArray plain = AllBytes(n);
    const QByteArray stored = ScrambleText(plain);
    ASSERT_EQ(UnscrambleText(stored), plain) << n;
    const QByteArray scrambled = ScrambleBytes(plain, ScrambleConstants().StartKey);
    ASSERT_EQ(scrambled.size(), n);
    // No stretch of the secret stays in clear, also past 256 bytes.
    if (n >= 256) {
      EXPECT_NE(scrambled.mid(250, 50), plain.mid(250, 50)) << n;
    }
  }
  EXPECT_TRUE(ScrambleText(QByteArray()).isEmpty());
}

TEST(Scramble, OneChangedByteChangesEveryLaterByte) {
  const QByteArray a = QByteArrayLiteral("password-of-some-length");
  QByteArray b = a;
  b[5] = 'X';
  const QByteArray sa = ScrambleBytes(a, 0x1234), sb = ScrambleBytes(b, 0x1234);
  EXPECT_EQ(sa.left(5), sb.left(5));
  for (int i = 5; i < a.size(); ++i) EXPECT_NE(sa[i], sb[i]) << i;
}

TEST(Scramble, ConstantsAreSettings) {
  const QByteArray plain = QByteArrayLiteral("geheim");
  const QByteArray withDefaults = ScrambleText(plain);
  SetScrambleConstants({0x1111, 0x2223, 0x0305});
  const QByteArray withOthers = ScrambleText(plain);
  EXPECT_NE(withOthers, withDefaults);
  EXPECT_EQ(UnscrambleText(withOthers), plain);
  SetScrambleConstants(DefaultScrambleConstants());
  EXPECT_EQ(ScrambleText(plain), withDefaults);
}

TEST(Scramble, TextSecretsRoundTrip) {
  const QString secret = QStringLiteral("Pässwort 1!");
  const QString stored = ScrambleSecret(secret);
  EXPECT_FALSE(stored.contains(QStringLiteral("wort")));
  EXPECT_EQ(UnscrambleSecret(stored), secret);
}

TEST(UserSecret, RoundTripKeyFileModeAndClearValues) {
  const QString stored = ProtectForUser(QStringLiteral("1234-PIN"));
  EXPECT_TRUE(IsProtectedForUser(stored));
  EXPECT_FALSE(stored.contains(QStringLiteral("1234")));
  EXPECT_NE(ProtectForUser(QStringLiteral("1234-PIN")), stored);  // fresh nonce each time
  EXPECT_EQ(RevealForUser(stored), QStringLiteral("1234-PIN"));
  const QFileInfo key(UserSecretKeyFileName());
  ASSERT_TRUE(key.exists());
  EXPECT_EQ(key.permissions() &
                (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
  EXPECT_EQ(RevealForUser(QStringLiteral("older clear pin")), QStringLiteral("older clear pin"));
}

TEST(UserSecret, TamperedValueOrOtherKeyIsRefused) {
  QString stored = ProtectForUser(QStringLiteral("secret"));
  QString tampered = stored;
  // A character in the middle carries six bits of the sealed data (the last ones before the
  // padding may carry none).
  const qsizetype at = tampered.size() / 2;
  tampered[at] = tampered[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
  EXPECT_THROW(RevealForUser(tampered), ESecretProtection);
  EXPECT_THROW(RevealForUser(QStringLiteral("dvu1:!!")), ESecretProtection);
  QFile::remove(UserSecretKeyFileName());
  EXPECT_THROW(RevealForUser(stored), ESecretProtection);  // a new key cannot open the old value
}

TEST(PassphraseSecret, RoundTripAndWrongPassphrase) {
  const QString stored = ProtectWithPassphrase(QStringLiteral("Server=db;Password=x"), QStringLiteral("correct horse"));
  EXPECT_TRUE(IsProtectedWithPassphrase(stored));
  EXPECT_EQ(RevealWithPassphrase(stored, QStringLiteral("correct horse")), QStringLiteral("Server=db;Password=x"));
  EXPECT_THROW(RevealWithPassphrase(stored, QStringLiteral("wrong")), ESecretProtection);
}

TEST(Secrets, MaskShowsOneStarPerCharacter) { EXPECT_EQ(MaskSecret(QStringLiteral("abcd")), QStringLiteral("****")); }

}  // namespace
