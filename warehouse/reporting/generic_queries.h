#pragma once
// User-defined statements of the generic form templates, run for a company and a period: the
// text is narrowed to the company's documents of the period, its markers are replaced (values
// asked of the form are bound as parameters, never pasted), it must be one read-only statement,
// and its dataset stays open in the query pool for later requests of the same text. Also the
// extra reports that VAT-code set-ups name, the statement of the fixed-asset VAT codes and the
// FROM clauses that date Intrastat documents by themselves or by their VAT invoice.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "platform/ado.h"

#include <QString>
#include <QStringList>

class TEngineWarehouseDataModule;
class TWarehouseQuery;

class TGenericQueries {
 public:
  explicit TGenericQueries(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // The open dataset of the adapted text, on its first row when this call opened it. It stays
  // open in the pool (marked 100) until CloseAllGenericSQLQueries; the caller must not free it.
  // Raises "Generic query is not acceptable - documents table is not included", "Generic query
  // has no From statement" and, for anything but one SELECT (or WITH ... SELECT) statement,
  // "Generic query is not acceptable - only one read-only statement (SELECT) may run".
  TWarehouseQuery* GetGenericQuery(const QString& SQL, int UserID, TDateTime StartDate, TDateTime EndDate);
  // GetGenericQuery for each text, in list order.
  void BufferGenericQueries(const QStringList& SQLs, int UserID, TDateTime StartDate, TDateTime EndDate);
  // Replaces the markers of the company list, the period dates and the EU member states in
  // place; every "/*INJECT_USERFIELD_<name>*/" becomes a parameter whose value the module's
  // OnAskForValue gives (empty without a handler). A marker written between single quotes
  // takes its quotes with it, so that the value is a text either way.
  void CheckInjectionFields(QString& SQL, int UserID, TDateTime StartDate, TDateTime EndDate,
                            TADOParameters& Parameters);
  // Raises the refusal above unless the text (in the house style) is one SELECT or WITH ...
  // SELECT statement that writes nothing.
  static void CheckReadOnlyStatement(const QString& SQL);

  // Clears the list and gives "Default" and the extra reports named by the company's own
  // VAT-code set-ups active at aStartDate, sorted, each once ignoring case.
  void Get_Extra_Reports_Available(int UserID, TCountry aCountry, TDateTime aStartDate, QStringList& aStrList);
  // Appends the lines of the report "Default": the company's invoice lines of the period whose
  // VAT code (else generic VAT code) has a set-up active at aStartDate in aCountry, each as its
  // columns' texts each followed by ";".
  void Get_Extra_Reports_Default(int UserID, TCountry aCountry, TDateTime aStartDate, TDateTime aEndDate,
                                 QStringList& aStrList);
  // The statement of the fixed-asset VAT codes of the companies (not yet in the dialect).
  static QString GetAllFixedAssetsQuery(const QString& Users, TCountry Country);

  // The FROM clause of an Intrastat statement and the table whose transaction date it filters
  // on, for the sales (1), purchase (2) or correction (3) side.
  static QString GetIntrastatFromSQL(int Side);
  static QString GetIntrastatDocumentsTable(int Side);

 private:
  QString Narrowed(const QString& SQL, int UserID, TDateTime StartDate, TDateTime EndDate);
  TWarehouseQuery* FindOpenGenericQuery(const QString& SQL, const TADOParameters& Parameters);

  TEngineWarehouseDataModule& Module;
};
