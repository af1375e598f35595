/*
 * Checks one Intrastat return and completes it where a value can be derived, writing corrections
 * into the bound document and findings into the log. The header comes first: transaction type,
 * French regime, closed period and countries; then the value sets are brought into the country's
 * currency, and only after that are the details and the VAT numbers checked. Header fields may sit
 * in the document's shared Intrastat data or in the return, so the helpers take the chosen element
 * as an argument. Most findings are recorded and the run goes on, but a closed period or an
 * unsuitable partner country raises and ends it.
 */
#include "document_processing/validation/intrastat_return_validation.h"

#include "foundation/country.h"
#include "foundation/currency.h"
#include "foundation/date_utils.h"
#include "foundation/error_codes.h"
#include "foundation/eu_membership.h"
#include "foundation/reporting_types.h"
#include "foundation/transaction_types.h"
#include "platform/exception.h"
#include "reporting_document/binding/schema_ordered_update.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/document_nodes.h"
#include "document_processing/validation/error_recording.h"
#include "document_processing/validation/field_values.h"
#include "document_processing/validation/intrastat_detail_validation.h"
#include "document_processing/validation/statistical_value_sets.h"
#include "vat_numbers/vat_number_check_digits.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/master_data/vat_number_store.h"
#include "warehouse/store/return_histories.h"
#include "warehouse/store/store_support.h"

#include <algorithm>

