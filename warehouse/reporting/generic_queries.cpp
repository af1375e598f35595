/*
 * Turns report templates into SELECT statements for one company and period and runs them on the
 * module's pool of queries. GetGenericQuery leads the way: the text is narrowed, its markers are
 * filled in, the result is checked and put into the database's dialect, and then an open query
 * with the same text and parameters is reused or a pooled one is opened. The check has to follow
 * the filling in, so that it sees the complete text. The other methods list the extra reports and
 * the invoice lines behind them, and supply SQL fragments for fixed assets and Intrastat, which
 * share nothing with the template path but the module.
 */
#include "warehouse/reporting/generic_queries.h"

#include "foundation/eu_membership.h"
#include "foundation/reporting_settings.h"
#include "platform/exception.h"
#include "platform/jet/jet_tokenizer.h"
#include "sql/query.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <set>


using namespace master_data;

namespace {

// Marks the pooled queries opened by GetGenericQuery. FindOpenGenericQuery accepts no others, so a
// query opened for another purpose is not handed out even if its text is equal.
constexpr int kGenericQueryTag = 100;
// A template with this marker skips the company-and-period condition, but its other markers are
// still filled in and it is still checked.
const QString kNoAdaptions = QStringLiteral("/*NoQueryAdaptions*/");
const QString kStart = QStringLiteral("/*START*/");
const QString kEnd = QStringLiteral("/*END*/");
// The opening half of a marker; the field's name follows, up to the end of the SQL comment.
const QString kUserField = QStringLiteral("/*INJECT_USERFIELD_");

QString ReadOnlyRefusal() {
  return QStringLiteral("Generic query is not acceptable - only one read-only statement (SELECT) may run");
}

// The comments of a template's text (none when the text is no statement the tokens can read).
std::vector<TJetToken> CommentsOf(const QString& Text) {
  std::vector<TJetToken> comments;
  try {
    for (const TJetToken& t : TokenizeJetSql(Text))
      if (t.kind == TJetToken::Comment) comments.push_back(t);
  } catch (const Exception&) {
    // Such a text is refused later as a whole.
  }
  return comments;
}

// The token starts with a dash for a line comment and with a slash for a block comment. The text
// must be the one the token was read from.
bool IsLineComment(const QString& Text, const TJetToken& Comment) { return Text[Comment.start] == u'-'; }

// Whether text inserted at the position would end up inside a comment: within it, or at the end
// of a line comment (before the line break that ends it).
bool SwallowedAt(const QString& Text, const std::vector<TJetToken>& Comments, int Position) {
  for (const TJetToken& c : Comments) {
    // The end is the position just behind the comment. For a comment at 10 with length 5,
    // positions 11 to 14 are inside, 10 is in front of it, and 15 counts only for a line comment.
    const int end = c.start + c.length;
    if ((c.start < Position && Position < end) || (Position == end && IsLineComment(Text, c))) return true;
  }
  return false;
}

// Inserts the company-and-period condition into one working text, as the templates expect it.
// The words that place it are looked for outside the template's comments, and the condition is
// never put where a comment would swallow it (a template ending in a line comment gets it on a
// line of its own).
QString NarrowPart(const QString& Text, const QString& Condition) {
  QString lower = Text.toLower();
  // The condition names columns of Documents, so the statement could not run with it if that table
  // were absent.
  if (!lower.contains(QStringLiteral("documents")))
    throw Exception(QStringLiteral("Generic query is not acceptable - documents table is not included"));
  const std::vector<TJetToken> comments = CommentsOf(Text);
  // Comments are overwritten by equally many blanks, because positions found in this copy are used
  // to insert into the original text.
  for (const TJetToken& c : comments) lower.replace(c.start, c.length, QString(c.length, u' '));
  // The last From counts, and Where and Group By are looked for behind it. A template in which
  // another part has to be narrowed marks that part with a START and END pair.
  const int from = lower.lastIndexOf(QStringLiteral("from"));
  if (from < 0) throw Exception(QStringLiteral("Generic query has no From statement"));
  const int groupBy = lower.indexOf(QStringLiteral("group by"), from);
  const int where = lower.indexOf(QStringLiteral("where"), from);
  const QString tail = SwallowedAt(Text, comments, Text.size()) ? QStringLiteral("\n") : QString();
  // In front of the character that precedes "group by", unless that is inside a comment.
  const int beforeGroupBy = groupBy < 1 || SwallowedAt(Text, comments, groupBy - 1) ? groupBy : groupBy - 1;
  QString result = Text;
  if (groupBy < 0 && where < 0) return result + tail + QStringLiteral(" Where ") + Condition + QStringLiteral(" ");
  if (groupBy < 0) {
    // The old conditions are put in brackets: Where a=1 Or b=2 becomes Where (a=1 Or b=2) And the
    // new condition. Without them the Or would let rows of other companies through. The 5 is the
    // length of the word where.
    result.insert(where + 5, QStringLiteral(" ("));
    return result + tail + QStringLiteral(") And ") + Condition + QStringLiteral(" ");
  }
  if (where < 0) return result.insert(groupBy, QStringLiteral(" Where ") + Condition + QStringLiteral(" "));
  // The later insertion first, so that the earlier position stays valid.
  if (where < groupBy) {
    // Where a=1 Group By b becomes Where (a=1) And the condition, followed by Group By b.
    result.insert(beforeGroupBy, QStringLiteral(") And ") + Condition + QStringLiteral(" "));
    result.insert(where + 5, QStringLiteral(" ("));
  } else {
    result.insert(where + 5, QStringLiteral(" ("));
    result.insert(beforeGroupBy, QStringLiteral(") And ") + Condition + QStringLiteral(" "));
  }
  return result;
}

// With equal counts, finding each item of A in B with the same value is enough; B then has nothing
// extra.
bool SameParameters(const TADOParameters& A, const TADOParameters& B) {
  if (A.Count() != B.Count()) return false;
  for (const auto& [name, value] : A.Items())
    if (!B.Has(name) || B.Value(name) != value) return false;
  return true;
}

}  // namespace

