// Dating a document by its additional date: the date texts read, the company-country keys found
// only as whole keys, the redelivery with the new date, and a redelivery the inbox refuses.

#include "document_processing/autofill/additional_transaction_date.h"

#include "platform/exception.h"
#include "document_processing/autofill/tests/autofill_test_support.h"
#include "vat_returns/engine/reporting_combination.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QSqlQuery>

using namespace autofill_test;

namespace {

TEST(AdditionalTransactionDateText, ReadsTheDateFormsItKnows) {
  // An empty second text means that no date was read: month 13, day 32 and seven digits instead of
  // eight all give that, while a time after the date is dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"2014-12-31", "2014-12-31"}, {"31.12.2014", "2014-12-31"}, {"31/12/2014 00:00", "2014-12-31"},
      {"31122014", "2014-12-31"},   {"2014-13-01", ""},           {"3112201", ""},
      {"32.12.2014", ""},           {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(NormaliseDateText(QLatin1String(text)), QLatin1String(expected)) << text;
  // The calendar is tested as well as the pattern: 29 February passes in the leap year 2024 and
  // fails in 2023. Slashes fail here although NormaliseDateText reads them in "31/12/2014 00:00".
  EXPECT_TRUE(IsISODate(QStringLiteral("2024-02-29")));
  EXPECT_FALSE(IsISODate(QStringLiteral("2023-02-29")));
  EXPECT_FALSE(IsISODate(QStringLiteral("2024/02/28")));
}

TEST(AdditionalTransactionDateText, AKeyCountsOnlyAsAWholeKey) {
  struct Case {
    const char* setting;
    const char* key;
    bool found;
  };
  // A plain substring search would find "1-BE" in "11-BE", "1-BEL" and "A-1-BE", so the characters
  // on both sides count, a hyphen included. Semicolon, comma and blank separate keys. In
  // "11-BE;1-BE" the first hit lies inside a longer key, and the search has to go on to the
  // second.
  const Case cases[] = {
      {"1-BE", "1-BE", true},         {"11-BE", "1-BE", false},   {"1-BEL", "1-BE", false},
      {"A-1-BE", "1-BE", false},      {"11-BE;1-BE", "1-BE", true}, {"2-NL, 1-BE", "1-BE", true},
      {"2-NL 1-BE", "1-BE", true},    {"", "1-BE", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SettingNamesKey(QLatin1String(c.setting), QLatin1String(c.key)), c.found) << c.setting;
}

// Serves two kinds of test. Some call ApplyAdditionalTransactionDate directly with a DOM from Dom
// and the combination member, whose user code "1" and country BE match the setting key "1-BE".
// Others run the pass through Fill, which works with combinations stored in the warehouse; there
// the matching key is "REP-BE".
class AdditionalTransactionDate : public AutoFillFixture {
 protected:
  void SetUp() override {
    AutoFillFixture::SetUp();
    combination.SetUserCode(QStringLiteral("1"));
    combination.SetCountry(laBE);
  }
  // Extra is pasted straight into the start tag of TransactionDate, so it must begin with a blank.
  // A null DocHeadText leaves the reference out; an empty one that is not null would still write
  // it, with an empty attribute.
  TDomDocument Dom(const QString& Extra, const QString& DocHeadText = QString()) {
    TDomDocument dom;
    const QString reference =
        DocHeadText.isNull() ? QString()
                             : QStringLiteral("<AdditionalDocumentReference DocHeadText=\"%1\">x</AdditionalDocumentReference>").arg(DocHeadText);
    EXPECT_TRUE(dom.LoadXml(QStringLiteral("<ReportingDocument><TransactionDate%1>2024-02-15</TransactionDate>"
                                           "<InvoiceProperties>%2</InvoiceProperties></ReportingDocument>")
                                .arg(Extra, reference)));
    return dom;
  }
  QStringList InboxXml() {
    QStringList texts;
    QSqlQuery q(m->EngineWarehouseConnection().Database());
    q.exec(QStringLiteral("SELECT XML FROM Inbox ORDER BY ID"));
    while (q.next()) texts << q.value(0).toString();
    return texts;
  }
  // The text as the DOM writes it.
  static QString Canonical(const QString& XML) {
    // Loading and writing the text once gives it the DOM's own formatting, so a comparison with an
    // inbox text fails on content and not on the way the XML was typed.
    TDomDocument dom;
    EXPECT_TRUE(dom.LoadXml(XML));
    return dom.Xml();
  }
  static QString Date(const TDomDocument& Dom) { return Dom.SelectSingleNode(QStringLiteral("//TransactionDate")).Text(); }

  TReportingCombination combination;
};

TEST_F(AdditionalTransactionDate, TheAttributeDateReplacesTheTransactionDateAndTheDocumentGoesBack) {
  // The lower-case setting must still match the key, here as its second entry behind the longer
  // "11-be".
  settings.Set(rsCompCountryCombinationForTaxDateUse, QStringLiteral("11-be;1-be"));
  settings.Set(rsParseAdditionalTransactionDateFromDocHeadText, QStringLiteral("0"));
  auto document = Load(DocumentXml("0", {{"S21"}}));
  // The two sources carry different dates, so the result shows which was used: 2024-03-01 from the
  // attribute, with the header text switched off by the "0" above.
  TDomDocument dom = Dom(QStringLiteral(" AdditionalTransactionDate=\"2024-03-01\""), QStringLiteral("2024-04-01"));
  EXPECT_TRUE(ApplyAdditionalTransactionDate(*document, dom, *m, &combination));
  EXPECT_EQ(Date(dom), "2024-03-01");
  const QStringList inbox = InboxXml();
  ASSERT_EQ(inbox.size(), 1);
  EXPECT_TRUE(inbox[0].contains(">2024-03-01</TransactionDate>")) << inbox[0].toStdString();
}

TEST_F(AdditionalTransactionDate, TheHeaderTextDateIsNormalisedFirst) {
  settings.Set(rsCompCountryCombinationForTaxDateUse, QStringLiteral("1-BE"));
  settings.Set(rsParseAdditionalTransactionDateFromDocHeadText, QStringLiteral("1"));
  auto document = Load(DocumentXml("0", {{"S21"}}));
  // Without the attribute the header text is the sole source, and its 31.03.2024 has to arrive as
  // 2024-03-31.
  TDomDocument dom = Dom(QString(), QStringLiteral("31.03.2024"));
  EXPECT_TRUE(ApplyAdditionalTransactionDate(*document, dom, *m, &combination));
  EXPECT_EQ(Date(dom), "2024-03-31");
  EXPECT_EQ(InboxXml().size(), 1);
}

TEST_F(AdditionalTransactionDate, NothingChangesWithoutAWholeKeyOrANewDate) {
  struct Case {
    const char* name;
    const char* setting;
    const char* parseFromHeadText;
    const char* headText;  // null: no reference
  };
  // Each row departs in one point from a set that would redeliver: key "1-BE", parsing "1" and a
  // header date other than the 2024-02-15 that Dom writes.
  const Case cases[] = {
      {"key only inside a longer code", "11-BE", "1", "2024-03-31"},
      {"same date", "1-BE", "1", "2024-02-15"},
      {"header text ignored under the setting", "1-BE", "0", "2024-03-31"},
      {"header text that is no date", "1-BE", "1", "someday"},
      {"no setting", "", "1", "2024-03-31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.Set(rsCompCountryCombinationForTaxDateUse, QLatin1String(c.setting));
    settings.Set(rsParseAdditionalTransactionDateFromDocHeadText, QLatin1String(c.parseFromHeadText));
    auto document = Load(DocumentXml("0", {{"S21"}}));
    TDomDocument dom = Dom(QString(), QLatin1String(c.headText));
    EXPECT_FALSE(ApplyAdditionalTransactionDate(*document, dom, *m, &combination));
    EXPECT_EQ(Date(dom), "2024-02-15");
  }
  // The inbox is shared by the rounds of the loop, so one look at the end covers every case.
  EXPECT_TRUE(InboxXml().isEmpty());
}

TEST_F(AdditionalTransactionDate, ARefusedRedeliveryRaisesInsteadOfLosingTheDocument) {
  settings.Set(rsCompCountryCombinationForTaxDateUse, QStringLiteral("1-BE"));
  settings.Set(rsParseAdditionalTransactionDateFromDocHeadText, QStringLiteral("1"));
  // The trigger makes SQLite abort each insert into Inbox, which stands in for an inbox that
  // refuses the document. ASSERT stops the test if the trigger was not made, since the redelivery
  // would then succeed.
  ASSERT_TRUE(warehouse_test::Exec(*m, QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON Inbox BEGIN SELECT RAISE(ABORT, 'refused'); END")));
  auto document = Load(DocumentXml("0", {{"S21"}}));
  TDomDocument dom = Dom(QString(), QStringLiteral("2024-03-31"));
  EXPECT_THROW(ApplyAdditionalTransactionDate(*document, dom, *m, &combination), Exception);
}

TEST_F(AdditionalTransactionDate, ADocumentThePassCannotPutBackFailsWithItsFinding) {
  Combination(1, 10, "S21", "BE", 101, 2);
  settings.Set(rsCompCountryCombinationForTaxDateUse, QStringLiteral("REP-BE"));
  settings.Set(rsParseAdditionalTransactionDateFromDocHeadText, QStringLiteral("1"));
  ASSERT_TRUE(warehouse_test::Exec(*m, QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON Inbox BEGIN SELECT RAISE(ABORT, 'refused'); END")));
  auto document = Load(DocumentXml(
      "0", {{"S21"}},
      "<AdditionalDocumentReference SAPDocumentType=\"DR\" DocHeadText=\"31.03.2024\">x</AdditionalDocumentReference>"));
  // The same refusal as in the test before, now met inside the whole pass: the exception does not
  // leave Fill but becomes a failed result, a message and the document's error flag.
  EXPECT_EQ(Fill(*document), kAutoFillFailed);
  EXPECT_TRUE(Messages().contains("Unable to check for missing reporting data. The document could not be put back into the inbox."))
      << Messages().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(document->ErrorsInValidation);
}

// The pass meets the tax date at its second line, when the first already has its reporting lines:
// what goes back is the document as it was delivered, with the tax date and the incoming posting
// date the pass noted, so that the copy is completed from its first line again.
TEST_F(AdditionalTransactionDate, TheDocumentGoesBackAsItWasDeliveredWithTheNewDate) {
  Combination(1, 10, "N21", "NL", 101, 2);
  Combination(2, 10, "S21", "BE", 101, 2);
  // The key names BE alone, so the NL line is completed without a tax date and the second line is
  // the one that triggers the redelivery.
  settings.Set(rsCompCountryCombinationForTaxDateUse, QStringLiteral("REP-BE"));
  settings.Set(rsParseAdditionalTransactionDateFromDocHeadText, QStringLiteral("0"));
  const QString xml =
      DocumentXml("0", {{"N21"}, {"S21"}}, "<AdditionalDocumentReference SAPDocumentType=\"DR\">x</AdditionalDocumentReference>")
          .replace(QLatin1String("<TransactionDate>"), QLatin1String("<TransactionDate AdditionalTransactionDate=\"2024-03-01\">"));
  auto document = Load(xml);
  EXPECT_EQ(Fill(*document), kAutoFillStop);
  const QStringList inbox = InboxXml();
  ASSERT_EQ(inbox.size(), 1);
  // Built from the delivered text with two edits, the new date and the added IncomingPostingDate,
  // which keeps the old 2024-02-15. Anything the pass had written to the first line would break
  // the comparison.
  QString expected = xml;
  expected.replace(QLatin1String(">2024-02-15</TransactionDate>"), QLatin1String(">2024-03-01</TransactionDate>"))
      .replace(QLatin1String("</ReportingDocument>"),
               QLatin1String("<IncomingPostingDate>2024-02-15</IncomingPostingDate></ReportingDocument>"));
  EXPECT_EQ(inbox[0], Canonical(expected));
}

// A line whose clearing dated the document and whose tax date wants another date: sent round
// again, the document would come back to its clearing date for ever. It fails with the finding.
TEST_F(AdditionalTransactionDate, ATaxDateAgainstTheDateAnEarlierRuleGaveIsAFinding) {
  Combination(1, 10, "S21", "BE", 101, 2);
  // Written past the Combination helper, straight into the table, so the change has to be
  // announced with the call below before Fill runs.
  ASSERT_TRUE(warehouse_test::Exec(*m, QStringLiteral("UPDATE ReportingCombinations SET DocumentClearance = 1")));
  NoteReportingCombinationsChanged();
  settings.Set(rsCompCountryCombinationForTaxDateUse, QStringLiteral("REP-BE"));
  settings.Set(rsParseAdditionalTransactionDateFromDocHeadText, QStringLiteral("0"));
  // The clearing date equals the document's own 2024-02-15, while the attribute asks for
  // 2024-03-01; the two rules therefore disagree on a single line.
  auto document = Load(
      DocumentXml("0", {{"S21"}},
                  "<AdditionalDocumentReference SAPDocumentType=\"DR\" ClearingDocumentDate=\"2024-02-15\" "
                  "ClearingDocumentPayementMethod=\"1\">x</AdditionalDocumentReference>")
          .replace(QLatin1String("<TransactionDate>"), QLatin1String("<TransactionDate AdditionalTransactionDate=\"2024-03-01\">")));
  EXPECT_NE(Fill(*document), kAutoFillStop);
  EXPECT_TRUE(InboxXml().isEmpty());
  const auto findings = Findings();
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].Message, "Conflicting transaction dates for different lines.");
  // The finding carries the date that was refused, not the clearing date the document keeps.
  EXPECT_EQ(findings[0].TagValue, "2024-03-01");
  EXPECT_TRUE(document->ErrorsInValidation);
}

}  // namespace
