#pragma once
// Small real implementations, for tests, of what the store and the validation ask of auto-fill
// and of the return histories, which are built above them: the document's UUID, dates and
// reporter read from the bound document, its classification, and the closed periods read from
// the history tables of the warehouse.

#include "foundation/date_utils.h"
#include "foundation/error_codes.h"
#include "foundation/text_utils.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "reporting_document/document/reporting_document.h"
#include "reporting_document/document/reporting_document_autofill.h"
#include "sql/query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/return_histories.h"

#include <QString>

namespace store_test {

inline QString ChildText(const std::shared_ptr<IXMLNode>& node, const char* name) {
  if (!node) return QString();
  const auto child = node->FindChildNode(QString::fromLatin1(name));
  return child ? child->Text() : QString();
}

class TestAutoFill : public IReportingDocumentAutoFill {
 public:
  void DetermineDocumentType(TReportingDocument& Document) override {
    const auto root = Document.GetInterface();
    bool intrastat = false, extrastat = false, other = false;
    for (const char* name : {"VATReturn", "Ledger", "CustomerListing", "ReverseChargeListing", "QuarterlySalesListing"})
      other = other || root->FindChildNode(QString::fromLatin1(name));
    intrastat = root->FindChildNode(QStringLiteral("IntrastatReturn")) != nullptr;
    extrastat = root->FindChildNode(QStringLiteral("ExtrastatReturn")) != nullptr;
    if (other || intrastat || extrastat) {
      Document.SetReportingDocumentType(!other && intrastat && !extrastat   ? rdtLevel1Intrastat
                                        : !other && extrastat && !intrastat ? rdtLevel1Extrastat
                                                                            : rdtUnknown);
      return;
    }
    const auto properties = root->FindChildNode(QStringLiteral("InvoiceProperties"));
    bool ok = false;
    const int type = ChildText(properties, "DocumentType").toInt(&ok);
    Document.SetReportingDocumentType(!ok || type == 90 ? rdtWrongDocument : rdtLevel2);
  }
  void ProcessSAPClearingDocument(TReportingDocument&, TLog*, TEngineWarehouseDataModule*) override {
    throw Exception(QStringLiteral("Clearing documents are not part of this test"));
  }
  int AutoFillReporting(TReportingDocument&, int, TLog*, TEngineWarehouseDataModule*) override {
    throw Exception(QStringLiteral("Auto-fill is not part of this test"));
  }
  void SchemaValidation(TReportingDocument&, TLog*) override {}
  void RefundValidation(TReportingDocument&, TLog*, const std::shared_ptr<IXMLReportingDocument_RefundReturn>& line,
                        TEngineWarehouseDataModule*) override {
    if (line->RefundCountry().trimmed().isEmpty()) throw Exception(QStringLiteral("Refund line without refund country"));
  }
  void ReverseSignsOfCreditDocument(TReportingDocument&) override {}
  QString GetZarnUUID(TReportingDocument& Document) override {
    const auto root = Document.GetInterface();
    QString uuid = ChildText(root, "ZarnUUID").trimmed();
    if (uuid.isEmpty()) uuid = ChildText(root, "ZARNUUID").trimmed();
    return uuid;
  }
  void CheckZarnUUID(TReportingDocument& Document) override {
    const QString uuid = GetZarnUUID(Document);
    if (!uuid.isEmpty() && uuid != QLatin1String(kZeroGUID)) return;
    const QString fresh = NewGUIDText(false, false);
    Document.GetInterface()->SetZarnUUID(fresh);
    TDomDocument dom;
    if (!dom.LoadXml(Document.OriginalXMLString()) || dom.DocumentElement().IsNull()) return;
    TDomNode element = dom.DocumentElement().FirstChildElement(QStringLiteral("ZARNUUID"));
    if (element.IsNull()) element = dom.DocumentElement().AppendChild(dom.CreateElement(QStringLiteral("ZARNUUID")));
    element.SetText(fresh);
    Document.SetOriginalXMLString(dom.Xml());
  }
  TDateTime GetTransactionDate(TReportingDocument& Document) override {
    try {
      return ParseISOOrDottedDate(ChildText(Document.GetInterface(), "TransactionDate"));
    } catch (const Exception&) {
      return 0;
    }
  }
  void GetXMLReporterID(TReportingDocument& Document, QString& Text) override {
    if (const auto element = Document.GetInterface()->FindChildNode(QStringLiteral("ReporterID"))) Text = element->Text();
  }
};

// The closed periods of the history tables: a row of the company for the country whose period
// holds the date.
class TestReturnHistories : public IReturnHistories {
 public:
  bool VATReturnHistoryExistsOnDate(TEngineWarehouseDataModule& m, int UserID, TCountry Country, TDateTime Date,
                                    TDateTime& Start, TDateTime& End) override {
    return Covered(m, "VATReturnHistory", "VATReturnStartDate", "VATReturnEndDate", UserID, Country, Date, Start, End);
  }
  bool ECListingHistoryExistsOnDate(TEngineWarehouseDataModule& m, int UserID, TCountry Country, TDateTime Date,
                                    TDateTime& Start, TDateTime& End) override {
    return Covered(m, "ICListingHistory", "ReturnStartDate", "ReturnEndDate", UserID, Country, Date, Start, End);
  }
  bool IntrastatHistoryExistsOnDate(TEngineWarehouseDataModule& m, int UserID, TCountry Country, TDateTime Date,
                                    TDateTime& Start, TDateTime& End) override {
    return Covered(m, "IntrastatHistory", "ReturnStartDate", "ReturnEndDate", UserID, Country, Date, Start, End);
  }
  bool ExtrastatHistoryExistsOnDate(TEngineWarehouseDataModule& m, int UserID, TCountry Country, TDateTime Date,
                                    TDateTime& Start, TDateTime& End) override {
    return Covered(m, "ExtrastatHistory", "ReturnStartDate", "ReturnEndDate", UserID, Country, Date, Start, End);
  }