QString TGenericQueries::Narrowed(const QString& SQL, int UserID, TDateTime StartDate, TDateTime EndDate) {
  const TDatabaseType db = Module.GetDatabaseType();
  // The whole condition stands in its own brackets, so it can follow Where or And as it is. Both
  // dates are included.
  const QString condition = QStringLiteral(" ((Documents.[User ID] in (") +
                            TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) +
                            QStringLiteral(")) AND ((Documents.[Transaction Date] >= ") + DateLiteral(StartDate, db) +
                            QStringLiteral(") AND (Documents.[Transaction Date] <= ") + DateLiteral(EndDate, db) +
                            QStringLiteral(")))");
  QString text = SQL;
  bool narrowedPair = false;
  while (true) {
    const int start = text.indexOf(kStart);
    const int end = start < 0 ? -1 : text.indexOf(kEnd, start + kStart.size());
    // Without a (further) complete pair: the whole text once when no pair was narrowed; a
    // "/*START*/" left without its "/*END*/" is not narrowed again.
    if (start < 0 || end < 0) return narrowedPair ? text : NarrowPart(text, condition);
    const QString head = text.left(start);
    const QString tail = text.mid(end + kEnd.size());
    // Each turn drops one pair of markers and narrows the text between them, so the loop ends when
    // no complete pair is left. In a union of two marked selects both get the condition, and the
    // text around the pairs stays as it is. Each marked part needs its own From and the documents
    // table, or NarrowPart raises.
    text = head + NarrowPart(text.mid(start + kStart.size(), end - start - kStart.size()), condition) + tail;
    narrowedPair = true;
  }
}