namespace {

const QString kContext = QStringLiteral("Intrastat Validation");

QString IsoDate(TDateTime Date) { return SerialToDate(Date).toString(QStringLiteral("yyyy-MM-dd")); }

// The reads of the document as it is bound now: those made for an earlier return of the same
// binding, else made now.
const TIntrastatReturnReads& DocumentReads(TReportingDocument& Document, TIntrastatReturnReads& Reads) {
  const std::shared_ptr<IXMLReportingDocument> root = Document.GetInterface();
  // The kept reads hold nodes of one binding, so they are reused only while the root is the same
  // object. A null root never matches, and the reads are then made again on each call.
  if (Reads.Root && Reads.Root == root) return Reads;
  // The whole structure is replaced, so the ValueSets kept for an earlier binding go too, not just
  // the fields filled below.
  Reads = TIntrastatReturnReads();
  Reads.Root = root;
  const auto properties = root ? root->FindChildNode(QStringLiteral("InvoiceProperties")) : nullptr;
  Reads.DocumentData = properties ? properties->FindChildNode(QStringLiteral("IntrastatDocumentData")) : nullptr;
  Reads.Lines = ChildElements(properties, QStringLiteral("InvoiceLines"));
  return Reads;
}

// The element that holds the return's header fields: the document's Intrastat data when it
// has them, else the return itself.
std::shared_ptr<IXMLNode> DataElementOf(TReportingDocument& Document, TIntrastatReturnReads& Reads,
                                        const std::shared_ptr<IXMLNode>& Return) {
  if (const auto data = DocumentReads(Document, Reads).DocumentData) return data;
  return Return;
}

// The element that holds the flow of the goods: the return's own flow when it has one, else the
// flow the sender gave in the document's Intrastat data, for which auto-fill makes no copy.
std::shared_ptr<IXMLNode> FlowElementOf(const std::shared_ptr<IXMLNode>& Return,
                                        const std::shared_ptr<IXMLNode>& Data) {
  const QString name = QStringLiteral("ReportingType");
  // When neither element has a flow the return is still the answer, and the caller's read then
  // meets the missing field there.
  return !HasChild(Return, name) && HasChild(Data, name) ? Data : Return;
}

// The reporting country's French regime: a default from the settings when there is none, then
// the check of the regime against the flow.
void CheckFrenchRegime(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& Data,
                       TIntrastatReportType Flow, int Index) {
  const QString path =
      QStringLiteral("./ReportingDocument/IntrastatReturn[%1]/AdditionalTransactionType").arg(Index);
  const TDomDocument& schema = DocumentSchema(Document);
  if (ChildText(Data, QStringLiteral("AdditionalTransactionType")).isEmpty()) {
    const bool sales = Flow == it_Sales;
    // The fallback 0 fails the test for at least 1 below, so without a usable setting no default
    // is written and the missing regime is reported further down. Flows other than sales and
    // purchase get no default either.
    const int setting = IntegerValueDef(
        StoreSetting(sales ? rsFrDefaultSalesRegime : rsFrDefaultPurchasesRegime), 0);
    if ((sales || Flow == it_Purchase) && setting >= 1) {
      const QString regime = QString::number(sales ? FrSalesRegimeToCode(setting) : FrPurchasesRegimeToCode(setting));
      // The original XML is changed and the warning given only when the update of the bound
      // document succeeded, so that the two do not drift apart.
      if (UpdateXMLFieldValue(xfAdditionalTransactionType, Data, regime, schema)) {
        Document.SetValueInOriginalXML(path, regime);
        AddError(Document, Log, etINTRASTAT, QStringLiteral("AdditionalTransactionType"), regime,
                 (sales ? QStringLiteral("Default FR Sales Regime used: ") : QStringLiteral("Default FR Purchase Regime used: ")) +
                     regime,
                 etWarning, QString());
      }
    }
  }
  // The element is looked up again here, so a default written just above passes through the same
  // check as a regime from the sender. The fallback -1 is in neither list: on a sale, 21 passes
  // while 11 or unreadable text is an error; on a purchase, 11 passes and 21 is an error.
  if (const auto element = Data->FindChildNode(QStringLiteral("AdditionalTransactionType"))) {
    const QString text = element->Text();
    const int regime = IntegerValueDef(text, -1);
    if (Flow == it_Sales && regime != 21 && regime != 25 && regime != 26 && regime != 29 && regime != 31)
      AddError(Document, Log, etINTRASTAT, QStringLiteral("AdditionalTransactionType"), text,
               QStringLiteral("Regime (additional transactiontype) is required in FR (Sales)"), etError, QString());
    if (Flow == it_Purchase && regime != 11 && regime != 19)
      AddError(Document, Log, etINTRASTAT, QStringLiteral("AdditionalTransactionType"), text,
               QStringLiteral("Regime (additional transactiontype) is required in FR (Purchase)"), etError, QString());
  } else {
    // The element is made empty, so that the document shows where the regime belongs.
    SetXMLFieldValue(xfAdditionalTransactionType, Data, QString(), schema);
    Document.SetValueInOriginalXML(path, QString());
    AddError(Document, Log, etINTRASTAT, QStringLiteral("AdditionalTransactionType"), QString(),
             QStringLiteral("Regime (additional transactiontype) is required in FR"), etError, QString());
  }
}

// A header country taken from the one detail when the header lacks it.
void CompleteHeaderCountry(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& Data,
                           const std::shared_ptr<IXMLNode>& Return, TXMLField Field, const char* HeaderName,
                           const char* LineName) {
  if (HasChild(Data, QLatin1String(HeaderName))) return;
  const auto details = ChildElements(Return, QStringLiteral("IntrastatDetails"));
  const QString missing = QStringLiteral("%1 or %2 is required.").arg(QLatin1String(HeaderName), QLatin1String(LineName));
  // With several details there is no single line country to copy, so none is chosen. With exactly
  // one, its line country moves up to the header; with none, or one without that country, the
  // error reads for example "CountryArrival or LineCountryArrival is required."
  if (details.size() >= 2) {
    AddError(Document, Log, etINTRASTAT, QStringLiteral("IntrastatDetails"), QString(),
             QStringLiteral("Too many intrastatdetails nodes. Only 1 is allowed"), etError, QString());
  } else if (details.size() == 1 && HasChild(details[0], QLatin1String(LineName))) {
    UpdateXMLFieldValue(Field, Data, ChildText(details[0], QLatin1String(LineName)), DocumentSchema(Document));
  } else {
    AddError(Document, Log, etINTRASTAT, QLatin1String(HeaderName), QString(), missing, etError, QString());
  }
}

// The reporter's own VAT number in the country; null when it has none there.
std::unique_ptr<TVATNumbers> ReporterVATNumber(TEngineWarehouseDataModule& Module, const QString& Reporter,
                                               TDateTime Date, TCountry Country) {
  return TVATNumberStore(Module).GetVATNumber(TCompanyStore(Module).GetCompanyID(Reporter, Date, -1), Country);
}

// A number that fails the check digits gives only a warning. The number is in the first message,
// while the last argument carries the same text without it. ErrorType lets the caller tell the
// supplier from the customer and the shared data from the return.
void CheckPartnerVATNumber(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& Data,
                           TXMLField Field, TErrorType ErrorType, const QString& Context) {
  const QString number = ReadFieldText(Document, Field, Data, Log, Context);
  if (!CheckVATNumberCheckDigits(number))
    AddError(Document, Log, ErrorType, QString(), number,
             QStringLiteral("The supplied vat-number %1 is not technical correct.").arg(number), etWarning,
             QStringLiteral("The supplied vat-number is not technical correct."));
}

}  // namespace

