#include "foundation/engine_registry.h"

#include <gtest/gtest.h>

#include "foundation/secret_protection.h"
#include "tests/support/qt_printers.h"

namespace {

void Write(HKEY root, const QString& key, const QString& name, int value) {
  TRegistry reg;
  reg.SetRootKey(root);
  ASSERT_TRUE(reg.OpenKey(key, true));
  reg.WriteInteger(name, value);
}

void WriteText(HKEY root, const QString& key, const QString& name, const QString& value) {
  TRegistry reg;
  reg.SetRootKey(root);
  ASSERT_TRUE(reg.OpenKey(key, true));
  reg.WriteString(name, value);
}

const QString kSettings = QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings");

class EngineRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
      TRegistry reg;
      reg.SetRootKey(root);
      reg.DeleteKey(QStringLiteral("\\SOFTWARE\\Quenlo"));
    }
  }
};

TEST_F(EngineRegistry, CurrentUserSwitchIsReadFromTheMachineOnly) {
  Write(HKEY_LOCAL_MACHINE, kSettings, QStringLiteral("Level"), 1);
  Write(HKEY_CURRENT_USER, kSettings, QStringLiteral("Level"), 2);
  Write(HKEY_CURRENT_USER, kSettings, QStringLiteral("Use CurrentUser Registry"), 1);
  EXPECT_EQ(GetSentrixRegistryRoot(), HKEY_LOCAL_MACHINE);
  EXPECT_EQ(ReadSentrixRegistryInteger(QStringLiteral("Level"), 0), 1);
  Write(HKEY_LOCAL_MACHINE, kSettings, QStringLiteral("Use CurrentUser Registry"), 1);
  EXPECT_EQ(GetSentrixRegistryRoot(), HKEY_CURRENT_USER);
  EXPECT_EQ(ReadSentrixRegistryInteger(QStringLiteral("Level"), 0), 2);
  EXPECT_EQ(ReadSentrixRegistryInteger(HKEY_LOCAL_MACHINE, QStringLiteral("Level"), 0), 1);
}

TEST_F(EngineRegistry, ReadersGiveDefaultsAndRaiseForWrongTypes) {
  EXPECT_EQ(ReadSentrixRegistryInteger(QStringLiteral("Absent"), 7), 7);
  EXPECT_TRUE(ReadSentrixRegistryBool(QStringLiteral("Absent"), true));
  EXPECT_EQ(ReadSentrixRegistryString(QStringLiteral("Absent"), QStringLiteral("d"), QStringLiteral("\\Checks")),
            QStringLiteral("d"));
  WriteText(HKEY_LOCAL_MACHINE, kSettings, QStringLiteral("Text"), QStringLiteral("x"));
  EXPECT_THROW(ReadSentrixRegistryInteger(QStringLiteral("Text"), 0), ERegistryException);
  EXPECT_EQ(ReadSentrixRegistryString(QStringLiteral("Text"), QString(), QStringLiteral("\\Settings")),
            QStringLiteral("x"));
}

TEST_F(EngineRegistry, TakeReturnsTheValueOnce) {
  Write(HKEY_LOCAL_MACHINE, kSettings, QStringLiteral("OldSwitch"), 5);
  EXPECT_EQ(TakeSentrixRegistryInteger(QStringLiteral("OldSwitch"), -1, QStringLiteral("\\Settings")), 5);
  EXPECT_EQ(TakeSentrixRegistryInteger(QStringLiteral("OldSwitch"), -1, QStringLiteral("\\Settings")), -1);
  WriteText(HKEY_LOCAL_MACHINE, kSettings, QStringLiteral("Wrong"), QStringLiteral("5"));
  EXPECT_EQ(TakeSentrixRegistryInteger(QStringLiteral("Wrong"), -1, QStringLiteral("\\Settings")), -1);
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey(kSettings, false));
  EXPECT_TRUE(reg.ValueExists(QStringLiteral("Wrong")));  // a failed read leaves the value
}

TEST_F(EngineRegistry, DatabaseTypeFallsBackToAccess) {
  EXPECT_EQ(ReadDatabaseTypeSetting(), dt_Access);
  const QString key = QStringLiteral("Software\\Quenlo\\Zarn Assistant");
  Write(HKEY_LOCAL_MACHINE, key, QStringLiteral("Database type"), dt_MySQL);
  EXPECT_EQ(GetConfiguredDatabaseType(), dt_MySQL);
  WriteText(HKEY_LOCAL_MACHINE, key, QStringLiteral("Database type"), QStringLiteral("3"));
  EXPECT_EQ(ReadDatabaseTypeSetting(), dt_Access);
}

TEST_F(EngineRegistry, AppSettingsWriteBackAndProxyDefaults) {
  EXPECT_EQ(GetAssistantProxyBasicAuthentication(), QStringLiteral("1"));
  EXPECT_EQ(ReadAppSettingStringHKLM(QStringLiteral("Zarn Assistant"), QStringLiteral("Proxyserver"),
                                     QStringLiteral("proxy.local"), true),
            QStringLiteral("proxy.local"));
  EXPECT_EQ(GetAssistantProxyServer(), QStringLiteral("proxy.local"));
  EXPECT_EQ(ReadAppSettingInteger(QStringLiteral("Zarn Assistant"), QStringLiteral("Port"), 8080, true), 8080);
  EXPECT_EQ(ReadAppSettingInteger(QStringLiteral("Zarn Assistant"), QStringLiteral("Port"), 1, false), 8080);
  WriteText(HKEY_LOCAL_MACHINE, QStringLiteral("\\Software\\Quenlo\\Zarn Assistant\\Settings"),
            QStringLiteral("Password"), QStringLiteral("clear"));
  EXPECT_EQ(GetAssistantProxyPassword(), QString());
  EXPECT_EQ(GetUpdateProxyPort(), QString());
  Write(HKEY_LOCAL_MACHINE, QStringLiteral("\\SOFTWARE\\Quenlo\\Update\\UpdateSettings"),
        QStringLiteral("WebHttpProxyPort"), 3128);
  EXPECT_EQ(GetUpdateProxyPort(), QStringLiteral("3128"));
}

// The scramble's constants are engine settings; the first use reads them.
TEST_F(EngineRegistry, ScrambleConstantsComeFromTheSettings) {
  Write(HKEY_LOCAL_MACHINE, kSettings, QStringLiteral("Secret Scramble Multiplier"), 0x1235);
  const TScrambleConstants constants = ScrambleConstants();
  EXPECT_EQ(constants.Multiplier, 0x1235);
  EXPECT_EQ(constants.StartKey, DefaultScrambleConstants().StartKey);
  EXPECT_NE(ScrambleText("abc"), EncodeSixBitText(ScrambleBytes("abc", DefaultScrambleConstants())));
  EXPECT_EQ(UnscrambleText(ScrambleText("abc")), QByteArray("abc"));
}

}  // namespace
