// Named upgrade steps that rewrite stored values of documents, VAT-return rows, return
// histories and listings when the steps change how a value is kept.

#include "platform/exception.h"
#include "platform/user_interface.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/upgrade_named_steps.h"
#include "warehouse/schema/upgrade_support.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <functional>
#include <utility>
#include <vector>

namespace upgrade_named {
namespace {

// The rows of a statement as (ID, text) pairs, read on a free pooled query.
std::vector<std::pair<int, QString>> ReadIdAndText(TUpgradeStep& S, const QString& Sql) {
  // The rows are copied out and the query is closed before returning, so callers can update the
  // same table without an open result on it. The pooled query is also free again for the next
  // reader.
  std::vector<std::pair<int, QString>> rows;
  TWarehouseQuery* q = S.Module.FindAvailableGenericQuery();
  // When UpgradeOpen answers false the list stays empty, and a caller that loops over it does
  // nothing.
  if (UpgradeOpen(*q, TQuery::FormatQuery(Sql, S.DT))) {
    for (q->First(); !q->Eof(); q->Next()) rows.emplace_back(q->Fields(0).AsInteger(), q->Fields(1).AsString());
  }
  q->Close();
  return rows;
}

// FormatQuery adapts the bracketed names to the dialect of S.DT. Log is passed on so that a pass
// with one statement per row can stay out of the log.
void OnUpdateQuery(TUpgradeStep& S, const QString& Sql, bool Log) {
  UpgradeExecute(S.Module.GenericEngineWarehouseUpdate(), TQuery::FormatQuery(Sql, S.DT), Log);
}

}  // namespace

// Derives a numeric sort key from the digits of the invoice number. "INV-2019/0042" gives
// 20190042, and "A007" gives 7, because the digits are written as an unquoted number and leading
// zeros do not count. A number without digits, an empty one included, gets -1.
void ConvertInvoiceNumberToSortInvoiceNumber(TUpgradeStep& S) {
  std::vector<std::pair<int, QString>> rows;
  try {
    rows = ReadIdAndText(S, QStringLiteral("SELECT ID, [Invoice Number] FROM [Invoice Properties]"));
  } catch (const Exception& e) {
    // A failed read means there is nothing to convert and the step ends quietly, unless
    // PassOnResourceFailure throws the failure on.
    PassOnResourceFailure(e);
    return;
  }
  for (const auto& [id, number] : rows) {
    QString digits;
    // The range test accepts only the characters 0 to 9. QChar::isDigit would also let through
    // digits of other scripts, which are not valid in an SQL number.
    for (QChar c : number)
      if (c >= u'0' && c <= u'9') digits += c;
    if (digits.isEmpty()) digits = QStringLiteral("-1");
    // More digits than the column holds: the row keeps no sort number.
    if (digits.size() > 28) continue;
    // The try block covers one row, so an update that the database refuses costs only that row its
    // sort number and the loop goes on.
    try {
      OnUpdateQuery(S, QStringLiteral("UPDATE [Invoice Properties] SET [SortInvoiceNumber] = ") + digits +
                           QStringLiteral(" WHERE ID = ") + QString::number(id),
                    false);
    } catch (const Exception& e) {
      PassOnResourceFailure(e);
    }
  }
}

// Fills the start and end date of each history row from its declaration type, period and year. All
// rows are read and the query is closed before the first update, since the updates go to the table
// being read.
void UpdateVATReturnHistoryTable(TUpgradeStep& S) {
  struct Row {
    int type, period, year, id;
  };
  // The members of Row follow the column order of the SELECT, fields 0 to 3. Changing one order
  // without the other would mix up period and year without any error.
  std::vector<Row> rows;
  try {
    TWarehouseQuery* q = S.Module.FindAvailableGenericQuery();
    if (UpgradeOpen(*q, TQuery::FormatQuery(
                            QStringLiteral("SELECT DeclarationType, VATReturnPeriod, VATReturnYear, ID FROM VATReturnHistory"), S.DT)))
      for (q->First(); !q->Eof(); q->Next())
        rows.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsInteger(), q->Fields(2).AsInteger(), q->Fields(3).AsInteger()});
    q->Close();
    for (const Row& r : rows) {
      TDateTime start = 0, end = 0;
      // Start and end are set by this call for one row at a time; u then writes both dates to the
      // row with that ID.
      TEngineWarehouseDataModule::GetVATReturnHistoryPeriod(r.type, r.period, r.year, start, end);
      TUpdateQuery u(QStringLiteral("VATReturnHistory"), S.DT);
      u.AddDateField(QStringLiteral("VATReturnStartDate"), start);
      u.AddDateField(QStringLiteral("VATReturnEndDate"), end);
      u.AddIntegerCondition(QStringLiteral("ID"), r.id);
      UpgradeExecute(S.Module.GenericEngineWarehouseUpdate(), u.GetQueryText(), false);
    }
  } catch (const Exception& e) {
    // An impossible period ends the pass; the rows not reached keep their values. A failure of
    // resources ends the upgrade.
    PassOnResourceFailure(e);
  }
}

