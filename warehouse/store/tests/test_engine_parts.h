#pragma once
// Small real implementations, for tests, of what the store and the validation ask of auto-fill
// and of the return histories, which are built above them: the document's UUID, dates and
// reporter read from the bound document, its classification, values set in its original text,
// the sign check of statistical details, value sets moved or converted at rates the test
// gives, and the closed periods read from the history tables of the warehouse.

#include "foundation/currency.h"
#include "foundation/date_utils.h"
#include "foundation/number_utils.h"
#include "foundation/error_codes.h"
#include "foundation/text_utils.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "reporting_document/document/reporting_document.h"
#include "reporting_document/document/reporting_document_autofill.h"
#include "sql/query.h"
#include "reporting_document/binding/reporting_company.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/return_histories.h"
#include "warehouse/store/store_support.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <set>
#include <utility>
#include <vector>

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
  bool SetValueInOriginalXML(TReportingDocument& Document, const QString& Path, const QString& Value) override {
    TDomDocument dom;
    if (!dom.LoadXml(Document.OriginalXMLString()) || dom.DocumentElement().IsNull()) return false;
    QStringList segments;
    for (const QString& segment : Path.split(QLatin1Char('/')))
      if (!segment.trimmed().isEmpty()) segments << segment.trimmed();
    if (!segments.isEmpty() && segments.first() == QLatin1String(".")) segments.removeFirst();
    TDomNode node;
    QString attribute;
    for (const QString& segment : segments) {
      if (segment.startsWith(QLatin1Char('@'))) {
        attribute = segment.mid(1);
        continue;
      }
      if (node.IsNull()) {
        node = dom.DocumentElement();
        continue;
      }
      TDomNode found = node.SelectSingleNode(segment.contains(QLatin1Char('[')) ? segment : QStringLiteral("./") + segment);
      if (found.IsNull()) found = node.AppendChild(dom.CreateElement(segment.section(QLatin1Char('['), 0, 0)));
      node = found;
    }
    if (attribute.isEmpty())
      node.SetText(Value);
    else
      node.SetAttribute(attribute, Value);
    Document.SetOriginalXMLString(dom.Xml());
    return true;
  }
  int CheckDetailSigns(TReportingDocument&, const std::shared_ptr<IXMLIntrastatDetail>& Intrastat,
                       const std::shared_ptr<IXMLReportingDocument_ExtrastatReturn_ExtrastatDetails>& Extrastat) override {
    const std::shared_ptr<IXMLNode> detail = Intrastat ? std::static_pointer_cast<IXMLNode>(Intrastat)
                                                       : std::static_pointer_cast<IXMLNode>(Extrastat);
    if (!detail) return 0;
    std::set<bool> quantities, values;
    auto sign = [](std::set<bool>& into, const QString& text) {
      const double x = StrToFloatLenient(text);
      if (x != 0) into.insert(x > 0);
    };
    sign(quantities, ChildText(detail, "Quantity1"));
    sign(quantities, ChildText(detail, "Quantity2"));
    const QString valuesName = Intrastat ? QStringLiteral("DetailValues") : QStringLiteral("ExtrastatDetailValues");
    for (const TDomNode& set : detail->DOMNode().SelectNodes(QStringLiteral("./") + valuesName)) {
      sign(values, set.FirstChildElement(QStringLiteral("CommercialValue")).Text());
      sign(values, set.FirstChildElement(QStringLiteral("StatisticalValue")).Text());
    }
    std::set<bool> both = quantities;
    both.insert(values.begin(), values.end());
    return quantities.size() > 1 ? -1 : values.size() > 1 ? -2 : both.size() > 1 ? -3 : 0;
  }
  // Converts the totals and the statistical detail values of the set at the rate the test gave
  // for the pair ("EUR>GBP"); a set kept as original is appended.
  bool ConvertValuesToCurrency(TReportingDocument&, TDomDocument& XMLDoc, int SetIndex, TCurrency ToCurrency, TDateTime,
                               TEngineWarehouseDataModule*, TLog*, bool KeepOriginal, const QString&) override {
    const auto sets = XMLDoc.SelectNodes(QStringLiteral("/ReportingDocument/InvoiceProperties/InvoiceValues"));
    if (SetIndex >= static_cast<int>(sets.size())) return false;
    TDomNode set = sets[static_cast<std::size_t>(SetIndex)];
    const QString from = set.FirstChildElement(QStringLiteral("Currency")).Text().toUpper();
    const QString to = CurrencyToCode(ToCurrency);
    if (from == to || !rates.contains(from + QLatin1Char('>') + to)) return false;
    const double rate = rates.value(from + QLatin1Char('>') + to);
    std::vector<TDomNode> converted{set};
    for (const auto& [details, name] : {std::pair{"/ReportingDocument/IntrastatReturn/IntrastatDetails", "DetailValues"},
                                        std::pair{"/ReportingDocument/ExtrastatReturn/ExtrastatDetails",
                                                  "ExtrastatDetailValues"}}) {
      for (const TDomNode& detail : XMLDoc.SelectNodes(QString::fromLatin1(details))) {
        const auto list = detail.SelectNodes(QStringLiteral("./") + QString::fromLatin1(name));
        if (SetIndex < static_cast<int>(list.size())) converted.push_back(list[static_cast<std::size_t>(SetIndex)]);
      }
    }
    for (TDomNode& node : converted) {
      if (KeepOriginal) node.ParentNode().AppendChild(node.CloneNode(true));
      for (TDomNode amount : node.ChildNodes())
        if (amount.IsElement() && amount.NodeName() != QLatin1String("Currency"))
          amount.SetText(QString::asprintf("%.6f", StrToFloatLenient(amount.Text()) * rate));
    }
    set.FirstChildElement(QStringLiteral("Currency")).SetText(to);
    return true;
  }
  // Moves the set's InvoiceValues and its statistical detail values to the front or the end.
  bool MoveValueSet(TReportingDocument&, TDomDocument& XMLDoc, int SetIndex, bool ToEnd, TLog*) override {
    auto move = [&](const TDomNode& parent, const QString& name) {
      const auto list = parent.SelectNodes(QStringLiteral("./") + name);
      if (SetIndex >= static_cast<int>(list.size())) return;
      TDomNode node = list[static_cast<std::size_t>(SetIndex)];
      TDomNode holder = node.ParentNode();
      if (ToEnd) {
        holder.AppendChild(holder.RemoveChild(node));
      } else if (list.front() != node) {
        holder.InsertBefore(holder.RemoveChild(node), list.front());
      }
    };
    for (const TDomNode& p : XMLDoc.SelectNodes(QStringLiteral("/ReportingDocument/InvoiceProperties")))
      move(p, QStringLiteral("InvoiceValues"));
    for (const TDomNode& d : XMLDoc.SelectNodes(QStringLiteral("/ReportingDocument/IntrastatReturn/IntrastatDetails")))
      move(d, QStringLiteral("DetailValues"));
    for (const TDomNode& d : XMLDoc.SelectNodes(QStringLiteral("/ReportingDocument/InvoiceProperties/InvoiceLines/IntrastatData")))
      move(d, QStringLiteral("DetailValues"));
    for (const TDomNode& d : XMLDoc.SelectNodes(QStringLiteral("/ReportingDocument/ExtrastatReturn/ExtrastatDetails")))
      move(d, QStringLiteral("ExtrastatDetailValues"));
    return true;
  }
  // Rates by "FROM>TO" for ConvertValuesToCurrency.
  QMap<QString, double> rates;

  bool AddMissingReporterData(TReportingDocument&, TDomDocument& XMLDoc) override {
    TDomNode root = XMLDoc.DocumentElement();
    const TDomNode reporter = root.FirstChildElement(QStringLiteral("ReporterID"));
    if (!reporter.IsNull() && !reporter.Text().isEmpty()) return false;
    const TDomNode properties = root.FirstChildElement(QStringLiteral("InvoiceProperties"));
    const int type = properties.FirstChildElement(QStringLiteral("DocumentType")).Text().toInt();
    const bool supplier = type == 0 || type == 2;
    if (!supplier && type != 1 && type != 3) return false;
    const TDomNode party = properties.FirstChildElement(supplier ? QStringLiteral("SupplierData") : QStringLiteral("CustomerData"));
    const QString code = properties.FirstChildElement(supplier ? QStringLiteral("SupplierID") : QStringLiteral("CustomerID")).Text();
    if (code.isEmpty()) return false;
    TDomNode id = reporter.IsNull() ? root.InsertBefore(XMLDoc.CreateElement(QStringLiteral("ReporterID")), root.FirstChild())
                                    : reporter;
    id.SetText(code);
    if (!party.IsNull()) {
      TDomNode data = root.InsertBefore(XMLDoc.CreateElement(QStringLiteral("ReporterData")), id.NextSibling());
      for (const TDomNode& child : party.ChildNodes()) data.AppendChild(child.CloneNode(true));
    }
    return true;
  }
  // A code "<parent><separator><rest>" of a known parent becomes a division of it.
  bool AutoCreateDivision(TReportingDocument&, const QString& ReporterCode, TEngineWarehouseDataModule* DataModule,
                          TDateTime Date, TLog*) override {
    if (StoreSetting(rsAutocreatedivisions) != QLatin1String("1")) return false;
    const QString separator = StoreSetting(rsAutocreatedivisionsseperator);
    const qsizetype at = separator.isEmpty() ? -1 : ReporterCode.indexOf(separator);
    if (at <= 0) return false;
    const int parent = TCompanyStore(*DataModule).GetCompanyID(ReporterCode.left(at), Date, -1);
    if (parent < 0) return false;
    TCompanies division;
    division.Code = ReporterCode;
    division.Name = ReporterCode;
    division.SetReporterType(ctAutomaticCreatedDivision);
    QString message;
    if (TCompanyRecordStore(*DataModule).SaveCompany(division, message) < 0) return false;
    TCompanyCombinations link;
    link.CompanyID = parent;
    link.DivisionID = division.ID;
    return TCompanyCombinationStore(*DataModule).SaveCompanyCombination(link) > 0;
  }
  void StoreReporterCompany(TReportingDocument&, const std::shared_ptr<IXMLNode>& ReporterData,
                            TEngineWarehouseDataModule* DataModule, TDateTime Date, TLog*) override {
    if (!ReporterData) return;
    QString xml = ReporterData->XML();
    xml.replace(QStringLiteral("<ReporterData"), QStringLiteral("<CompanyData"));
    xml.replace(QStringLiteral("</ReporterData>"), QStringLiteral("</CompanyData>"));
    TReportingCompany company;
    company.LoadFromXMLString(xml);
    TCompanyStore(*DataModule).StoreCompany(&company, Date, -1, false, true);
  }
  bool IsDoubleSupplierInvoiceNumber(TReportingDocument&, const QString& ReporterCode, const QString& SupplierCode,
                                     const QString& SupplierInvoiceNumber, TDateTime InvoiceDate,
                                     TEngineWarehouseDataModule* DataModule) override {
    if (SupplierInvoiceNumber.isEmpty() || ReporterCode == SupplierCode) return false;
    const QDate day = SerialToDate(InvoiceDate);
    return TCompanyRecordStore(*DataModule)
        .CheckDoubleSupplierInvoiceNumber(SupplierCode, SupplierInvoiceNumber, InvoiceDate,
                                          EncodeDate(day.year(), 1, 1), EncodeDate(day.year(), 12, 31));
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
