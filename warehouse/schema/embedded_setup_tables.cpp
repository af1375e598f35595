#include "warehouse/schema/embedded_setup_tables.h"

#include "platform/ado.h"
#include "platform/exception.h"
#include "warehouse/schema/warehouse_ddl.h"


#include <set>

namespace {

// Every column of the ERP extraction is loaded as text and read back as text (dates as
// dd.mm.yyyy, amounts in the extraction's own notation).
constexpr const char* kSAPText = "nvarchar(255)";

TWarehouseColumn Column(const char* Name, const char* Type, bool Nullable = true) {
  return {Name, Type, Nullable, nullptr, 0, wdAccess};
}

std::vector<TWarehouseTable> MakeTables() {
  std::vector<TWarehouseTable> tables;
  const auto add = [&](const char* Name, std::vector<TWarehouseColumn> Columns) {
    tables.push_back({Name, false, wdAccess, false, std::move(Columns), {}});
  };
  // General-ledger lines of a generic-data file; a collection's deletion finds them by
  // ParentDocumentID and resets the reconciliation of the documents and errors they point to.
  add("GLLines", {Column("ID", "auto-increment", false), Column("ParentDocumentID", "integer"),
                  Column("Recon_Status", "nvarchar(50)"), Column("ZarnDocumentID", "integer"),
                  Column("ZarnErrorID", "integer")});
  add("GLBalances", {Column("ParentDocumentID", "integer"), Column("Recon_Status", "nvarchar(50)")});
  // The reconciliation status of a stored document against a general-ledger line.
  add("DocumentsReconStatus", {Column("ID", "auto-increment", false), Column("DocumentID", "integer"),
                               Column("GLLinesID", "integer"), Column("Recon_Status", "nvarchar(50)")});
  // The ERP ledger: document headers, line items and tax items under their extraction headings.
  add("SAPBKPF", {Column("CoCd", kSAPText), Column("Pstng Date", kSAPText), Column("Rep  Date ", kSAPText),
                  Column("DocumentNo", kSAPText), Column("Doc  Date ", kSAPText), Column("Year", kSAPText),
                  Column("LCurr", kSAPText), Column("LCur2", kSAPText), Column("Crcy", kSAPText),
                  Column("Doc  Type", kSAPText)});
  add("SAPBSEG", {Column("CoCd", kSAPText), Column("DocumentNo", kSAPText), Column("Year", kSAPText),
                  Column("VATRegistrationNumber", kSAPText), Column("Tx", kSAPText)});
  add("SAPBSET", {Column("Tx", kSAPText), Column("LC tax base amount", kSAPText), Column("LC 2 tax base", kSAPText),
                  Column("LC tax amount", kSAPText), Column("LC 2 tax amount", kSAPText), Column("CoCd", kSAPText),
                  Column("DocumentNo", kSAPText), Column("Year", kSAPText), Column("D C", kSAPText)});
  // The lines of a filed reverse-charge listing, in the form of the local listing's lines.
  add("ReverseChargeListingHistoryLines",
      {Column("ID", "auto-increment", false), Column("ReverseChargeListingHistoryID", "integer", false),
       Column("VATNumber", "varchar(50)"), Column("TaxableBasis", "float"), Column("VATReversed", "float")});
  return tables;
}

// The names of the file's tables and views, in lower case: a view of the name stands in for the
// table as well (an ERP extraction may be read through one). A catalogue that cannot be read
// raises: none of its tables is taken for missing.
std::set<QString> TableNames(TADOConnection& Connection) {
  std::set<QString> names;
  for (const auto& row : Connection.NativeRows(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')")))
    names.insert(row[0].toString().toLower());
  return names;
}

}  // namespace

const std::vector<TWarehouseTable>& EmbeddedSetUpTables() {
  static const std::vector<TWarehouseTable> tables = MakeTables();
  return tables;
}

QStringList EmbeddedSetUpTableStatements() {
  QStringList statements;
  for (const TWarehouseTable& table : EmbeddedSetUpTables()) statements << WarehouseCreateTableStatements(table, dt_Access);
  return statements;
}

QStringList EnsureEmbeddedSetUpTables(TADOConnection& Connection) {
  const std::set<QString> present = TableNames(Connection);
  std::vector<const TWarehouseTable*> missing;
  for (const TWarehouseTable& table : EmbeddedSetUpTables())
    if (present.count(QString::fromLatin1(table.Name).toLower()) == 0) missing.push_back(&table);
  QStringList created;
  if (missing.empty()) return created;
  TADOTransaction transaction(Connection);
  for (const TWarehouseTable* table : missing) {
    const QString name = QString::fromLatin1(table->Name);
    try {
      for (const QString& statement : WarehouseCreateTableStatements(*table, dt_Access)) Connection.Execute(statement);
    } catch (const Exception& e) {
      // A want of memory keeps its words; any other failure of resources its kind.
      PassOnWantOfMemory(e);
      throw Exception(QStringLiteral("The warehouse table \"%1\" could not be created: %2").arg(name, e.Message()),
                      e.Kind());
    }
    created << name;
  }
  transaction.Commit();
  return created;
}
