/*
 * Turns a request for one VAT return into data filters, runs up to two grouped SQL statements over
 * the stored box rows and folds the result rows into box records. CalculateVATReturn first
 * branches off to the yearly simulation for the two yearly-dynamic period types. Otherwise it
 * builds its filters once and shares them between the totals of the period and the corrections of
 * earlier periods. Either part is left out when its list is null, and both add to the same
 * ParentFileIDs. GetCorrectionGrouping and MonthGroupExpression together decide under which month
 * a correction is reported.
 */
#include "warehouse/reporting/vat_return_calculation.h"

#include "foundation/country_collection.h"
#include "foundation/eu_membership.h"
#include "platform/exception.h"
#include "platform/user_interface.h"
#include "sql/data_filter.h"
#include "sql/query_field.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/reporting/yearly_box_simulation.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/store_support.h"

#include <QDate>

#include <algorithm>

namespace {

IDataFilterPtr Single(TDatabaseField Field, TDataFilterOperation Operation, const QVariant& Value) {
  return std::make_shared<TSingleFieldDataFilter>(Field, Operation, Value);
}

// With Null false the filter asks for the opposite, a field that holds a value;
// ExcludeRegularVATBoxes relies on that to keep correction documents only.
IDataFilterPtr IsNull(TDatabaseField Field, bool Null) { return std::make_shared<TSingleFieldIsNullDataFilter>(Field, Null); }

// Field from the first to the last day, both included.
IDataFilterPtr InPeriod(TDatabaseField Field, TDateTime StartDate, TDateTime EndDate) {
  return Single(Field, foGreaterThenOrEquals, SerialToDate(StartDate))
      ->AndFilter(Single(Field, foSmallerThenOrEquals, SerialToDate(EndDate)));
}

// Keeps the list free of duplicates and in the order in which the files are first met. The same
// file comes back for each box it contributes to, and again in the corrections.
void AddParentFileID(std::vector<int>& ParentFileIDs, int ID) {
  if (std::find(ParentFileIDs.begin(), ParentFileIDs.end(), ID) == ParentFileIDs.end()) ParentFileIDs.push_back(ID);
}

// The first month of the group the original transaction falls in, by the grouping code: the
// quarter (1) or the two-month group (2), each group a CASE over the dialect's month function.
QString MonthGroupExpression(int Grouping, const QString& MonthOfDate) {
  // The CASE yields the first month of the matching group, so month 5 becomes 4 by quarter and
  // month 4 becomes 3 by two-month group. Any code other than 1 selects the pairs; the caller
  // handles code 0 itself by using the plain month.
  const QList<QList<int>> quarters = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
  const QList<QList<int>> pairs = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}};
  QString text = QStringLiteral("case ");
  for (const QList<int>& group : Grouping == 1 ? quarters : pairs) {
    QStringList months;
    for (int m : group) months << QString::number(m);
    text += QStringLiteral("when ") + MonthOfDate + QStringLiteral(" in (") + months.join(QStringLiteral(", ")) +
            QStringLiteral(") then ") + QString::number(group.first()) + u' ';
  }
  return text + QStringLiteral("end");
}

}  // namespace

int TVATReturnCalculation::GetCorrectionGrouping(TDateTime StartDate, TDateTime EndDate) const {
  // Access SQL has no CASE expression, which MonthGroupExpression depends on, so corrections there
  // stay grouped by single month whatever the length of the period.
  if (Module.GetDatabaseType() == dt_Access) return 0;
  // The difference leaves out the last day: a month gives at most 30, January with February 58 or
  // 59, a quarter at least 89. The limits 35 and 75 lie between these lengths. A whole year also
  // exceeds 75 and is grouped by quarter.
  const double days = EndDate - StartDate;
  if (days > 75) return 1;
  if (days > 35) return 2;
  return 0;
}