// Puts a zero after the country prefix of Belgian numbers in the nine-digit form. BE123456789 has
// 11 characters; the nine from position 3 are 123456789, and the result is BE0123456789. That has
// 12 characters, so a second run no longer matches it.
void UpdateBEVATNumbersInCustomerListingTo10Digits(TUpgradeStep& S) {
  switch (S.DT) {
    case dt_Access:
      // Jet joins texts with "&" as well as "+"; on the SQLite file "+" adds numbers, so the
      // text operator is written.
      S.Exec(QStringLiteral("UPDATE [Customer Listing] SET [VAT Number Customer] = 'BE0' & Mid([VAT number customer], 3, 9) "
                            "WHERE (LEN([VAT number customer]) = 11) AND (Country) = 'BE'"));
      break;
    // SQL Server, Oracle and DB2 measure and cut the number after removing its spaces. "BE 123 456
    // 789" therefore counts as 11 characters and is stored as BE0123456789.
    case dt_SqlServer:
      S.Exec(QStringLiteral("UPDATE [Customer Listing] SET [VAT Number Customer] = 'BE0' + SubString(replace([VAT number "
                            "customer], ' ', ''), 3, 9) WHERE (LEN(REPLACE([VAT number customer], ' ', '')) = 11) AND "
                            "(Country) = 'BE'"));
      break;
    case dt_Oracle:
      S.Exec(QStringLiteral("UPDATE [Customer Listing] SET [VAT Number Customer] = CONCAT('BE0', SubStr(replace([VAT number "
                            "customer], ' ', ''), 3, 9)) WHERE (LENGTH(REPLACE([VAT number customer], ' ', '')) = 11) AND "
                            "(Country) = 'BE'"));
      break;
    // The DB2 text is written with underscores in the names instead of brackets. Its
    // upper(Country) also accepts a country code in small letters.
    case dt_DB2:
      S.Exec(QStringLiteral("Update Customer_Listing set VAT_Number_Customer = CONCAT('BE0', SUBSTR(REPLACE(VAT_Number_Customer, "
                            "' ', ''), 3, 9)) WHERE (LENGTH(replace(VAT_number_customer, ' ', '')) = 11) AND upper(Country) = "
                            "'BE'"));
      break;
    // Raising here stops the step, so the numbers are not left in the old form unnoticed.
    case dt_MySQL:
      throw Exception(
          QStringLiteral("UpdateBEVATNumbersInCustomerListingTo10Digits is not yet implemented for the current database type"));
  }
}