// Index counts from 1. Reads may be null; a caller that passes the same structure for several
// returns of one document saves the repeated reading. DataModuleToUse is dereferenced once the
// check reaches the closed period, so it must not be null.
void ValidateIntrastatReturn(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& IntrastatReturn,
                             int Index, TEngineWarehouseDataModule* DataModuleToUse, TIntrastatReturnReads* Reads) {
  TIntrastatReturnReads own;
  TIntrastatReturnReads& reads = Reads ? *Reads : own;
  std::shared_ptr<IXMLNode> ret = IntrastatReturn;
  const auto root = Document.GetInterface();
  TDateTime date = 0;
  try {
    date = ParseISOOrDottedDate(ChildText(root, QStringLiteral("TransactionDate")));
  } catch (const Exception& e) {
    // PassOnResourceFailure sees the exception first; if it returns, the date was merely
    // unreadable, and the current moment stands in for it in the period, membership and currency
    // steps.
    PassOnResourceFailure(e);
    date = Now();
  }
  std::shared_ptr<IXMLNode> data = ret ? DataElementOf(Document, reads, ret) : nullptr;
  // The element that supplied the header decides the VAT error types used at the end: those ending
  // in 1 for the document's shared data, those ending in 2 for the return itself.
  const bool documentData = data && data != ret;
  const TErrorType supplierError = documentData ? etVATNRSUPP1 : etVATNRSUPP2;
  const TErrorType customerError = documentData ? etVATNRCUST1 : etVATNRCUST2;
  if (!Log || !ret) return;
  QString reporter;
  Document.GetXMLReporterID(reporter);

  const auto t0 = static_cast<TTransactionType>(ReadFieldOrdinal(Document, xfTransactionType, data, Log, kContext));
  // A correction document leaves here with nothing checked or changed, unless the setting is "1".
  if (IsCorrectionTransactionType(t0) && StoreSetting(rsDoIntrastatCheckForCorrectionDocuments) != QLatin1String("1"))
    return;
  const auto country = static_cast<TCountry>(ReadFieldOrdinal(Document, xfIntrastatCountry, ret, Log, kContext));
  const auto flow = static_cast<TIntrastatReportType>(
      ReadFieldOrdinal(Document, xfReportingType, FlowElementOf(ret, data), Log, kContext));

  // The check is made on the replacement t1, not on the type that came in, so the error appears
  // only when even the replacement is not allowed in the country. The details are later judged by
  // t1 as well.
  const TTransactionType t1 = GetAllowedTransactionType(country, t0);
  if (!IsTransactionTypeAllowed(country, t1))
    AddError(Document, Log, etINTRASTAT, QStringLiteral("TransactionType"), QString(),
             QStringLiteral("Transactiontype is not allowed in this country: ") + CountryToCode(country), etError,
             QString());
  // The first two characters of the type's name are skipped: of a name "abcdefgh" the document
  // would get "cd" and the change log "cdefgh". The change is logged only if the field was really
  // updated.
  if (t1 != t0 &&
      UpdateXMLFieldValue(xfTransactionType, data, TransactionTypeName(t1).mid(2, 2), DocumentSchema(Document))) {
    LogFieldChange(Document, xfTransactionType, TransactionTypeName(t0).mid(2, 10), TransactionTypeName(t1).mid(2, 10),
                   false, reporter, Now());
  }

  if (country == laFR) CheckFrenchRegime(Document, Log, data, flow, Index);

  TEngineWarehouseDataModule& module = *DataModuleToUse;
  const int companyID = TCompanyStore(module).GetCompanyID(reporter, date, -1);
  TDateTime periodStart = 0, periodEnd = 0;
  // The call also fills periodStart and periodEnd for the message. The setting decides only
  // whether an error with the dates is recorded first; the exception below is raised either way,
  // so nothing more of the return is checked.
  if (ReturnHistories().IntrastatHistoryExistsOnDate(module, companyID, country, date, periodStart, periodEnd)) {
    const QString closed = QStringLiteral("Intrastat period already closed for ") + CountryToCode(country);
    if (StoreSetting(rsPeriodalreadyblocked_Showerror) == QLatin1String("1"))
      AddError(Document, Log, etPERCLOSED, QString(), IsoDate(date),
               QStringLiteral("%1 (%2) since an Intrastat has already been made for period %3 - %4")
                   .arg(closed, IsoDate(date), IsoDate(periodStart), IsoDate(periodEnd)),
               etError, closed);
    throw Exception(closed);
  }

  // Both countries must be completed before the partner is read below, since the value may so far
  // exist only on the detail line.
  CompleteHeaderCountry(Document, Log, data, ret, xfCountryArrival, "CountryArrival", "LineCountryArrival");
  CompleteHeaderCountry(Document, Log, data, ret, xfCountryDispatch, "CountryDispatch", "LineCountryDispatch");

  // Stays laNoCountry for a flow that is neither sales nor purchase; such a return skips the
  // country tests, and partner then serves only the context text.
  TCountry partner = laNoCountry;
  if (flow == it_Sales) {
    partner = static_cast<TCountry>(ReadFieldOrdinal(Document, xfCountryArrival, data, Log, kContext));
    if (partner == country)
      throw Exception(QStringLiteral("country of intrastat reporting and country of arrival of the goods must be different"));
    if (!IsEUMember(partner, date)) throw Exception(QStringLiteral("Country of arrival needs to be a member state"));
  } else if (flow == it_Purchase) {
    partner = static_cast<TCountry>(ReadFieldOrdinal(Document, xfCountryDispatch, data, Log, kContext));
    if (partner == country)
      throw Exception(
          QStringLiteral("country of intrastat reporting and country of departure of the goods must be different"));
    if (!IsEUMember(partner, date)) throw Exception(QStringLiteral("Country of dispatch needs to be a member state"));
  }

  // The currencies of the first three value sets as the document came, for the detail checks.
  TCurrency currencies[3] = {cuNoCurrency, cuNoCurrency, cuNoCurrency};
  {
    // This must be read before the conversion below, which can change the currencies. With fewer
    // than three value sets the remaining entries stay cuNoCurrency.
    const std::vector<TCurrency>& came = ValueSetCurrenciesOf(Document, reads.ValueSets);
    for (std::size_t i = 0; i < came.size(); ++i) currencies[std::min<std::size_t>(i, 2)] = came[i];
  }
  if (BringValueSetsIntoCountryCurrency(Document, Log, country, date, companyID, DataModuleToUse, &reads.ValueSets)) {
    // After a conversion the nodes held so far may belong to the former binding, so both are
    // fetched again; otherwise later reads and writes could miss the current document. Items
    // counts from 0, so return 3 is Items(2). DataElementOf renews the kept reads if the root has
    // changed.
    ret = Document.GetInterface()->IntrastatReturn()->Items(Index - 1);
    data = DataElementOf(Document, reads, ret);
  }

  auto checkDetail = [&](const std::shared_ptr<IXMLNode>& detail, int detailIndex) {
    ValidateIntrastatDetails(Document, country, Log, detail, flow, t1, DataModuleToUse, currencies[0], currencies[1],
                             currencies[2], detailIndex);
  };
  const std::vector<std::shared_ptr<IXMLNode>>& lines = DocumentReads(Document, reads).Lines;
  // The first invoice line alone decides the source: if its Intrastat data is missing or an empty
  // element, the return's own details are checked instead, whatever the other lines hold.
  const auto firstData = lines.empty() ? nullptr : lines.front()->FindChildNode(QStringLiteral("IntrastatData"));
  const QString firstText = firstData ? firstData->XML().trimmed() : QString();
  if (!firstText.isEmpty() && firstText.toLower() != QLatin1String("<intrastatdata/>")) {
    // A return that names the invoice line it was made from judges that line's data alone: the
    // other lines may be declared in another country, under that country's rules.
    bool named = false;
    const int produced = ChildText(ret, QStringLiteral("ProducedByInvoiceItem")).trimmed().toInt(&named);
    const int count = static_cast<int>(lines.size());
    const int first = named ? std::max(produced, 1) - 1 : 0;
    const int last = named ? std::min(produced, count) : count;
    for (int i = first; i < last; ++i)
      if (const auto detail = lines[static_cast<std::size_t>(i)]->FindChildNode(QStringLiteral("IntrastatData")))
        checkDetail(detail, -1);
  } else {
    for (const auto& detail : ChildElements(ret, QStringLiteral("IntrastatDetails")))
      checkDetail(detail, Index);
  }

  // From here on the reads carry this fuller context, so that a finding about a VAT number shows
  // the countries and the company.
  const QString context = QStringLiteral("%1 - %2 - Ship From: %3 - Company: %4")
                              .arg(kContext, CountryToCode(country), CountryToCode(partner), reporter);
  // The supplier's number is checked for Italy whatever the flow and for Estonia on purchases. The
  // filling inside needs a sale, where the reporter is the supplier, so it can happen only for
  // Italy.
  if (country == laIT || (country == laEE && flow == it_Purchase)) {
    if (ChildText(data, QStringLiteral("VATNumberSupplier")).trimmed().isEmpty() && Document.SAPIntrastat &&
        flow == it_Sales) {
      // Without an own number in the country the read below records the missing number.
      if (const auto own = ReporterVATNumber(module, reporter, date, country))
        SetXMLFieldValue(xfVATNumberSupplier, data, own->VATNumber, DocumentSchema(Document));
    }
    CheckPartnerVATNumber(Document, Log, data, xfVATNumberSupplier, supplierError, context);
  }
  // The mirror case: the customer's number is checked for Italy whatever the flow, and for France
  // and Estonia on sales. Filling needs a purchase, where the reporter is the customer, so again
  // only Italy gets there. The check below runs even after the missing number has been recorded.
  if (country == laIT || (flow == it_Sales && (country == laFR || country == laEE))) {
    if (ChildText(data, QStringLiteral("VATNumberCustomer")).trimmed().isEmpty() && Document.SAPIntrastat &&
        flow == it_Purchase) {
      if (const auto own = ReporterVATNumber(module, reporter, date, country))
        SetXMLFieldValue(xfVATNumberCustomer, data, own->VATNumber, DocumentSchema(Document));
      else
        AddError(Document, Log, customerError, QString(), QString(),
                 QStringLiteral("The customer needs a VAT number but non is supplied"), etError, QString());
    }
    CheckPartnerVATNumber(Document, Log, data, xfVATNumberCustomer, customerError, context);
  }
}
