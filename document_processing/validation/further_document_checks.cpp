/*
 * Holds independent checks and corrections that work on one document, partly through its typed
 * binding and partly through its DOM tree. Findings go out in three ways: warnings and errors
 * recorded with AddError, exceptions that reach the caller, and values written back into the
 * nodes. The fiscal-unit and clearing checks each exist twice: the form that takes a whole DOM
 * document builds a TDocumentPlaces and hands over to the form that takes one. Rates, companies,
 * groups and reference lines are read through a warehouse module.
 */
#include "document_processing/validation/further_document_checks.h"

#include "document_processing/validation/document_places.h"

#include "foundation/currency.h"
#include "foundation/date_utils.h"
#include "foundation/number_utils.h"
#include "foundation/reporting_settings_catalogue.h"
#include "foundation/xml_text.h"
#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/error_recording.h"
#include "foundation/exchange_rate_fetcher.h"
#include "vat_returns/engine/reporting_combination.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/master_data/exchange_rate_store.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/document_logs.h"
#include "warehouse/store/reference_document_intrastat.h"
#include "warehouse/store/store_support.h"
#include "warehouse/store/stored_document_rows.h"

#include <algorithm>
#include <cmath>

namespace {

// InvoiceProperties/ExchangeRateDate as a date; -1 when it cannot be read.
TDateTime ExchangeRateDateOf(TReportingDocument& Document) {
  // A missing InvoiceProperties node is handed on as null, and a date whose reading raises ends as
  // -1, which the caller's test for a positive date turns into the transaction date.
  try {
    const auto root = Document.GetInterface();
    return ParseISOOrDottedDate(
        ChildElementText(root ? root->FindChildNode(QStringLiteral("InvoiceProperties")) : nullptr, QStringLiteral("ExchangeRateDate")));
  } catch (const Exception& e) {
    PassOnResourceFailure(e);
    return -1;
  }
}

// The child elements of that name, in order.
std::vector<TDomNode> Children(const TDomNode& Node, const char* Name) {
  std::vector<TDomNode> found;
  for (const TDomNode& child : Node.ChildNodes())
    if (child.IsElement() && child.NodeName() == QLatin1String(Name)) found.push_back(child);
  return found;
}

double Amount(const std::vector<TDomNode>& Nodes, size_t Index) {
  // An index past the end counts as 0, so lists of unequal length can be compared position by
  // position.
  return Index < Nodes.size() ? StrToFloatLenient(Nodes[Index].Text()) : 0;
}

QString SixDecimals(double Value) { return QString::asprintf("%.6f", Value); }

}  // namespace

void ValidateQuarterlySalesListing(TReportingDocument&, TLog* Log,
                                   const std::shared_ptr<IXMLReportingDocument_QuarterlySalesListing>& Line,
                                   TEngineWarehouseDataModule*) {
  // The Log only decides whether the check runs; a finding is raised as an exception and not
  // recorded in it.
  if (StoreSetting(rsCheckintrastatservicecode) != QLatin1String("1") || !Log || !Line) return;
  if (CodeToCountry(ChildElementText(Line, QStringLiteral("QuarterlySalesListingCountry")), laNoCountry) != laIT) return;
  const int type = Line->ListingLineType();
  if ((type == 3 || type == 4) && ChildElementText(Line, QStringLiteral("ServiceCode")).isEmpty())
    throw Exception(QStringLiteral("A Servicecode for EC listing services is required in Italy."));
}

