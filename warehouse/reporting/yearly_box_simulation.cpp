/*
 * Recomputes yearly VAT boxes in two passes that feed the same two lists. The first reads invoice
 * lines joined to their set-up rows, lets at most one row decide each line, has the combination
 * engine turn the chosen combination into box names, and books signed amounts on them. The second
 * takes over the stored boxes of manual correction documents. Both list each box as a detail
 * before AccumulateBox merges it with its equals. The sort order of the first statement matters,
 * because the earliest suitable row decides a line.
 */
#include "warehouse/reporting/yearly_box_simulation.h"

#include "foundation/currency.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "vat_returns/engine/vat_return_combination.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/generic_tax_codes.h"
#include "warehouse/store/vat_code_classification.h"

#include <algorithm>
#include <set>

using namespace master_data;

namespace {

// Column positions of the line statement.
enum Column {
  // Fields are read by position, so this order must follow the SELECT list of the line statement
  // exactly: cDocID is 0, cLineVATCode 15 and cDocUserID 26. A column added to one must go to the
  // same place in the other.
  cDocID, cTransactionDate, cDocumentType, cCurrency, cExtraCurrency, cTaxableBasis, cTaxableBasis2, cVAT, cVAT2,
  cDeductibleVAT, cDeductibleVAT2, cNonDeductibleVAT, cNonDeductibleVAT2, cVATReversed, cVATReversed2, cLineVATCode,
  cInvLineID, cStartDate, cCountry, cCombinationID, cCombinationIDCredit, cSetUpDeductibleVAT, cRepCombUserID,
  cInvoiceNumber, cGenericVATCode, cOriginalTransactionDate, cDocUserID
};

// The generic set-ups: -100 holds the templates of "CODA OCS" codes, -101 those of "JDE" and "GEN".
constexpr int kGenericCodaUserID = -100;
// The line statement repeats both numbers as literals in setUpUsers, so a change here must be made
// there too.
constexpr int kGenericJdeUserID = -101;

// Reads the field as text, so null, empty or non-numeric content gives Fallback instead of an
// error; " 12 " gives 12.
int IntegerOr(const TADOField& f, int Fallback) {
  if (f.IsNull()) return Fallback;
  bool ok = false;
  const int v = f.AsString().trimmed().toInt(&ok);
  return ok ? v : Fallback;
}

// Adds the record's value to the box of the same name, type, periodicity and country, or
// appends it.
void AccumulateBox(std::vector<std::unique_ptr<TVATReturnRecord>>& Boxes, std::unique_ptr<TVATReturnRecord> Box) {
  // The VAT code is not compared, so a merged record keeps the ProducedByVATCode of the box that
  // came first. Records the caller already had in the list take part too: 100 in the list and a
  // new -30 leave one box of 70.
  for (const auto& b : Boxes) {
    if (b->BoxName == Box->BoxName && b->BoxType == Box->BoxType && b->BoxTimeType == Box->BoxTimeType &&
        b->Country == Box->Country) {
      b->BoxValue += Box->BoxValue;
      return;
    }
  }
  Boxes.push_back(std::move(Box));
}

}  // namespace

