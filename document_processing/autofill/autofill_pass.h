#pragma once
// The auto-fill pass: completes a plain invoice document with the reporting lines that its
// invoice lines produce. It reads the bound document into a working DOM, settles the document
// type, the source and the party codes, then runs the steps of every invoice line in a fixed
// order (VAT code, amounts, per combination the closed-period check and the return boxes, then
// ledger, Intrastat, listings, refund and one-stop-shop lines) and binds the document again from
// the completed DOM. The steps of the line plug into TAutoFillSteps, in the order they run.
//
// Result: 0 failed (findings recorded), 1 go on validating, 2 stop (neither stored nor failed).

#include "foundation/country.h"
#include "foundation/country_collection.h"
#include "foundation/date_time.h"
#include "foundation/error_codes.h"
#include "platform/xml_dom.h"
#include "document_processing/validation/document_places.h"
#include "vat_returns/tables/box_list.h"
#include "warehouse/store/vat_code_classification.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TLog;
class TEngineWarehouseDataModule;
class TReportingDocument;

constexpr int kAutoFillFailed = 0;
constexpr int kAutoFillGoOn = 1;
constexpr int kAutoFillStop = 2;

// The state of one pass over one document.
struct TAutoFillPass {
  TAutoFillPass(TReportingDocument& Document, int CompanyID, TLog* Log, TEngineWarehouseDataModule* DataModule)
      : Document(Document), CompanyID(CompanyID), Log(Log), DataModule(DataModule) {}

  TReportingDocument& Document;
  // The warehouse ID of the reporter company; -1 when the document names none.
  int CompanyID;
  TLog* Log;
  TEngineWarehouseDataModule* DataModule;

  // Every read and write of the pass goes to this DOM; the document is bound from it at the end.
  TDomDocument WorkingDOM;
  // The places of the working DOM that every line reads (its header, properties, value sets and
  // where the reporting elements go), each looked up once.
  TDocumentPlaces Places{WorkingDOM};
  // The date of the first OriginalTransactionDate attribute of a TransactionDate, and the
  // exchange-rate date of the lines: the same for every line, worked out for the first.
  std::optional<TDateTime> FirstOriginalTransactionDate;
  std::optional<TDateTime> LinesExchangeRateDate;
  TDateTime TransactionDate = 0;
  // 0 sales invoice, 1 purchase invoice, 2 sales credit note, 3 purchase credit note; -1 unknown.
  int DocumentType = -1;
  // The DocumentType text as it stood, and its number with 4, 60 and 70 read as 50 (-1 when the
  // text is no number).
  QString OriginalDocumentType;
  int DocumentTypeCode = -1;
  // The text of the SOURCE reference, and the kinds of source it names.
  QString SourceText;
  bool JDESource = false;
  bool SAPFIExtract = false;
  // The number behind "SAP_FI_Extract_V"; 0 when unreadable, -1 without such a source.
  int ExtractorVersion = -1;
  // The first SAPDocumentType attribute of the document; empty when it does not come from SAP.
  QString SAPDocumentType;
  bool LinesCarryVATCodes = false;
  int ImportationLines = 0;
  double SumExclVAT = 0;
  double SumVAT = 0;
  double SumDeductibleVAT = 0;
  double SumNonDeductibleVAT = 0;
  double SumVATReversed = 0;
  int Result = kAutoFillGoOn;
  // A line's dating rule (its clearing, its invoice date, its tax date) gave the document the
  // transaction date it has: a later rule that wants another date conflicts with it.
  bool TransactionDateFromRule = false;

  bool IsSAPDocument() const { return !SAPDocumentType.isEmpty(); }
  // "Invoice Line " + the line number + ": " in front of a message about one line.
  static QString LinePrefix(int LineNumber) { return QStringLiteral("Invoice Line %1: ").arg(LineNumber); }
};

// The state of one invoice line within the pass.
struct TAutoFillLine {
  int LineNumber = 0;  // from 1
  TDomNode LineNode;
  int ValueExclVATCount = 0;
  int ValueVATCount = 0;
  int VATReversedCount = 0;
  QString Flow;  // "OUT" or "IN"
  // Negates every amount the line reports.
  bool ReverseSign = false;
  int SignFactor = 1;
  TDateTime ExchangeRateDate = 0;
  TReportingCombinationList Combinations;
  QString LineVATCode;
  TErrorType VATCodeErrorType = etTAXCODEUS2;
  TDateTime ClassificationDate = 0;
  // The first combination whose MainVATCode is 0 or 1, else the last; null when there is none.
  TReportingCombination* MainCombination = nullptr;
  double LineAmount = 0;
  double LineVATAmount = 0;
  double LineDeductibleVAT = 0;
  QString FirstCurrency;
  bool LineHasFlowType = false;
  TCountry ReportingCountry = laNoCountry;
  TBoxList BasisBoxes;
  TBoxList VATBoxes;
  TCountryCollection LedgerCountries;
  // Added to the document sums at the end of the line.
  double LineNonDeductibleVAT = 0;
  double LineVATReversed = 0;
  // The VAT-return lines that the line has produced so far, in document order.
  std::vector<TDomNode> VATReturnLines;
};