void CheckAbnormalExchangeRate(TReportingDocument& Document,
                               const std::shared_ptr<IXMLReportingDocument_InvoiceProperties_InvoiceValues>& ValueSet,
                               const std::shared_ptr<IXMLReportingDocument_InvoiceProperties_InvoiceValues>& OtherValueSet,
                               TLog* Log, TEngineWarehouseDataModule& DataModuleToUse) {
  const QString currency = ChildElementText(ValueSet, QStringLiteral("Currency"));
  const QString otherCurrency = ChildElementText(OtherValueSet, QStringLiteral("Currency"));
  if (currency.isEmpty() || otherCurrency.isEmpty() || currency == otherCurrency) return;
  const double allowed = StrToFloatLenient(StoreSetting(rsAllowedExchangeRateDifference));
  // The setting is a percentage. A negative one switches the check off, while 0 keeps it on with
  // no tolerance.
  if (allowed < 0) return;
  const double total = ValueSet->FindChildNode(QStringLiteral("TotalValue")) ? ValueSet->TotalValue() : 0;
  if (total == 0) return;
  const double otherTotal = OtherValueSet->FindChildNode(QStringLiteral("TotalValue")) ? OtherValueSet->TotalValue() : 0;
  TDateTime date = ExchangeRateDateOf(Document);
  // Catches both the -1 of an unreadable date and a date of 0.
  if (!(date > 0)) date = Document.GetTransactionDate();
  TExchangeRateFetcher fetcher(std::make_shared<TExchangeRateStore>(DataModuleToUse));
  const double rate =
      fetcher.GetExchangeRate2(currency, otherCurrency, date, &Document._ExchangeRatesBuffer, false, QString());
  // Without a usable rate there is nothing to compare with, so the check ends with a warning and
  // the totals stay unjudged.
  if (!(rate > 0)) {
    AddError(Document, Log, etEXRATE, QString(), QString(), QStringLiteral("No appropriate exchange rate found in database"),
             etWarning, QString());
    return;
  }
  const double converted = total * rate;
  if (converted == otherTotal) return;
  // The deviation is a percentage of the other total: 100 at a rate of 1.25 converts to 125, and
  // against another total of 100 this gives 100 / 100 * 125 - 100 = 25, reported when less than 25
  // is allowed. Another total of 0 cannot be divided by and counts as a deviation of 100.
  const double deviation = otherTotal == 0 ? 100 : std::fabs(100 / otherTotal * converted - 100);
  if (deviation > allowed)
    AddError(Document, Log, etEXRATE, QStringLiteral("TotalValue"), QString(),
             QStringLiteral("Unacceptable exchange rate (Exchange rate found in database: ") +
                 QString::number(rate, 'g', 15) + QStringLiteral(" - Deviation: ") + QString::asprintf("%.3f", deviation) +
                 QStringLiteral(" %)"),
             etWarning, QString());
}

void UseIntrastatDataFromReferenceDocument(TReportingDocument& Document, TEngineWarehouseDataModule* DataModuleToUse) {
  std::unique_ptr<TEngineWarehouseDataModule> own;
  if (!DataModuleToUse) own = std::make_unique<TEngineWarehouseDataModule>();
  TEngineWarehouseDataModule& module = DataModuleToUse ? *DataModuleToUse : *own;
  const auto root = Document.GetInterface();
  if (!root) return;
  QString reporter;
  Document.GetXMLReporterID(reporter);
  const TDateTime transactionDate = Document.GetTransactionDate();
  // An ID already known to the document is preferred; only without one is the company looked up by
  // the reporter's ID on the transaction date.
  const int company =
      Document.ReporterID() > 0 ? Document.ReporterID() : TCompanyStore(module).GetCompanyID(reporter, transactionDate, -1);

  std::vector<std::shared_ptr<IXMLIntrastatDetail>> details;
  const auto properties = ChildElementAs<IXMLReportingDocument_InvoiceProperties>(root, QStringLiteral("InvoiceProperties"));
  // Invoice lines take precedence: as soon as the document has one, the details of its Intrastat
  // returns are not looked at. The returns are read only when the header or its lines are missing.
  if (!properties || !properties->FindChildNode(QStringLiteral("InvoiceLines"))) {
    const auto returns = root->IntrastatReturn();
    for (int i = 0; i < returns->Count(); ++i) {
      const auto list = returns->Items(i)->IntrastatDetails();
      for (int j = 0; j < list->Count(); ++j) details.push_back(list->Items(j));
    }
  } else {
    const auto lines = properties->InvoiceLines();
    for (int i = 0; i < lines->Count(); ++i)
      if (lines->Items(i)->FindChildNode(QStringLiteral("IntrastatData"))) details.push_back(lines->Items(i)->IntrastatData());
  }

  QStringList tags, originals, values;
  TReferenceDocumentIntrastat reference(module);
  for (const auto& detail : details) {
    // Details that name no reference document keep their own data; one whose replacement reports
    // false is skipped too and leaves no entry in the change log.
    if (ChildElementText(detail, QStringLiteral("DataReferenceDocument")).isEmpty()) continue;
    QString arrival, dispatch;
    if (!reference.ReplaceIntrastatDataFromReferenceDocument(detail, company, arrival, dispatch, tags, originals, values))
      continue;
    QString invoiceNumber;
    try {
      invoiceNumber = ChildElementText(root->FindChildNode(QStringLiteral("InvoiceProperties")), QStringLiteral("InvoiceNumber"));
    } catch (const Exception& e) {
      PassOnResourceFailure(e);
    }
    TDocumentLogs logs(module);
    // The three lists run in parallel; value(i) gives an empty text instead of failing where
    // originals or values is shorter than tags.
    for (qsizetype i = 0; i < tags.size(); ++i)
      logs.StoreChangement(Document.XMLFileName(), invoiceNumber, tags[i] + QStringLiteral(" (replaced by DataReferenceDocument)"),
                           originals.value(i), values.value(i), false, QString::fromLatin1(kValidationUserName), reporter,
                           transactionDate);
  }
}

