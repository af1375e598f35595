/*
 * Drives one document through auto-fill: it copies the bound document into a working DOM, settles
 * what holds for the whole document, runs the installed steps line by line and binds the result.
 * There are three ways out. FinishPass binds the working DOM to the document, also after a failure
 * caught by the line guard. An early end returns without binding, so the changes in the working
 * DOM are dropped. A failure before the line guard reaches the caller as an exception. The steps
 * are one program-wide set, and the pass object carries the state they share.
 */
#include "document_processing/autofill/autofill_pass.h"

#include "foundation/date_format.h"
#include "foundation/date_utils.h"
#include "foundation/log.h"
#include "foundation/number_utils.h"
#include "foundation/program_folders.h"
#include "foundation/reporting_settings.h"
#include "platform/exception.h"
#include "platform/save_file.h"
#include "platform/user_interface.h"
#include "document_processing/autofill/xml_node_helpers.h"
#include "reporting_document/binding/dom_read_back.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/error_recording.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/store/store_support.h"

#include <exception>

namespace {

TAutoFillSteps& Steps() {
  // A static inside a function is built at its first use, so another unit can install its steps
  // even while the program's statics are still being initialised.
  static TAutoFillSteps steps;
  return steps;
}

const QString kProperties = QStringLiteral("./ReportingDocument/InvoiceProperties");

QString PathText(const TAutoFillPass& Pass, const QString& Path) { return NodeText(Pass.WorkingDOM.SelectSingleNode(Path)); }


void DocumentError(TAutoFillPass& Pass, TErrorType Type, const QString& TagValue, const QString& Message) {
  AddError(Pass.Document, Pass.Log, Type, QString(), TagValue, Message, etError, Message);
}

// The flow of the company's main combination for the document's first line VAT code: 1 for a
// purchase code, 0 for a sales code, -1 when neither.
int TypeFromFirstLineFlow(TAutoFillPass& Pass) {
  const QString code = PathText(Pass, kProperties + QStringLiteral("/InvoiceLines/LineVATCode"));
  if (code.isEmpty() || !Pass.DataModule) return -1;
  TCountry country = laNoCountry;
  const QChar flow = TVATCodeClassification(*Pass.DataModule).GetReportingCombinationFlow(Pass.CompanyID, code, country);
  return flow == QLatin1Char('P') ? 1 : flow == QLatin1Char('S') ? 0 : -1;
}

// Settles the document type from the DocumentType text; False when the pass ends here.
bool SettleDocumentType(TAutoFillPass& Pass) {
  TDomNode typeNode = Pass.WorkingDOM.SelectSingleNode(kProperties + QStringLiteral("/DocumentType"));
  if (typeNode.IsNull()) {
    DocumentError(Pass, etDOCTYPE, QString(), QStringLiteral("DocumentType is required for AutoFillReporting"));
    return true;
  }
  const QString text = typeNode.Text().trimmed();
  Pass.OriginalDocumentType = text;
  bool numeric = false;
  const int value = text.toInt(&numeric);
  if (numeric) Pass.DocumentTypeCode = value == 4 || value == 60 || value == 70 ? 50 : value;
  if (text == QLatin1String("?")) {
    Pass.DocumentType = TypeFromFirstLineFlow(Pass);
  } else if (numeric && value >= 0 && value <= 3) {
    Pass.DocumentType = value;
  } else if (numeric && (value == 10 || value == 11)) {
    Pass.DocumentType = 1;
  } else if (numeric && value == 99) {
    AddLogLine(Pass, QStringLiteral("Document type 99 is not processed"));
    Pass.Result = kAutoFillStop;
    return false;
  } else if (numeric && (value == 4 || value == 50 || value == 51 || value == 52 || value == 60 || value == 70)) {
    // The flow of the VAT code decides first, the type code only when there is none. For code 50,
    // a first line whose VATReversed is present and reads as 0 makes a sale; another amount or no
    // element makes a purchase. So "60" without a known flow and with VATReversed "21.00" becomes
    // 1. Each value let in here has code 50, 51 or 52, so this branch leaves the type settled.
    Pass.DocumentType = TypeFromFirstLineFlow(Pass);
    if (Pass.DocumentType == -1) {
      if (Pass.DocumentTypeCode == 50) {
        const TDomNode reversed = Pass.WorkingDOM.SelectSingleNode(kProperties + QStringLiteral("/InvoiceLines[1]/VATReversed"));
        Pass.DocumentType = !reversed.IsNull() && ReadAmount(reversed.Text()) == 0 ? 0 : 1;
      } else if (Pass.DocumentTypeCode == 51) {
        Pass.DocumentType = 0;
      } else if (Pass.DocumentTypeCode == 52) {
        Pass.DocumentType = 1;
      }
    }
  } else {
    DocumentError(Pass, etDOCTYPE, text,
                  QStringLiteral("When AutoFillReporting is used, DocumentType must be 0, 1, 2 or 3."));
  }
  if (Pass.DocumentType >= 0) {
    // The element now holds the settled type: a "70" settled as a purchase leaves DocumentType "1"
    // and OriginalDocumentType "70". A "?" is not numeric, so no original is noted for it.
    typeNode.SetText(QString::number(Pass.DocumentType));
    if (numeric) {
      TDomNode original;
      FindOrAddElement(Pass.WorkingDOM, typeNode.ParentNode(), original, QStringLiteral("OriginalDocumentType"));
      original.SetText(text);
    }
  }
  return true;
}

void ReadSource(TAutoFillPass& Pass) {
  const TDomNode source =
      Pass.WorkingDOM.SelectSingleNode(kProperties + QStringLiteral("/AdditionalDocumentReference[@ReferenceType='SOURCE']"));
  Pass.SourceText = NodeText(source);
  Pass.JDESource = Pass.SourceText == QLatin1String("JDE");
  Pass.SAPFIExtract = Pass.SourceText.contains(QLatin1String("SAP_FI_Extract_V"));
  if (Pass.SAPFIExtract) {
    bool ok = false;
    // The marker is 16 characters long, so "SAP_FI_Extract_V12" leaves "12" and gives version 12;
    // a rest that is no number gives 0.
    const int version = Pass.SourceText.mid(16).trimmed().toInt(&ok);
    Pass.ExtractorVersion = ok ? version : 0;
  }
}

// Party data that SAP documents deliver in their own places.
void CompleteSAPParties(TAutoFillPass& Pass) {
  TDomDocument& dom = Pass.WorkingDOM;
  if (dom.SelectSingleNode(kProperties + QStringLiteral("/CustomerData/VATNumber/VATNumber")).IsNull()) {
    const TDomNode transfer = dom.SelectSingleNode(QStringLiteral("//@TransferVATNumer"));
    TDomNode holder = dom.SelectSingleNode(kProperties + QStringLiteral("/CustomerData/VATNumber"));
    // The transferred number is used only where the nested VATNumber is missing and its outer
    // element exists. CountryVATNumberUsedByCustomer is then replaced even when filled, so that
    // both places carry the same number.
    if (!transfer.IsNull() && !holder.IsNull()) {
      holder.AppendChild(dom.CreateElement(QStringLiteral("VATNumber"))).SetText(transfer.Text());
      TDomNode used = dom.SelectSingleNode(kProperties + QStringLiteral("/CountryVATNumberUsedByCustomer"));
      if (!used.IsNull()) used.SetText(transfer.Text());
    }
  }
  const TDomNode properties = dom.SelectSingleNode(kProperties);
  if (properties.IsNull()) return;
  TDomNode supplierInvoice;
  // The element exists after this call, though it stays empty when there is no reference to take a
  // number from. A number that the document delivered is kept.
  FindOrAddElement(dom, properties, supplierInvoice, QStringLiteral("SupplierInvoiceNumber"));
  if (supplierInvoice.Text().isEmpty()) {
    const TDomNode reference = properties.SelectSingleNode(QStringLiteral("./AdditionalDocumentReference"));
    supplierInvoice.SetText(reference.IsNull() ? QString() : reference.GetAttribute(QStringLiteral("ReferenceDocument")));
  }
}

void CompletePartyCodes(TAutoFillPass& Pass) {
  if (!Pass.IsSAPDocument()) return;
  auto fill = [&](const char* name, const char* value) {
    TDomNode node = Pass.WorkingDOM.SelectSingleNode(QStringLiteral("//") + QLatin1String(name));
    if (!node.IsNull() && node.Text().isEmpty()) node.SetText(QLatin1String(value));
  };
  if (Pass.DocumentType == 0 || Pass.DocumentType == 2) fill("CustomerID", "Customer");
  if (Pass.DocumentType == 1 || Pass.DocumentType == 3) fill("SupplierID", "Supplier");
}

// The VAT numbers that the two companies of an intercompany SAP document use.
void CompleteIntercompanyVATNumbers(TAutoFillPass& Pass) {
  const auto& steps = Steps();
  // The original text is compared because DocumentTypeCode holds 50 for 4, 60 and 70 alike.
  if (!Pass.IsSAPDocument() || Pass.OriginalDocumentType != QLatin1String("70") || !steps.PurchaseAndSaleCountries ||
      !Pass.DataModule)
    return;
  TCountry purchase = laNoCountry, sales = laNoCountry;
  if (!steps.PurchaseAndSaleCountries(Pass, purchase, sales)) return;
  TCompanyStore companies(*Pass.DataModule);
  TCompanyRecordStore records(*Pass.DataModule);
  auto fill = [&](const char* usedPath, const char* partyPath, TCountry country) {
    TDomNode used = Pass.WorkingDOM.SelectSingleNode(kProperties + QLatin1Char('/') + QLatin1String(usedPath));
    if (used.IsNull() || !used.Text().isEmpty()) return;
    const int company =
        companies.GetCompanyID(PathText(Pass, QStringLiteral("//") + QLatin1String(partyPath)), Pass.TransactionDate, -1);
    used.SetText(records.GetCompanyVATNumber(company, country));
  };
  // Each side gets the number for its own country: the supplier that of the sales country, the
  // customer that of the purchase country. Numbers already present are kept.
  fill("CountryVATNumberUsedBySupplier", "SupplierID", sales);
  fill("CountryVATNumberUsedByCustomer", "CustomerID", purchase);
}

// The same for every line (no step of a line changes the dates it is made of): worked out for the
// first line. A date that cannot be read ends the pass there, as it would at any line.
TDateTime ExchangeRateDate(TAutoFillPass& Pass) {
  if (Pass.LinesExchangeRateDate) return *Pass.LinesExchangeRateDate;
  // Each later source overrides the ones before it. With transaction date 2024-03-15, original
  // date 2024-03-10, ExchangeRateDate 2024-03-12 and InvoiceDate 2024-03-01, both settings on give
  // 2024-03-01, only the first gives 2024-03-12, and neither gives 2024-03-10. An empty element
  // leaves the date found so far, so changing the order of these blocks changes the rates used.
  TDateTime date = Pass.TransactionDate;
  if (const TDateTime original = OriginalTransactionDate(Pass); original > 0) date = original;
  if (StoreSetting(rsUseexchangeratedateifavailable) != QLatin1String("0")) {
    const QString text = NodeText(Pass.Places.Find(kProperties + QStringLiteral("/ExchangeRateDate")));
    if (!text.isEmpty()) date = ParseISOOrDottedDate(text);
  }
  if (StoreSetting(rsUseInvoicedateForExchangeRateDate) != QLatin1String("0")) {
    const QString text = NodeText(Pass.Places.Find(kProperties + QStringLiteral("/InvoiceDate")));
    if (!text.isEmpty()) date = ParseISOOrDottedDate(text);
  }
  Pass.LinesExchangeRateDate = date;
  return date;
}

void StartLine(TAutoFillPass& Pass, TAutoFillLine& Line) {
  // Counted before RunLine, so that elements added by the line's steps do not raise the counts.
  Line.ValueExclVATCount = static_cast<int>(Line.LineNode.SelectNodes(QStringLiteral("./ValueExclVAT")).size());
  Line.ValueVATCount = static_cast<int>(Line.LineNode.SelectNodes(QStringLiteral("./ValueVAT")).size());
  Line.VATReversedCount = static_cast<int>(Line.LineNode.SelectNodes(QStringLiteral("./VATReversed")).size());
  Line.Flow = Pass.DocumentType == 0 || Pass.DocumentType == 2 ? QStringLiteral("OUT") : QStringLiteral("IN");
  TDomNode flow;
  FindOrAddElement(Pass.WorkingDOM, Line.LineNode, flow, QStringLiteral("Flow"));
  flow.SetText(Line.Flow);
  Line.ExchangeRateDate = ExchangeRateDate(Pass);
}

// The line steps must come first: they work out the combinations that the second loop walks, and a
// line without combinations runs no combination step. A combination step must not add to or remove
// from that list while it is walked. The first answer other than Continue leaves out all that
// follows, including the remaining combinations and the reporting steps.
TAutoFillStepResult RunLine(TAutoFillPass& Pass, TAutoFillLine& Line) {
  const auto& steps = Steps();
  for (const auto& step : steps.LineSteps)
    if (const auto r = step(Pass, Line); r != TAutoFillStepResult::Continue) return r;
  for (const auto& combination : Line.Combinations)
    for (const auto& step : steps.CombinationSteps)
      if (const auto r = step(Pass, Line, *combination); r != TAutoFillStepResult::Continue) return r;
  for (const auto& step : steps.ReportingSteps)
    if (const auto r = step(Pass, Line); r != TAutoFillStepResult::Continue) return r;
  return TAutoFillStepResult::Continue;
}

// The completed document under the test-file setting: written beside the program, and the user
// asked whether to keep writing them. A file that cannot be written is named with the reason.
void StoreTestFile(TAutoFillPass& Pass) {
  if (StoreSetting(rsStoreAutoFillFilesForTesting) != QLatin1String("1")) return;
  const QString fileName = ProgramFolder() + QStringLiteral("Auto Filled Document.xml");
  QString reason;
  // The text comes from the bound document, not from the working DOM, so FinishPass must bind
  // before it calls this. A failed save is only reported; the result of the pass stays as it is.
  const bool saved = SaveFileAtOnce(fileName, Pass.Document.GetInterface()->OwnerDocument()->XML().toUtf8(), reason);
  const QString failure = QStringLiteral("Test file not saved: cannot write the file \"%1\": %2").arg(fileName, reason);
  if (!saved) LogMessage(failure);
  TMessageDialogRequest request;
  request.Caption = QStringLiteral("Test file");
  request.Text = (saved ? QStringLiteral("Test file saved.") : failure) +
                 QStringLiteral("\n\rDo you wish to save further test files?");
  request.DlgType = mtConfirmation;
  request.Buttons = ButtonSet({mbYes, mbNo});
  request.DefaultButton = mbYes;
  request.ButtonCaptions = {QStringLiteral("&Yes"), QStringLiteral("&No")};
  if (ShowMessageDialog(request) == mrNo)
    if (TReportingSettings* settings = GlobalReportingSettings())
      settings->SetReportingSetting(rsStoreAutoFillFilesForTesting, QStringLiteral("0"));
}

// The end of a completed pass: the document is bound again from the working DOM.
void FinishPass(TAutoFillPass& Pass) {
  const auto& steps = Steps();
  if (steps.MoveIgnoredCurrencySetsToEnd && Pass.WorkingDOM.SelectNodes(kProperties + QStringLiteral("/InvoiceValues")).size() > 3)
    steps.MoveIgnoredCurrencySetsToEnd(Pass);
  const QString latin1 = QStringLiteral("ISO-8859-1");
  Pass.WorkingDOM.SetEncoding(latin1);
  // The completed DOM is bound itself where it reads back from its text unchanged; the binding
  // and FActualDomDoc then hold the one tree.
  const auto bound = ReportingDocumentFromDOM(Pass.WorkingDOM);
  // Set again because the binding may hold a tree of its own instead of sharing the working DOM,
  // and that tree needs the same encoding.
  bound->OwnerDocument()->DOMDocument().SetEncoding(latin1);
  Pass.Document.SetInterface(bound);
  Pass.Document.FActualDomDoc = Pass.WorkingDOM;
  StoreTestFile(Pass);
}

// An early end must not let a document go on that was left as it was loaded: when nothing
// recorded why, it stops without being stored.
int EarlyEnd(TAutoFillPass& Pass) {
  if (Pass.Result == kAutoFillGoOn && !Pass.Document.ErrorsInValidation) {
    AddLogLine(Pass, QStringLiteral("Auto-fill ended before the document was completed; the document is not stored"));
    Pass.Result = kAutoFillStop;
  }
  return Pass.Result;
}

}  // namespace