// Changes the text in place. IDs, dates and country codes are written into it as SQL, while the
// answers to user fields go into Parameters and leave just a placeholder in the text.
void TGenericQueries::CheckInjectionFields(QString& SQL, int UserID, TDateTime StartDate, TDateTime EndDate,
                                           TADOParameters& Parameters) {
  const TDatabaseType db = Module.GetDatabaseType();
  // The test in front spares the lookup of the company's IDs for templates that do not ask for
  // them.
  if (SQL.contains(QStringLiteral("/*INJECT_USERID*/")))
    SQL.replace(QStringLiteral("/*INJECT_USERID*/"), TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID));
  if (SQL.contains(QStringLiteral("/*INJECT_STARTDATE*/")))
    SQL.replace(QStringLiteral("/*INJECT_STARTDATE*/"), DateLiteral(StartDate, db));
  if (SQL.contains(QStringLiteral("/*INJECT_ENDDATE*/")))
    SQL.replace(QStringLiteral("/*INJECT_ENDDATE*/"), DateLiteral(EndDate, db));
  if (SQL.contains(QStringLiteral("/*INJECT_EUCOUNTRIES*/"))) {
    // Gives quoted codes separated by commas, ready for an IN list whose brackets the template
    // supplies. Membership is judged at the start of the period.
    QStringList codes;
    for (int c = 0; c < kCountryCount; ++c)
      if (IsEUMember(static_cast<TCountry>(c), StartDate))
        codes << QStringLiteral("'") + CountryToCode(static_cast<TCountry>(c)) + QStringLiteral("'");
    SQL.replace(QStringLiteral("/*INJECT_EUCOUNTRIES*/"), codes.join(QStringLiteral(", ")));
  }
  // Each user field becomes a parameter: what the form's user typed is a value, never SQL.
  int number = 0;
  int at = 0;
  while ((at = SQL.indexOf(kUserField, at)) >= 0) {
    const int close = SQL.indexOf(QStringLiteral("*/"), at + kUserField.size());
    if (close < 0) break;  // no closing "*/": the marker stays as it is
    const QString name = SQL.mid(at + kUserField.size(), close - at - kUserField.size());
    const QString marker = kUserField + name + QStringLiteral("*/");
    QString value;
    // Without a handler the value stays empty and is passed on as an empty text. All places with
    // the same name are replaced in one turn, so the user is asked once per name.
    if (Module.OnAskForValue) Module.OnAskForValue(name, value);
    const QString parameter = QStringLiteral("UserField%1").arg(++number);
    const QString placeholder = u':' + parameter;
    // A marker in quotes was meant as a text; the quotes go with it.
    const QString quoted = u'\'' + marker + u'\'';
    // Must be read before the replacements, which remove the quoted markers it looks for.
    const bool anyQuoted = SQL.contains(quoted);
    // The quoted form goes first. If the bare marker were replaced first, the placeholder would be
    // left inside quotes and be a literal text instead of a parameter.
    SQL.replace(quoted, placeholder);
    SQL.replace(marker, placeholder);
    bool isNumber = false;
    const double asNumber = value.trimmed().toDouble(&isNumber);
    // An answer of 42 is passed as a number if the marker stood without quotes. If it was quoted
    // anywhere, the answer stays a text, so 0042 keeps its zeros.
    if (isNumber && !anyQuoted)
      Parameters.SetValue(parameter, asNumber);
    else
      Parameters.SetValue(parameter, value);
    // The replacements have moved the positions, so the search starts again at the front. It ends
    // because the marker just handled is gone.
    at = 0;
  }
}

void TGenericQueries::CheckReadOnlyStatement(const QString& SQL) {
  // These words are refused wherever they stand, not just at the start: a statement that begins
  // with WITH can still go on to write, and SELECT with INTO creates a table.
  static const std::set<QString> kWriting = {
      QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("REPLACE"),
      QStringLiteral("MERGE"), QStringLiteral("UPSERT"), QStringLiteral("DROP"), QStringLiteral("CREATE"),
      QStringLiteral("ALTER"), QStringLiteral("TRUNCATE"), QStringLiteral("EXEC"), QStringLiteral("EXECUTE"),
      QStringLiteral("CALL"), QStringLiteral("GRANT"), QStringLiteral("REVOKE"), QStringLiteral("ATTACH"),
      QStringLiteral("DETACH"), QStringLiteral("PRAGMA"), QStringLiteral("VACUUM"), QStringLiteral("REINDEX"),
      QStringLiteral("INTO"), QStringLiteral("DECLARE"), QStringLiteral("SET"), QStringLiteral("BEGIN"),
      QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK"), QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE"),
      QStringLiteral("LOCK"), QStringLiteral("LOAD"), QStringLiteral("OUTFILE"), QStringLiteral("DUMPFILE")};
  std::vector<TJetToken> tokens;
  try {
    tokens = TokenizeJetSql(SQL);
  } catch (const Exception&) {
    throw Exception(ReadOnlyRefusal());
  }
  // REPLACE and INSERT are also text functions: followed by "(" they are calls.
  auto isCall = [&](std::size_t i) {
    // Looks past blanks and comments to the next real token, so Replace with a space before its
    // bracket is still a call. At the end of the text it is not one.
    for (std::size_t j = i + 1; j < tokens.size(); ++j) {
      if (tokens[j].kind == TJetToken::Space || tokens[j].kind == TJetToken::Comment) continue;
      return SQL.mid(tokens[j].start, tokens[j].length) == QStringLiteral("(");
    }
    return false;
  };
  QString first;
  bool ended = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const TJetToken& t = tokens[i];
    if (t.kind == TJetToken::Space || t.kind == TJetToken::Comment) continue;
    const QString text = SQL.mid(t.start, t.length);
    // Stands before the test for a semicolon: one closing semicolon with blanks or comments behind
    // it passes, a second semicolon is refused.
    if (ended) throw Exception(ReadOnlyRefusal());  // something after the first statement
    if (t.kind == TJetToken::Symbol && text == QStringLiteral(";")) {
      ended = true;
      continue;
    }
    if (t.kind != TJetToken::Word) {
      // Before the first word nothing but opening brackets may stand, which lets a select in
      // brackets through.
      if (first.isEmpty() && text != QStringLiteral("(")) throw Exception(ReadOnlyRefusal());
      continue;
    }
    const QString word = text.toUpper();
    if (first.isEmpty()) first = word;
    if (kWriting.count(word) != 0 &&
        !((word == QStringLiteral("REPLACE") || word == QStringLiteral("INSERT")) && isCall(i)))
      throw Exception(ReadOnlyRefusal());
  }
  // A text without any word, such as an empty one or one with comments alone, leaves first empty
  // and is refused here.
  if (first != QStringLiteral("SELECT") && first != QStringLiteral("WITH")) throw Exception(ReadOnlyRefusal());
}

