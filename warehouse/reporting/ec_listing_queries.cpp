/*
 * Builds SQL over the stored rows of the quarterly sales listing and turns the results into
 * listing records, with further methods that change such rows or hand a finished list over in a
 * SQL Server table. The main read runs up to four passes that share one column list and one join
 * and differ in the WHERE clause from SelectStatement; the corrections count reuses the clause of
 * the last pass. Period and company limits come from the joined Documents row, because a listing
 * row is dated and owned through its document. Stored type numbers go through range-checked
 * conversions on their way into the records, while conditions put enum numbers directly into SQL,
 * so the numbering of those enums is part of the stored data.
 */
#include "warehouse/reporting/ec_listing_queries.h"

#include "foundation/ec_listing_period.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/reporting/company_period_sql.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <utility>

using namespace master_data;

namespace {

const QString kQS = QStringLiteral("[Quarterly Sales Listing]");

// Both companies' countries are aliased, so the plain column name Country in the result means the
// country of the listing row. The readers fetch it by that name and would pick up something else
// if another unaliased Country were added here.
const QString kSelect = QStringLiteral(
    "SELECT [Invoice Properties].[Invoice Number], [Invoice Properties].[Invoice Date], [Invoice Properties].[Total "
    "Value], [Invoice Properties].[Total Value excl VAT], [Invoice Properties].Currency, [Invoice Properties].[Extra "
    "Currency], [Invoice Properties].[Document ID], [Invoice Properties].SupplierInvoiceNumber, [Invoice "
    "Properties].[Supplier ID] AS SupplierID, [Invoice Properties].[Customer ID] AS CustomerID, Companies.Name AS "
    "SupplierName, Companies_1.Name AS CustomerName, Companies.Country AS SupplierCountry, Companies_1.Country AS "
    "CustomerCountry, [Quarterly Sales Listing].Country, [Quarterly Sales Listing].[VAT Number Customer], [Quarterly "
    "Sales Listing].ListingLineType, [Quarterly Sales Listing].Amount, [Quarterly Sales Listing].ListingType, "
    "[Quarterly Sales Listing].CorrectionType, [Quarterly Sales Listing].VATNr_EC_Corr_ID, "
    "Documents.CorrectionDocumentType, Documents.OriginalTransactionDate, Documents.[Transaction Date], "
    "Documents.ParentDocumentID, [Invoice Lines].VATReversed, [Invoice Lines].VATReversed2, [Invoice "
    "Lines].VATReversed3, [Invoice Lines].[Value Taxable Basis 2], [Invoice Lines].[Value Taxable Basis 3] ");

// Companies is joined twice, once as supplier and once as customer, and both joins are inner: a
// listing row appears only if its document has invoice properties and both companies exist. The
// invoice line is left-joined, so a listing row that no invoice line produced still comes through,
// with nulls in the [Invoice Lines] columns.
const QString kFrom = QStringLiteral(
    "FROM (Documents INNER JOIN ((Companies INNER JOIN [Invoice Properties] ON Companies.ID = [Invoice "
    "Properties].[Supplier ID]) INNER JOIN Companies AS Companies_1 ON [Invoice Properties].[Customer ID] = "
    "Companies_1.ID) ON Documents.ID = [Invoice Properties].[Document ID]) INNER JOIN ([Quarterly Sales Listing] "
    "LEFT JOIN [Invoice Lines] ON [Quarterly Sales Listing].[ProducedByInvoiceLineID] = [Invoice Lines].ID) ON "
    "Documents.ID = [Quarterly Sales Listing].[Document ID] ");

bool IsSalesType(TICListingType t) { return t == icltSales || t == icltSalesGoods || t == icltSalesServices; }
bool IsCombinedType(TICListingType t) {
  return t == icltCombined || t == icltCombinedGoods || t == icltCombinedServices;
}

// An integer column, or the fallback when it is null or no number.
int IntegerOr(const TADOField& f, int Fallback) {
  // Goes through text so that any column type can be read: " 3 " gives 3, while an empty text or
  // "1.5" fails the conversion and gives the fallback. The validity test comes first because
  // callers pass the result of FindField, which may not refer to a column.
  if (!f.IsValid() || f.IsNull()) return Fallback;
  bool ok = false;
  const int v = f.AsString().trimmed().toInt(&ok);
  return ok ? v : Fallback;
}

// Checks the range before the cast, so a number outside the enum reads as a normal line and does
// not become an undefined enum value. The test assumes that iclltNone is the first and
// iclltTriangulationPurchaseEndCustomer the last enumerator; a new one added after it would read
// as normal until the bound is moved.
TICListingLineType LineTypeOf(const TADOField& f) {
  const int v = IntegerOr(f, iclltNormal);
  return v >= iclltNone && v <= iclltTriangulationPurchaseEndCustomer ? static_cast<TICListingLineType>(v) : iclltNormal;
}

// Null, unreadable and out-of-range values all read as icltSales, in line with the SQL conditions
// for sales, which also accept a null ListingType.
TICListingType ListingTypeOf(const TADOField& f) {
  const int v = IntegerOr(f, icltSales);
  return v >= icltSales && v <= icltCombinedServices ? static_cast<TICListingType>(v) : icltSales;
}

// Name under which a correction and its original find each other: the correction key plus the line
// type, so key "ABC" with line type 1 gives "ABC_1". The line type is included because one key can
// have lines of several types, each needing its own counterpart.
QString CompanionName(const TICListingLineRecord& r) {
  return r.CorrectionKey + u'_' + QString::number(static_cast<int>(r.ICListingLineType));
}

}  // namespace