// Works on Belgian documents for which exactly five named boxes come from VAT codes tied to
// combination 47. From such a document it deletes box 54 and, if box 63 occurs twice, one of those
// two rows. A document with one row of 54 and two of 63 loses two rows in total.
void RemoveEstVATBoxesUnderBelgianVATReturn(TUpgradeStep& S) {
  std::vector<int> documents;
  {
    // The document list is completed before anything is deleted, because the deletions change the
    // box count on which the selection rests.
    TWarehouseQuery* q = S.Module.FindAvailableGenericQuery();
    if (UpgradeOpen(*q, TQuery::FormatQuery(
                            QStringLiteral("select [Document ID] from [vat returns] where ProducedByVATCode in ( select distinct "
                                           "VATCode from reportingcombinations where ((CombinationID = 47) or "
                                           "(combinationidcredit = 47)) and (Country = 'BE') ) and (Country = 'BE') group by "
                                           "[Document ID] having count([Box Name]) = 5 "),
                            S.DT)))
      for (q->First(); !q->Eof(); q->Next()) documents.push_back(q->Fields(0).AsInteger());
    q->Close();
  }
  for (int id : documents) {
    S.Exec(QStringLiteral("Delete from [VAT Returns] where ([Document ID] = ") + QString::number(id) +
           QStringLiteral(") AND ([Box Name] = '54') AND ([Country] = 'BE')"));
    std::vector<int> rows;
    TWarehouseQuery* q = S.Module.FindAvailableGenericQuery();
    if (UpgradeOpen(*q, TQuery::FormatQuery(QStringLiteral("select ID from [VAT Returns] where [Document ID] = ") +
                                                QString::number(id) + QStringLiteral(" AND [Box Name] = '63' ") +
                                                QStringLiteral("order by [Box Value] "),
                                            S.DT)))
      for (q->First(); !q->Eof(); q->Next()) rows.push_back(q->Fields(0).AsInteger());
    q->Close();
    // The rows are sorted by box value, so the front is the lower one: with ID 12 holding 0 and ID
    // 11 holding 100, row 12 is deleted. A single row, or three and more, are left alone. The test
    // for an ID above 0 guards against a NULL that was read as 0.
    if (rows.size() == 2 && rows.front() > 0)
      S.Exec(QStringLiteral("Delete from [VAT Returns] where [ID] = ") + QString::number(rows.front()));
  }
}

namespace {

// The order of the two updates matters. The first gives every row type 1, and the second raises
// the rows with Triangulation = 1 to type 2; the other way round, the first would wipe out the
// twos. Rows with Triangulation 0 or NULL end as 1.
void SetLineTypes(TUpgradeStep& S, const QString& Table) {
  const QString table = TQueryField::FormatQueryTableName(Table, S.DT);
  const QString column = TQueryField::FormatQueryFieldName(QStringLiteral("ListingLineType"), S.DT);
  S.Exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + QStringLiteral(" = ") +
         TQueryField::FormatQueryIntegerValue(1, S.DT));
  S.Exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + QStringLiteral(" = ") +
         TQueryField::FormatQueryIntegerValue(2, S.DT) + QStringLiteral(" WHERE ") +
         TQueryField::FormatQueryFieldName(QStringLiteral("Triangulation"), S.DT) + QStringLiteral(" = ") +
         TQueryField::FormatQueryIntegerValue(1, S.DT));
}

// The Access road of the box-name rewrites: read the matching rows, rewrite each name, store it.
void RewriteNames(TUpgradeStep& S, const QString& Select, const QString& Update, const std::function<QString(QString)>& Fix,
                  bool UnicodeValue) {
  // Update must end right after the equals sign, because the quoted value and the WHERE clause are
  // appended to it. The loop runs over a finished list, so changing a name cannot affect which
  // rows are visited.
  for (const auto& [id, name] : ReadIdAndText(S, Select)) {
    const QString value = UnicodeValue ? TQueryField::FormatQueryUnicodeStringValue(Fix(name), S.DT)
                                       : TQueryField::FormatQueryStringValue(Fix(name), S.DT);
    OnUpdateQuery(S, Update + value + QStringLiteral(" WHERE ID = ") + QString::number(id), true);
  }
}

}  // namespace

void FillICListingLineTypeField(TUpgradeStep& S) { SetLineTypes(S, QStringLiteral("Quarterly Sales Listing")); }

// Access derives the type anew from Triangulation. The other databases shift the stored value
// instead, so 0 becomes 1 and 1 becomes 2. The shift must run once only, since a second pass would
// turn 1 into 2 and 2 into 3.
void FillICListingLineTypeFieldHistory(TUpgradeStep& S) {
  if (S.Is(dt_Access)) {
    SetLineTypes(S, QStringLiteral("ICListingHistoryLines"));
    return;
  }
  const QString table = TQueryField::FormatQueryTableName(QStringLiteral("ICListingHistoryLines"), S.DT);
  const QString column = TQueryField::FormatQueryFieldName(QStringLiteral("ListingLineType"), S.DT);
  S.Exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + QStringLiteral(" = ") + column +
         QStringLiteral(" + 1"));
}

