#pragma once
// The Extrastat reads of the warehouse (trade with countries outside the EU): the summed return
// lines of a company, period, declaring country and flow as field-mapped Extrastat lines, with the
// invoice numbers of each line joined by the database when asked, and the Extrastat lines of one
// stored document.

#include <QString>

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"
#include "intrastat/returns/intrastat_data_source.h"

class TEngineWarehouseDataModule;

class TExtrastatQueries {
 public:
  explicit TExtrastatQueries(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Appends one line per row of the flow's statement, each field read by its type. The invoice
  // numbers (ShowInvoiceNumbers) are joined by the database with SQL Server's temporary tables:
  // elsewhere that statement fails as the database reports. A flow outside the three raises
  // "Extrastattype not supported".
  void GetExtrastat(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry Country,
                    TExtrastatReportType ExtrastatReportType, TExtrastatLineList& ExtrastatLines,
                    bool ShowInvoiceNumbers, ICalculationProgress* Progress);
  // Replaces the list by the Extrastat lines of the document, ordered by declaring country.
  void GetExtrastatForDocument(int DocID, TExtrastatLineList& ExtrastatLines);

  // The flow's statement as the database receives it.
  QString GetExtrastatSQL(int UserID, TCountry Country, bool ShowInvoiceNumbers,
                          TExtrastatReportType ExtrastatReportType, TDateTime StartDate, TDateTime EndDate);

 private:
  TEngineWarehouseDataModule& Module;
};