// Gives a fragment that starts with AND and can be appended to any WHERE clause over the listing
// table. The base type selects on the stored ListingType (0 or null for sales, 1 for acquisitions,
// all of these for combined); the goods and services variants use the same stored types and narrow
// the line type to 1 and 2, or 3 and 4.
QString TECListingQueries::ListingTypeCondition(TICListingType ListingType) {
  QString type;
  if (IsSalesType(ListingType))
    type = QStringLiteral("(([Quarterly Sales Listing].ListingType)=0) OR (([Quarterly Sales Listing].ListingType) Is Null)");
  else if (IsCombinedType(ListingType))
    type = QStringLiteral(
        "(([Quarterly Sales Listing].ListingType) IN (0, 1)) OR (([Quarterly Sales Listing].ListingType) Is Null)");
  else
    type = QStringLiteral("(([Quarterly Sales Listing].ListingType)=1)");
  // The extra parentheses keep the OR for null types inside this one condition; without them it
  // would cancel the company and period conditions that precede it.
  QString result = QStringLiteral(" AND (") + type + QStringLiteral(") ");
  if (ListingType == icltSalesGoods || ListingType == icltAcquisitionGoods || ListingType == icltCombinedGoods)
    result += QStringLiteral(" AND (([Quarterly Sales Listing].ListingLineType) IN (1, 2)) ");
  else if (ListingType == icltSalesServices || ListingType == icltAcquisitionServices ||
           ListingType == icltCombinedServices)
    result += QStringLiteral(" AND (([Quarterly Sales Listing].ListingLineType) IN (3, 4)) ");
  return result;
}

namespace {

// The listing-type condition of the sub-selects of the correction keys (no line type).
QString SubSelectTypeCondition(TICListingType ListingType) {
  // Leaving out the line type means that a correction row of any line type contributes its key.
  // For a goods listing, a key found on a row of line type 3 still counts, but the outer query
  // then keeps only rows of types 1 and 2 with that key.
  if (IsSalesType(ListingType))
    return QStringLiteral(
        " AND (([Quarterly Sales Listing].ListingType)=0 Or ([Quarterly Sales Listing].ListingType) Is Null) ");
  if (IsCombinedType(ListingType))
    return QStringLiteral(
        " AND (([Quarterly Sales Listing].ListingType) IN (0, 1) Or ([Quarterly Sales Listing].ListingType) Is Null) ");
  return QStringLiteral(" AND (([Quarterly Sales Listing].ListingType)=1) ");
}

// laNoCountry means no restriction, so rows of all countries match. Both the outer query and the
// correction-key sub-select use this, and they have to be given the same country to describe the
// same listing.
QString CountryCondition(TCountry Country, TDatabaseType db) {
  if (Country == laNoCountry) return QString();
  return QStringLiteral(" AND ([Quarterly Sales Listing].Country = ") + Unicode(CountryToReportingCode(Country), db) +
         QStringLiteral(") ");
}

// The keys of the company's correction rows of the period: CorrectionType <> 0 or = 1.
QString CorrectionKeys(const QString& Users, TDateTime StartDate, TDateTime EndDate, TICListingType ListingType,
                       TCountry Country, const QString& CorrectionTest, TDatabaseType db) {
  // Restricts the outer query to rows whose key also occurs on a correction row dated inside the
  // period. The outer row itself may lie outside the period, which is how older rows belonging to
  // a current correction are found. CorrectionTest must begin and end with AND, as it is placed
  // between the type condition and the date conditions.
  return QStringLiteral(" AND ([Quarterly Sales Listing].VATNr_EC_Corr_ID IN (SELECT DISTINCT [Quarterly Sales "
                        "Listing].VATNr_EC_Corr_ID FROM Documents INNER JOIN [Quarterly Sales Listing] ON Documents.ID "
                        "= [Quarterly Sales Listing].[Document ID] WHERE ((Documents.[User ID]) IN (") +
         Users + QStringLiteral("))") + CountryCondition(Country, db) + SubSelectTypeCondition(ListingType) +
         CorrectionTest + QStringLiteral(" ((Documents.[Transaction Date]) >= ") + DateLiteral(StartDate, db) +
         QStringLiteral(") AND ((Documents.[Transaction Date]) <= ") + DateLiteral(EndDate, db) + QStringLiteral("))) ");
}

}  // namespace