void AddLineError(TAutoFillPass& Pass, const TAutoFillLine& Line, TErrorType ErrorType, const QString& Tag,
                  const QString& TagValue, const QString& Text, TErrorMessageType MessageType,
                  const QString& ShortText) {
  AddError(Pass.Document, Pass.Log, ErrorType, Tag, TagValue, TAutoFillPass::LinePrefix(Line.LineNumber) + Text,
           MessageType, ShortText.isEmpty() ? Text : ShortText);
}

QString NodeText(const TDomNode& Node) { return Node.IsNull() ? QString() : Node.Text(); }

double ReadAmount(const QString& Text) {
  try {
    return StrToFloatLenient(Text);
  } catch (const Exception&) {
    return 0;
  }
}

QString AmountText(double Value) { return QString::asprintf("%.6f", Value == 0 ? 0.0 : Value); }

void AddLogLine(TAutoFillPass& Pass, const QString& Text) {
  if (Pass.Log) Pass.Log->AddText(Text, DataLog);
}

TDateTime OriginalTransactionDate(TAutoFillPass& Pass) {
  // The optional tells "not looked up yet" from "looked up, nothing found" (0), so a document
  // without the attribute is searched just once. An unreadable text also ends as 0 here, whereas
  // ExchangeRateDate lets a bad date raise.
  if (!Pass.FirstOriginalTransactionDate) {
    TDateTime date = 0;
    const TDomNode original = Pass.Places.Find(QStringLiteral("//TransactionDate/@OriginalTransactionDate"));
    if (!original.IsNull()) {
      try {
        date = ParseISOOrDottedDate(original.Text());
      } catch (const Exception&) {
      }
    }
    Pass.FirstOriginalTransactionDate = date;
  }
  return *Pass.FirstOriginalTransactionDate;
}