 private:
  static bool Covered(TEngineWarehouseDataModule& m, const char* table, const char* startColumn,
                      const char* endColumn, int UserID, TCountry Country, TDateTime Date, TDateTime& Start,
                      TDateTime& End) {
    const TDatabaseType db = m.GetDatabaseType();
    const QString day = TQueryField::FormatQueryDateValue(DateOf(Date), db);
    TWarehouseQuery* q = m.ExecuteQueryAndOpenDataSet(
        QStringLiteral("SELECT %1, %2 FROM [%3] WHERE (UserID = %4) AND (Country = %5) AND (%1 <= %6) AND (%2 >= %6)")
            .arg(QLatin1String(startColumn), QLatin1String(endColumn), QLatin1String(table))
            .arg(UserID)
            .arg(TQueryField::FormatQueryStringValue(CountryToReportingCode(Country), db), day));
    const bool found = !q->IsEmpty();
    if (found) {
      Start = DateOf(q->Fields(0).AsDateTime());
      End = DateOf(q->Fields(1).AsDateTime());
    }
    q->Close();
    return found;
  }
};

// Installs both for the length of a test.
class EngineParts {
 public:
  explicit EngineParts(IReportingDocumentAutoFill* autoFill = nullptr) {
    SetReportingDocumentAutoFill(autoFill ? autoFill : &autoFill_);
    SetReturnHistories(&histories_);
  }
  ~EngineParts() {
    SetReportingDocumentAutoFill(nullptr);
    SetReturnHistories(nullptr);
  }
  EngineParts(const EngineParts&) = delete;
  EngineParts& operator=(const EngineParts&) = delete;

 private:
  TestAutoFill autoFill_;
  TestReturnHistories histories_;
};

}  // namespace store_test