// The text must already be in the form GetGenericQuery gives to SetSQL, after FormatQuery, or it
// will not match. The pool counts from 1. Gives null when nothing matches.
TWarehouseQuery* TGenericQueries::FindOpenGenericQuery(const QString& SQL, const TADOParameters& Parameters) {
  for (int n = 1; n <= TEngineWarehouseDataModule::PoolSize; ++n) {
    TWarehouseQuery* q = Module.GetGenericQueryByIndex(n);
    if (q && q->Active() && q->Tag == kGenericQueryTag && q->SQL() == SQL && SameParameters(q->Parameters(), Parameters))
      return q;
  }
  return nullptr;
}

TWarehouseQuery* TGenericQueries::GetGenericQuery(const QString& SQL, int UserID, TDateTime StartDate,
                                                  TDateTime EndDate) {
  QString text = SQL.contains(kNoAdaptions) ? SQL : Narrowed(SQL, UserID, StartDate, EndDate);
  TADOParameters parameters;
  CheckInjectionFields(text, UserID, StartDate, EndDate, parameters);
  // Runs after the markers are filled in, so the inserted text is checked as well, and before
  // FormatQuery, because the tokenizer reads the Jet form of the statement.
  CheckReadOnlyStatement(text);
  text = TQuery::FormatQuery(text, Module.GetDatabaseType());
  // A reused query is returned as it stands, without a move to the first row; a newly opened one
  // stands on its first row.
  if (TWarehouseQuery* open = FindOpenGenericQuery(text, parameters)) return open;
  TWarehouseQuery* q = Module.FindAvailableGenericQuery();
  q->Close();
  Module.ReattachQueryConnection(q);
  q->Tag = kGenericQueryTag;
  q->SetSQL(text);
  // Parameters left from an earlier use would go along with this statement and would keep
  // SameParameters from finding it later.
  q->Parameters().Clear();
  for (const auto& [name, value] : parameters.Items()) q->Parameters().SetValue(name, value);
  try {
    q->Open();
  } catch (...) {
    // A failed query loses its tag and parameters, so that it cannot be taken for an open generic
    // query; the caller still gets the exception.
    q->Close();
    q->Tag = 0;
    q->Parameters().Clear();
    throw;
  }
  q->First();
  return q;
}

void TGenericQueries::BufferGenericQueries(const QStringList& SQLs, int UserID, TDateTime StartDate,
                                           TDateTime EndDate) {
  // The returned queries are ignored on purpose: they stay open in the pool, where a later
  // GetGenericQuery with the same arguments can find them. The first one that fails ends the loop,
  // and the rest are not opened.
  for (const QString& sql : SQLs) GetGenericQuery(sql, UserID, StartDate, EndDate);
}