// Returns only the WHERE clause; callers put it after kFrom, whose table names it relies on. Pass
// 0 takes the ordinary rows of the period, pass 1 its corrections of earlier dates, pass 2 rows
// from before the period that share a key with a correction in it, and pass 3 such rows up to the
// end of the period. For 1 April to 30 June, passes 0 and 1 look at documents dated in those
// months, pass 2 at those before 1 April and pass 3 at everything up to 30 June.
QString TECListingQueries::SelectStatement(int Pass, int UserID, TDateTime StartDate, TDateTime EndDate,
                                           TICListingType ListingType, TCountry ListingCountry) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString users = TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID);
  QString where = QStringLiteral("WHERE ((Documents.[User ID]) IN (") + users + QStringLiteral(")) ");
  const QString from = QStringLiteral(" AND ((Documents.[Transaction Date]) >= ") + DateLiteral(StartDate, db) +
                       QStringLiteral(") ");
  const QString to = QStringLiteral(" AND ((Documents.[Transaction Date]) <= ") + DateLiteral(EndDate, db) +
                     QStringLiteral(") ");
  switch (Pass) {
    case 0:
      where += from + to;
      break;
    case 1:
      where += from + to;
      break;
    case 2:
      where += QStringLiteral(" AND ((Documents.[Transaction Date]) < ") + DateLiteral(StartDate, db) +
               QStringLiteral(") ");
      break;
    // Pass 3 has no lower date limit, so it returns the corrections of the period together with
    // all earlier rows under the same keys.
    default:
      where += to;
      break;
  }
  where += ListingTypeCondition(ListingType) + CountryCondition(ListingCountry, db);
  if (Pass == 0) where += QStringLiteral(" AND ([Quarterly Sales Listing].CorrectionType = 0) ");
  // The original date must lie before StartDate, so a correction of something inside the same
  // period is not taken by this pass. A null original date fails the comparison in SQL and is left
  // out as well.
  if (Pass == 1)
    where += QStringLiteral(" AND ([Quarterly Sales Listing].CorrectionType = 1) ") +
             QStringLiteral(" AND ([Documents].OriginalTransactionDate < ") + DateLiteral(StartDate, db) +
             QStringLiteral(") ");
  // Here any non-zero CorrectionType in the period supplies a key, while pass 3 accepts only the
  // value 1.
  if (Pass == 2)
    where += CorrectionKeys(users, StartDate, EndDate, ListingType, ListingCountry,
                            QStringLiteral(" AND (([Quarterly Sales Listing].CorrectionType) <> 0) AND "), db);
  if (Pass == 3)
    where += CorrectionKeys(users, StartDate, EndDate, ListingType, ListingCountry,
                            QStringLiteral(" AND (([Quarterly Sales Listing].CorrectionType)=1) AND "), db);
  return where;
}