void CheckFiscalUnitTaxCode(TReportingDocument& Document, const TReportingCombination& Combination,
                            TDomDocument& XMLDoc, TEngineWarehouseDataModule& DataModuleToUse, TDateTime Date,
                            TLog* Log) {
  TDocumentPlaces places(XMLDoc);
  CheckFiscalUnitTaxCode(Document, Combination, places, DataModuleToUse, Date, Log);
}

void CheckFiscalUnitTaxCode(TReportingDocument& Document, const TReportingCombination& Combination,
                            TDocumentPlaces& Places, TEngineWarehouseDataModule& DataModuleToUse, TDateTime Date,
                            TLog* Log) {
  const TDomNode supplierNode = Places.Find(QStringLiteral("//SupplierID"));
  const TDomNode customerNode = Places.Find(QStringLiteral("//CustomerID"));
  TCompanyStore companies(DataModuleToUse);
  const int supplier = companies.GetCompanyID(supplierNode.IsNull() ? QString() : supplierNode.Text(), Date, -1);
  const int customer = companies.GetCompanyID(customerNode.IsNull() ? QString() : customerNode.Text(), Date, -1);
  // Stays false unless both companies are found and share at least one parent: parents 4 and 7 for
  // the supplier and 7 and 9 for the customer meet in 7. A party that is missing or unknown
  // therefore counts as outside the group.
  bool sameGroup = false;
  if (supplier > 0 && customer > 0) {
    TCompanyCombinationStore combinations(DataModuleToUse);
    const std::vector<int> supplierParents = combinations.GetParentUserIDsFormDatabase(supplier);
    const std::vector<int> customerParents = combinations.GetParentUserIDsFormDatabase(customer);
    for (const int parent : supplierParents)
      sameGroup = sameGroup || std::find(customerParents.begin(), customerParents.end(), parent) != customerParents.end();
  }
  if (Combination.VATCodeForVATUnit() == 1 && !sameGroup)
    AddError(Document, Log, etLINEVATCO1, QStringLiteral("LineVATCode"), Combination.VATCode(),
             QStringLiteral("A tax code for a fiscal unit is used, while supplier and customer don't belong to the samen "
                            "company combination."),
             etWarning, QString());
  // This is the reverse case and runs only when the setting asks for it. It needs 0 where the test
  // above needs 1, so one call records at most one of the two warnings.
  if (StoreSetting(rsWarnForNonFiscalUnitCodeInGroup) == QLatin1String("1") && Combination.VATCodeForVATUnit() == 0 &&
      sameGroup)
    AddError(Document, Log, etLINEVATCO1, QStringLiteral("LineVATCode"), Combination.VATCode(),
             QStringLiteral("Supplier and customer are in the same group, but the tax code isn't setup for a fiscal unit."),
             etWarning, QString());
  const TDomNode invoiceNumber = Places.Find(QStringLiteral("//InvoiceNumber"));
  if (Combination.Country() == laES && !invoiceNumber.IsNull() && invoiceNumber.Text().contains(u'|'))
    AddError(Document, Log, etINVNR, QStringLiteral("InvoiceNumber"), invoiceNumber.Text(),
             QStringLiteral("Using a vertical pipe in the invoice numbers may lead to errors (Modelo 340)."), etWarning,
             QString());
}

