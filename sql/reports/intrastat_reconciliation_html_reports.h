#pragma once
// The two HTML pages of the Intrastat (or Extrastat) reconciliation. The periodic report puts
// side by side, for one period, company, country and direction, the documents of the VAT return
// and those of the statistical return: found on one side only, on both sides in the same
// period, on both sides in different periods. The number report lists, for one purchase-order
// or financial-document number of a fiscal year, the Intrastat documents and the invoices that
// belong to it, with totals. The caller runs the queries; the formatters read each result set
// by field position from its first record and render a UTF-8 page.

#include <QString>

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "platform/ado.h"
#include "sql/reports/html_table.h"

class TPeriodicSAPIntrastatReconciliationHtmlFormatter {
 public:
  // aReportingType 1 is sales, any other value purchase.
  TPeriodicSAPIntrastatReconciliationHtmlFormatter(int aReportingType, bool Extrastat);

  void AddReportDetails(TDateTime BeginDate, TDateTime EndDate, const QString& Company, TCountry Country,
                        const QString& VatBox, const QString& VATBoxCorrections);
  void BeginVATGroup();
  void AddVATDocumentsNotInIntrastat(TADOQuery& AdoQuery);
  void AddVATDocumentsInIntrastatForSamePeriod(TADOQuery& AdoQuery);
  void AddVATDocumentsInIntrastatForDifferentPeriod(TADOQuery& AdoQuery);
  void BeginIntrastatGroup();
  void AddIntrastatDocumentsNotInVAT(TADOQuery& AdoQuery);
  void AddIntrastatDocumentsInVATForSamePeriod(TADOQuery& AdoQuery);
  void AddIntrastatDocumentsInVATForDifferentPeriod(TADOQuery& AdoQuery);
  QString GenerateHtml() const;

 private:
  void AddGroupTitle(const QString& Text);
  void AddSectionTitle(const QString& Text);
  // One section: title, side headers, column headers, a row per record and a spacer row.
  void AddSection(const QString& Title, const QString& FirstSide, const QString& OtherSide, int Columns,
                  TADOQuery& AdoQuery);
  QString StatisticalName() const;
  QString ReportingTypeText() const;

  int fReportingType;
  THtmlTable FDetailsTable{2};
  THtmlTable FRows{8};
  bool FExtrastat;
};

class TSAPIntrastatReconciliationHtmlFormatter {
 public:
  TSAPIntrastatReconciliationHtmlFormatter();

  void AddPONumberReportDetails(const QString& Company, const QString& PONumber, int FiscalYear);
  void AddFINumberReportDetails(const QString& Company, const QString& FINumber, int FiscalYear);
  void AddAllIntrastatDocuments(TADOQuery& AdoQuery);
  void AddAllInvoiceDocuments(TADOQuery& AdoQuery);
  QString GenerateHtml() const;

 private:
  void AddNumberReportDetails(const QString& Company, const QString& Number, int FiscalYear, const QString& Caption);
  // Title, spacer, header row, a row per record and, with records, a rule and the totals.
  void AddDocuments(THtmlTable& Table, const QString& Title, const QString& NumberCaption, const QString& HeaderStyle,
                    bool NullsStayEmpty, TADOQuery& AdoQuery);
  static QString FormatDateField(const TADOField& Field);
  static QString FormatAmountField(const TADOField& Field);

  THtmlTable FDetailsTable{2};
  THtmlTable FAllIntrastatTable{6};
  THtmlTable FAllInvoicesTable{7};
};
