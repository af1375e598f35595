#include "foundation/proxy_settings.h"

#include "fake_settings_warehouse.h"
#include "foundation/documents_inbox.h"

#include <gtest/gtest.h>

#include <memory>

using namespace dovrin::test;

namespace {

class ProxySettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table = InstallFakeSettingsWarehouse();
    table->State = 15;
  }
  void TearDown() override {
    SetGlobalReportingSettings(nullptr);
    settings.reset();
    FreeGlobalWarehouseDataModule();
    SetWarehouseDataModuleFactory({});
  }
  void Load() {
    settings = std::make_unique<TReportingSettings>();
    SetGlobalReportingSettings(settings.get());
  }

  std::shared_ptr<FakeSettingsTable> table;
  std::unique_ptr<TReportingSettings> settings;
};

struct ProxyCase {
  const char* Label;
  const char* Server;
  const char* Port;
  const char* Flag;  // nullptr: not set
  // expected
  const char* ServerOut;
  int PortOut;
  bool BasicOut;
};

TEST_F(ProxySettingsTest, ClientGetsTheProxyOfTheSettings) {
  const ProxyCase cases[] = {
      {"complete", "proxy.local", "8080", "1", "proxy.local", 8080, true},
      {"flag off", "proxy.local", "8080", "0", "proxy.local", 8080, false},
      {"flag not a number", "proxy.local", "8080", "yes", "proxy.local", 8080, true},
      {"port not a number", "proxy.local", "80a", "1", "old", 1, false},
      {"no port", "proxy.local", "", "1", "old", 1, true},
      {"no server", "", "8080", "1", "old", 1, true},
  };
  for (const auto& c : cases) {
    table->Rows.clear();
    table->Put(QStringLiteral("ProxyServer"), QString::fromUtf8(c.Server));
    table->Put(QStringLiteral("ProxyPort"), QString::fromUtf8(c.Port));
    table->Put(QStringLiteral("ProxyUserName"), QStringLiteral("jdoe"));
    if (c.Flag) table->Put(QStringLiteral("ProxyBasicAuthentication"), QString::fromUtf8(c.Flag));
    Load();
    settings->SetReportingSetting(rsProxyPassword, QStringLiteral("pw"));

    THttpProxyParameters http;
    http.ProxyServer = QStringLiteral("old");
    http.ProxyPort = 1;
    http.BasicAuthentication = true;
    SetProxyFromSettings(&http);
    EXPECT_EQ(http.ProxyServer, QString::fromUtf8(c.ServerOut)) << c.Label;
    EXPECT_EQ(http.ProxyPort, c.PortOut) << c.Label;
    EXPECT_EQ(http.BasicAuthentication, c.BasicOut) << c.Label;
    const bool set = http.ProxyServer != QStringLiteral("old");
    EXPECT_EQ(http.ProxyUsername, set ? QStringLiteral("jdoe") : QString()) << c.Label;
    EXPECT_EQ(http.ProxyPassword, set ? QStringLiteral("pw") : QString()) << c.Label;
  }
  SetProxyFromSettings(nullptr);  // nothing happens
}

TEST_F(ProxySettingsTest, WithoutSettingsTheAssistantEditionsValuesServe) {
  WriteMachineString(kAssistantSettingsKey, QStringLiteral("Proxyserver"), QStringLiteral("asst-proxy"));
  WriteMachineString(kAssistantSettingsKey, QStringLiteral("Proxyport"), QStringLiteral("3128"));
  WriteMachineInteger(kAssistantSettingsKey, QStringLiteral("UseBasicAuthentication"), 1);
  THttpProxyParameters http;
  SetProxyFromSettings(&http);
  EXPECT_EQ(http.ProxyServer, QStringLiteral("asst-proxy"));
  EXPECT_EQ(http.ProxyPort, 3128);
  EXPECT_TRUE(http.BasicAuthentication);
  EXPECT_EQ(http.ProxyUsername, QString());
}

TEST_F(ProxySettingsTest, DocumentsInboxLiesBelowTheInboxFolder) {
  const struct {
    const char* Inbox;
    const char* Expected;
  } cases[] = {
      {"D:\\Data", "D:\\Data\\DocumentsInbox\\"},
      {"D:\\Data\\", "D:\\Data\\DocumentsInbox\\"},
      {"/srv/data", "/srv/data/DocumentsInbox/"},
      {"/srv/data/", "/srv/data/DocumentsInbox/"},
  };
  for (const auto& c : cases) {
    table->Put(QStringLiteral("Inbox Folder"), QString::fromUtf8(c.Inbox));
    Load();
    EXPECT_EQ(GetDocumentsInboxFolder(), QString::fromUtf8(c.Expected)) << c.Inbox;
  }
}

}  // namespace
