#include "warehouse/store/sap_ledger_conversion.h"

#include "foundation/number_utils.h"
#include "foundation/xml_text.h"
#include "platform/exception.h"
#include "sql/query_field.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

struct TSAPFieldInfo {
  TSAPField Field;
  const char* Table;
  const char* Column;
};

constexpr TSAPFieldInfo kFields[] = {
    {bkpfCoCd, "SAPBKPF", "CoCd"},
    {bkpfPostingDate, "SAPBKPF", "Pstng Date"},
    {bkpfRepDate, "SAPBKPF", "Rep  Date "},
    {bkpfDocumentNo, "SAPBKPF", "DocumentNo"},
    {bkpfDocumentDate, "SAPBKPF", "Doc  Date "},
    {bkpfFiscalYear, "SAPBKPF", "Year"},
    {bkpfLocCurr, "SAPBKPF", "LCurr"},
    {bkpfLocCurr2, "SAPBKPF", "LCur2"},
    {bkpfTaxCurr, "SAPBKPF", "Crcy"},
    {bkpfDocType, "SAPBKPF", "Doc  Type"},
    {bsetTaxCode, "SAPBSET", "Tx"},
    {bsetLCTaxBaseAmount, "SAPBSET", "LC tax base amount"},
    {bsetLC2TaxBaseAmount, "SAPBSET", "LC 2 tax base"},
    {bsetLCTaxAmount, "SAPBSET", "LC tax amount"},
    {bsetLC2TaxAmount, "SAPBSET", "LC 2 tax amount"},
    {bsetCoCd, "SAPBSET", "CoCd"},
    {bsetDocumentNo, "SAPBSET", "DocumentNo"},
    {bsetFiscalYear, "SAPBSET", "Year"},
    {bsetDebetCredit, "SAPBSET", "D C"},
    {bsegCoCd, "SAPBSEG", "CoCd"},
    {bsegDocumentNo, "SAPBSEG", "DocumentNo"},
    {bsegFiscalYear, "SAPBSEG", "Year"},
    {bsegVATNo, "SAPBSEG", "VATRegistrationNumber"},
    {bsegTaxCode, "SAPBSEG", "Tx"},
};

const TSAPFieldInfo& Info(TSAPField Field) {
  for (const TSAPFieldInfo& f : kFields)
    if (f.Field == Field) return f;
  throw Exception(QStringLiteral("Unknown SAP field"));
}

// The trimmed text of a field of the current row; the select lists read the fields by position.
QString Read(TADOQuery& Query, TSAPField First, TSAPField Field) {
  return Query.Fields(static_cast<int>(Field) - static_cast<int>(First)).AsString().trimmed();
}
QString ReadUntrimmed(TADOQuery& Query, TSAPField First, TSAPField Field) {
  return Query.Fields(static_cast<int>(Field) - static_cast<int>(First)).AsString();
}

// "03" is an invoice (1), "VC" a credit note received (3); everything else 0.
int SAPDocumentType(const QString& Code) {
  if (Code == QLatin1String("03")) return 1;
  if (Code == QLatin1String("VC")) return 3;
  return 0;
}

QString Amount(double Value) { return QString::number(Value + 0.0, 'f', 6); }

// The summed amounts of the tax items of one tax code.
struct TTaxLine {
  QString TaxCode;
  double TaxBase = 0, TaxBase2 = 0, Tax = 0, Tax2 = 0;
};

void Append(TDomDocument& Doc, TDomNode& Parent, const char* Name, const QString& Text, TDomNode* Made = nullptr) {
  TDomNode node;
  AppendDOMElement(Doc, QString::fromLatin1(Name), Text, Parent, node);
  if (Made) *Made = node;
}

void Attribute(TDomDocument& Doc, TDomNode& Element, const char* Name, const QString& Value) {
  TDomNode attr;
  AppendDOMAttribute(Doc, QString::fromLatin1(Name), Value, Element, attr);
}

}  // namespace

QString TSAPLedgerConversion::SAPFieldColumn(TSAPField Field) { return QString::fromLatin1(Info(Field).Column); }
QString TSAPLedgerConversion::SAPFieldTable(TSAPField Field) { return QString::fromLatin1(Info(Field).Table); }

QString TSAPLedgerConversion::ConvertSAPDate(const QString& Text) {
  const QString t = Text.trimmed();
  return t.mid(6, 4) + u'-' + t.mid(3, 2) + u'-' + t.mid(0, 2);
}

