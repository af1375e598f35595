#pragma once
// The engine's road on a temporary embedded warehouse made by the real schema code, with the
// program's own validation, auto-fill, store and closed-period checks installed, the
// reporting settings kept in that warehouse and an Intrastat reference database that knows the
// generated goods codes: a reporting company registered in its countries
// with the VAT-code set-up of the road, documents queued in the database inbox, then claimed,
// loaded, validated (and so auto-filled) and stored, and the returns of a period calculated and
// closed.

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/history_records.h"
#include "foundation/reporting_settings_catalogue.h"
#include "platform/database_type.h"
#include "tests/support/address_limit.h"
#include "tests/support/reporting_document_generator.h"

class TEngineWarehouseDataModule;
class TReportingSettings;

namespace dovrin::test {
class ServerDatabase;
}

namespace road {

// The warehouses the road runs on: the embedded one, and a MySQL warehouse at version 435 on the
// database server of the test command, through the MySQL driver or through ODBC.
struct TWarehouseKind {
  const char* Name;
  const char* Server;  // the variable that names the server, nullptr for the embedded warehouse
};
inline void PrintTo(const TWarehouseKind& Kind, std::ostream* os) { *os << Kind.Name; }
inline constexpr TWarehouseKind kEmbeddedWarehouse{"Embedded", nullptr};
inline constexpr TWarehouseKind kMySQLWarehouse{"MySQL", "DOVRIN_MYSQL_TEST"};
// The same server warehouse reached through ODBC.
inline constexpr TWarehouseKind kODBCWarehouse{"ODBC", "DOVRIN_ODBC_TEST"};

// A module on a new embedded warehouse file made by the schema code in a folder of the test's
// temporary root (the file's name in File when given).
std::unique_ptr<TEngineWarehouseDataModule> NewEmbeddedWarehouse(QString* File = nullptr);

// The UUIDs of the stored documents, each with the number of its rows.
std::map<QString, int> StoredUUIDs(TEngineWarehouseDataModule& m);

// What one pass over the inbox did.
struct TInboxRun {
  int Claimed = 0;
  int Stored = 0;
  int Failed = 0;   // validation failed, or the store refused
  int Stopped = 0;  // neither stored nor failed
  int WithoutRoom = 0;  // found no room in memory, and wait in the inbox for the next pass
  // Per document that was not stored: its name, ": " and the findings recorded for it.
  QStringList NotStored;
  // Where the time went, in seconds: the claims (each an UPDATE committed on its own), the
  // validation with auto-fill (with the commit of its findings), and the store (with its commit).
  double ClaimSeconds = 0;
  double ValidationSeconds = 0;
  double StoreSeconds = 0;
};

class TRoadWarehouse {
 public:
  // A new warehouse file in a folder of the test's temporary root; the program's parts are
  // installed for the life of the object.
  TRoadWarehouse();
  // The road on a warehouse at version 435 that is already made on a database server.
  TRoadWarehouse(TDatabaseType DatabaseType, const QString& ConnectionString);
  // The road on a warehouse file that another road made, with its settings and the Intrastat
  // reference database that road named (a copy of the program working on the same warehouse).
  explicit TRoadWarehouse(const QString& ExistingFile);
  ~TRoadWarehouse();
  TRoadWarehouse(const TRoadWarehouse&) = delete;
  TRoadWarehouse& operator=(const TRoadWarehouse&) = delete;

  TEngineWarehouseDataModule& Module() { return *module_; }

  // The operations of the program's auto-fill that the road needs and this build does not
  // have, each as its "... is not available" message; empty when the road can run.
  QStringList MissingParts();
  // The warehouse file; empty for a warehouse on a server.
  const QString& FileName() const { return file_; }

  // Sets a reporting setting in the road's warehouse.
  void SetSetting(TReportingSetting Setting, const QString& Value);

  // The road's intra-EU codes filed in the EC sales listing (supplies of goods and services) and,
  // with Intrastat, their goods supplies and acquisitions in Intrastat, which auto-fill then
  // writes; a supply to a customer registered in the listing country itself is listed.
  void FileReportingLines(bool Intrastat = true);

  // The reporter as a reporting company with a VAT number in each of the countries and the
  // road's VAT codes (RoadVATCodes) set up for it; its warehouse ID.
  int AddReporter(const dovrin::test::TGeneratedParty& Reporter, const QStringList& Countries);