// Appends to the given list without clearing it. Each pass adds its documents with their lines,
// then the counterpart lines gathered in passes 1 and 2 are added as items of their own, and
// finally the optional correction period removes items by date. That last step walks the whole
// list, so entries the caller had in it before the call are filtered too.
void TECListingQueries::GetDocumentsAndQuarterlySales(int UserID, TDateTime StartDate, TDateTime EndDate,
                                                      TDocumentQuarterlySalesList& QuarterlySalesListing,
                                                      TICListingType ListingType, TVATReturnDisplayType DisplayType,
                                                      TCountry ListingCountry, TDateTime CorrectionPeriodStartDate,
                                                      TDateTime CorrectionPeriodEndDate) {
  // Collected across the passes and appended only after the last one, because pass 2 may still
  // replace an entry that pass 1 made.
  std::vector<std::pair<QString, std::unique_ptr<TICListingLineRecord>>> companions;
  for (int pass = 0; pass <= 3; ++pass) {
    // vrdShowAll runs all four passes, vrdOnlyNonCorrections only pass 0, and every other display
    // type only passes 1 to 3.
    if (pass == 0 && DisplayType != vrdShowAll && DisplayType != vrdOnlyNonCorrections) continue;
    if (pass > 0 && DisplayType == vrdOnlyNonCorrections) continue;
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(
        kSelect + kFrom + SelectStatement(pass, UserID, StartDate, EndDate, ListingType, ListingCountry) +
        QStringLiteral(" ORDER BY [Quarterly Sales Listing].[VAT Number Customer], [Invoice Properties].[Document ID]"));
    // Grouping starts afresh in each pass, so a document found in two passes gets an item in both.
    // The raw pointer stays usable while the list grows, since growing moves the owning pointers
    // and not the items they own.
    int lastDocument = -1;
    TDocumentQuarterlySales* item = nullptr;
    for (q.First(); !q.Eof(); q.Next()) {
      const int documentID = q.FieldByName(QStringLiteral("Document ID")).AsInteger();
      const TCountry country = CodeToCountry(q.FieldByName(QStringLiteral("Country")).AsString(), laNoCountry);
      // A new item starts whenever the document number differs from that of the previous row. As
      // rows are ordered by VAT number first, the rows (A, 7), (A, 9), (B, 7) give three items,
      // two of them for document 7. The item takes its country from its first row.
      if (!item || documentID != lastDocument) {
        auto created = std::make_unique<TDocumentQuarterlySales>();
        created->DocumentID = documentID;
        created->Country = country;
        created->ParentFileID = q.FieldByName(QStringLiteral("ParentDocumentID")).AsInteger();
        item = created.get();
        QuarterlySalesListing.push_back(std::move(created));
        lastDocument = documentID;
      }
      auto r = std::make_unique<TICListingLineRecord>();
      r->DocumentID = documentID;
      r->Country = country;
      r->ParentFileID = item->ParentFileID;
      r->Amount = q.FieldByName(QStringLiteral("Amount")).AsFloat();
      r->VATNumber = q.FieldByName(QStringLiteral("VAT Number Customer")).AsString();
      r->Name = q.FieldByName(QStringLiteral("CustomerName")).AsString();
      r->ICListingLineType = LineTypeOf(q.FindField(QStringLiteral("ListingLineType")));
      r->ICListingType = ListingTypeOf(q.FindField(QStringLiteral("ListingType")));
      r->SupplierName = q.FieldByName(QStringLiteral("SupplierName")).AsString();
      r->AmountVATReversedOtherCurrency = q.FieldByName(QStringLiteral("VATReversed2")).AsFloat();
      r->AmountTaxableBasisOtherCurrency = q.FieldByName(QStringLiteral("Value Taxable Basis 2")).AsFloat();
      r->AmountVATReversed = q.FieldByName(QStringLiteral("VATReversed")).AsFloat();
      r->Currency = q.FieldByName(QStringLiteral("Currency")).AsString();
      r->Currency2 = q.FieldByName(QStringLiteral("Extra Currency")).AsString();
      r->SupplierInvoiceNumber = q.FieldByName(QStringLiteral("SupplierInvoiceNumber")).AsString();
      r->InvoiceDate = q.FieldByName(QStringLiteral("Invoice Date")).AsDateTime();
      r->InvoiceNumber = q.FieldByName(QStringLiteral("Invoice Number")).AsString();
      r->NameID = q.FieldByName(QStringLiteral("CustomerID")).AsInteger();
      r->SupplierID = q.FieldByName(QStringLiteral("SupplierID")).AsInteger();
      // The pass number is stored directly as the line's correction type, so the enumerators 0 to
      // 3 must keep the order of the passes.
      r->CorrectionLineType = static_cast<TICListingLineCorrectionType>(pass);
      // Upper case lets keys that differ only in case meet in the companion names, which are
      // compared exactly.
      r->CorrectionKey = q.FieldByName(QStringLiteral("VATNr_EC_Corr_ID")).AsString().toUpper();
      if (pass > 0) {
        r->CorrectionType = iclctCorrection;
        // A document marked as a correction counts for the date it corrects, while one without a
        // mark counts for its own transaction date. An ordinary original found in pass 2 is thus
        // dated by its own period, and the correction period test at the end can treat it like the
        // corrections that refer to it.
        r->CorrectionDate = q.FieldByName(QStringLiteral("CorrectionDocumentType")).IsNull()
                                ? q.FieldByName(QStringLiteral("Transaction Date")).AsDateTime()
                                : q.FieldByName(QStringLiteral("OriginalTransactionDate")).AsDateTime();
      }
      // Each correction gets a zero line standing for its original, so that it has a counterpart
      // even if pass 2 finds no earlier row. Only the amounts are cleared; key, line type and
      // correction date are copied, and the date test at the end therefore judges both lines
      // alike.
      if (pass == 1) {
        auto zero = std::make_unique<TICListingLineRecord>(*r);
        zero->CorrectionLineType = icllctCorrectionOriginalPlus;
        zero->Amount = 0;
        zero->AmountTaxableBasisOtherCurrency = 0;
        zero->AmountVATReversed = 0;
        zero->AmountVATReversedOtherCurrency = 0;
        // The name is built from the record before the pair takes ownership, as std::move by
        // itself only casts.
        companions.emplace_back(CompanionName(*zero), std::move(zero));
      } else if (pass == 2) {
        // A real earlier row takes the place of the zero line of the same name. If pass 1 left
        // "K_1" and pass 2 reads rows of 500 and 200 for it, the first replaces the zero line and
        // renames the entry to "K_1_Original"; the second finds no "K_1" any more and is appended,
        // so both amounts are kept.
        auto original = std::make_unique<TICListingLineRecord>(*r);
        original->CorrectionLineType = icllctCorrectionOriginalPlus;
        const QString name = CompanionName(*original);
        auto found = std::find_if(companions.begin(), companions.end(), [&](const auto& e) { return e.first == name; });
        if (found != companions.end()) {
          found->second = std::move(original);
          // The rename marks the entry as filled. Without it the next earlier row with the same
          // key would overwrite this one and its amount would be lost.
          found->first += QStringLiteral("_Original");
        } else {
          companions.emplace_back(name + QStringLiteral("_Original"), std::move(original));
        }
      }
      // Has to come after the companion steps, which copy from r; the move leaves it empty.
      item->QuarterlySales.push_back(std::move(r));
    }
  }
  // Counterpart lines belong to no single document in the result, so each gets its own item with
  // document number 0. Code that uses DocumentID to look up a document must expect this.
  for (auto& [name, record] : companions) {
    auto item = std::make_unique<TDocumentQuarterlySales>();
    item->DocumentID = 0;
    item->Country = static_cast<TCountry>(0);
    item->ParentFileID = 0;
    item->QuarterlySales.push_back(std::move(record));
    QuarterlySalesListing.push_back(std::move(item));
  }
  // A start date of -1 means that no correction period was asked for, and everything collected
  // stays in the list.
  if (CorrectionPeriodStartDate == -1) return;
  // Runs from the back so that erasing an item does not shift those still to be visited. Only the
  // first line's correction date decides for the whole item, both limits are inclusive, and an
  // item without lines is kept.
  for (int i = static_cast<int>(QuarterlySalesListing.size()) - 1; i >= 0; --i) {
    TDocumentQuarterlySales& item = *QuarterlySalesListing[static_cast<std::size_t>(i)];
    if (item.QuarterlySales.empty()) continue;
    const TDateTime date = item.QuarterlySales.front()->CorrectionDate;
    if (date < CorrectionPeriodStartDate || date > CorrectionPeriodEndDate)
      QuarterlySalesListing.erase(QuarterlySalesListing.begin() + i);
  }
}