// Turns a box name such as "5 4" into "54" in both the returns and their history, so that names in
// the two tables still agree. The column is [Box Name] in one table and BoxName in the other.
void RemoveSpacesFromVATBoxNames(TUpgradeStep& S) {
  switch (S.DT) {
    case dt_SqlServer:
    case dt_Oracle:
      S.Exec(QStringLiteral("UPDATE [VAT Returns] SET [Box Name] = Replace([Box Name], ' ', '')"));
      S.Exec(QStringLiteral("UPDATE [VATReturnHistory] SET [BoxName] = Replace([BoxName], ' ', '')"));
      break;
    // On Access the names are changed in code, row by row. The pattern picks names with an
    // ordinary space, and in those the no-break space U+00A0 is removed as well.
    case dt_Access: {
      const auto fix = [](QString name) {
        name.remove(u' ');
        name.remove(QChar(0x00A0));
        return name;
      };
      const QString pattern = TQueryField::FormatQueryStringValue(QStringLiteral("% %"), S.DT);
      RewriteNames(S, QStringLiteral("SELECT ID, [Box Name] FROM [VAT Returns] WHERE [Box Name] LIKE ") + pattern,
                   QStringLiteral("UPDATE [VAT Returns] SET [Box Name] = "), fix, true);
      RewriteNames(S, QStringLiteral("SELECT ID, BoxName FROM VATReturnHistory WHERE BoxName LIKE ") + pattern,
                   QStringLiteral("UPDATE VATReturnHistory SET BoxName = "), fix, true);
      break;
    }
    default:
      throw Exception(QStringLiteral("RemoveSpacesFromVATBoxNames not yet implemented for the current database type"));
  }
}

namespace {

// Replaces a value only when the whole field equals Old; a code inside a longer text stays. Column
// is joined in without brackets, so it has to be a name without spaces. Unicode picks the literal
// form for both the new value and the comparison.
void ReplaceCode(TUpgradeStep& S, const char* Column, const QString& Old, const QString& New, bool Unicode) {
  const auto quote = [&](const QString& v) {
    return Unicode ? TQueryField::FormatQueryUnicodeStringValue(v, S.DT) : TQueryField::FormatQueryStringValue(v, S.DT);
  };
  S.Exec(QStringLiteral("UPDATE RefundListing SET ") + QLatin1String(Column) + QStringLiteral(" = ") + quote(New) +
         QStringLiteral(" WHERE ") + QLatin1String(Column) + QStringLiteral(" = ") + quote(Old));
}

}  // namespace

// Greece is GR as an ISO country code but EL in EU VAT numbers. The two columns that tell who
// issued a number take EL here, while the step below sets the country columns to GR. The steps
// share no column, so neither undoes the other.
void UpdateCountryCodeGR2EL4Refund(TUpgradeStep& S) {
  ReplaceCode(S, "SupplierVATNumberIssuedBy", QStringLiteral("GR"), QStringLiteral("EL"), true);
  ReplaceCode(S, "SupplierTAXNumberIssuedBy", QStringLiteral("GR"), QStringLiteral("EL"), true);
}

void UpdateCountryCodeEL2GR4Refund(TUpgradeStep& S) {
  ReplaceCode(S, "RefundCountry", QStringLiteral("EL"), QStringLiteral("GR"), false);
  ReplaceCode(S, "SupplierCountry", QStringLiteral("EL"), QStringLiteral("GR"), true);
  ReplaceCode(S, "RefundingCountry", QStringLiteral("EL"), QStringLiteral("GR"), true);
}