// Overwrites the set that a running pass refers to, as AutoFillReporting and RunLine hold a
// reference and no copy. It must therefore not be called while a pass is walking its steps.
void SetAutoFillSteps(const TAutoFillSteps& NewSteps) { Steps() = NewSteps; }

const TAutoFillSteps& AutoFillSteps() { return Steps(); }

int AutoFillReporting(TReportingDocument& Document, int CompanyID, TLog* Log, TEngineWarehouseDataModule* DataModuleToUse) {
  TAutoFillPass pass(Document, CompanyID, Log, DataModuleToUse);
  const auto& steps = Steps();
  Document.SAPIntrastat = false;
  // The working DOM is a copy of the bound document as its text reads back: copied node by node
  // where that gives the same tree, else through the text.
  const auto root = Document.GetInterface();
  if (!root || (!CopyAsReadBack(root->OwnerDocument()->DOMDocument(), pass.WorkingDOM) &&
                !pass.WorkingDOM.LoadXml(root->OwnerDocument()->XML()))) {
    // A load that found no room gives its own reason: the document may be read once there is room.
    pass.WorkingDOM.RaiseWhereOutOfMemory();
    throw Exception(QStringLiteral("The document cannot be read for auto-fill"));
  }
  TDomDocument& dom = pass.WorkingDOM;

  // A document with one of these elements skips all of the completion below: only the hook, when
  // installed, handles it before it is bound again.
  if (!dom.SelectSingleNode(QStringLiteral("//VATReturn | //IntrastatReturn | //Ledger | //CutomerListing | "
                                           "//QuarterlySalesListing | //ExtrastatReturn"))
           .IsNull()) {
    if (steps.PreGeneratedDocument && steps.PreGeneratedDocument(pass) == TAutoFillStepResult::EndPass)
      return EarlyEnd(pass);
    FinishPass(pass);
    return pass.Result;
  }

  TDomNode transactionDate = dom.SelectSingleNode(QStringLiteral("//TransactionDate"));
  // A missing date counts as the current moment; an unreadable one raises. This stands before the
  // line guard, so the exception goes to the caller and is not turned into a finding here.
  pass.TransactionDate = transactionDate.IsNull() ? Now() : ParseISOOrDottedDate(transactionDate.Text());
  if (!transactionDate.IsNull()) {
    TDomNode parent = transactionDate.ParentNode();
    // This must run before a rule changes the transaction date. RedeliverWithTransactionDate
    // carries the value into the new copy, where this check finds it and leaves it alone.
    if (parent.SelectSingleNode(QStringLiteral("./IncomingPostingDate")).IsNull())
      parent.AppendChild(dom.CreateElement(QStringLiteral("IncomingPostingDate")))
          .SetText(FormatDateTime(QStringLiteral("yyyy-mm-dd"), pass.TransactionDate));
  }

  if (!SettleDocumentType(pass)) return EarlyEnd(pass);
  ReadSource(pass);
  pass.SAPDocumentType = NodeText(dom.SelectSingleNode(QStringLiteral("//@SAPDocumentType")));
  if (pass.IsSAPDocument() && steps.SplitDocumentPerCurrency && steps.SplitDocumentPerCurrency(pass)) {
    AddLogLine(pass, QStringLiteral("Document split, due to different currencies"));
    pass.Result = kAutoFillStop;
    return pass.Result;
  }
  if (pass.IsSAPDocument()) CompleteSAPParties(pass);
  // Stops a type that could not be settled, such as "?" with a VAT code of no known flow. The code
  // below relies on 0 to 3: StartLine, for one, treats whatever is not 0 or 2 as incoming.
  if (pass.DocumentType < 0 || pass.DocumentType > 3)
    throw Exception(QStringLiteral("DocumentType has an invalid value: %1").arg(pass.DocumentType));
  CompletePartyCodes(pass);
  CompleteIntercompanyVATNumbers(pass);

  const QString linesPath = kProperties + QStringLiteral("/InvoiceLines");
  if (StoreSetting(rsConsolidateInvoiceLines) == QLatin1String("1") && dom.SelectNodes(linesPath).size() >= 2 &&
      steps.ConsolidateInvoiceLines)
    steps.ConsolidateInvoiceLines(pass);
  const auto lines = dom.SelectNodes(linesPath);
  // The places are looked up from here on: the lines' own steps change none of them behind their
  // back.
  pass.Places.Changed();
  // The first line alone decides this. It picks the error type that a guarded failure carries
  // unless a line brings its own.
  pass.LinesCarryVATCodes = !lines.empty() && !NodeText(lines.front().SelectSingleNode(QStringLiteral("./LineVATCode"))).isEmpty();

  // The line guard: the first failure of a line or of the totals ends the lines with one finding.
  QString guardCode;
  TErrorType guardType = pass.LinesCarryVATCodes ? etTAXCODEUS2 : etTAXCODEUS1;
  try {
    int number = 0;
    for (const TDomNode& node : lines) {
      TAutoFillLine line;
      line.LineNumber = ++number;
      line.LineNode = node;
      line.VATCodeErrorType = guardType;
      guardCode.clear();
      StartLine(pass, line);
      TAutoFillStepResult r;
      try {
        r = RunLine(pass, line);
      } catch (...) {
        // The line object is gone once the outer handler runs, so its VAT code and error type are
        // saved here before the failure is passed on. A failure in StartLine is reported without a
        // VAT code.
        guardCode = line.LineVATCode;
        guardType = line.VATCodeErrorType;
        throw;
      }
      if (r == TAutoFillStepResult::EndPass) return EarlyEnd(pass);
      // A skipped line also arrives here, so what it gathered before SkipLine still counts in the
      // sums. A line that ends the pass adds nothing.
      pass.SumDeductibleVAT += line.LineDeductibleVAT;
      pass.SumNonDeductibleVAT += line.LineNonDeductibleVAT;
      pass.SumVATReversed += line.LineVATReversed;
    }
    for (const auto& step : steps.TotalsSteps)
      if (step(pass) == TAutoFillStepResult::EndPass) return EarlyEnd(pass);
    if (pass.Result == kAutoFillGoOn && steps.RestoreElementOrder) steps.RestoreElementOrder(pass);
  } catch (const std::exception& e) {
    PassOnResourceFailure(e);
    const QString message = QStringLiteral("Unable to check for missing reporting data. ") + ExceptionMessage(e);
    QString shortMessage;
    GetShortErrorMessage(message, shortMessage);
    AddError(Document, Log, guardType, QString(), guardCode, message, etError, shortMessage);
    // The pass does not return here: the steps still to come are left out, but FinishPass binds
    // the working DOM as far as it was completed.
    pass.Result = kAutoFillFailed;
  }
  FinishPass(pass);
  return pass.Result;
}
