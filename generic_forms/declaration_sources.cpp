// Refund, SQL and official-ledger boxes of a generic form declaration.

#include "foundation/date_utils.h"
#include "foundation/log.h"
#include "foundation/number_text.h"
#include "foundation/number_utils.h"
#include "foundation/silent_mode.h"
#include "generic_forms/generic_form_declaration.h"
#include "generic_forms/value_formatting.h"
#include "platform/user_interface.h"
#include "refunds/refund_model.h"
#include "vat_numbers/vat_number_syntax.h"
#include "warehouse/reporting/generic_queries.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QFileInfo>

#include <cmath>

namespace {

// The range test relies on the declaration order of the enum: a text field added between
// fbRefTaxableBasis and fbRefVATDeductibleTotal would be reported as numeric, and a new amount
// field outside that range needs its own test here.
bool IsNumericRefundField(TFormBoxRefundListingField f) {
  return (f >= fbRefTaxableBasis && f <= fbRefVATDeductibleTotal) || f == fbRefDeductionRate || f == fbRefProRata ||
         f == fbRefTotalAmountTotal;
}

// Decides which documents count for a box. GetRefundBoxValue numbers documents and lines by the
// ones that pass here, so a changed filter also shifts the meaning of StartLine. A document of
// type rftNone never passes, and neither does a type the switch does not list.
bool RefundDocumentMatches(const TFormXMLDataDetailsBoxContentRefund& c, const TRefundDocument& d) {
  switch (d.RefundDocumentType) {
    case rftInvoice: case rftSimplifiedInvoice: return c.IncludeInvoices;
    case rftImportDocument: return c.IncludeImportDocuments;
    case rftNone: return false;
  }
  return false;
}

// Only the last suffix of the name is looked at, without regard to case, so "scan.PDF" gives
// application/pdf. Any other suffix, or none, gives an empty string, which leaves the box empty.
QString MimeType(const QString& fileName) {
  const QString ext = QFileInfo(fileName).suffix().toLower();
  if (ext == QLatin1String("pdf")) return QStringLiteral("application/pdf");
  if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return QStringLiteral("image/jpeg");
  if (ext == QLatin1String("tif") || ext == QLatin1String("tiff")) return QStringLiteral("image/tiff");
  if (ext == QLatin1String("zip")) return QStringLiteral("application/zip");
  return QString();
}

// Column types missing from this list are handled as text or dates by GetSQLBoxValue: they get no
// number formatting, no "0" for an empty cell and no formula value.
bool IsNumericColumn(TFieldType t) {
  switch (t) {
    case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftLargeint: case ftLongWord: case ftShortint: case ftByte:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Works in two modes. Without repetition the loop walks documents and StartLine is the ordinal of
// a matching document. With RepeatingBox it walks the combined lines of all documents: StartLine
// picks the matching document and RepeatCount the line within it. Value stays empty when there is
// no listing or nothing is found, while IsNumeric is set in every case.
void TGenericFormDeclaration::GetRefundBoxValue(TFormXMLDataDetailsBoxContentRefund* c, bool& IsNumeric, QString& Value) {
  Value.clear();
  IsNumeric = IsNumericRefundField(c->BoxType);
  c->IsNumeric = IsNumeric;
  const TRefundListing* l = fRefundListing;
  if (!l) return;
  int n = 0;
  int target = c->StartLine;
  int rangeEnd = c->EndLine;
  const bool repeating = c->RepeatingBox;
  // Converts document and repeat number into one position among the lines of matching documents.
  // With matching documents of 3 and 2 lines, StartLine 2 and RepeatCount 1, the first document
  // brings target to 3 and the second adds 1, so target is 4; HasMoreLines is true because 1 < 2.
  if (repeating) {
    c->HasMoreLines = false;
    int matching = 0;
    target = c->RepeatCount;
    bool found = false;
    for (int j = 1; j <= l->GetNumberOfDocuments(); ++j) {
      const TRefundDocument* d = l->GetRefundDocument(j);
      if (!RefundDocumentMatches(*c, *d)) continue;
      ++matching;
      // Drops the preset RepeatCount before adding up, so that it is not counted twice.
      if (matching == 1) target = 0;
      if (matching < c->StartLine) {
        target += d->LineCount();
      } else if (matching == c->StartLine) {
        target += 1 + c->RepeatCount - 1;
        c->HasMoreLines = c->RepeatCount < d->LineCount();
        found = true;
        break;
      }
    }
    // StartLine lies beyond the last matching document. HasMoreLines was already set to false, so
    // a caller that repeats on it stops here.
    if (!found) return;
    n = l->GetNumberOfCombinedLines();
    rangeEnd = target;
  } else {
    n = l->GetNumberOfDocuments();
  }
  const bool sums = c->OnlyShowSum || c->OnlyShowCount;
  double sum = 0;
  int count = 0;
  int i = 0;
  for (int j = 1; j <= n; ++j) {
    // j is a combined line number in repeating mode and a document number otherwise, so document
    // and line must be fetched by the accessor pair that belongs to the mode.
    const TRefundDocument* d = repeating ? l->GetRefundDocumentFromLineNr(j) : l->GetRefundDocument(j);
    // Without repetition the line fields come from the first line of the document. A document
    // without lines gives null, which is why each line field below tests line first.
    const TRefundLine* line = repeating ? l->GetRefundLine(j) : (d->LineCount() > 0 ? d->GetLine(1) : nullptr);
    const bool matches = d && RefundDocumentMatches(*c, *d);
    if (matches) {
      // i counts matching entries only, while j counts them all. Positions such as StartLine,
      // rangeEnd and target are compared with i.
      ++i;
      // An end of -1 leaves the range open. With StartLine 2, EndLine 3 and amounts 10, 20, 30 and
      // 40, the sum is 50 and the count 2.
      if (sums && c->StartLine <= i && (rangeEnd == -1 || i <= rangeEnd) && line) {
        sum += c->BoxType == fbRefTaxableBasis ? line->TaxableBasis : (c->BoxType == fbRefVAT ? line->VAT : line->DeductibleVAT);
        ++count;
        // Value is rewritten at each step, so the last entry in the range leaves the final result,
        // and a range without entries leaves it empty instead of 0. When both flags are set, the
        // sum wins over the count.
        if (c->OnlyShowSum) FormatNumber(c, Value, sum);
        else Value = QString::number(count);
      }
    }
    const int wanted = repeating ? target : c->StartLine;
    if (!sums && matches && wanted == i && d) {
      auto num = [&](double v) {
        QString t;
        FormatNumber(c, t, v);
        return t;
      };
      switch (c->BoxType) {
        case fbRefRefundCountry: Value = CountryToCode(d->RefundCountry); break;
        case fbRefSupplierInvoiceNumber: Value = d->SupplierInvoiceNumber; break;
        case fbRefSupplierName: Value = d->SupplierName; break;
        case fbRefSupplierAddress: Value = QStringLiteral("%1 %2").arg(d->SupplierAddress, d->SupplierAddress_Nr).trimmed(); break;
        case fbRefSupplierAddressStreet: Value = d->SupplierAddress.trimmed(); break;
        case fbRefSupplierAddressHouseNumber: Value = d->SupplierAddress_Nr.trimmed(); break;
        case fbRefSupplierAddressZip: Value = d->SupplierAddress_Zip.trimmed(); break;
        case fbRefSupplierAddressCity: Value = d->SupplierAddress_City.trimmed(); break;
        case fbRefSupplierAddressPOBox: Value = d->SupplierAddress_POBox.trimmed(); break;
        case fbRefSupplierAddressFull:
          Value = QStringLiteral("%1 %2 %3 %4").arg(d->SupplierAddress, d->SupplierAddress_Nr, d->SupplierAddress_Zip, d->SupplierAddress_City).trimmed();
          break;
        case fbRefSupplierVATNumber: Value = NormalizeVATNumber(d->SupplierVATNumber, false); break;
        case fbRefSupplierTaxNumber: Value = NormalizeVATNumber(d->SupplierTaxNumber, false); break;
        case fbRefSupplierTaxNumberCountry: Value = d->SupplierTaxNumberCountry; break;
        case fbRefSupplierCountry: Value = CountryToCode(d->SupplierCountry); break;
        case fbRefInvoiceDate: FormatDateValue(c->Parameter, Value, d->InvoiceDate); break;
        case fbRefInvoiceNumber: Value = d->InvoiceNumber; break;
        case fbRefTaxableBasis: if (line) Value = num(line->TaxableBasis); break;
        case fbRefVAT: if (line) Value = num(line->VAT); break;
        case fbRefVATAmount: if (line) Value = num(line->VATAmount); break;
        case fbRefVATDeductible: if (line) Value = num(line->DeductibleVAT); break;
        case fbRefTaxableBasisTotal: Value = num(d->TotalTaxBasis()); break;
        case fbRefVATAmountTotal: Value = num(d->TotalVATAmount()); break;
        case fbRefVATDeductibleTotal: Value = num(d->TotalDeductible()); break;
        case fbRefTotalAmountTotal: Value = num(d->TotalTaxBasis() + d->TotalVATAmount()); break;
        case fbRefCurrency: Value = CurrencyToCode(d->Currency); break;
        case fbRefDeductionRate: if (line) Value = num(line->PercentageDeductibleVAT); break;
        case fbRefNatureOfItem: if (line) Value = line->NatureOfItem; break;
        case fbRefVATCode: if (line) Value = line->VATCode; break;
        case fbRefDescription: if (line) Value = line->Description; break;
        case fbRefNatureOfItem_Formatted: if (line) Value = FormatNatureOfItem(line->NatureOfItem); break;
        case fbRefNatureOfItem_MainCode: if (line) Value = GetNatureOfItemMainCode(line->NatureOfItem); break;
        case fbRefNatureOfItem_SubCode: if (line) Value = GetNatureOfItemSubCode(line->NatureOfItem); break;
        case fbRefNatureOfItem_SubSubCode: if (line) Value = GetNatureOfItemSubSubCode(line->NatureOfItem); break;
        case fbRefSupplierVATNumberIssuedBy: Value = d->SupplierVATNumberIssuedBy; break;
        // Parameter may hold labels separated by "|", and the ordinal of the document type selects
        // one counted from 1: ordinal 2 with "A | B" gives "B". An ordinal beyond the labels is
        // written as a number. Reordering the enum would therefore change what existing forms
        // print.
        case fbRefRefundDocumentType: {
          QStringList items;
          for (const QString& s : c->Parameter.split(QLatin1Char('|'))) items.append(s.trimmed());
          const int k = static_cast<int>(d->RefundDocumentType);
          Value = (d->RefundDocumentType == rftNone || k > items.size()) ? QString::number(k) : items[k - 1];
          break;
        }
        // The line number counts skipped entries as well, the sequence number below does not. If
        // the first entry is filtered out, the second one has line number 2 and sequence number 1.
        case fbRefLineNumber: Value = QString::number(j); break;
        case fbRefSequenceNumber: Value = QString::number(i); break;
        case fbRefAttachedDocumentFileName: if (line) Value = line->AttachmentFileName; break;
        case fbRefAttachedDocumentFileExtension: if (line) Value = MimeType(line->AttachmentFileName); break;
        case fbRefAttachedDocumentDescription: if (line) Value = line->AttachmentDescription; break;
        case fbRefLanguage:
          if (line) Value = line->DescriptionLanguage.isEmpty() ? QStringLiteral("en") : line->DescriptionLanguage.toLower();
          break;
        case fbRefImportDocumentNumber: if (line) Value = line->ImportDocumentNumber; break;
        case fbRefImportReferenceInformation: if (line) Value = line->ImportReferenceInformation; break;
        case fbRefImportReferenceNumber:
          if (line) Value = line->ImportDocumentNumber.trimmed().isEmpty() ? line->ImportReferenceInformation : line->ImportDocumentNumber.trimmed();
          break;
        case fbRefImportDocNr_Or_InvoiceNr:
          Value = d->RefundDocumentType == rftImportDocument ? (line ? line->ImportDocumentNumber : QString()) : d->InvoiceNumber;
          break;
        case fbRefProRata:
          if (line) {
            Value = num(line->ProRata);
            // Tests the formatted text, not the stored rate, so whatever would be written as 100
            // is blanked unless the box asks to show it.
            if (StrToFloatLenient(Value) == 100 && !c->ShowProRataIf100Percent) Value.clear();
          }
          break;
        case fbRefFileCreationDate: if (line) FormatDateValue(c->Parameter, Value, line->FileCreationDate); break;
        case fbRefFixedValue: Value = c->Parameter; break;
      }
      // The flag is only raised here, never lowered, so one filled box is enough to mark the line
      // as drawn.
      if (!Value.isEmpty()) LineValuesDrawn = true;
      if (c->TriggersNewPage && i < n) DuplicatePage = 1;
      break;
    }
    if (rangeEnd != -1 && i > rangeEnd && !repeating) break;
  }
}

// The first box that uses a data source loads the whole result into GenericSQLBuffers as text;
// later boxes with the same index read from that buffer. Paging and field triggers are then
// decided on the cell as stored, and only after that is the value formatted and recorded for
// formulas and text.
void TGenericFormDeclaration::GetSQLBoxValue(TFormXMLDataDetailsBoxContentSQL* c, bool& IsNumeric, QString& Value, bool Raw) {
  Value.clear();
  IsNumeric = false;
  if (!FormXMLDataDetails) return;
  auto found = GenericSQLBuffers.find(c->Datasource);
  if (found == GenericSQLBuffers.end()) {
    const QStringList& sources = FormXMLDataDetails->DataSources();
    try {
      TEngineWarehouseDataModule* module = ProfileDataModule();
      // Thrown inside the try block on purpose of one error path: the handler below turns it into
      // a finding and a message, as it does for a failing query.
      if (!module) throw Exception(QStringLiteral("No warehouse is open for the data sources of this form"));
      if (c->Datasource < 0 || c->Datasource >= sources.size()) {
        throw Exception(QStringLiteral("The form has no data source %1").arg(c->Datasource));
      }
      const int user = faUser->CompanyID();
      const TDateTime start = faUser->StartDate, end = faUser->EndDate;
      // The module is shared: the handler that answers the user fields is set only while the
      // statements are opened.
      TGenericQueries queries(*module);
      // The handler captures this, so it has to be removed on the normal path and on the exception
      // path alike. Left in place, the shared module could call into a declaration that no longer
      // exists.
      module->OnAskForValue = [this](const QString& n, QString& v) { GetUserFieldValue(n, v); };
      TWarehouseQuery* query = nullptr;
      try {
        queries.BufferGenericQueries(sources, user, start, end);
        query = queries.GetGenericQuery(sources[c->Datasource], user, start, end);
      } catch (...) {
        module->OnAskForValue = nullptr;
        throw;
      }
      module->OnAskForValue = nullptr;
      auto buffer = std::make_unique<TGenericSQLBuffer>();
      // The fixed notation depends on the validity date of the form, not on the period of the
      // return. Without FormXMLDetails, floats keep the text that the field itself gives.
      const bool fixedFloats = FormXMLDetails && FormXMLDetails->DeclarationValidFromDate >= EncodeDate(2014, 1, 1);
      const int fields = query->FieldCount();
      // Cells are gathered per column instead of per row, because a box asks for one column by
      // name and then indexes it by row.
      std::vector<QStringList> columns(static_cast<std::size_t>(fields));
      std::vector<TFieldType> types;
      for (int f = 0; f < fields; ++f) types.push_back(query->Fields(f).DataType());
      query->First();
      for (int r = 0; r < query->RecordCount(); ++r, query->Next()) {
        for (int f = 0; f < fields; ++f) {
          const TADOField field = query->Fields(f);
          const TFieldType type = types[static_cast<std::size_t>(f)];
          QString cell;
          if (field.IsNull()) {
            cell.clear();
          } else if (type == ftFloat && fixedFloats) {
            cell = FormatFixed(field.AsFloat(), 6);
          } else if (type == ftDate || type == ftDateTime) {
            // Dates are kept as their whole day number and the time is dropped: 45000.75 becomes
            // "45000". The formatting step further down relies on this and converts the text back
            // to a number.
            cell = QString::number(std::floor(field.AsDateTime()), 'f', 0);
          } else {
            cell = field.AsString();
          }
          columns[static_cast<std::size_t>(f)].append(cell);
        }
      }
      for (int f = 0; f < fields; ++f) {
        // Upper-case keys make the lookup by FieldName independent of case. If two columns have
        // names that differ only in case, the later one replaces the earlier.
        const QString key = query->Fields(f).FieldName().toUpper();
        buffer->FieldTypes.insert_or_assign(key, types[static_cast<std::size_t>(f)]);
        buffer->FieldList.insert_or_assign(key, std::move(columns[static_cast<std::size_t>(f)]));
      }
      // The buffer is stored only once it is complete. After a failure nothing is cached, so the
      // next box on this data source runs the query again and reports its own finding.
      found = GenericSQLBuffers.emplace(c->Datasource, std::move(buffer)).first;
    } catch (const std::exception& e) {
      const QString reason = QString::fromUtf8(e.what());
      const QString message = fGenericXMLFormFileName + QStringLiteral("\r\nInvalid query in Box: ") + c->BoxID +
                              QStringLiteral("\r\n") + reason;
      AddFinding(QStringLiteral("Error: box %1: invalid query: %2").arg(c->BoxID, reason));
      // The finding is added in both modes; silent mode only replaces the dialog, which would
      // otherwise wait for a user, by a log entry.
      if (SilentMode()) {
        LogMessage(message);
      } else {
        TMessageDialogRequest request;
        request.Text = message;
        request.DlgType = mtError;
        ShowMessageDialog(request);
      }
      return;
    }
  }
  const TGenericSQLBuffer& buffer = *found->second;
  const QString column = c->FieldName.toUpper();
  const auto typed = buffer.FieldTypes.find(column);
  // An unknown column name leaves the box empty without a finding.
  if (typed == buffer.FieldTypes.end()) return;
  const TFieldType type = typed->second;
  // Needs no check for a missing entry, since FieldTypes and FieldList are filled together under
  // the same keys.
  const QStringList& cells = buffer.FieldList.find(column)->second;
  const int rows = static_cast<int>(cells.size());
  const bool numeric = IsNumericColumn(type);
  c->IsNumeric = numeric;
  if (c->StartLine >= 1 && c->StartLine <= rows) {
    Value = cells[c->StartLine - 1];
  } else {
    // A row outside the result still yields "0" for a numeric column, except in PDF output, where
    // the box stays empty unless DrawWhenZero fills it below.
    Value = numeric && GetDeclarationOutputType() != gfotPDF ? QStringLiteral("0") : QString();
  }
  if (numeric) {
    IsNumeric = true;
    if (Value.isEmpty() && c->DrawWhenZero) Value = QStringLiteral("0");
  }
  // StartLine counts from 1, so a smaller value than rows means that data is left for a further
  // page. LastJumpLine remembers how far this page got.
  if (c->TriggersNewPage && c->StartLine < rows) {
    LastJumpLine = c->StartLine;
    DuplicatePage = 1;
  }
  if (c->FieldTrigger) {
    // Index StartLine is the row after the current one, because the list counts from 0. On the
    // last row the value is compared with itself, so no trigger fires. With cells A, A, B and
    // StartLine 2, A meets B: DuplicatePage becomes 2 and, from a LastJumpLine of 0, 2 lines are
    // jumped.
    const QString next = c->StartLine >= 0 && c->StartLine < rows ? cells[c->StartLine] : Value;
    if (next != Value) {
      DuplicatePage = 2;
      TempLinesToJumpOnFieldTrigger = c->StartLine - LastJumpLine;
      LastJumpLine = c->StartLine;
    }
  }
  // Comes after the page triggers so that an empty cell can still cause a new page. No formula or
  // text value is recorded for it.
  if (Value.isEmpty()) return;
  LineValuesDrawn = true;
  const QString& f = c->Param_DateFormat;
  // A date column with no format, or with an underscore as the second character of its format,
  // skips this branch and keeps the plain day number as its text. Raw output ignores the box's
  // format and uses yyyy-mm-dd.
  if ((type == ftDate || type == ftDateTime) && !f.isEmpty() && (f.size() == 1 || f[1] != QLatin1Char('_'))) {
    FormatDateValue(Raw ? QStringLiteral("yyyy-mm-dd") : f, Value, StrToFloatLenient(Value));
  } else if ((type == ftString || type == ftMemo || type == ftFixedChar || type == ftWideString) &&
             f.toUpper() == QLatin1String("IT_UNICODE")) {
    const QString state = CodeToItalianStateCode(Value);
    if (!state.isEmpty()) Value = state;
  } else if (numeric) {
    // Formatting precedes parsing, so formulas work with the number as written in the box. The
    // text is read with the box's own decimal separator first and with the default one after that.
    FormatNumberText(c, Value, Value);
    double v = 0;
    if (TryStrToFloat(Value, v, c->DecimalSeparatorToUse) || TryStrToFloat(Value, v)) {
      SetFormulaValue(c->BoxID, v);
      // Applied after SetFormulaValue, so formulas keep the sign: -12.5 is recorded as -12.5 but
      // shown as 12.5.
      if (c->AbsoluteValue) Value = GeneralNumberText(std::fabs(v));
    }
  }
  SetTextValue(c->BoxID, Value);
}

int TGenericFormDeclaration::GetLedgerRowCount() const {
  if (!XMLOfficialLedgerDomDocument) return 0;
  return static_cast<int>(XMLOfficialLedgerDomDocument->SelectNodes(QStringLiteral("*/Data/LineData/Lines")).size());
}

// A ColumnID takes precedence; without one, Column is the position of the child node counted from
// 1. Apostrophes are removed from the ID because it stands between apostrophes in the XPath
// expression and would end the literal early. A missing row or cell adds a finding and returns an
// empty string, so callers go on.
QString TGenericFormDeclaration::LedgerCell(const TDomNode& RowNode, int Row, const QString& ColumnID, int Column) {
  TDomNode cell;
  if (!RowNode.IsNull()) {
    cell = ColumnID.isEmpty() ? RowNode.ChildAt(Column - 1)
                              : RowNode.SelectSingleNode(QStringLiteral("Value[@ColumnID='%1']").arg(QString(ColumnID).remove(QLatin1Char('\''))));
  }
  if (cell.IsNull()) {
    AddFinding(QStringLiteral("Error: the official ledger has no cell in row %1 for column %2")
                   .arg(Row)
                   .arg(ColumnID.isEmpty() ? QString::number(Column) : ColumnID));
    return QString();
  }
  return cell.Text();
}

// Handles three cases in one loop: the row number, the sum of a range and the cell of a single
// row. Amounts and row numbers then pass through FormatVATBoxValue and are recorded with
// SetDrawnValue; dates and other text are returned as they stand after the loop.
void TGenericFormDeclaration::GetOfficialLedgerBoxValue(TFormXMLDataDetailsBoxContentOfficialLedger* c, bool& IsNumeric,
                                                        QString& Value, bool Raw) {
  Value.clear();
  const bool numeric = c->ColumnFieldsType == cftAmount || c->ColumnFieldsType == cftRowNumber;
  IsNumeric = numeric;
  c->IsNumeric = numeric;
  const int n = GetLedgerRowCount();
  const TDomNode rows = n > 0 ? XMLOfficialLedgerDomDocument->SelectSingleNode(QStringLiteral("*/Data/LineData")) : TDomNode();
  // Row i is the row list's child node at place i - 1: the children are listed once.
  const std::vector<TDomNode> rowNodes = rows.ChildNodes();
  double sum = 0;
  for (int i = 1; i <= n; ++i) {
    if (c->ColumnFieldsType == cftRowNumber) {
      // Overwritten on each pass, so the last row visited remains: with 5 rows, an EndLine of 3
      // gives 3 and an EndLine of -1 gives 5.
      Value = QString::number(i);
    } else {
      const TDomNode row = i <= static_cast<int>(rowNodes.size()) ? rowNodes[static_cast<std::size_t>(i - 1)] : TDomNode();
      const QString cell = LedgerCell(row, i, c->ColumnID, c->ColumnNumber);
      if (c->OnlyShowSum) {
        if (i >= c->StartLine && (c->EndLine == -1 || i <= c->EndLine)) {
          try {
            // An amount that cannot be read adds a finding and leaves the sum unchanged, so one
            // bad cell does not stop the box.
            sum += StrToFloatLenient(cell);
          } catch (const EConvertError&) {
            AddFinding(QStringLiteral("Error: box %1: the ledger amount \"%2\" in row %3 is not a number").arg(c->BoxID, cell).arg(i));
          }
        }
        FormatNumber(c, Value, sum);
      } else if (i == c->StartLine) {
        if (c->ColumnFieldsType == cftAmount) {
          FormatNumberText(c, cell, Value);
        } else if (c->ColumnFieldsType == cftDate) {
          try {
            FormatDateValue(c->DateFormat, Value, StrToDateTimeByFormat(cell, QStringLiteral("yyyy-mm-dd")));
          } catch (const EConvertError&) {
            // Text that is not in yyyy-mm-dd form is shown unchanged instead of being dropped.
            Value = cell;
          }
        } else {
          Value = cell;
        }
        if (c->TriggersNewPage && i < n) DuplicatePage = 1;
        break;
      }
    }
    if (c->EndLine != -1 && i >= c->EndLine) break;
  }
  // The text is turned back into a number because FormatVATBoxValue takes a double. Text that
  // cannot be converted counts as 0.
  if (numeric) {
    double v = 0;
    try {
      v = StrToFloatLenient(Value);
    } catch (const EConvertError&) {
      v = 0;
    }
    QString written;
    FormatVATBoxValue(c, Raw, written, v);
    Value = written;
    try {
      // Records the number read back from the written text, so what other code gets agrees with
      // the box, including any rounding done by the formatting.
      SetDrawnValue(c->BoxID, StrToFloatLenient(Value));
    } catch (const EConvertError&) {
      SetDrawnValue(c->BoxID, 0);
    }
  }
}