namespace {

// A set-up row is active at a date when it has started and has not ended (an end date of 1000
// or less is none).
QString ActiveSetUpCondition(TDateTime Date, TDatabaseType db) {
  // The statement that uses this must have ReportingCombinations under its own name, without an
  // alias.
  return QStringLiteral("((ReportingCombinations.StartDate Is Null) OR (ReportingCombinations.StartDate <= ") +
         DateLiteral(Date, db) +
         QStringLiteral(")) AND ((ReportingCombinations.EndDate Is Null) OR (ReportingCombinations.EndDate <= ") +
         DateLiteral(1000, db) + QStringLiteral(") OR (ReportingCombinations.EndDate >= ") + DateLiteral(Date, db) +
         QStringLiteral("))");
}

}  // namespace

void TGenericQueries::Get_Extra_Reports_Available(int UserID, TCountry, TDateTime aStartDate, QStringList& aStrList) {
  const TDatabaseType db = Module.GetDatabaseType();
  aStrList.clear();
  // Default is offered even when the company has no rows. The country parameter has no name and
  // plays no part in the selection.
  QStringList names{QStringLiteral("Default")};
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT ReportingCombinations.ExtraReports FROM ReportingCombinations "
                                                "WHERE (ReportingCombinations.UserID = ") +
                                 Int(UserID) + QStringLiteral(") AND ") + ActiveSetUpCondition(aStartDate, db));
  for (q.First(); !q.Eof(); q.Next()) {
    const QString name = q.Fields(0).AsString().trimmed();
    if (name.isEmpty()) continue;
    bool known = false;
    // Names that differ just in case count as one, and the spelling read first stays. A stored
    // name of default adds nothing to the list.
    for (const QString& n : names) known = known || n.compare(name, Qt::CaseInsensitive) == 0;
    if (!known) names << name;
  }
  // Default is sorted in with the others and need not come first.
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  aStrList = names;
}

// Adds to the list without clearing it, unlike Get_Extra_Reports_Available. With no active set-up
// row for the country it returns with the list untouched.
void TGenericQueries::Get_Extra_Reports_Default(int UserID, TCountry aCountry, TDateTime aStartDate,
                                                TDateTime aEndDate, QStringList& aStrList) {
  const TDatabaseType db = Module.GetDatabaseType();
  QStringList ids;
  {
    // The inner block ends this read before the invoice query starts.
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(
        QStringLiteral("SELECT ReportingCombinations.ID FROM ReportingCombinations WHERE (ReportingCombinations.UserID = ") +
        Int(UserID) + QStringLiteral(") AND (ReportingCombinations.Country = ") +
        Plain(CountryToReportingCode(aCountry), db) + QStringLiteral(") AND ") + ActiveSetUpCondition(aStartDate, db));
    for (q.First(); !q.Eof(); q.Next()) ids << QString::number(q.Fields(0).AsInteger());
  }
  if (ids.isEmpty()) return;
  const QString users = TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID);
  // The same statement serves two attempts that differ just in the invoice line column compared
  // with the set-up's VAT code. The order of the selected columns is the order of the fields in
  // the output lines.
  auto statement = [&](const QString& codeColumn) {
    return QStringLiteral(
               "SELECT Companies_Supplier.Name, [Invoice Properties].[VAT Number Used By Supplier], "
               "Companies_Customer.Name, [Invoice Properties].[VAT Number Used By Customer], [Invoice "
               "Properties].[Invoice Number], [Invoice Properties].[Invoice Date], [Invoice Lines].[Value Taxable "
               "Basis], [Invoice Lines].[Value VAT], [Invoice Properties].Currency, [Invoice Lines].LineVATCode "
               "FROM ReportingCombinations INNER JOIN (Companies AS Companies_Customer INNER JOIN (Companies AS "
               "Companies_Supplier INNER JOIN ((Documents INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice "
               "Properties].[Document ID]) INNER JOIN [Invoice Lines] ON [Invoice Properties].ID = [Invoice "
               "Lines].[Invoice properties ID]) ON Companies_Supplier.ID = [Invoice Properties].[Supplier ID]) ON "
               "Companies_Customer.ID = [Invoice Properties].[Customer ID]) ON ReportingCombinations.VATCode = "
               "[Invoice Lines].") +
           codeColumn + QStringLiteral(" WHERE (((ReportingCombinations.ID) IN (") + ids.join(QStringLiteral(", ")) +
           QStringLiteral(")) AND ((ReportingCombinations.UserID) = ") + Int(UserID) +
           QStringLiteral(") AND ((Documents.[User ID]) IN (") + users +
           QStringLiteral(")) AND ((Documents.[Transaction Date])>=") + DateLiteral(aStartDate, db) +
           QStringLiteral(" AND (Documents.[Transaction Date])<=") + DateLiteral(aEndDate, db) + QStringLiteral("))");
  };
  TPooledQuery read(Module);
  TWarehouseQuery* q = &read.Open(statement(QStringLiteral("LineVATCode")));
  // The generic code is tried only when the line codes give no row at all, so results of the two
  // are not mixed.
  if (q->IsEmpty()) q = &read.Open(statement(QStringLiteral("GenericVATCode")));
  for (q->First(); !q->Eof(); q->Next()) {
    QString line;
    // Each field is followed by a semicolon, the last one too, so a line of ten fields ends in
    // one.
    for (int i = 0; i < q->FieldCount(); ++i) line += q->Fields(i).AsString() + u';';
    aStrList << line;
  }
}