// Uses the WHERE clause of pass 3, so the number includes earlier rows that share a key with a
// correction of the period. It counts joined listing rows: a document with three matching rows
// adds three.
int TECListingQueries::CountECListingCorrections(int UserID, TCountry ListingCountry, TICListingType ListingType,
                                                 TDateTime StartDate, TDateTime EndDate) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT count(Documents.ID) ") + kFrom +
                                 SelectStatement(3, UserID, StartDate, EndDate, ListingType, ListingCountry));
  if (q.IsEmpty()) return 0;
  q.First();
  return q.Fields(0).AsInteger();
}

// Takes the VAT number and period out of the correction key and looks for an ordinary sales row
// matching them. Documents whose CorrectionDocumentType is 1 do not count as originals; null is
// tested separately because in SQL NOT(null = 1) is not true and would drop the unmarked
// documents. Acquisition rows are not considered.
bool TECListingQueries::OriginalQuarterlySalesFound(int UserID, TCountry Country, const QString& VATNr_EC_Corr_ID) {
  const TDatabaseType db = Module.GetDatabaseType();
  QString vatNumber;
  TDateTime start = 0;
  TDateTime end = 0;
  ParseECListingPeriodKey(VATNr_EC_Corr_ID, vatNumber, start, end);
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT COUNT(QS.ID) FROM [Quarterly Sales Listing] AS QS INNER JOIN Documents ON QS.[Document "
                     "ID] = Documents.ID WHERE ((Documents.[User ID]) IN (") +
      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) +
      QStringLiteral(")) AND ((Documents.[Transaction Date]) >= ") + DateLiteral(start, db) +
      QStringLiteral(") AND ((Documents.[Transaction Date]) <= ") + DateLiteral(end, db) +
      QStringLiteral(") AND ((QS.ListingType = 0) OR (QS.ListingType Is Null)) AND (QS.Country = ") +
      Unicode(CountryToReportingCode(Country), db) + QStringLiteral(") AND (QS.CorrectionType = 0) AND (QS.[VAT Number Customer] = ") +
      Unicode(vatNumber, db) +
      QStringLiteral(") AND ((Documents.CorrectionDocumentType is null) OR (NOT(Documents.CorrectionDocumentType = 1)))"));
  q.First();
  return !q.IsEmpty() && q.Fields(0).AsInteger() > 0;
}