bool ClearingInfoValidation(TReportingDocument& Document, TLog* Log, TDomDocument* XMLDoc, int InvoiceLineIndex) {
  if (!XMLDoc) throw Exception(QStringLiteral("XMLDoc not assigned in function ClearingInfoValidation"));
  const TDomNode top = XMLDoc->AsNode();
  TDomNode properties = top.SelectSingleNode(QStringLiteral("./ReportingDocument/InvoiceProperties"));
  if (properties.IsNull()) throw Exception(QStringLiteral("Node invoice properties not found in function ClearingInfoValidation"));
  std::vector<TDomNode> lines;
  try {
    lines = top.SelectNodes(QStringLiteral("./ReportingDocument/InvoiceProperties/InvoiceLines"));
  } catch (const Exception& e) {
    PassOnResourceFailure(e);
    throw Exception(QStringLiteral("Node invoice lines not found in function ClearingInfoValidation"));
  }
  // The index counts from 0 and must be checked before lines is subscripted below; with 3 lines, 0
  // to 2 pass and 3 raises.
  if (InvoiceLineIndex < 0 || InvoiceLineIndex >= static_cast<int>(lines.size()))
    throw Exception(QStringLiteral("Invalid InvoiceLineIndex in function ClearingInfoValidation: index is %1 while "
                                   "InvoiceLines.Length is %2.")
                        .arg(InvoiceLineIndex)
                        .arg(lines.size()));
  TDocumentPlaces places(*XMLDoc);
  return ClearingInfoValidation(Document, Log, places, lines[InvoiceLineIndex]);
}

bool ClearingInfoValidation(TReportingDocument& Document, TLog* Log, TDocumentPlaces& Places, const TDomNode& Line) {
  TDomNode properties = Places.Find(QStringLiteral("./ReportingDocument/InvoiceProperties"));
  if (properties.IsNull()) throw Exception(QStringLiteral("Node invoice properties not found in function ClearingInfoValidation"));
  if (Line.IsNull()) throw Exception(QStringLiteral("Node invoice lines not found in function ClearingInfoValidation"));
  const TDomNode countryNode = Line.SelectSingleNode(QStringLiteral("./CountryMainTransaction"));
  const QString country = countryNode.IsNull() ? QString() : countryNode.Text();
  TDomNode reference = Places.Find(QStringLiteral("./ReportingDocument/InvoiceProperties/AdditionalDocumentReference"));
  // The payment method needs an element to stand on, so a missing reference is created under the
  // invoice header, whatever the line's country, which is tested only later. The tree has then
  // changed under Places, which is told at once.
  if (reference.IsNull()) {
    TDomDocument dom = properties.OwnerDocument();
    reference = properties.AppendChild(dom.CreateElement(QStringLiteral("AdditionalDocumentReference")));
    Places.Changed();
  }
  const QString attribute = QStringLiteral("ClearingDocumentPayementMethod");
  const QString fallback = StoreSetting(rsClearingDocumentDefaultPaymentMethod);
  if (reference.HasAttribute(attribute)) {
    const QString current = reference.GetAttribute(attribute);
    // A method of 0 counts as not filled in, like an empty one. With a default of 3, a stored 0
    // becomes 3 while a stored 5 is kept.
    if (current.isEmpty() || current == QLatin1String("0")) reference.SetAttribute(attribute, fallback);
  } else {
    TDomNode added;
    TDomDocument dom = properties.OwnerDocument();
    AppendDOMAttribute(dom, attribute, fallback, reference, added);
  }
  // Read back after the completion, because the default itself may be empty or 0 and then leaves
  // the method missing.
  const QString method = reference.GetAttribute(attribute);
  if (!method.isEmpty() && method != QLatin1String("0")) return true;
  // Only Spain requires the method; a line whose country code gives laNoCountry passes as well.
  if (CodeToCountry(country, laNoCountry) != laES) return true;
  Document.SetValueInOriginalXML(
      QStringLiteral("./ReportingDocument/InvoiceProperties/AdditionalDocumentReference/@") + attribute, QStringLiteral("0"));
  AddError(Document, Log, etCLEARINGPM, QStringLiteral("AdditionalDocumentReference"), method,
           QStringLiteral("A payment method is needed in ") + country + QStringLiteral(" when clearing info is used."),
           etError, QString());
  return false;
}

