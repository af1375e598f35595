#pragma once
// The conversion of an SAP ledger extraction into reporting documents: the document headers
// (SAPBKPF), line items (SAPBSEG) and tax items (SAPBSET) that an extraction loaded into the
// warehouse become one reporting document per header under the root
// "ReportingDocumentCollection", with one invoice line per tax code of the document. Nothing is
// stored; the tables are only read.

#include "platform/xml_dom.h"

#include <QString>

class TEngineWarehouseDataModule;

// The fields read, in the order of the select lists; each belongs to the table its name begins
// with.
enum TSAPField {
  bkpfCoCd,
  bkpfPostingDate,
  bkpfRepDate,
  bkpfDocumentNo,
  bkpfDocumentDate,
  bkpfFiscalYear,
  bkpfLocCurr,
  bkpfLocCurr2,
  bkpfTaxCurr,
  bkpfDocType,
  bsetTaxCode,
  bsetLCTaxBaseAmount,
  bsetLC2TaxBaseAmount,
  bsetLCTaxAmount,
  bsetLC2TaxAmount,
  bsetCoCd,
  bsetDocumentNo,
  bsetFiscalYear,
  bsetDebetCredit,
  bsegCoCd,
  bsegDocumentNo,
  bsegFiscalYear,
  bsegVATNo,
  bsegTaxCode
};

class TSAPLedgerConversion {
 public:
  explicit TSAPLedgerConversion(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // The extraction as a new document. Every tax item of a document adds its amounts to the line
  // of its tax code (codes compared without regard to letter case). A tax code takes the VAT
  // number of the first of the document's line items that carries one. An amount that cannot be
  // read raises an Exception naming the tax item and the reason; database errors reach the
  // caller.
  TDomDocument ConvertBKPF_BSEG_BSET();

  // The column of a field, exactly as the extraction names it ("Rep  Date " and the like).
  static QString SAPFieldColumn(TSAPField Field);
  // The table of a field: SAPBKPF, SAPBSEG or SAPBSET.
  static QString SAPFieldTable(TSAPField Field);
  // "dd.mm.yyyy" rearranged by position as "yyyy-mm-dd".
  static QString ConvertSAPDate(const QString& Text);

 private:
  QString QualifiedName(TSAPField Field) const;
  QString SelectList(TSAPField First, TSAPField Last) const;

  TEngineWarehouseDataModule& Module;
};