// Replaces the content of the list. Only the columns of the listing table itself are read, so
// names, currencies, invoice data and the correction fields of the records keep their defaults.
void TECListingQueries::GetQuarterlySalesForDocument(int DocID, TICListingLineRecordList& QuarterlySalesListing,
                                                     TICListingType ListingType) {
  QuarterlySalesListing.clear();
  // The enum's own number is compared with the stored ListingType, and no condition on the line
  // type is added. Sales types also accept null, acquisition types match their number exactly, and
  // all others take the stored types 0, 1 and 2.
  const QString ordinal = Int(static_cast<int>(ListingType));
  QString condition;
  if (IsSalesType(ListingType))
    condition = QStringLiteral("( (([Quarterly Sales Listing].ListingType)=") + ordinal +
                QStringLiteral(") OR (([Quarterly Sales Listing].ListingType) Is Null) )");
  else if (ListingType == icltAcquisition || ListingType == icltAcquisitionGoods || ListingType == icltAcquisitionServices)
    condition = QStringLiteral("( (([Quarterly Sales Listing].ListingType)=") + ordinal + QStringLiteral(") )");
  else
    condition = QStringLiteral(
        "( (([Quarterly Sales Listing].ListingType) IN (0, 1, 2)) OR (([Quarterly Sales Listing].ListingType) Is Null) )");
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT [Quarterly Sales Listing].* FROM [Quarterly Sales Listing] WHERE ( (([Quarterly Sales "
                     "Listing].[Document ID])=") +
      Int(DocID) + QStringLiteral(") AND ") + condition + QStringLiteral(") "));
  for (q.First(); !q.Eof(); q.Next()) {
    auto r = std::make_unique<TICListingLineRecord>();
    r->DocumentID = DocID;
    r->Country = CodeToCountry(q.FieldByName(QStringLiteral("Country")).AsString(), laNoCountry);
    r->ICListingLineType = LineTypeOf(q.FindField(QStringLiteral("ListingLineType")));
    r->VATNumber = q.FieldByName(QStringLiteral("VAT Number Customer")).AsString();
    r->Amount = q.FieldByName(QStringLiteral("Amount")).AsFloat();
    r->ICListingType = ListingTypeOf(q.FindField(QStringLiteral("ListingType")));
    QuarterlySalesListing.push_back(std::move(r));
  }
}

// Finds the documents behind one line of a listing by repeating the properties that line was
// grouped on: country, VAT number, line type, listing type and correction state. The invoice
// number is added only where IsICListingPerInvoice says that the country lists per invoice. The
// list is cleared first.
void TECListingQueries::GetICListingLineDetails(int UserID, TCountry Country, TDateTime StartDate, TDateTime EndDate,
                                                const TECListingLineKey& Line, TListingDetailRecordList& LineDetails) {
  const TDatabaseType db = Module.GetDatabaseType();
  LineDetails.clear();
  QString where = QStringLiteral("WHERE (([Quarterly Sales Listing].Country) = ") +
                  Unicode(CountryToReportingCode(Country), db) + QStringLiteral(") AND ");
  // An empty VAT number stands for rows where the column is null. Comparing with = would never
  // match those, hence the separate Is Null test.
  if (Line.VATNumber.isEmpty())
    where += QStringLiteral("(([Quarterly Sales Listing].[VAT Number Customer]) Is Null) AND ");
  else
    where += QStringLiteral("(([Quarterly Sales Listing].[VAT Number Customer]) = ") + Unicode(Line.VATNumber, db) +
             QStringLiteral(") AND ");
  where += QStringLiteral("(([Quarterly Sales Listing].ListingLineType) = ") + Int(Line.ListingLineType) +
           QStringLiteral(") AND ");
  // Combined types add no condition here, so both sales and acquisition rows are returned for such
  // a line.
  if (IsSalesType(Line.ListingType))
    where += QStringLiteral("((([Quarterly Sales Listing].ListingType)=") + Int(Line.ListingType) +
             QStringLiteral(") OR (([Quarterly Sales Listing].ListingType) Is Null)) AND ");
  else if (!IsCombinedType(Line.ListingType))
    where += QStringLiteral("(([Quarterly Sales Listing].ListingType)=") + Int(Line.ListingType) + QStringLiteral(") AND ");
  where += QStringLiteral("((Documents.[User ID]) IN (") + TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) +
           QStringLiteral(")) AND ((Documents.[Transaction Date]) >= ") + DateLiteral(StartDate, db) +
           QStringLiteral(") AND ((Documents.[Transaction Date]) <= ") + DateLiteral(EndDate, db) + QStringLiteral(") ");
  // A correction line is matched by the original date of its documents within the correction
  // period, in addition to the transaction date within the listing period. An ordinary line takes
  // only documents without a correction mark, which keeps corrections booked in the same period
  // out of its details.
  if (Line.CorrectionType == iclctCorrection)
    where += QStringLiteral("AND (Documents.CorrectionDocumentType IN (0, 1)) AND ((Documents.OriginalTransactionDate) >= ") +
             DateLiteral(Line.CorrectionPeriodStart, db) + QStringLiteral(") AND ((Documents.OriginalTransactionDate) <= ") +
             DateLiteral(Line.CorrectionPeriodEnd, db) + QStringLiteral(") ");
  else
    where += QStringLiteral("AND (Documents.CorrectionDocumentType is null)");
  if (IsICListingPerInvoice(Country, Line.ListingType))
    where += QStringLiteral(" AND ( (([Invoice Properties].[Invoice Number])=") + Unicode(Line.InvoiceNumber, db) +
             QStringLiteral(") ) ");
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT [Quarterly Sales Listing].Amount, [Invoice Properties].[Invoice Number], [Invoice "
                     "Properties].[Invoice Date], [Invoice Properties].SupplierInvoiceNumber, [Quarterly Sales "
                     "Listing].ID, [Quarterly Sales Listing].[Document ID] FROM (Documents INNER JOIN [Quarterly Sales "
                     "Listing] ON Documents.ID = [Quarterly Sales Listing].[Document ID]) INNER JOIN [Invoice "
                     "Properties] ON Documents.ID = [Invoice Properties].[Document ID] ") +
      where);
  for (q.First(); !q.Eof(); q.Next()) {
    auto r = std::make_unique<TLocalListingDetailRecord>();
    r->ID = q.FieldByName(QStringLiteral("ID")).AsInteger();
    r->Country = Country;
    r->DocumentID = q.FieldByName(QStringLiteral("Document ID")).AsInteger();
    r->InvoiceNumber = q.FieldByName(QStringLiteral("Invoice Number")).AsString();
    r->InvoiceDate = q.FieldByName(QStringLiteral("Invoice Date")).AsDateTime();
    // This is the amount of the listing row and not the invoice total, so an invoice spread over
    // several listing rows shows a part in each record.
    r->TotalValueExclVAT = q.FieldByName(QStringLiteral("Amount")).AsFloat();
    r->SupplierInvoiceNumber = q.FieldByName(QStringLiteral("SupplierInvoiceNumber")).AsString();
    r->VATNumber = Line.VATNumber;
    LineDetails.push_back(std::move(r));
  }
}

