#pragma once
// What the tests of value sets and currency rates add to the shared auto-fill fixture: exchange
// rates of the warehouse, automatic conversion switched on with the age check of rates off, and
// a reporting document bound to the run together with a working DOM of the same text.

#include "document_processing/autofill/tests/autofill_test_support.h"

#include "tests/support/qt_printers.h"

namespace autofill_test {

class ValueSetTest : public AutoFillFixture {
 protected:
  void SetUp() override {
    AutoFillFixture::SetUp();
    settings.Set(rsAutomaticexchangerateconversion, QStringLiteral("1"));
    // The age check of rates is on by default; the tests that are about it switch it on.
    settings.Set(rsCheckexchangeratedate, QStringLiteral("0"));
    doc.SetXMLFileName(QStringLiteral("in/doc.xml"));
    doc.SetRunDataModule(m.get());
  }

  // A stored rate of the pair from that day on.
  void Rate(const char* from, const char* to, TDateTime day, double rate) {
    m->ExecuteQuery(QStringLiteral("INSERT INTO ExchangeRates (ExchangeDate, Currency1, Currency2, ExchangeRate, "
                                   "NameSpace) VALUES (%1, '%2', '%3', %4, '')")
                        .arg(static_cast<int>(day))
                        .arg(QLatin1String(from), QLatin1String(to))
                        .arg(rate, 0, 'g', 17));
  }

  // Binds the document and loads the same text into the working DOM.
  void LoadBoth(const QString& xml) {
    doc.LoadFromXMLString(xml);
    ASSERT_TRUE(dom.LoadXml(xml)) << xml.toStdString();
  }
  QString Text(const char* xpath) const {
    const TDomNode node = dom.SelectSingleNode(QString::fromUtf8(xpath));
    return node.IsNull() ? QStringLiteral("<none>") : node.Text();
  }
  QStringList Texts(const char* xpath) const {
    QStringList texts;
    for (const TDomNode& node : dom.SelectNodes(QString::fromUtf8(xpath))) texts << node.Text();
    return texts;
  }

  TReportingDocument doc;
  TDomDocument dom;
};

}  // namespace autofill_test