void TVATReturnCalculation::CalculateVATReturn(
    int UserID, TDateTime StartDate, TDateTime EndDate, TCountry VATReturnCountry, TCountry CompanyCountry,
    TVATReturnRecords* VATReturns, TVATReturnCorrectionRecords* Corrections,
    std::vector<std::unique_ptr<TDynamic_VAT_Record_Line>>* DynamicBoxDetailsList, TDateTime SimulationDate,
    bool ExcludeCorrectionDocuments, bool ExcludeRegularVATBoxes, bool IncludeCorrectionsInOriginalPeriod,
    std::vector<int>& ParentFileIDs, TVATReturnPeriodTimeType selectedPeriod, bool UseClearingDate,
    bool IncludeFutureCorrections, TDateTime RealEndDate) {
  if (selectedPeriod == vrpttYearlyDynamic || selectedPeriod == vrpttYearlyDynamic2) {
    TMessageDialogRequest request;
    request.Caption = QStringLiteral("Simulation type");
    request.Text = QStringLiteral("Do you wish to simulate for normal codes or for generic codes?");
    request.DlgType = mtInformation;
    request.Buttons = ButtonSet({mbOK, mbCancel});
    request.ButtonCaptions = {QStringLiteral("Normal"), QStringLiteral("Generic")};
    // "Normal" runs the simulation on the lines' own VAT codes, any other answer on generic codes.
    const bool normalCodes = ShowMessageDialog(request) == mrOk;
    // The simulation takes its result lists by reference, so these locals stand in for a list that
    // the caller passed as null.
    TVATReturnRecords unused;
    TDynamicBoxDetails details;
    TYearlyBoxSimulation(Module).SimulateVATBoxesFromLines(
        UserID, VATReturnCountry, StartDate, EndDate, CompanyCountry, VATReturns ? *VATReturns : unused, SimulationDate,
        selectedPeriod, DynamicBoxDetailsList ? *DynamicBoxDetailsList : details, !normalCodes);
    return;
  }

  const TDatabaseType db = Module.GetDatabaseType();
  ParentFileIDs.clear();
  TCountryCollection regions;
  GetCountryWithRegions(VATReturnCountry, regions);
  QStringList codes;
  // GetItem counts from 1. The box rows carry reporting codes as text, hence the conversion before
  // the filter K is built.
  for (int i = 1; i <= regions.Count(); ++i) codes << CountryToReportingCode(regions.GetItem(i));

  const IDataFilterPtr C =
      std::make_shared<TIntegerCollectionDataFilter>(dfDocuments_UserID, TCompanyCombinationStore(Module).GetExtraUserIDs(UserID));
  const IDataFilterPtr K = std::make_shared<TStringCollectionDataFilter>(dfVATReturns_Country, codes);
  const IDataFilterPtr T = InPeriod(dfDocuments_TransactionDate, StartDate, EndDate);
  const IDataFilterPtr L = InPeriod(dfDocuments_ClearingDate, StartDate, EndDate);
  IDataFilterPtr O = InPeriod(dfDocuments_OriginalTransactionDate, StartDate, EndDate);
  // O selects documents by the date of the transaction they correct. A RealEndDate other than 0
  // caps how late such a document may itself be dated: for a January return with RealEndDate 31
  // March, a correction of 15 March to a January transaction passes and one of 10 April does not.
  // O has an effect only where a flag below adds it to the period.
  if (RealEndDate != 0) O = O->AndFilter(Single(dfDocuments_TransactionDate, foSmallerThenOrEquals, SerialToDate(RealEndDate)));
  IDataFilterPtr D = Single(dfVATReturns_DeclarationType, foEquals, static_cast<int>(selectedPeriod));
  // Monthly returns also take the box rows that name no declaration type.
  if (selectedPeriod == vrpttMonthly) D = D->OrFilter(IsNull(dfVATReturns_DeclarationType, true));
  const IDataFilterPtr M = Single(dfDocuments_DocumentMustBeCleared, foEquals, 1);
  // The null test is needed because in SQL a comparison with null is not true, so a document
  // without the mark would otherwise match neither M nor N and drop out when UseClearingDate is
  // set.
  const IDataFilterPtr N =
      Single(dfDocuments_DocumentMustBeCleared, foNotEquals, 1)->OrFilter(IsNull(dfDocuments_DocumentMustBeCleared, true));
  // Under this rule the invoice date splits the documents between the two parts: transaction and
  // invoice date both in the period go to VATReturns, a transaction in the period with an earlier
  // invoice date goes to Corrections.
  const bool czechInvoiceDateRule =
      VATReturnCountry == laCZ && StoreSetting(rsDisableautomaticvatcorrectioncz) == QLatin1String("0");
  const QString from = QStringLiteral(
      "FROM (Documents INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID]) "
      "INNER JOIN [VAT Returns] ON Documents.ID = [VAT Returns].[Document ID] ");
  auto column = [&](const char* name) { return TQueryField::FormatDataSetFieldName(QString::fromLatin1(name), db); };

  if (VATReturns) {
    VATReturns->clear();
    IDataFilterPtr W = C->AndFilter(K);
    IDataFilterPtr P = T;
    // For laCZ this flag has no effect, though IncludeFutureCorrections can still add O.
    if (IncludeCorrectionsInOriginalPeriod && VATReturnCountry != laCZ) {
      P = T->OrFilter(O);
    } else if (IncludeFutureCorrections) {
      P = T->OrFilter(O);
    }
    // Documents that must be cleared count by their clearing date, all others by the period chosen
    // above. A marked document with a transaction on 28 March and a clearing on 3 April therefore
    // belongs to April. The corrections apply the same split.
    if (UseClearingDate) P = P->AndFilter(N)->OrFilter(L->AndFilter(M));
    W = W->AndFilter(P);
    if (czechInvoiceDateRule) {
      W = W->AndFilter(InPeriod(dfInvoiceProperties_InvoiceDate, StartDate, EndDate));
    } else {
      // These two exclusions work on the presence of a correction document type and are mutually
      // exclusive: setting both leaves no rows. Neither applies under the invoice-date rule, nor
      // to the corrections below.
      if (ExcludeCorrectionDocuments) W = W->AndFilter(IsNull(dfDocuments_CorrectionDocumentType, true));
      if (ExcludeRegularVATBoxes) W = W->AndFilter(IsNull(dfDocuments_CorrectionDocumentType, false));
    }
    if (selectedPeriod != vrpttNoPeriod) W = W->AndFilter(D);
    // Grouping by country and parent file as well gives several rows for one box. The file is
    // needed for ParentFileIDs, and the loop below adds the rows up again. It compares a row only
    // with the one before it, so the ORDER BY has to keep rows of one box together.
    const QString statement =
        QStringLiteral(
            "SELECT [VAT Returns].[Box Name], Sum([VAT Returns].[Box Value]) AS BoxValueSum, [VAT Returns].[Box Type], "
            "[VAT Returns].DeclarationType AS DecType, [VAT Returns].Country, Documents.ParentDocumentID ") +
        from + QStringLiteral("WHERE ") + W->FormatAsSql(db) +
        QStringLiteral(" GROUP BY [VAT Returns].[Box Name], [VAT Returns].[Box Type], [VAT Returns].DeclarationType, ") +
        (selectedPeriod != vrpttNoPeriod
             ? QStringLiteral("[VAT Returns].Country, Documents.ParentDocumentID ORDER BY DeclarationType, [Box Type], [Box Name] ")
             : QStringLiteral("[VAT Returns].Country, Documents.ParentDocumentID ORDER BY [Box Type], [Box Name] "));
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(statement);
    QString previousName;
    int previousType = 255, previousDeclaration = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      const QString name = q.FieldByName(column("Box Name")).AsString();
      const double value = q.FieldByName(column("BoxValueSum")).AsFloat();
      const int type = q.FieldByName(column("Box Type")).AsInteger();
      const int declaration = q.FieldByName(column("DecType")).AsInteger();
      // A new record starts when name, type or declaration type changes. Country is left out of
      // the test on purpose of the result: amounts of the regions are added together under
      // VATReturnCountry. If a box has 100 from file 5 and 40 from file 7, one record of 140
      // results and both files are noted. Names differing only in case count as the same box, and
      // the first spelling is kept.
      if (VATReturns->empty() || name.compare(previousName, Qt::CaseInsensitive) != 0 || type != previousType ||
          declaration != previousDeclaration) {
        auto record = std::make_unique<TVATReturnRecord>();
        record->BoxName = name;
        record->BoxValue = value;
        record->BoxType = static_cast<TVATReturnBoxType>(type);
        record->Country = VATReturnCountry;
        record->BoxTimeType = static_cast<TVATReturnPeriodTimeType>(declaration);
        VATReturns->push_back(std::move(record));
        previousName = name;
        previousType = type;
        previousDeclaration = declaration;
      } else {
        VATReturns->back()->BoxValue += value;
      }
      AddParentFileID(ParentFileIDs, q.FieldByName(column("ParentDocumentID")).AsInteger());
    }
  }

  if (!Corrections) return;
  Corrections->clear();
  QString statement;
  if (!czechInvoiceDateRule) {
    const int grouping = GetCorrectionGrouping(StartDate, EndDate);
    const QString original = QStringLiteral("Documents.OriginalTransactionDate");
    const QString month = TQueryField::FormatMonthFunctionFieldName(original, db);
    const QString year = TQueryField::FormatYearFunctionFieldName(original, db);
    // This expression stands in both the select list and the GROUP BY, which must agree for the
    // statement to be valid, so it is built once.
    const QString monthGroup = grouping == 0 ? month : MonthGroupExpression(grouping, month);
    // A correction is a document that falls in this period but whose original transaction lies
    // before StartDate. For a return from April to June, a document of 10 May that corrects a
    // transaction of 14 February gets grouping 1 and is reported under CorMonth 1 with the year of
    // that February.
    IDataFilterPtr W = C->AndFilter(K)->AndFilter(Single(dfDocuments_OriginalTransactionDate, foSmallerThen, SerialToDate(StartDate)));
    W = W->AndFilter(UseClearingDate ? T->AndFilter(N)->OrFilter(L->AndFilter(M)) : T);
    if (selectedPeriod != vrpttNoPeriod) W = W->AndFilter(D);
    statement =
        QStringLiteral(
            "SELECT [VAT Returns].[Box Name], Sum([VAT Returns].[Box Value]) AS BoxValueSum, [VAT Returns].[Box Type], "
            "[VAT Returns].DeclarationType AS DecType, Documents.ParentDocumentID, ") +
        monthGroup + QStringLiteral(" as MonthOfCorrection, ") + year + QStringLiteral(" as YearOfCorrection ") + from +
        QStringLiteral("WHERE ") + W->FormatAsSql(db) +
        QStringLiteral(
            " GROUP BY [VAT Returns].[Box Name], [VAT Returns].[Box Type], [VAT Returns].DeclarationType, "
            "Documents.ParentDocumentID, ") +
        monthGroup + QStringLiteral(", ") + year + QStringLiteral(" ORDER BY [VAT Returns].DeclarationType, [VAT Returns].[Box Name]");
  } else {
    // Here the month and year come from the invoice date, and the month is the calendar month
    // itself, whatever the length of the period.
    const QString invoiceDate = QStringLiteral("[Invoice Properties].[Invoice Date]");
    const QString month = TQueryField::FormatMonthFunctionFieldName(invoiceDate, db);
    const QString year = TQueryField::FormatYearFunctionFieldName(invoiceDate, db);
    IDataFilterPtr W = C->AndFilter(K)->AndFilter(T)->AndFilter(
        Single(dfInvoiceProperties_InvoiceDate, foSmallerThen, SerialToDate(StartDate)));
    if (selectedPeriod != vrpttNoPeriod) W = W->AndFilter(D);
    statement =
        QStringLiteral(
            "SELECT [VAT Returns].[Box Name], Sum([VAT Returns].[Box Value]) AS BoxValueSum, [VAT Returns].[Box Type], "
            "[VAT Returns].DeclarationType AS DecType, ") +
        month + QStringLiteral(" as MonthOfCorrection, ") + year + QStringLiteral(" as YearOfCorrection ") +
        QStringLiteral(", Documents.ParentDocumentID ") + from + QStringLiteral("WHERE ") + W->FormatAsSql(db) +
        QStringLiteral(" GROUP BY [VAT Returns].[Box Name], [VAT Returns].[Box Type], [VAT Returns].DeclarationType, ") +
        month + QStringLiteral(", ") + year +
        QStringLiteral(", Documents.ParentDocumentID ORDER BY [VAT Returns].DeclarationType, [VAT Returns].[Box Name]");
  }
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  QString previousName;
  int previousType = 255, previousDeclaration = 0, previousMonth = -1, previousYear = -1;
  for (q.First(); !q.Eof(); q.Next()) {
    const QString name = q.FieldByName(column("Box Name")).AsString();
    const double value = q.FieldByName(column("BoxValueSum")).AsFloat();
    const int type = q.FieldByName(column("Box Type")).AsInteger();
    const int declaration = q.FieldByName(column("DecType")).AsInteger();
    const int month = q.FieldByName(column("MonthOfCorrection")).AsInteger();
    const int year = q.FieldByName(column("YearOfCorrection")).AsInteger();
    // Month and year belong to the key here, so a box corrected for both January and February
    // gives two records. Rows that differ from the previous one only in their parent file are
    // added to its record.
    if (Corrections->empty() || name.compare(previousName, Qt::CaseInsensitive) != 0 || type != previousType ||
        declaration != previousDeclaration || month != previousMonth || year != previousYear) {
      auto record = std::make_unique<TVATReturnCorrectionRecord>();
      record->BoxName = name;
      record->BoxValue = value;
      record->BoxType = static_cast<TVATReturnBoxType>(type);
      record->Country = VATReturnCountry;
      record->BoxTimeType = static_cast<TVATReturnPeriodTimeType>(declaration);
      record->CorMonth = month;
      record->CorYear = year;
      Corrections->push_back(std::move(record));
      previousName = name;
      previousType = type;
      previousDeclaration = declaration;
      previousMonth = month;
      previousYear = year;
    } else {
      Corrections->back()->BoxValue += value;
    }
    AddParentFileID(ParentFileIDs, q.FieldByName(column("ParentDocumentID")).AsInteger());
  }
}