// Sets the ID before reading. If no row has that ID, the method returns with the other members of
// Line as the caller passed them, so a caller cannot tell a missing row from the ID alone.
void TECListingQueries::GetICListingCorrectionLineDetails(int aLineID, TECListingCorrectionLine& Line) {
  Line.ID = aLineID;
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT [Quarterly Sales Listing].ID, [Quarterly Sales Listing].[Document ID], [Quarterly Sales "
                     "Listing].Country, [Quarterly Sales Listing].[VAT Number Customer], [Quarterly Sales "
                     "Listing].Amount, [Quarterly Sales Listing].ProducedByInvoiceLineID, [Quarterly Sales "
                     "Listing].ListingType, [Quarterly Sales Listing].ListingLineType, [Quarterly Sales "
                     "Listing].VATNr_EC_Corr_ID, [Quarterly Sales Listing].CorrectionType, "
                     "Documents.OriginalTransactionDate FROM [Quarterly Sales Listing] INNER JOIN Documents ON "
                     "[Quarterly Sales Listing].[Document ID] = Documents.ID WHERE [Quarterly Sales Listing].ID = ") +
      Int(aLineID));
  if (q.IsEmpty()) return;
  q.First();
  Line.DocumentID = q.FieldByName(QStringLiteral("Document ID")).AsInteger();
  Line.Country = CodeToCountry(q.FieldByName(QStringLiteral("Country")).AsString(), laNoCountry);
  Line.VATNumber = q.FieldByName(QStringLiteral("VAT Number Customer")).AsString();
  Line.Amount = q.FieldByName(QStringLiteral("Amount")).AsFloat();
  Line.ProducedByInvoiceLineID = q.FieldByName(QStringLiteral("ProducedByInvoiceLineID")).AsInteger();
  Line.ListingType = ListingTypeOf(q.FindField(QStringLiteral("ListingType")));
  Line.ListingLineType = LineTypeOf(q.FindField(QStringLiteral("ListingLineType")));
  Line.SetVATNr_EC_Corr_ID(q.FieldByName(QStringLiteral("VATNr_EC_Corr_ID")).AsString());
  // Only the stored value 1 reads as a correction; null, 0 and any other number give iclctNone.
  Line.CorrectionType = IntegerOr(q.FindField(QStringLiteral("CorrectionType")), 0) == 1 ? iclctCorrection : iclctNone;
  const TDateTime original = q.FieldByName(QStringLiteral("OriginalTransactionDate")).AsDateTime();
  // Zero or a negative date becomes -1, the value that also stands for "no date" as correction
  // period start in GetDocumentsAndQuarterlySales.
  Line.OriginalTransactionDate = original > 0 ? original : -1;
}

// Writes the listing row by Line.ID and its document by Line.DocumentID, so both must be filled,
// as GetICListingCorrectionLineDetails does for a row it finds. Country, listing type and
// producing invoice line are not written back.
void TECListingQueries::UpdateICListingCorrectionLineDetails(const TECListingCorrectionLine& Line) {
  const TDatabaseType db = Module.GetDatabaseType();
  // Covers both updates, so that the row and the original date of its document change together at
  // the Commit below.
  TWarehouseTransaction transaction(Module);
  TUpdateQuery row(QStringLiteral("Quarterly Sales Listing"), db);
  row.AddUnicodeStringField(QStringLiteral("VAT Number Customer"), Line.VATNumber);
  row.AddDoubleField(QStringLiteral("Amount"), Line.Amount, 6);
  row.AddIntegerField(QStringLiteral("ListingLineType"), Line.ListingLineType);
  row.AddStringField(QStringLiteral("VATNr_EC_Corr_ID"), Line.VATNr_EC_Corr_ID());
  row.AddIntegerField(QStringLiteral("CorrectionType"), Line.CorrectionType);
  row.AddIntegerCondition(QStringLiteral("ID"), Line.ID);
  ExecuteOnUpdateQuery(Module, row.GetQueryText());
  TUpdateQuery document(QStringLiteral("Documents"), db);
  document.AddDateField(QStringLiteral("OriginalTransactionDate"), Line.OriginalTransactionDate);
  // With this mark the document no longer counts as an original in OriginalQuarterlySalesFound,
  // and GetICListingLineDetails returns it for correction lines instead of ordinary ones.
  document.AddIntegerField(QStringLiteral("CorrectionDocumentType"), 1);
  document.AddIntegerCondition(QStringLiteral("ID"), Line.DocumentID);
  ExecuteOnUpdateQuery(Module, document.GetQueryText());
  transaction.Commit();
}

