#pragma once
// Rows of the warehouse tables that the paged reports read, written through the Access dialect
// of the ADO layer (so that dates and numbers are stored as the warehouse keeps them): a
// company, documents with their invoice properties and lines, the VAT-return rows they produced
// and their reconciliation rows. IDs are given explicitly so that a test knows them.

#include <QString>

#include "platform/ado.h"

namespace dovrin::test {

struct TReportCompanyRow {
  int ID = 1;
  QString Code = QStringLiteral("C001");
  QString Name = QStringLiteral("Company");
};

struct TReportDocumentRow {
  int ID = 1;
  int UserID = 1;
  QString TransactionDate = QStringLiteral("2013-01-15");  // yyyy-mm-dd
  QString VATCode;
  QString InvoiceNumber;
  QString InvoiceDate = QStringLiteral("2013-01-15");
  QString Currency = QStringLiteral("EUR");
  QString ExtraCurrency;  // empty: NULL
  QString SupplierInvoiceNumber;
  int CorrectionDocumentType = -1;  // -1: NULL
};

struct TReportLineRow {
  int ID = 1;
  int InvoicePropertiesID = 1;  // the document's invoice-properties row (the document ID here)
  double ValueExclVAT = 0;
  double ValueVAT = 0;
  double ValueExclVAT2 = 0;
  double ValueVAT2 = 0;
  bool NullExclVAT2 = false;
};

struct TReportVATReturnRow {
  int DocumentID = 1;
  int InvoiceLineID = 1;
  QString Country = QStringLiteral("NL");
  QString BoxName;
  double BoxValue = 0;
  int BoxType = 0;
  int DeclarationType = 1;  // -1: NULL
  QString ProducedByVATCode = QStringLiteral("V21");
};

struct TReportReconciliationRow {
  int DocumentID = 1;
  QString Country = QStringLiteral("NL");
  QString ProducedByVATCode = QStringLiteral("V21");
  int LedgerType = 0;
  QString PartnerName, PartnerCountry, PartnerVATNumber;
  double Total = 0, TaxableBasis = 0, VAT = 0;
  QString TaxableBasisBoxesXML, VATBoxesXML;
};

inline QString SqlText(const QString& text) {
  return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}
inline QString SqlTextOrNull(const QString& text) { return text.isEmpty() ? QStringLiteral("Null") : SqlText(text); }
inline QString SqlNumber(double value) { return QString::number(value, 'f', 6); }

inline void AddCompany(TADOConnection& c, const TReportCompanyRow& r) {
  c.Execute(QStringLiteral("INSERT INTO Companies (ID, Code, Name) VALUES (%1, %2, %3)")
                .arg(r.ID)
                .arg(SqlText(r.Code), SqlText(r.Name)));
}

// The document and its invoice-properties row (both with the document's ID).
inline void AddDocument(TADOConnection& c, const TReportDocumentRow& r) {
  c.Execute(
      QStringLiteral("INSERT INTO Documents (ID, [User ID], VATCode, [Transaction Date], CorrectionDocumentType) "
                     "VALUES (%1, %2, %3, #%4#, %5)")
          .arg(r.ID)
          .arg(r.UserID)
          .arg(SqlTextOrNull(r.VATCode), r.TransactionDate,
               r.CorrectionDocumentType < 0 ? QStringLiteral("Null") : QString::number(r.CorrectionDocumentType)));
  c.Execute(QStringLiteral("INSERT INTO [Invoice Properties] (ID, [Document ID], [Invoice Number], [Invoice Date], "
                           "Currency, [Extra Currency], SupplierInvoiceNumber) VALUES (%1, %1, %2, #%3#, %4, %5, %6)")
                .arg(r.ID)
                .arg(SqlText(r.InvoiceNumber), r.InvoiceDate, SqlText(r.Currency), SqlTextOrNull(r.ExtraCurrency),
                     SqlTextOrNull(r.SupplierInvoiceNumber)));
}

inline void AddLine(TADOConnection& c, const TReportLineRow& r) {
  c.Execute(
      QStringLiteral("INSERT INTO [Invoice Lines] (ID, [Invoice properties ID], [Value Excl VAT], [Value Excl VAT 2], "
                     "[Value Taxable Basis], [Value VAT], [Value VAT 2], [Value Deductible VAT], "
                     "[Value Non Deductible VAT], [Applied VAT Rate]) VALUES (%1, %2, %3, %4, %3, %5, %6, 0, 0, 21)")
          .arg(r.ID)
          .arg(r.InvoicePropertiesID)
          .arg(SqlNumber(r.ValueExclVAT), r.NullExclVAT2 ? QStringLiteral("Null") : SqlNumber(r.ValueExclVAT2),
               SqlNumber(r.ValueVAT), SqlNumber(r.ValueVAT2)));
}

inline void AddVATReturn(TADOConnection& c, const TReportVATReturnRow& r) {
  c.Execute(
      QStringLiteral("INSERT INTO [VAT Returns] ([Document ID], Country, [Box Name], [Box Value], [Box Type], "
                     "DeclarationType, ProducedByVATCode, ProducedByInvoiceLineID) VALUES (%1, %2, %3, %4, %5, %6, "
                     "%7, %8)")
          .arg(r.DocumentID)
          .arg(SqlText(r.Country), SqlText(r.BoxName), SqlNumber(r.BoxValue))
          .arg(r.BoxType)
          .arg(r.DeclarationType < 0 ? QStringLiteral("Null") : QString::number(r.DeclarationType),
               SqlText(r.ProducedByVATCode))
          .arg(r.InvoiceLineID));
}

// Sales rows (ledger types 0 and 2) name the customer, purchase rows the supplier.
inline void AddReconciliation(TADOConnection& c, const TReportReconciliationRow& r) {
  const bool purchase = r.LedgerType == 1 || r.LedgerType == 3;
  const QString partner = purchase ? QStringLiteral("SupplierName, SupplierCountry, SupplierVATNumber")
                                   : QStringLiteral("CustomerName, CustomerCountry, CustomerVATNumber");
  c.Execute(
      QStringLiteral("INSERT INTO Reconciliation (DocumentID, Country, ProducedByVATCode, LedgerType, %1, Currency, "
                     "Total, TaxableBasis, VAT, DeductibleVAT, NonDeductibleVAT, ReversedVAT, TaxableBasisBoxesXML, "
                     "VATBoxesXML) VALUES (%2, %3, %4, %5, %6, %7, %8, 'EUR', %9, %10, %11, 0, 0, 0, %12, %13)")
          .arg(partner)
          .arg(r.DocumentID)
          .arg(SqlText(r.Country), SqlText(r.ProducedByVATCode))
          .arg(r.LedgerType)
          .arg(SqlText(r.PartnerName), SqlText(r.PartnerCountry), SqlText(r.PartnerVATNumber), SqlNumber(r.Total),
               SqlNumber(r.TaxableBasis), SqlNumber(r.VAT), SqlTextOrNull(r.TaxableBasisBoxesXML),
               SqlTextOrNull(r.VATBoxesXML)));
}

// n VAT-return rows of one box (taxable basis, monthly, in the Netherlands, January 2013) of
// company 1, three invoice lines per document, from document firstDocument on, in one
// transaction; invoice numbers "INV-<document>". The box value of row i is offset + i + 0.25, so
// that every row is told apart by it; the line amounts repeat every 1000 rows. The company is
// added with the first document 1.
inline void AddVATBoxRows(TADOConnection& c, int n, const QString& box = QStringLiteral("01"), int firstDocument = 1,
                          double offset = 0) {
  TADOTransaction t(c);
  if (firstDocument == 1) AddCompany(c, {});
  for (int i = 0; i < n; ++i) {
    const int doc = firstDocument + i / 3;
    if (i % 3 == 0) {
      TReportDocumentRow d;
      d.ID = doc;
      d.InvoiceNumber = QStringLiteral("INV-%1").arg(doc, 6, 10, QLatin1Char('0'));
      AddDocument(c, d);
    }
    const int line = firstDocument * 3 + i;
    AddLine(c, {line, doc, 100.0 + i % 1000, 21.0, 0, 0, false});
    AddVATReturn(c, {doc, line, QStringLiteral("NL"), box, offset + i + 0.25, 0, 1, QStringLiteral("V21")});
  }
  t.Commit();
}

}  // namespace dovrin::test
