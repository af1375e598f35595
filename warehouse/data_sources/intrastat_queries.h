#pragma once
// The older Intrastat read of the warehouse: the stored Intrastat headers and lines of a
// company's documents of a period, summed per statistical key into one line each (with the
// invoices behind it when asked), the Italian service lines kept in the EC-listing table, the
// user-defined filters that leave rows out, and the statement pieces the Intrastat statements
// share (the correction transaction types, the date basis of each reporting type).

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "intrastat/returns/intrastat_data_source.h"

#include <QString>
#include <QStringList>

class TEngineWarehouseDataModule;
class TIntrastatLine;
class TWarehouseQuery;

class TIntrastatQueries {
 public:
  explicit TIntrastatQueries(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Appends the summed lines of the reporting types 1, 2 and 3 in turn (SpecificReturnType 0 to
  // 2 takes that one type alone). IntrastatLine narrows the rows to its statistical key,
  // InvoiceID (a decimal [Invoice Properties] ID) to one invoice without period; Country
  // laNoCountry takes every declaring country, laIT adds its service lines.
  void GetIntrastat(int UserID, TDateTime StartDate, TDateTime EndDate, TIntrastatQueryRowList& IntrastatLines,
                    bool ShowInvoiceNrs, const TIntrastatLine* IntrastatLine, const QString& InvoiceID,
                    int SpecificReturnType, ICalculationProgress* Progress, TCountry Country);
  // The filters "IntrastatFilter1" to "IntrastatFilter<rsNrofintrastatfilters>", one a line.
  static QStringList GetIntrastatIgnoreList();
  // True at the first filter "company|type|delivery condition[|country]" that matches the row.
  static bool IgnoreThisIntrastatLine(const QStringList& IgnoreList, int UserID, int ReportingType,
                                      const QString& DeliveryCondition, TCountry aCountry);

  // The statement of one reporting type in the module's dialect: grouped, or (Detail) one row
  // per Intrastat line in the same order; empty for the detail of type 3.
  QString GetIntrastatSQL(int ReportingType, int UserID, TDateTime StartDate, TDateTime EndDate, bool Detail,
                          const TIntrastatLine* IntrastatLine, const QString& InvoiceID, TCountry Country);
  // The correction transaction types as conditions: "<>" joined by AND for types 1 and 2, "="
  // joined by OR for type 3; empty when there are none.
  static QString CorrectionTransactionsSQL(int ReportingType);
  // "=" and the quoted value, or " is NULL" for an empty value or two quotes.
  static QString SQLEqualsOrIsNull(const QString& Value);
  bool SqlServerExtensionsInstalled() const;

  // The quantities and values of a row, from the columns named Prefix and the stored column's
  // name ("SumOf" for the sums of the grouped statement, empty for a stored line): a statistical
  // value of 0 is the commercial value of the same currency.
  struct TRowAmounts {
    double Quantity1 = 0;
    double Quantity2 = 0;
    double CommercialValue = 0;
    double CommercialValue2 = 0;
    double StatisticalValue = 0;
    double StatisticalValue2 = 0;
  };
  static TRowAmounts ReadAmounts(const TWarehouseQuery& q, const char* Prefix);
  // Sets the line's amounts to these.
  static void SetAmounts(TIntrastatQueryRow& Line, const TRowAmounts& Amounts);
  // Reads the columns that a summed line and a stored line have in common into the line: the
  // header's declaring country, reporting type, transaction type and countries of dispatch and
  // arrival; the line's Intrastat code, additional description (without semicolons), units,
  // currencies, mode of transport, delivery condition and country of origin.
  static void ReadKeyColumns(const TWarehouseQuery& q, TIntrastatQueryRow& Line);
  // For the reporting type 1 the region and harbour of dispatch, for 2 those of arrival; nothing
  // for any other type.
  static void ReadPlaceColumns(const TWarehouseQuery& q, int ReportingType, TIntrastatQueryRow& Line);

 private:
  QString Conditions(int ReportingType, int UserID, TDateTime StartDate, TDateTime EndDate,
                     const TIntrastatLine* IntrastatLine, const QString& InvoiceID);
  void AddCorrectionInvoices(TIntrastatQueryRow& Line, int ReportingType, int UserID, TDateTime StartDate,
                             TDateTime EndDate);
  void AddItalianServiceLines(int ReportingType, int UserID, TDateTime StartDate, TDateTime EndDate,
                              TIntrastatQueryRowList& IntrastatLines);

  TEngineWarehouseDataModule& Module;
};