QString TSAPLedgerConversion::QualifiedName(TSAPField Field) const {
  const TDatabaseType db = Module.GetDatabaseType();
  // The bracketed form where the dialect has brackets; elsewhere the dialect's names.
  if (db == dt_Access || db == dt_SqlServer)
    return SAPFieldTable(Field) + QStringLiteral(".[") + SAPFieldColumn(Field) + u']';
  return TQueryField::FormatQueryFieldName(SAPFieldTable(Field), db) + u'.' +
         TQueryField::FormatQueryFieldName(SAPFieldColumn(Field), db);
}

QString TSAPLedgerConversion::SelectList(TSAPField First, TSAPField Last) const {
  QString list;
  for (int f = First; f <= Last; ++f) {
    if (f != First) list += QStringLiteral(", ");
    list += QualifiedName(static_cast<TSAPField>(f));
  }
  return list;
}

TDomDocument TSAPLedgerConversion::ConvertBKPF_BSEG_BSET() {
  const TDatabaseType db = Module.GetDatabaseType();
  TDomDocument doc;
  TDomNode root = doc.CreateElement(QStringLiteral("ReportingDocumentCollection"));
  doc.SetDocumentElement(root);
  root = doc.DocumentElement();

  auto column = [&](TSAPField f) {
    return db == dt_Access || db == dt_SqlServer ? SAPFieldColumn(f)
                                                 : TQueryField::FormatQueryFieldName(SAPFieldColumn(f), db);
  };
  auto table = [&](TSAPField f) {
    return db == dt_Access || db == dt_SqlServer ? SAPFieldTable(f)
                                                 : TQueryField::FormatQueryFieldName(SAPFieldTable(f), db);
  };

  TPooledQuery headers(Module);
  TWarehouseQuery& h = headers.OpenAsWritten(QStringLiteral("Select ") + SelectList(bkpfCoCd, bkpfDocType) +
                                             QStringLiteral(" From ") + table(bkpfCoCd));
  for (h.First(); !h.Eof(); h.Next()) {
    const QString coCd = Read(h, bkpfCoCd, bkpfCoCd);
    const QString documentNo = Read(h, bkpfCoCd, bkpfDocumentNo);
    const int docType = SAPDocumentType(Read(h, bkpfCoCd, bkpfDocType));

    TDomNode document, node, properties;
    Append(doc, root, "ReportingDocument", QString(), &document);
    Append(doc, document, "ReporterID", coCd);
    Append(doc, document, "TransactionDate", ConvertSAPDate(Read(h, bkpfCoCd, bkpfPostingDate)), &node);
    Attribute(doc, node, "AdditionalTransactionDate", ConvertSAPDate(Read(h, bkpfCoCd, bkpfRepDate)));
    Append(doc, document, "InvoiceProperties", QString(), &properties);
    Append(doc, properties, "InvoiceNumber", documentNo);
    Append(doc, properties, "InvoiceDate", ConvertSAPDate(Read(h, bkpfCoCd, bkpfDocumentDate)));
    Append(doc, properties, "DocumentType", QString::number(docType));
    Append(doc, properties, "SupplierID", coCd);
    Append(doc, properties, "CountryVATNumberUsedBySupplier",
           docType == 1 || docType == 3 ? QStringLiteral("BE") : coCd);
    Append(doc, properties, "CustomerID", coCd);
    Append(doc, properties, "CountryVATNumberUsedByCustomer", coCd);
    for (const TSAPField currency : {bkpfLocCurr, bkpfLocCurr2}) {
      TDomNode values;
      Append(doc, properties, "InvoiceValues", QString(), &values);
      Append(doc, values, "Currency", Read(h, bkpfCoCd, currency));
      Append(doc, values, "TotalValueExclVAT", QStringLiteral("0"));
      Append(doc, values, "TotalValue", QStringLiteral("0"));
    }
    Append(doc, properties, "AdditionalDocumentReference", QStringLiteral("SAPBSETExtraction"), &node);
    Attribute(doc, node, "ReferenceType", QStringLiteral("Source"));

    // The key of the document as the header row holds it.
    auto where = [&](TSAPField CoCd, TSAPField DocumentNo, TSAPField Year) {
      return QStringLiteral(" Where ") + column(CoCd) + QStringLiteral(" = ") +
             TQueryField::FormatQueryStringValue(ReadUntrimmed(h, bkpfCoCd, bkpfCoCd), db) + QStringLiteral(" and ") +
             column(DocumentNo) + QStringLiteral(" = ") +
             TQueryField::FormatQueryStringValue(ReadUntrimmed(h, bkpfCoCd, bkpfDocumentNo), db) +
             QStringLiteral(" and ") + column(Year) + QStringLiteral(" = ") +
             TQueryField::FormatQueryStringValue(ReadUntrimmed(h, bkpfCoCd, bkpfFiscalYear), db) + u' ';
    };

    // The VAT number of each tax code: the first line item that carries one.
    std::map<QString, QString> vatNumbers;
    {
      TPooledQuery items(Module);
      TWarehouseQuery& q =
          items.OpenAsWritten(QStringLiteral("Select ") + SelectList(bsegCoCd, bsegTaxCode) + QStringLiteral(" From ") +
                              table(bsegCoCd) + where(bsegCoCd, bsegDocumentNo, bsegFiscalYear));
      for (q.First(); !q.Eof(); q.Next()) {
        const QString vatNo = Read(q, bsegCoCd, bsegVATNo);
        if (!vatNo.isEmpty()) vatNumbers.emplace(Read(q, bsegCoCd, bsegTaxCode).toUpper(), vatNo);
      }
    }

    // The tax items, summed per tax code in the order in which the codes first appear.
    std::vector<TTaxLine> lines;
    {
      TPooledQuery taxes(Module);
      TWarehouseQuery& q = taxes.OpenAsWritten(QStringLiteral("Select ") + SelectList(bsetTaxCode, bsetDebetCredit) +
                                               QStringLiteral(" From ") + table(bsetTaxCode) +
                                               where(bsetCoCd, bsetDocumentNo, bsetFiscalYear));
      int item = 0;
      for (q.First(); !q.Eof(); q.Next()) {
        ++item;
        const QString code = Read(q, bsetTaxCode, bsetTaxCode);
        double sign = Read(q, bsetTaxCode, bsetDebetCredit) == QLatin1String("S") ? 1 : -1;
        if (docType == 0 || docType == 3) sign = -sign;
        auto amount = [&](TSAPField f) {
          const QString text = Read(q, bsetTaxCode, f);
          try {
            return sign * StrToFloatLenient(text);
          } catch (const Exception& e) {
            throw EConvertError(QStringLiteral("SAP document %1 of company %2, tax item %3: %4 \"%5\": %6")
                                    .arg(documentNo, coCd)
                                    .arg(item)
                                    .arg(SAPFieldColumn(f), text, e.Message()));
          }
        };
        auto at = std::find_if(lines.begin(), lines.end(),
                               [&](const TTaxLine& l) { return l.TaxCode.compare(code, Qt::CaseInsensitive) == 0; });
        if (at == lines.end()) at = lines.insert(lines.end(), TTaxLine{code});
        at->TaxBase += amount(bsetLCTaxBaseAmount);
        at->TaxBase2 += amount(bsetLC2TaxBaseAmount);
        at->Tax += amount(bsetLCTaxAmount);
        at->Tax2 += amount(bsetLC2TaxAmount);
      }
    }

    for (const TTaxLine& l : lines) {
      TDomNode line;
      Append(doc, properties, "InvoiceLines", QString(), &line);
      Append(doc, line, "Description", l.TaxCode);
      Append(doc, line, "ValueTaxableBasis", Amount(l.TaxBase));
      Append(doc, line, "ValueTaxableBasis", Amount(l.TaxBase2));
      Append(doc, line, "ValueExclVAT", Amount(l.TaxBase));
      Append(doc, line, "ValueExclVAT", Amount(l.TaxBase2));
      Append(doc, line, "ValueVAT", Amount(l.Tax));
      Append(doc, line, "ValueVAT", Amount(l.Tax2));
      for (const char* empty : {"VATReversed", "VATReversed", "ValueDeductibleVAT", "ValueDeductibleVAT",
                                "ValueNonDeductibleVAT", "ValueNonDeductibleVAT"})
        Append(doc, line, empty, QString());
      Append(doc, line, "LineVATCode", l.TaxCode);
      const auto vat = vatNumbers.find(l.TaxCode.toUpper());
      if (vat != vatNumbers.end()) {
        Append(doc, line, "AdditionalLineInfo", vat->second, &node);
        Attribute(doc, node, "InfoType", QStringLiteral("TaxCodeVATNumber"));
      }
    }
  }
  return doc;
}