  // Queues the document in the database inbox under the name; false when the insert failed.
  bool Queue(const dovrin::test::TGeneratedDocument& Document, const QString& Name);
  // Gives back the rows of copies that ended while they held them, then claims every waiting
  // document of the inbox as Owner and takes each down the road: loaded, validated with
  // auto-fill, and stored with the removal of its row in one transaction; the row of a document
  // that is not stored is taken out after its findings are written. Where the warehouse cannot
  // work (another copy's lock, a full disk: Exception::ResourceFailure), the document's row stays
  // in the inbox and the pass ends with the failure. A document that finds no room in memory
  // (TFailureKind::Memory, or a std::bad_alloc, raised as EOutOfMemory) stays in the inbox too, and
  // the pass goes on with the documents after it but those of its invoice (its later documents and
  // delete tasks), which wait for it; where the next document it takes finds no room either, the
  // pass ends with the failure. A pass that ends so notes nothing; one that ends otherwise notes
  // for each document that found no room that it waits for the next pass (in the transaction
  // log), and refuses the one that found none in kPassesWithoutRoom passes: its error-log row keeps
  // its text, with the reason. A pass that could take no other document ends with the failure of
  // the first that found no room, after noting it.
  // With MaxDocuments >= 0 the pass ends after that many claimed documents. AfterDocument, when
  // given, is called with the run so far each time a claimed document is done (stored, or its row
  // taken out); BeforeStore each time a validated document is about to be stored, and each time
  // a document that failed its validation is about to have its findings written.
  TInboxRun ProcessInbox(const QString& Owner = QStringLiteral("ROAD"), int MaxDocuments = -1,
                         const std::function<void(const TInboxRun&)>& AfterDocument = {},
                         const std::function<void()>& BeforeStore = {});

  // The box totals of the company's return for the country and period, summed by the engine
  // from the stored box rows (rows of regions count for their country).
  std::vector<std::unique_ptr<TVATReturnRecord>> CalculateReturn(int CompanyID, TCountry Country, TDateTime Start,
                                                                 TDateTime End);
  // Closes the period with the return's boxes as its history; true when the history was saved.
  bool CloseReturn(int CompanyID, TCountry Country, TDateTime Start, TDateTime End,
                   const std::vector<std::unique_ptr<TVATReturnRecord>>& Boxes);

  // The findings of the error log as "message" lines, oldest first.
  QStringList Findings();

  // Every row of every table that documents write, table by table in the order written, as
  // "column=value" texts, without the columns that change from run to run (the moment of the
  // run, the computer and its user, the versions of the program and the warehouse). For the
  // embedded warehouse only.
  QString StoredRows();

 private:
  QString file_;
  std::unique_ptr<TEngineWarehouseDataModule> module_;
  std::unique_ptr<TReportingSettings> settings_;

  void InstallParts(TDatabaseType DatabaseType, const QString& ConnectionString);
};

// For the road's benchmark programs: whether this build's road can run; where it cannot, says on
// standard output which parts it lacks.
bool RoadCanRun();

// One pass of the road over the inbox of the warehouse file, in a child process with that room to
// grow: "stored <n> of <m>[, <w> without room]: <the documents not stored>" where the pass ended,
// else "ended[, a resource]: <reason>".
dovrin::test::TChildOutcome PassWithRoom(const QString& File, long long Room);

// For the road's benchmark programs on a server: a new road of that kind whose inbox holds
// `Documents` distinct generated documents of `Lines` lines, all of the first quarter of 2021 and of
// one reporter in Belgium and the Netherlands, whose warehouse ID is `Company`; `LastInvoice` is
// the invoice number of the last. None, where the server cannot be had or a document cannot be
// queued, which it says on standard output.
struct TQueuedRoad {
  std::unique_ptr<TRoadWarehouse> Road;
  int Company = 0;
  QString LastInvoice;
};
TQueuedRoad NewQueuedRoad(const TWarehouseKind& Kind, std::unique_ptr<dovrin::test::ServerDatabase>& Database,
                          int Documents, int Lines);

// The road on a new warehouse of that kind. On a server the warehouse is made in Database, which
// must outlive the road; when Database is not ready, there is no road.
std::unique_ptr<TRoadWarehouse> NewRoadWarehouse(const TWarehouseKind& Kind,
                                                 std::unique_ptr<dovrin::test::ServerDatabase>& Database);

}  // namespace road