// Gives just the text. Users goes into the IN list as it is and must be IDs separated by commas.
// DISTINCT keeps a code shared by several of these companies from appearing twice.
QString TGenericQueries::GetAllFixedAssetsQuery(const QString& Users, TCountry Country) {
  return QStringLiteral(
             "SELECT DISTINCT ReportingCombinations.VATCode FROM ReportingCombinations WHERE "
             "(((ReportingCombinations.UserID) IN ( ") +
         Users + QStringLiteral(")) AND ((ReportingCombinations.Country)= '") + CountryToCode(Country) +
         QStringLiteral("') AND ((ReportingCombinations.FixedAsset)=1)) AND (ReportingCombinations.MainVATCode = 1)");
}

namespace {

// Sides 1, 2 and 3 each have a setting of their own, which counts as on only when its text is 1.
// For other sides the answer is false.
bool UsesInvoiceDate(int Side) {
  switch (Side) {
    case 1:
      return ReadGlobalReportingSetting(rsIntrastatUseInvoiceDateOnSaleSide) == QLatin1String("1");
    case 2:
      return ReadGlobalReportingSetting(rsIntrastatUseInvoiceDateOnPurchaseSide) == QLatin1String("1");
    case 3:
      return ReadGlobalReportingSetting(rsIntrastatUseInvoiceDateForCorrections) == QLatin1String("1");
    default:
      return false;
  }
}

}  // namespace

QString TGenericQueries::GetIntrastatFromSQL(int Side) {
  // Leads from the Intrastat document's invoice number through IntrastatToVATReference to the
  // invoice it refers to, and from there to that invoice's document, named Documents_VAT. All
  // joins are inner, so Intrastat lines without such a reference do not appear.
  if (UsesInvoiceDate(Side))
    return QStringLiteral(
        "FROM Documents AS Documents_VAT INNER JOIN ([Invoice Properties] AS [Invoice Properties_1] INNER JOIN "
        "(IntrastatToVATReference INNER JOIN ((Documents INNER JOIN (Intrastat INNER JOIN [Intrastat Lines] ON "
        "Intrastat.ID = [Intrastat Lines].[Intrastat ID]) ON Documents.ID = Intrastat.[Document ID]) INNER JOIN "
        "[Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID]) ON "
        "IntrastatToVATReference.IntrastatNumber = [Invoice Properties].[Invoice Number]) ON [Invoice "
        "Properties_1].[Invoice Number] = IntrastatToVATReference.VATNumber) ON Documents_VAT.ID = [Invoice "
        "Properties_1].[Document ID] ");
  return QStringLiteral(
      "FROM (Documents INNER JOIN (Intrastat INNER JOIN [Intrastat Lines] ON Intrastat.ID = [Intrastat "
      "Lines].[Intrastat ID]) ON Documents.ID = Intrastat.[Document ID]) INNER JOIN [Invoice Properties] ON "
      "Documents.ID = [Invoice Properties].[Document ID] ");
}

// Must be called with the same side as GetIntrastatFromSQL. Documents_VAT does not exist in the
// plain From, and in the longer one the name Documents would still run but mean the Intrastat
// document instead of the invoice's.
QString TGenericQueries::GetIntrastatDocumentsTable(int Side) {
  return UsesInvoiceDate(Side) ? QStringLiteral("Documents_VAT") : QStringLiteral("Documents");
}