void TYearlyBoxSimulation::SimulateVATBoxesFromLines(int UserID, TCountry Country, TDateTime StartDate,
                                                     TDateTime EndDate, TCountry CompanyCountry,
                                                     std::vector<std::unique_ptr<TVATReturnRecord>>& VATReturns,
                                                     TDateTime SimulationDate, TVATReturnPeriodTimeType PeriodType,
                                                     TDynamicBoxDetails& DynamicBoxDetailsList, bool UseGenericCodes) {
  DynamicBoxDetailsList.clear();
  const TDatabaseType db = Module.GetDatabaseType();
  const QString users = TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID);
  // Every period type other than vrpttYearlyDynamic2 counts as vrpttYearly. The number filters the
  // engine's entries, selects DeclarationType in the second statement and becomes the BoxTimeType
  // of the records.
  const int yearly = PeriodType == vrpttYearlyDynamic2 ? vrpttYearly2 : vrpttYearly;
  TCompanyRecordStore companies(Module);
  {
    // With generic codes the lines join the generic set-ups by the generic code they were stored
    // with; otherwise the company's set-ups by their own code.
    const QString join =
        UseGenericCodes
            ? QStringLiteral("LEFT OUTER JOIN ReportingCombinations ON [Invoice Lines].GenericVATCode = "
                             "ReportingCombinations.VATCode ")
            : QStringLiteral("LEFT OUTER JOIN ReportingCombinations ON [Invoice Lines].LineVATCode = "
                             "ReportingCombinations.VATCode ");
    // The condition on ReportingCombinations.UserID also drops lines without a matching set-up
    // row, as their UserID is null after the outer join. The three closing brackets end the IN
    // list, its condition and the whole WHERE clause.
    const QString setUpUsers = UseGenericCodes ? users + QStringLiteral(", -101, -100))) ") : users + QStringLiteral("))) ");
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(
        QStringLiteral(
            "SELECT Documents.ID AS DocID, Documents.[Transaction Date], [Invoice Properties].DocumentType, [Invoice "
            "Properties].Currency, [Invoice Properties].[Extra Currency], [Invoice Lines].[Value Taxable Basis], "
            "[Invoice Lines].[Value Taxable Basis 2], [Invoice Lines].[Value VAT], [Invoice Lines].[Value VAT 2], "
            "[Invoice Lines].[Value Deductible VAT], [Invoice Lines].[Value Deductible VAT 2], [Invoice Lines].[Value "
            "Non Deductible VAT], [Invoice Lines].[Value Non Deductible VAT 2], [Invoice Lines].VATReversed, [Invoice "
            "Lines].VATReversed2, [Invoice Lines].LineVATCode, [Invoice Lines].ID AS InvLineID, "
            "ReportingCombinations.StartDate, ReportingCombinations.Country, ReportingCombinations.CombinationID, "
            "ReportingCombinations.CombinationIDCredit, ReportingCombinations.DeductibleVAT, "
            "ReportingCombinations.UserID AS RepCombUserID, [Invoice Properties].[Invoice Number], [Invoice "
            "Lines].GenericVATCode, Documents.OriginalTransactionDate, Documents.[User ID] AS DocUserID FROM ((Documents "
            "INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID]) INNER JOIN [Invoice "
            "Lines] ON [Invoice Properties].ID = [Invoice Lines].[Invoice properties ID]) ") +
        join + QStringLiteral("WHERE (((Documents.[Transaction Date]) >= ") + DateLiteral(StartDate, db) +
        QStringLiteral(" AND (Documents.[Transaction Date]) <= ") + DateLiteral(EndDate, db) +
        QStringLiteral(") AND ((Documents.[User ID]) IN (") + users +
        QStringLiteral(")) AND ((ReportingCombinations.UserID) IN (") + setUpUsers +
        QStringLiteral("ORDER BY Documents.ID, [Invoice Lines].ID, ReportingCombinations.UserID, "
                       "ReportingCombinations.Country, ReportingCombinations.StartDate DESC "));
    // Each invoice line is decided once. With normal codes the first row of its own company's
    // set-up in the country decides it: the further set-up rows that the join fans out to are
    // not counted again. With generic codes the first row valid at the line's date decides it,
    // since every row of the line gives the same combination.
    std::set<int> decidedLines;
    // Generic codes are read as "GEN" codes until a first lookup finds nothing; from then on as
    // "CODA OCS" codes.
    QString schema = QStringLiteral("GEN");
    // Lives outside the loop because the switch holds for all following lines: if one line finds
    // nothing as "GEN", the next starts with "CODA OCS" and the run never goes back.
    bool fallbackOpen = true;
    TVATCodeClassification classification(Module);
    for (q.First(); !q.Eof(); q.Next()) {
      const int lineID = q.Fields(cInvLineID).AsInteger();
      const int documentType = q.Fields(cDocumentType).AsInteger();
      const TDateTime transactionDate = q.Fields(cTransactionDate).AsDateTime();
      // The original date, when stored, is the date for the combination and for generic codes,
      // while the period filter and the currency use the transaction date.
      const TDateTime lineDate = q.Fields(cOriginalTransactionDate).IsNull()
                                     ? transactionDate
                                     : q.Fields(cOriginalTransactionDate).AsDateTime();
      // A missing start date becomes 0, which the tests below treat as valid from the beginning.
      const TDateTime setUpStart = q.Fields(cStartDate).IsNull() ? 0 : q.Fields(cStartDate).AsDateTime();
      int combinationID = 0;
      if (UseGenericCodes) {
        if (decidedLines.count(lineID) != 0) continue;
        const QString lineCode = q.Fields(cLineVATCode).AsString();
        const bool hasGenericCode = !q.Fields(cGenericVATCode).AsString().isEmpty();
        QString code = TGenericTaxCodes::ConvertToGenericTaxCode(schema, lineCode, lineDate);
        TReportingCombinationList found;
        // Captures by reference, so the second call works with the schema and code changed in
        // between.
        auto lookUp = [&] {
          if (hasGenericCode)
            classification.GetCombinationID(schema == QLatin1String("CODA OCS") ? kGenericCodaUserID : kGenericJdeUserID,
                                            code, &found, lineDate, false);
        };
        lookUp();
        if (fallbackOpen && found.empty()) {
          fallbackOpen = false;
          schema = QStringLiteral("CODA OCS");
          code = TGenericTaxCodes::ConvertToGenericTaxCode(schema, lineCode, lineDate);
          lookUp();
        }
        TGenericTaxCodes::CompleteTransactions_CODAGeneric(schema, CompanyCountry, nullptr, lineCode, code, found,
                                                           lineDate, Country);
        const auto decider = std::find_if(found.begin(), found.end(),
                                          [&](const auto& c) { return c->Country() == Country; });
        // A row that starts after the line's date is passed over without marking the line, so an
        // older row of the same line can still decide it. The test for end() also guards the
        // dereference below.
        if (decider == found.end() || (setUpStart != 0 && setUpStart > lineDate)) continue;
        decidedLines.insert(lineID);
        combinationID = documentType < 2 ? (*decider)->CombinationIDInvoice() : (*decider)->CombinationIDCredit();
      } else {
        if (CodeToCountry(q.Fields(cCountry).AsString(), laNoCountry) != Country) continue;
        const int docUser = IntegerOr(q.Fields(cDocUserID), -1);
        const int setUpUser = IntegerOr(q.Fields(cRepCombUserID), -1);
        // The order of the two tests matters: rows of another company's set-up must be skipped
        // before insert marks the line, or they would use it up and its own set-up would not
        // count.
        if (docUser != setUpUser || !decidedLines.insert(lineID).second) continue;
        // The line is already marked here, so older rows cannot step in: with rows starting in
        // 2024 and 2020 and a simulation date in 2022, the line yields no box.
        if (setUpStart != 0 && setUpStart > SimulationDate) continue;  // the newest row is not valid yet
        combinationID =
            documentType < 2 ? q.Fields(cCombinationID).AsInteger() : q.Fields(cCombinationIDCredit).AsInteger();
      }
      bool firstCurrency = true;
      try {
        // The first set of amounts is used when the document's currency is that of the country on
        // the transaction date, otherwise the second set. If either look-up raises, the first set
        // is taken and the run goes on.
        firstCurrency = GetCountryCurrency(Country, transactionDate) == CodeToCurrency(q.Fields(cCurrency).AsString());
      } catch (const Exception&) {
        firstCurrency = true;
      }
      TVATReturnCombination combination;
      combination.Country = Country;
      combination.CombinationID = combinationID;
      TBoxList basis;
      TBoxList vat;
      combination.GetReturn(basis, vat, lineDate, UserID, &companies);
      // Types 2 and 3 turn the sign of the boxes; a higher type takes the credit combination too
      // but keeps its sign.
      const bool inverted = documentType == 2 || documentType == 3;
      auto value = [&](int first, int second) { return q.Fields(firstCurrency ? first : second).AsFloat(); };
      auto produce = [&](const TBoxList& list, TVATReturnBoxType type) {
        for (const TBoxListLine& entry : list.Lines()) {
          if (entry.Code == 0 || PeriodDigit(entry.Code) != yearly) continue;
          QString name = entry.Name;
          // Spaces go first, so that a minus behind a leading blank is still found. For " -3a" on
          // a document of type 2 with basis 100, the minus gives -1, the inversion turns it into
          // 1, and box "3A" gets 100.
          name.remove(u' ');
          double sign = 1;
          if (name.startsWith(u'-')) {
            name.remove(0, 1);
            sign = -1;
          }
          if (inverted) sign = -sign;
          auto box = std::make_unique<TVATReturnRecord>();
          box->BoxName = name.toUpper();
          box->Country = Country;
          box->BoxTimeType = static_cast<TVATReturnPeriodTimeType>(yearly);
          box->BoxType = type;
          box->ProducedByVATCode = q.Fields(cLineVATCode).AsString();
          // Integer division makes codes 20 to 29 take the deductible VAT. Other VAT boxes take
          // VAT plus reversed VAT, so a line with VAT 0 and reversed VAT 21 gives 21.
          if (type == btTaxableBasis)
            box->BoxValue = sign * value(cTaxableBasis, cTaxableBasis2);
          else if (entry.Code / 10 == 2)
            box->BoxValue = sign * value(cDeductibleVAT, cDeductibleVAT2);
          else
            box->BoxValue = sign * (firstCurrency ? q.Fields(cVAT).AsFloat() + q.Fields(cVATReversed).AsFloat()
                                                  : q.Fields(cVAT2).AsFloat() + q.Fields(cVATReversed2).AsFloat());
          // The detail is filled while box still owns the record; AccumulateBox takes the record
          // over and destroys it after a merge.
          auto detail = std::make_unique<TDynamic_VAT_Record_Line>();
          detail->BoxName = box->BoxName;
          detail->BoxValue = box->BoxValue;
          detail->BoxType = box->BoxType;
          detail->BoxPeriod = box->BoxTimeType;
          detail->InvoiceNumber = q.Fields(cInvoiceNumber).AsString();
          detail->Currency = q.Fields(cCurrency).AsString();
          detail->ExtraCurrency = q.Fields(cExtraCurrency).AsString();
          detail->ProducedByVATCode = box->ProducedByVATCode;
          detail->VATCode = box->ProducedByVATCode;
          // These amounts are the line's own, without the sign applied to BoxValue. The second of
          // each pair is the set not chosen above: with firstCurrency false, ValueExclVAT holds
          // Value Taxable Basis 2 and ValueExclVAT2 holds Value Taxable Basis.
          detail->ValueExclVAT = value(cTaxableBasis, cTaxableBasis2);
          detail->ValueExclVAT2 = value(cTaxableBasis2, cTaxableBasis);
          detail->ValueVAT = value(cVAT, cVAT2);
          detail->ValueVAT2 = value(cVAT2, cVAT);
          DynamicBoxDetailsList.push_back(std::move(detail));
          AccumulateBox(VATReturns, std::move(box));
        }
      };
      produce(basis, btTaxableBasis);
      produce(vat, btVAT);
    }
  }
  // The boxes of manual correction documents, as they are stored.
  TWarehouseQuery& q = Module.GenericEngineWarehouseID();
  // The query object belongs to the module and outlives this method, so whatever it had open is
  // closed before its text is replaced.
  q.Close();
  q.SetSQL(TQuery::FormatQuery(
      QStringLiteral("SELECT [VAT Returns].[Box Name], [VAT Returns].[Box Value], [VAT Returns].[Box Type], [Invoice "
                     "Properties].[Invoice Number] FROM (Documents INNER JOIN [Invoice Properties] ON Documents.ID = "
                     "[Invoice Properties].[Document ID]) INNER JOIN [VAT Returns] ON Documents.ID = [VAT "
                     "Returns].[Document ID] WHERE ([VAT Returns].DeclarationType=") +
          Int(yearly) + QStringLiteral(") AND   (Documents.[Transaction Date]>=") + DateLiteral(StartDate, db) +
          QStringLiteral(") AND   (Documents.[Transaction Date]<=") + DateLiteral(EndDate, db) +
          QStringLiteral(") AND   ([VAT Returns].Country=") + Unicode(CountryToReportingCode(Country), db) +
          QStringLiteral(") AND   ([Invoice Properties].[Invoice Number] LIKE ") +
          TQueryField::FormatQuerySearchFieldWildcards(QStringLiteral("<ManualCorrection>"), db) +
          QStringLiteral(") AND   (Documents.[User ID] IN (") + users + QStringLiteral("))"),
      db));
  Module.ReattachQueryConnection(&q);
  try {
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      auto box = std::make_unique<TVATReturnRecord>();
      box->BoxName = q.Fields(0).AsString().toUpper();
      box->Country = Country;
      box->BoxTimeType = static_cast<TVATReturnPeriodTimeType>(yearly);
      box->BoxType = q.Fields(2).AsInteger() != 0 ? btVAT : btTaxableBasis;
      box->BoxValue = q.Fields(1).AsFloat();
      // Stays visible only when the box is new; a box already produced from invoice lines keeps
      // its own VAT code when this value is added.
      box->ProducedByVATCode = QStringLiteral("Manual Document");
      auto detail = std::make_unique<TDynamic_VAT_Record_Line>();
      detail->BoxName = box->BoxName;
      detail->BoxValue = box->BoxValue;
      detail->BoxType = box->BoxType;
      detail->BoxPeriod = box->BoxTimeType;
      detail->InvoiceNumber = q.Fields(3).AsString();
      DynamicBoxDetailsList.push_back(std::move(detail));
      AccumulateBox(VATReturns, std::move(box));
    }
  } catch (...) {
    // Closes the shared query when reading or accumulating raises, so its next user does not find
    // it open; the exception still reaches the caller.
    q.Close();
    throw;
  }
  q.Close();
}
