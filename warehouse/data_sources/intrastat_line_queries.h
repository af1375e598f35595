#pragma once
// The Intrastat reads beside the summed lines of the older query: the return lines of the field
// mapping (one per row of the grouped statement, with the invoice pairs joined by the database),
// the Intrastat lines of one stored document, the commercial value per invoice, the invoices
// behind one line, the detail rows of chosen invoices, and the turning of their negative (red)
// lines positive.

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"
#include "intrastat/returns/intrastat_data_source.h"

class TEngineWarehouseDataModule;
class TIntrastatLine;

// One line of the detail listing of chosen invoices, with the document it comes from (0 for the
// header line).
struct TIntrastatLineDetail {
  QString Text;
  int DocumentID = 0;
};
using TIntrastatLineDetailList = std::vector<TIntrastatLineDetail>;

class TIntrastatLineQueries {
 public:
  explicit TIntrastatLineQueries(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Appends one line per row of the report type's statement, its period StartDate. The invoice
  // pairs (ShowInvoiceNumbers) are joined by the database with SQL Server's temporary tables:
  // elsewhere that statement fails as the database reports. it_Temp raises "Intrastattype not
  // supported".
  void GetIntrastat_New(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry Country,
                        TIntrastatReportType IntrastatReportType, TIntrastatLineList& IntrastatLines,
                        bool ShowInvoiceNumbers, ICalculationProgress* Progress);
  QString GetIntrastatNewSQL(int UserID, TCountry Country, bool ShowInvoiceNumbers,
                             TIntrastatReportType IntrastatReportType, TDateTime StartDate, TDateTime EndDate);

  // Replaces the list by the Intrastat lines of the document, ordered by declaring country.
  void GetIntrastatForDocument(int DocID, TIntrastatQueryRowList& IntrastatLines);
  // Appends, per invoice of the stored reporting type SpecificReturnType + 1 (corrections with
  // the correction transaction types), its declaring country, transaction type, invoice number
  // and summed commercial value in the national currency of that country (0 when the invoice
  // has neither currency). Rows of the ignore filters are left out.
  void GetIntrastatTotals(int UserID, TDateTime StartDate, TDateTime EndDate, TIntrastatQueryRowList& IntrastatLines,
                          TCountry Country, int SpecificReturnType);
  // Appends the invoices behind the line (one per Intrastat line row) to its invoice values.
  void GetIntrastatInvoiceDetails(TIntrastatLine& IntrastatLine, int ReportingType, int UserID, TDateTime StartDate,
                                  TDateTime EndDate);
  // Replaces the list by a header line and one line per Intrastat line of the invoices named by
  // the pairs ("number=document ID" in comma text): number, commercial and statistical value
  // joined by Delimiter. Nothing at all without pairs.
  void GetIntrastatLineDetails(const QString& InvoiceNrDocumentIDPairs, QChar Delimiter,
                               TIntrastatLineDetailList& IntrastatLineDetails);
  // Turns the negative lines of the invoices named by the pairs positive: their commercial and
  // statistical values (both currencies) and quantities change sign, in one transaction; their
  // Intrastat codes stay. Positive lines are not touched. A failure is logged and changes
  // nothing; the result then is false.
  bool ConvertRedIntrastatLines(const QString& InvoiceNrDocumentIDPairs, TCountry Country, int ConversionScheme);

 private:
  // One condition per pair, in their order.
  QStringList PairConditions(const QString& InvoiceNrDocumentIDPairs) const;

  TEngineWarehouseDataModule& Module;
};