// Changes the VAT number on all rows of one listing line at once, within the company's documents
// of the period. An empty old number selects the rows where it is null, which allows a missing
// number to be filled in. True means that the statement ran, even if it matched no row; a failure
// raised as Exception becomes false and its text is not passed on.
bool TECListingQueries::UpdateQSListingVATNumber(int UserID, TDateTime StartDate, TDateTime EndDate,
                                                 const QString& OldVATNumber, const QString& VATNumber,
                                                 TCountry Country, TICListingType ListingType,
                                                 TICListingLineType ICListingLineType) {
  const TDatabaseType db = Module.GetDatabaseType();
  try {
    const QString ordinal = Int(static_cast<int>(ListingType));
    const QString type =
        IsSalesType(ListingType)
            ? QStringLiteral(" AND (([Quarterly Sales Listing].ListingType)=") + ordinal +
                  QStringLiteral(" OR ([Quarterly Sales Listing].ListingType) Is Null) ")
            : QStringLiteral(" AND (([Quarterly Sales Listing].ListingType)=") + ordinal + QStringLiteral(") ");
    const QString old = OldVATNumber.isEmpty()
                            ? QStringLiteral(" AND (([Quarterly Sales Listing].[VAT Number Customer]) is Null) ")
                            : QStringLiteral(" AND (([Quarterly Sales Listing].[VAT Number Customer]) = ") +
                                  Unicode(OldVATNumber, db) + QStringLiteral(") ");
    TPooledQuery(Module).Execute(
        QStringLiteral("UPDATE [Quarterly Sales Listing] SET [Quarterly Sales Listing].[VAT Number Customer] = ") +
        Unicode(VATNumber, db) + QStringLiteral(" WHERE ((([Quarterly Sales Listing].Country) = ") +
        Unicode(CountryToReportingCode(Country), db) + QStringLiteral(") ") + old +
        QStringLiteral(" AND (([Quarterly Sales Listing].ListingLineType) = ") + Int(ICListingLineType) +
        QStringLiteral(") ") + type +
        QStringLiteral(" AND (([Quarterly Sales Listing].[Document ID]) in ( ") +
        CompanyDocumentsOfPeriodSQL(Module, UserID, StartDate, EndDate) + QStringLiteral(")))"));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Writes the rows to a table the caller can read under the returned name. An empty name means that
// nothing was written, either because the database is not SQL Server or because there were no
// rows; in that case a table from an earlier call is left as it is.
QString TECListingQueries::StoreECListInTempTable(int UserID, TCountry Country,
                                                  const std::vector<TECListingHandOverRow>& Rows) {
  if (Module.GetDatabaseType() != dt_SqlServer || Rows.empty()) return QString();
  const TDatabaseType db = dt_SqlServer;
  // The name depends only on user and country, as in TTECLIST_12_ followed by the country code for
  // user 12. A later call for the same pair therefore replaces the earlier list.
  const QString name = QStringLiteral("TTECLIST_") + QString::number(UserID) + u'_' + CountryToCode(Country);
  TPooledQuery run(Module);
  run.Query().Close();
  // All statements share one query object, which is closed after each so that it can take the next
  // text.
  auto execute = [&](const QString& statement) {
    run.Query().SetSQL(statement);
    Module.ReattachQueryConnection(&run.Query());
    run.Query().ExecSQL();
    run.Query().Close();
  };
  // This is an ordinary table without the # prefix of a session table, so it outlives the
  // connection and must be dropped before it is created again. VAT number and line type text have
  // to fit in 25 characters.
  execute(QStringLiteral("IF EXISTS ( SELECT * FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = '") + name +
          QStringLiteral("') BEGIN DROP TABLE ") + name + QStringLiteral(" END CREATE TABLE ") + name +
          QStringLiteral(" ( ID INT IDENTITY(1,1) PRIMARY KEY, Amount FLOAT NOT NULL, VATNumber VARCHAR(25) NOT NULL, "
                         "ListingLineType INT NOT NULL, ListingLineTypeText VARCHAR(25) NOT NULL, SerializedLine "
                         "NVARCHAR(MAX));"));
  // Each row is its own statement and no transaction is opened here, so a failure part way can
  // leave a table with only the first rows. Seventeen significant digits let the amount return as
  // exactly the same double: 0.1 is written as 0.10000000000000001.
  for (const TECListingHandOverRow& row : Rows)
    execute(QStringLiteral("INSERT INTO ") + name +
            QStringLiteral(" (Amount, VATNumber, ListingLineType, ListingLinetypeText, SerializedLine ) VALUES (") +
            QString::number(row.Amount, 'g', 17) + QStringLiteral(", ") + Plain(row.VATNumber, db) +
            QStringLiteral(", ") + Int(static_cast<int>(row.ListingLineType)) + QStringLiteral(", ") +
            Plain(row.ListingLineTypeText, db) + QStringLiteral(", ") + Plain(row.Record, db) + QStringLiteral(")"));
  return name;
}