void ApplyTaxBaseConvertedToVAT(TReportingDocument&, TLog*, TDomNode Line, const TReportingCombination* Combination) {
  if (!Combination || Combination->RevisionVATCodeTaxBConvertedToVAT() != 1 || Line.IsNull()) return;
  const std::vector<TDomNode> excl = Children(Line, "ValueExclVAT");
  const std::vector<TDomNode> taxable = Children(Line, "ValueTaxableBasis");
  const std::vector<TDomNode> vat = Children(Line, "ValueVAT");
  const std::vector<TDomNode> deductible = Children(Line, "ValueDeductibleVAT");
  const std::vector<TDomNode> nonDeductible = Children(Line, "ValueNonDeductibleVAT");
  // Values at one position of the five lists belong together, and the number of ValueExclVAT nodes
  // sets how many positions are treated; surplus nodes of the other names stay as they are.
  const size_t n = excl.size();
  // Only the first position decides, and all positions are then converted. A ValueExclVAT of 100
  // with a VAT of 0 becomes 0, the taxable basis becomes 0, and VAT and deductible VAT both become
  // 100.000000.
  if (Amount(vat, 0) == 0 && Amount(excl, 0) != 0) {
    for (size_t i = 0; i < n; ++i) {
      const double x = Amount(excl, i);
      TDomNode(excl[i]).SetText(QStringLiteral("0"));
      if (i < taxable.size()) TDomNode(taxable[i]).SetText(QStringLiteral("0"));
      if (i < vat.size()) TDomNode(vat[i]).SetText(SixDecimals(x));
      if (i < deductible.size()) TDomNode(deductible[i]).SetText(SixDecimals(x));
    }
  }
  // The amounts are read again from the nodes, so a line just converted fails the test on
  // ValueExclVAT and is not treated twice. A line with 100 excluding VAT, 21 VAT and both the
  // deductible and non-deductible amounts at 0 gets a deductible VAT of 21.000000; a
  // non-deductible amount other than 0 prevents this.
  if (Amount(vat, 0) != 0 && Amount(excl, 0) != 0 && Amount(deductible, 0) == 0 && Amount(nonDeductible, 0) == 0) {
    for (size_t i = 0; i < n; ++i)
      if (i < vat.size() && i < deductible.size()) TDomNode(deductible[i]).SetText(SixDecimals(Amount(vat, i)));
  }
}

double GetLowValueThreshold(TCountry Country, TDateTime Date) {
  // Great Britain is decided before the currency is asked for. For the others the date matters,
  // since a country that adopts the euro moves from 0 to 200 with that change.
  if (Country == laGB) return 180.0;
  return GetCountryCurrency(Country, Date) == cuEUR ? 200.0 : 0.0;
}