// Records a finding about one line: the message behind "Invoice Line <n>: ", the text itself (or
// ShortText when given) as the short message.
void AddLineError(TAutoFillPass& Pass, const TAutoFillLine& Line, TErrorType ErrorType, const QString& Tag,
                  const QString& TagValue, const QString& Text, TErrorMessageType MessageType,
                  const QString& ShortText = QString());
// The text of a node; empty for a null node.
QString NodeText(const TDomNode& Node);
// An amount of the document's text; a missing or unreadable amount counts as 0.
double ReadAmount(const QString& Text);
// An amount as the document writes it: six decimals, no rounding to the currency's decimals; a
// zero never carries a sign.
QString AmountText(double Value);
// A plain progress line of the document's run log.
void AddLogLine(TAutoFillPass& Pass, const QString& Text);
// The date of the document's first TransactionDate/@OriginalTransactionDate, read once per pass;
// 0 when there is none or it holds no date.
TDateTime OriginalTransactionDate(TAutoFillPass& Pass);

// What a step tells the pass: go on, leave the rest of this line out, or end the pass at once
// with its current result (the document is then left as it was loaded).
enum class TAutoFillStepResult { Continue, SkipLine, EndPass };

using TAutoFillLineStep = std::function<TAutoFillStepResult(TAutoFillPass&, TAutoFillLine&)>;
using TAutoFillCombinationStep =
    std::function<TAutoFillStepResult(TAutoFillPass&, TAutoFillLine&, TReportingCombination&)>;
using TAutoFillDocumentStep = std::function<TAutoFillStepResult(TAutoFillPass&)>;

// The steps of the pass that other units provide; an empty hook is not run.
struct TAutoFillSteps {
  // A document that already carries reporting elements is handled here instead of being
  // completed; EndPass ends the pass at once.
  std::function<TAutoFillStepResult(TAutoFillPass&)> PreGeneratedDocument;
  // An SAP document whose lines need it is split per currency; True when it was split.
  std::function<bool(TAutoFillPass&)> SplitDocumentPerCurrency;
  // For an SAP document with both sales and purchase codes: True with the purchase-side and the
  // sales-side country.
  std::function<bool(TAutoFillPass&, TCountry& PurchaseCountry, TCountry& SalesCountry)> PurchaseAndSaleCountries;
  // Consolidates the invoice lines (under its setting, with at least two lines).
  std::function<void(TAutoFillPass&)> ConsolidateInvoiceLines;
  // A line without VAT code: rejected, or the line left out under its setting. Without this
  // hook the classification rejects the empty code.
  TAutoFillLineStep EmptyVATCode;
  // Per line, in order: the VAT code and its combinations, the amounts, the checks before the
  // boxes.
  std::vector<TAutoFillLineStep> LineSteps;
  // Per combination of the line, in list order: the closed-period check, then the boxes.
  std::vector<TAutoFillCombinationStep> CombinationSteps;
  // Per line after the combinations: ledger, Intrastat, EC listing, local and reverse-charge
  // listings, refund and one-stop-shop lines, each under its own conditions.
  std::vector<TAutoFillLineStep> ReportingSteps;
  // After the last line, still under the line guard: the invoice-total checks.
  std::vector<TAutoFillDocumentStep> TotalsSteps;
  // Restores the element order of the completed document (while the result is still 1).
  std::function<void(TAutoFillPass&)> RestoreElementOrder;
  // Moves the value sets of ignored currencies behind the others (more than three sets).
  std::function<void(TAutoFillPass&)> MoveIgnoredCurrencySetsToEnd;
};

// Installs the steps that the pass runs; replaces those installed before.
void SetAutoFillSteps(const TAutoFillSteps& Steps);
const TAutoFillSteps& AutoFillSteps();

// Runs the pass over the document with the installed steps.
int AutoFillReporting(TReportingDocument& Document, int CompanyID, TLog* Log,
                      TEngineWarehouseDataModule* DataModuleToUse);