void UpdateVATBoxNamesDK(TUpgradeStep& S) {
  switch (S.DT) {
    case dt_SqlServer:
    case dt_Oracle:
      S.Exec(QStringLiteral("UPDATE [VAT Returns] SET [Box Name] = Replace([Box Name], '\u00F8', 'oe') WHERE Country = ") +
             TQueryField::FormatQueryUnicodeStringValue(QStringLiteral("DK"), S.DT));
      break;
    case dt_Access:
      // The LIKE condition limits the pass to names that contain the letter; without it each
      // Danish row would be rewritten and logged with an unchanged name.
      RewriteNames(S,
                   QStringLiteral("SELECT ID, [Box Name] FROM [VAT Returns] WHERE Country = ") +
                       TQueryField::FormatQueryStringValue(QStringLiteral("DK"), S.DT) +
                       QStringLiteral(" AND [Box Name] LIKE ") +
                       TQueryField::FormatQueryStringValue(QStringLiteral("%\u00F8%"), S.DT),
                   QStringLiteral("UPDATE [VAT Returns] SET [Box Name] = "),
                   [](QString name) { return name.replace(QChar(0x00F8), QStringLiteral("oe")); }, false);
      break;
    default:
      throw Exception(QStringLiteral("UpdateVATBoxNamesDK not yet implemented for the current database type"));
  }
}

// Sets the column in all rows, whatever they held before, so it has to run before real correction
// types are stored.
void Update_EC_Listing_CorrectionType(TUpgradeStep& S) {
  S.Exec(QStringLiteral("UPDATE [Quarterly Sales Listing] SET CorrectionType = 0"));
}

// Only rows with NULL are filled with 0; an item type that is already set stays.
void Update_Intrastat_ItemType(TUpgradeStep& S) {
  S.Exec(QStringLiteral("UPDATE [Intrastat Lines] SET ItemType = ") + QString::number(0) +
         QStringLiteral(" WHERE ItemType IS NULL"));
}

// Compares two sorted lists in step and shows a dialog at each mismatch; it writes nothing to the
// database. Ledger rows without an invoice line are paired by position with the invoice lines. For
// ledger documents 7, 7, 9 and line documents 7, 9, 9 the second pair differs and gives one
// dialog.
void CorrectMissingFieldInLedgerTabel(TEngineWarehouseDataModule& Module) {
  // Two different pooled queries are taken by fixed index because both results stay open at the
  // same time. Each is closed before its new SQL is set, which drops whatever result it still
  // held.
  TWarehouseQuery& ledgers = *Module.GetGenericQueryByIndex(1);
  TWarehouseQuery& lines = *Module.GetGenericQueryByIndex(2);
  try {
    ledgers.Close();
    ledgers.SetSQL(QStringLiteral("SELECT     [Document ID], ID FROM         Ledgers WHERE     (ProducedByInvoiceLineID IS NULL) "
                                  "ORDER BY [Document ID], ID"));
    ledgers.Open();
    lines.Close();
    lines.SetSQL(QStringLiteral("SELECT     [Invoice Lines].ID, [Invoice Properties].[Document ID] FROM         [Invoice Lines] "
                                "INNER JOIN                       [Invoice Properties] ON [Invoice Lines].[Invoice properties ID] "
                                "= [Invoice Properties].ID ORDER BY [Invoice Properties].[Document ID]"));
    lines.Open();
    for (ledgers.First(), lines.First(); !ledgers.Eof(); ledgers.Next(), lines.Next()) {
      const int ledgerDocument = ledgers.Fields(0).AsInteger();
      const int lineDocument = lines.Eof() ? 0 : lines.Fields(1).AsInteger();
      // The end of the lines is tested on its own, so a ledger document that reads as 0 does not
      // pass as equal to the 0 used after the last line. Ledger rows beyond that end each give a
      // dialog; surplus invoice lines give none.
      if (lines.Eof() || ledgerDocument != lineDocument) {
        TMessageDialogRequest request;
        request.Text = QStringLiteral("nok");
        ShowMessageDialog(request);
      }
    }
  } catch (...) {
    // Both queries are closed on any failure before it is passed on, so neither keeps an open
    // result for its next user.
    ledgers.Close();
    lines.Close();
    throw;
  }
  ledgers.Close();
  lines.Close();
}

}  // namespace upgrade_named
