/*
 * Computes totals, finds documents and lines by number, and copies refund data between its stored
 * and its editable form. Lines and documents are kept in vectors counted from 0, while callers use
 * numbers from 1; the lookups translate between the two. A listing has no list of all its lines:
 * combined line numbers are worked out by adding up the line counts document by document, so they
 * shift when a document or line is added earlier on. The editable document is built from a stored
 * one with supplier records fetched through the master-data interface.
 */
#include "refunds/refund_model.h"

#include "foundation/number_text.h"
#include "foundation/number_utils.h"
#include "platform/exception.h"

#include <algorithm>

namespace {

[[noreturn]] void IndexError(int Index) {
  throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

// Conversion is strict, so a code too short to have characters at this position raises just as
// letters do.
int CodePart(const QString& Code, int Position) { return StrToInt(Code.mid(Position, 2)); }

}  // namespace

// Both derived line classes copy through this method, so a field added to the base class must be
// added here or it is lost in every copy.
void TRefundLineBase::Assign(const TRefundLineBase& Source) {
  NatureOfItem = Source.NatureOfItem;
  TaxableBasis = Source.TaxableBasis;
  VAT = Source.VAT;
  VATCode = Source.VATCode;
  DeductibleVAT = Source.DeductibleVAT;
  Description = Source.Description;
  ImportDocumentNumber = Source.ImportDocumentNumber;
  ImportReferenceInformation = Source.ImportReferenceInformation;
  ProRata = Source.ProRata;
  PercentageDeductibleVAT = Source.PercentageDeductibleVAT;
}

void TRefundLine::Assign(const TRefundLine& Source) {
  TRefundLineBase::Assign(Source);
  DeductionRate = Source.DeductionRate;
  ID = Source.ID;
  AttachmentFileName = Source.AttachmentFileName;
  DescriptionLanguage = Source.DescriptionLanguage;
  AttachmentDescription = Source.AttachmentDescription;
  RefundingCountry = Source.RefundingCountry;
  FileCreationDate = Source.FileCreationDate;
  VATAmount = Source.VATAmount;
}

double TRefundDocumentBase::TotalTaxBasis() const {
  double sum = 0;
  for (const auto& l : lines_) sum += l->TaxableBasis;
  return sum;
}

TRefundLineBase* TRefundDocumentBase::GetLineBase(int Index) const {
  // The range is tested before the cast, which would turn a negative index into a huge unsigned
  // one.
  if (Index < 1 || Index > LineCount()) IndexError(Index);
  return lines_[static_cast<std::size_t>(Index - 1)].get();
}

bool TRefundDocumentBase::ThresholdReached(TCurrency Currency, TDateTime DocumentDate, const TToEURRate& ToEURRate) const {
  // A document without lines never reaches a threshold, and returning here also means it needs no
  // exchange rate.
  if (lines_.empty()) return false;
  bool fuel = false;
  for (const auto& l : lines_) {
    // One fuel line is enough to lower the limit for the total of the whole document, the other
    // lines included.
    if (CodePart(l->NatureOfItem, 0) == 1) fuel = true;
  }
  double total = TotalTaxBasis();
  if (Currency != cuEUR) {
    if (!ToEURRate) {
      throw Exception(QStringLiteral("No exchange rate to EUR for ") + CurrencyToCode(Currency) +
                      QStringLiteral(": the refund threshold cannot be checked"));
    }
    total *= ToEURRate(Currency, DocumentDate);
  }
  // Reaching the limit exactly counts: a total of 2000 at a rate of 0.5 is 1000 EUR and passes
  // without fuel.
  return total >= (fuel ? 250.0 : 1000.0);
}

double TRefundDocument::TotalVATAmount() const {
  double sum = 0;
  // The cast holds because AddLine of this class accepts only TRefundLine; VATAmount does not
  // exist in the base class.
  for (const auto& l : lines_) sum += static_cast<const TRefundLine*>(l.get())->VATAmount;
  return sum;
}

double TRefundDocument::TotalDeductible() const {
  double sum = 0;
  for (const auto& l : lines_) sum += l->DeductibleVAT;
  return sum;
}

TRefundDocument* TRefundListing::GetRefundDocument(int Index) const {
  if (Index < 1 || Index > GetNumberOfDocuments()) IndexError(Index);
  return fRefundDocuments[static_cast<std::size_t>(Index - 1)].get();
}

int TRefundListing::GetNumberOfCombinedLines() const {
  int n = 0;
  for (const auto& d : fRefundDocuments) n += d->LineCount();
  return n;
}

TRefundLine* TRefundListing::GetRefundLine(int Index) const {
  int before = 0;
  for (const auto& d : fRefundDocuments) {
    if (before + d->LineCount() >= Index) {
      if (Index - before < 1) IndexError(Index);
      return d->GetLine(Index - before);
    }
    before += d->LineCount();
  }
  return nullptr;
}

TRefundDocument* TRefundListing::GetRefundDocumentFromLineNr(int Index) const {
  int before = 0;
  for (const auto& d : fRefundDocuments) {
    const int after = before + d->LineCount();
    // A document covers the numbers above before up to and including after, so one without lines
    // never matches. Unlike GetRefundLine, an index below 1 gives null here.
    if (before < Index && after >= Index) return d.get();
    before = after;
  }
  return nullptr;
}

std::vector<int> TRefundListing::GetParentFileIDList() const {
  std::vector<int> ids;
  for (const auto& d : fRefundDocuments) {
    if (std::find(ids.begin(), ids.end(), d->ParentFileID) == ids.end()) ids.push_back(d->ParentFileID);
  }
  return ids;
}

TManualRefundDocumentLine::TManualRefundDocumentLine(const TRefundLine& RefundLine) {
  TRefundLineBase::Assign(RefundLine);
  Language = CodeToLanguage(RefundLine.DescriptionLanguage);
  // The rate is derived, as the stored line has none: VAT 21 on a basis of 100 gives 21. A zero
  // basis gives 0 to avoid the division.
  VATRate = RefundLine.TaxableBasis != 0 ? RoundToDecimals(RefundLine.VAT / RefundLine.TaxableBasis * 100, 4) : 0;
}

void TManualRefundDocumentLine::Assign(const TManualRefundDocumentLine& Source) {
  TRefundLineBase::Assign(Source);
  Language = Source.Language;
  VATRate = Source.VATRate;
}

void TManualRefundDocumentLine::Clear() {
  VATCode.clear();
  NatureOfItem.clear();
  Description.clear();
  ImportDocumentNumber.clear();
  ImportReferenceInformation.clear();
  TaxableBasis = VAT = DeductibleVAT = PercentageDeductibleVAT = 0;
  Language = taNederlands;
}

TManualRefundDocument::TManualRefundDocument()
    : Supplier(std::make_unique<TCompanies>()), SupplierVATNumber(std::make_unique<TVATNumbers>()) {}

TManualRefundDocument::TManualRefundDocument(const TRefundDocument& RefundDocument, int DocumentReporterID,
                                             IRefundMasterData& MasterData) {
  // The reporter must exist, since its record is read without a null test.
  ReporterID = MasterData.GetCompany(DocumentReporterID)->Code;
  ReporterCountry = RefundDocument.RefundCountry;
  RefundingCountry = RefundDocument.RefundingCountry;
  TransactionDate = RefundDocument.TransactionDate;
  // The supplier code takes precedence and is looked up for the transaction date within the
  // reporter's namespace. Only without a code does the VAT number decide, and then Supplier may be
  // null, which is why -1 stands in for its ID below.
  if (!RefundDocument.SupplierCode.isEmpty()) {
    Supplier = MasterData.GetCompany(
        MasterData.GetCompanyID(RefundDocument.SupplierCode, RefundDocument.TransactionDate, DocumentReporterID));
  } else {
    Supplier = MasterData.GetCompanyByVATNumber(RefundDocument.SupplierVATNumber);
  }
  SupplierVATNumber = MasterData.GetVATNumber(Supplier ? Supplier->ID : -1, RefundDocument.SupplierVATNumber);
  InvoiceDate = RefundDocument.InvoiceDate;
  SupplierInvoiceNumber = RefundDocument.SupplierInvoiceNumber;
  Currency = RefundDocument.Currency;
  DocumentType = RefundDocument.RefundDocumentType;
  // The stored InvoiceNumber becomes the document's own number; the supplier's number is kept
  // apart in SupplierInvoiceNumber.
  OwnDocumentNumber = RefundDocument.InvoiceNumber;
  DocumentFileName = RefundDocument.DocumentFileName;
  DocumentDescription = RefundDocument.DocumentDescription;
  ParentFileID = RefundDocument.ParentFileID;
  for (int i = 1; i <= RefundDocument.LineCount(); ++i) {
    AddLine(std::make_unique<TManualRefundDocumentLine>(*RefundDocument.GetLine(i)));
  }
}

QString GetNatureOfItemMainCode(const QString& Code) { return QString::number(CodePart(Code, 0)); }
QString GetNatureOfItemSubCode(const QString& Code) { return QString::number(CodePart(Code, 2)); }
QString GetNatureOfItemSubSubCode(const QString& Code) { return QString::number(CodePart(Code, 4)); }

QString FormatNatureOfItem(const QString& Code) {
  // All three parts are converted before any is tested, so a bad last part raises even where the
  // result would be empty.
  const int a = CodePart(Code, 0), b = CodePart(Code, 2), c = CodePart(Code, 4);
  if (b != 0 && c != 0) return QStringLiteral("%1.%2.%3").arg(a).arg(b).arg(c);
  if (b != 0) return QStringLiteral("%1.%2").arg(a).arg(b);
  return QString();
}
