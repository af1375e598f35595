#include "tests/road/road_warehouse.h"

#include "foundation/invoice_number.h"
#include "foundation/log.h"
#include "intrastat/reference/intrastat_data_module.h"
#include "intrastat/reference/intrastat_data_module_installation.h"
#include "intrastat/reference/tests/reference_database_fixture.h"
#include "foundation/reporting_settings.h"
#include "foundation/reporting_settings_persistence.h"
#include "platform/ado.h"
#include "platform/exception.h"
#include "platform/out_of_memory.h"
#include "reporting_document/document/reporting_document.h"
#include "reporting_document/document/reporting_document_autofill.h"
#include "document_processing/validation/content_validation.h"
#include "document_processing/validation/general_validation.h"
#include "document_processing/validation/tests/validation_test_support.h"
#include "document_processing/validation/topic_validators.h"
#include "sql/query.h"
#include "tests/road/expected_return_boxes.h"
#include "tests/support/server_database.h"
#include "tests/support/test_environment.h"
#include "warehouse/reporting/closed_periods.h"
#include "warehouse/reporting/vat_return_calculation.h"
#include "warehouse/reporting/vat_return_history.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/tests/warehouse_test_support.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/database_inbox.h"
#include "warehouse/store/document_store.h"
#include "warehouse/store/return_histories.h"
#include "warehouse/store/stored_document_rows.h"

#if DOVRIN_ROAD_WITH_AUTOFILL
#include "document_processing/autofill/reporting_document_autofill_installation.h"
#endif

#include <QDate>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>

namespace road {

namespace {

std::unique_ptr<TEngineWarehouseDataModule> OpenModule(TDatabaseType DatabaseType, const QString& ConnectionString) {
  auto module = std::make_unique<TEngineWarehouseDataModule>(DatabaseType, ConnectionString);
  // A new file is made straight from the version-435 description, as the program does for a
  // new embedded warehouse; the upgrade path from older files is not the road's subject.
  module->SetUpgradeSteps(&warehouse_test::NoUpgradeSteps());
  module->CheckDatabaseConfiguration();
  return module;
}

std::unique_ptr<TEngineWarehouseDataModule> OpenModule(const QString& File) {
  return OpenModule(dt_Access, JetConnectionString(File));
}

QString Quoted(const QString& Text) { return u'\'' + QString(Text).replace(u'\'', QStringLiteral("''")) + u'\''; }

// The Intrastat reference database of the road: a new file that knows the goods codes of the
// generated lines (without supplementary units: the lines declare their net mass alone).
void UseRoadReferenceDatabase() {
  ReleaseIntrastatDataModule();
  dovrin::test::UseNewReferenceFile();
  TIntrastatDataModule& reference = *GlobalIntrastatDataModule();
  for (const auto& code : dovrin::test::TReportingDocumentGenerator::GoodsCodes())
    dovrin::test::AddGoodsCode(reference, code.Code, "-", code.Title);
}

// The findings recorded for a document name, oldest first.
QStringList FindingsOf(TEngineWarehouseDataModule& m, const QString& Name) {
  QStringList found;
  QSqlQuery q(m.EngineWarehouseConnection().Database());
  q.prepare(TQuery::FormatQuery(QStringLiteral("SELECT Message FROM [Error Log] WHERE [Document Name] = ? ORDER BY ID"),
                                m.GetDatabaseType()));
  q.addBindValue(Name);
  q.exec();
  while (q.next()) found << q.value(0).toString();
  return found;
}

// A document of the pass that found no room in memory: its inbox row and the failure.
struct TWithoutRoom {
  int ID;
  QString Name;
  QString Text;
  int Parent;
  std::exception_ptr Failure;
};

// The text of the first element of that name in a document's text, read without parsing the
// document (the inbox pass looks so at a document that found no room), trimmed; empty where there
// is none.
QString ElementTextOf(const QString& Text, const char* Name) {
  const QRegularExpression element(QStringLiteral("<(?:[\\w.-]+:)?%1(?:\\s[^>]*)?>([^<]*)</").arg(QLatin1String(Name)));
  const QRegularExpressionMatch match = element.match(Text);
  if (!match.hasMatch()) return QString();
  QString value = match.captured(1);
  value.replace(QLatin1String("&lt;"), QLatin1String("<"))
      .replace(QLatin1String("&gt;"), QLatin1String(">"))
      .replace(QLatin1String("&quot;"), QLatin1String("\""))
      .replace(QLatin1String("&apos;"), QLatin1String("'"))
      .replace(QLatin1String("&amp;"), QLatin1String("&"));
  return value.trimmed();
}

// The error-log row of a document that found no room in memory in the passes the inbox allows:
// one of a document that the warehouse could not store, which keeps the document's text, under the
// UUID it is known by when it comes again (its own, or that of its delivered text).
TErrorLogObject WithoutRoomRefusal(const QString& Name, const QString& Text, int Parent, const QString& Reason) {
  TErrorLogObject row;
  row.DocumentName = Name;
  row.InvoiceNumber = StoredInvoiceNumber(ElementTextOf(Text, "InvoiceNumber"));
  row.ReporterID = ElementTextOf(Text, "ReporterID");
  row.TransactionDate = YearMonthDayDate(ElementTextOf(Text, "TransactionDate"));
  row.ErrorMessage = Reason + QStringLiteral(" (no room in %1 passes over the inbox)").arg(kPassesWithoutRoom);
  row.XML = Text;
  row.ParentFileID = Parent;
  row.ErrorID = etNoType;
  row.ErrorMessageType = etError;
  row.SubType = QString::fromLatin1(kNotStoredByTheWarehouse);
  row.UUID = ElementTextOf(Text, "ZarnUUID");
  if (row.UUID.isEmpty()) row.UUID = ElementTextOf(Text, "ZARNUUID");
  if (row.UUID.isEmpty() || row.UUID == QLatin1String(kZeroGUID)) row.UUID = TReportingDocument::UUIDOfDeliveredText(Text);
  return row;
}

}  // namespace

std::map<QString, int> StoredUUIDs(TEngineWarehouseDataModule& m) {
  std::map<QString, int> stored;
  QSqlQuery q(m.EngineWarehouseConnection().Database());
  q.exec(QStringLiteral("SELECT UUID FROM Documents"));
  while (q.next()) ++stored[q.value(0).toString()];
  return stored;
}

std::unique_ptr<TEngineWarehouseDataModule> NewEmbeddedWarehouse(QString* File) {
  const QString file = dovrin::test::NewTempFolder(QStringLiteral("road")) + QStringLiteral("/EngineWarehouse.mdb");
  if (File) *File = file;
  return OpenModule(file);
}

TRoadWarehouse::TRoadWarehouse() : TRoadWarehouse(dt_Access, QString()) {}

TRoadWarehouse::TRoadWarehouse(TDatabaseType DatabaseType, const QString& ConnectionString) {
  ResetWarehouseUnitState();
  UseRoadReferenceDatabase();
  QString connection = ConnectionString;
  if (connection.isEmpty()) {
    file_ = dovrin::test::NewTempFolder(QStringLiteral("road")) + QStringLiteral("/EngineWarehouse.mdb");
    connection = JetConnectionString(file_);
  }
  InstallParts(DatabaseType, connection);
}

TRoadWarehouse::TRoadWarehouse(const QString& ExistingFile) : file_(ExistingFile) {
  ResetWarehouseUnitState();
  ReleaseIntrastatDataModule();
  InstallParts(dt_Access, JetConnectionString(file_));
}

void TRoadWarehouse::InstallParts(TDatabaseType DatabaseType, const QString& connection) {
  module_ = OpenModule(DatabaseType, connection);
  module_->EngineWarehouseConnection().Open();
  // The reporting settings live in the road's warehouse, as the program keeps them.
  SetWarehouseDataModuleFactory([DatabaseType, connection]() -> std::unique_ptr<IReportingSettingsPersistence> {
    return OpenModule(DatabaseType, connection);
  });
  settings_ = std::make_unique<TReportingSettings>();
  SetGlobalReportingSettings(settings_.get());
  settings_->SetReportingSetting(rsAutoFillReporting, QStringLiteral("1"));
  settings_->SetReportingSetting(rsPeriodalreadyblocked_Showerror, QStringLiteral("1"));

  // The program's parts, as its start-up installs them.
  InstallGeneralValidation();
  InstallTopicValidators();
  InstallReturnHistories();
#if DOVRIN_ROAD_WITH_AUTOFILL
  InstallReportingDocumentAutoFill();
#endif
}

TRoadWarehouse::~TRoadWarehouse() {
  SetReportingDocumentAutoFill(nullptr);
  SetReturnHistories(nullptr);
  SetContentValidationSteps({});
  SetGlobalReportingSettings(nullptr);
  settings_.reset();
  FreeGlobalWarehouseDataModule();
  ReleaseIntrastatDataModule();
  SetWarehouseDataModuleFactory({});
  module_.reset();
}

QStringList TRoadWarehouse::MissingParts() {
  QStringList missing;
  TReportingDocument probe;
  probe.LoadFromXMLString(QStringLiteral(
      "<ReportingDocument><InvoiceProperties><DocumentType>0</DocumentType></InvoiceProperties></ReportingDocument>"));
  TLog log;
  auto ask = [&](const std::function<void()>& Step) {
    try {
      Step();
    } catch (const Exception& e) {
      if (e.Message().endsWith(QLatin1String(" is not available"))) missing << e.Message();
    }
  };
  ask([&] { probe.DetermineDocumentType(); });
  ask([&] { probe.SchemaValidation(&log); });
  ask([&] { probe.AutoFillReporting(-1, &log, module_.get()); });
  missing.removeDuplicates();
  return missing;
}

void TRoadWarehouse::FileReportingLines(bool Intrastat) {
  module_->ExecuteQuery(QStringLiteral(
      "UPDATE ReportingCombinations SET QuarterlySalesListing = 1 WHERE VATCode IN ('BEICS', 'BESER', 'NLICS', "
      "'NLSER')"));
  if (Intrastat) {
    module_->ExecuteQuery(
        QStringLiteral("UPDATE ReportingCombinations SET IntrastatOutgoing = 1 WHERE VATCode IN ('BEICS', 'NLICS')"));
    module_->ExecuteQuery(
        QStringLiteral("UPDATE ReportingCombinations SET IntrastatIncoming = 1 WHERE VATCode IN ('BEICA', 'NLICA')"));
  }
  NoteReportingCombinationsChanged();
  SetSetting(rsAutoFillReportingIntrastat, Intrastat ? QStringLiteral("1") : QStringLiteral("0"));
  SetSetting(rsCheckCountryVATNumberForQSL, QStringLiteral("0"));
}

void TRoadWarehouse::SetSetting(TReportingSetting Setting, const QString& Value) {
  settings_->SetReportingSetting(Setting, Value);
}

int TRoadWarehouse::AddReporter(const dovrin::test::TGeneratedParty& Reporter, const QStringList& Countries) {
  TEngineWarehouseDataModule& m = *module_;
  m.ExecuteQuery(
      QStringLiteral("INSERT INTO Companies (Code, Name, Address, ZIP, City, Country, ReporterType, NamespaceID) "
                     "VALUES (%1, %2, %3, %4, %5, %6, 1, -1)")
          .arg(Quoted(Reporter.Code), Quoted(Reporter.Name), Quoted(Reporter.Address), Quoted(Reporter.ZIP),
               Quoted(Reporter.City), Quoted(Reporter.Country)));
  const int company = m.GetLastInsertedID();
  for (const QString& country : Countries) {
    const QString number = country == Reporter.Country ? Reporter.VATNumber : country + QStringLiteral("812345678B01");
    m.ExecuteQuery(QStringLiteral("INSERT INTO [VAT Numbers] ([Company ID], Country, [VAT Number]) VALUES (%1, %2, %3)")
                       .arg(company)
                       .arg(Quoted(country), Quoted(number)));
  }
  int id = 0;
  for (const TRoadVATCode& code : RoadVATCodes()) {
    if (!Countries.contains(code.Country)) continue;
    m.ExecuteQuery(
        QStringLiteral("INSERT INTO ReportingCombinations (ID, UserID, VATCode, Country, VATRate, CombinationID, "
                       "CombinationIDCredit, IntrastatIncoming, IntrastatOutgoing, QuarterlySalesListing, "
                       "FlowType, MainVATCode, DeductibleVAT, VATCodeFlow, ZarnTransactionID) VALUES (%1, %2, "
                       "%3, %4, %5, %6, %7, 0, 0, 0, %8, 1, 100, %9, 0)")
            .arg(++id)
            .arg(company)
            .arg(Quoted(code.Code), Quoted(code.Country))
            .arg(code.Rate)
            .arg(code.InvoiceCombination)
            .arg(code.CreditCombination)
            .arg(Quoted(code.FlowType))
            .arg(code.Flow));
  }
  NoteReportingCombinationsChanged();
  return company;
}

bool TRoadWarehouse::Queue(const dovrin::test::TGeneratedDocument& Document, const QString& Name) {
  return TDatabaseInbox(*module_).InsertDocumentInInbox(Name, Document.XML, 0, Document.ReporterCode);
}

TInboxRun TRoadWarehouse::ProcessInbox(const QString& Owner, int MaxDocuments,
                                       const std::function<void(const TInboxRun&)>& AfterDocument,
                                       const std::function<void()>& BeforeStore) {
  TEngineWarehouseDataModule& m = *module_;
  TDatabaseInbox inbox(m);
  TInboxRun run;
  TLog log;
  QElapsedTimer clock;
  // The documents of this pass that found no room in memory: they wait for the next pass, and so
  // do the later documents of their invoices (and the delete tasks of them).
  std::vector<TWithoutRoom> withoutRoom;
  QStringList waitingInvoices;
  // Whether the document taken last found no room: where the next one finds none either, the
  // program has no room for any, and the pass ends.
  bool lastWithoutRoom = false;
  // The inbox hands out its oldest rows a batch at a time; a processed row leaves it. Two
  // commits per document: the claim, then the document's rows with the removal of its row.
  for (;;) {
    inbox.GiveBackAbandonedDBInboxFiles(Owner);
    TNumberedLines names, texts, parents, reporters;
    inbox.CollectFilesFromDBInbox(&names, &texts, &parents, &reporters);
    const int doneBefore = run.Stored + run.Failed + run.Stopped;
    for (std::size_t i = 0; i < names.size() && run.Claimed != MaxDocuments; ++i) {
      const TDBInboxClaim claim{names[i].Number, Owner};
      if (std::any_of(withoutRoom.begin(), withoutRoom.end(), [&](const TWithoutRoom& w) { return w.ID == claim.ID; }))
        continue;
      if (!waitingInvoices.isEmpty() &&
          waitingInvoices.contains(StoredInvoiceNumber(ElementTextOf(texts[i].Text, "InvoiceNumber"))))
        continue;
      clock.start();
      const bool claimed = inbox.ClaimDBInboxFile(claim.ID, Owner);
      run.ClaimSeconds += clock.nsecsElapsed() / 1e9;
      if (!claimed) continue;
      ++run.Claimed;
      TReportingDocument document;
      document.SetXMLFileName(names[i].Text);
      document.SetParentFileID(parents[i].Number);
      document.SetReporterName(reporters[i].Text);
      QString refusal;
      int result = kValidationFailed;
      std::exception_ptr noRoom;
      try {
        clock.start();
        document.LoadFromXMLString(texts[i].Text);
        result = ValidateContent(document, &log, nullptr, &m, BeforeStore, &claim);
        run.ValidationSeconds += clock.nsecsElapsed() / 1e9;
        if (result == kValidationValid && BeforeStore) BeforeStore();
        clock.start();
        // A double invoice number that the store finds only now may leave the document.
        if (result == kValidationValid && !TDocumentStore(m).StoreInboxDocument(&document, claim, Now()))
          result = kValidationStop;
        run.StoreSeconds += clock.nsecsElapsed() / 1e9;
      } catch (const Exception& e) {
        // The warehouse or the program could not work (another copy's lock, a full disk): nothing
        // of the document may be recorded, so its row stays in the inbox, and the pass ends. A
        // document that finds no room in memory waits for the next pass.
        if (e.Kind() == TFailureKind::Memory) {
          noRoom = std::current_exception();
        } else if (e.ResourceFailure()) {
          throw;
        } else {
          refusal = e.Message();
          result = kValidationFailed;
        }
      } catch (const std::bad_alloc&) {
        try {
          RaiseOutOfMemory(u"Memory allocation failed : processing the document");
        } catch (const EOutOfMemory&) {
          noRoom = std::current_exception();
        }
      }
      if (noRoom) {
        if (lastWithoutRoom) std::rethrow_exception(noRoom);
        lastWithoutRoom = true;
        inbox.ReleaseDBInboxFile(claim.ID, Owner, pfsFound);
        const QString invoice = StoredInvoiceNumber(ElementTextOf(texts[i].Text, "InvoiceNumber"));
        withoutRoom.push_back({claim.ID, names[i].Text, texts[i].Text, parents[i].Number, noRoom});
        if (!invoice.isEmpty()) waitingInvoices << invoice;
        LogMessage(QStringLiteral("--- No room in memory for %1, which waits for the next pass").arg(names[i].Text));
        if (AfterDocument) AfterDocument(run);
        continue;
      }
      lastWithoutRoom = false;
      if (result == kValidationValid) {
        ++run.Stored;
        if (AfterDocument) AfterDocument(run);
        continue;
      }
      // A document that was not stored has its findings in the error log, written one step with
      // the removal of its row; a row that is still there (a document left, or one whose outcome
      // wrote nothing) goes now.
      inbox.RemoveClaimedDBInboxFile(claim.ID, Owner);
      (result == kValidationStop ? run.Stopped : run.Failed) += 1;
      QStringList findings = FindingsOf(m, names[i].Text);
      if (!refusal.isEmpty() && !findings.contains(refusal)) findings << refusal;
      run.NotStored << names[i].Text + QStringLiteral(": ") + findings.join(QStringLiteral(" | "));
      if (AfterDocument) AfterDocument(run);
    }
    // A batch that ended no document (none left, or only those without room) is the last.
    if (run.Stored + run.Failed + run.Stopped == doneBefore) break;
    // A quiet moment: the planner's statistics are brought up to date after each batch.
    m.OptimizeDatabase();
    if (run.Claimed == MaxDocuments) break;
  }
  // The documents that found no room in a pass that had room for the others (or nothing else to
  // take) wait for the next pass; the one that found none in as many passes as the inbox allows
  // is refused, its text kept in the error log.
  for (const TWithoutRoom& w : withoutRoom) {
    QString reason;
    try {
      std::rethrow_exception(w.Failure);
    } catch (const std::exception& e) {
      reason = ExceptionMessage(e);
    }
    if (inbox.PassesWithoutRoom(w.ID) + 1 < kPassesWithoutRoom) {
      inbox.NotePassWithoutRoom(w.ID, w.Name, reason);
      ++run.WithoutRoom;
      continue;
    }
    // Another copy may have taken it meanwhile.
    const TDBInboxClaim claim{w.ID, Owner};
    if (!inbox.ClaimDBInboxFile(claim.ID, Owner)) continue;
    inbox.RefuseForWantOfRoom(claim, WithoutRoomRefusal(w.Name, w.Text, w.Parent, reason));
    ++run.Failed;
    run.NotStored << w.Name + QStringLiteral(": ") + reason;
  }
  // A pass that could take no document but those that found no room ends with the reason.
  if (run.WithoutRoom > 0 && run.Stored + run.Failed + run.Stopped == 0) std::rethrow_exception(withoutRoom.front().Failure);
  return run;
}

std::vector<std::unique_ptr<TVATReturnRecord>> TRoadWarehouse::CalculateReturn(int CompanyID, TCountry Country,
                                                                               TDateTime Start, TDateTime End) {
  std::vector<std::unique_ptr<TVATReturnRecord>> boxes;
  std::vector<int> files;
  // The Belgian and Dutch tables put these boxes in the periodic return (period digit 1),
  // which the monthly declaration type selects, for a month or a quarter alike.
  TVATReturnCalculation(*module_).CalculateVATReturn(CompanyID, Start, End, Country, Country, &boxes, nullptr, nullptr,
                                                     0, false, false, false, files, vrpttMonthly, false, false, 0);
  return boxes;
}

bool TRoadWarehouse::CloseReturn(int CompanyID, TCountry Country, TDateTime Start, TDateTime End,
                                 const std::vector<std::unique_ptr<TVATReturnRecord>>& Boxes) {
  std::vector<TVATReturnHistoryBox> history;
  for (const auto& box : Boxes) history.push_back({box->BoxName, box->BoxValue, box->BoxType, false, false});
  int year = 0, month = 0, day = 0;
  DecodeDate(Start, year, month, day);
  return TVATReturnHistory(*module_).SaveVATReturnHistory(CompanyID, Country, history, vrpttQuarterly, vrtNormal, Start,
                                                          End, (month - 1) / 3 + 1, year, Now(),
                                                          QStringLiteral("road"));
}

dovrin::test::TChildOutcome PassWithRoom(const QString& File, long long Room) {
  return dovrin::test::RunWithRoomToGrow(Room, [&File] {
    try {
      TRoadWarehouse w(File);
      const TInboxRun run = w.ProcessInbox();
      return "stored " + std::to_string(run.Stored) + " of " + std::to_string(run.Claimed) +
             (run.WithoutRoom ? ", " + std::to_string(run.WithoutRoom) + " without room" : std::string()) + ": " +
             run.NotStored.join(QStringLiteral(" / ")).left(300).toStdString();
    } catch (const Exception& e) {
      return std::string(e.ResourceFailure() ? "ended, a resource: " : "ended: ") + e.Message().left(300).toStdString();
    } catch (const std::exception& e) {
      return std::string("ended with ") + e.what();
    }
  });
}

bool RoadCanRun() {
  TRoadWarehouse probe;
  const QStringList missing = probe.MissingParts();
  if (!missing.isEmpty()) std::printf("The road cannot run yet: %s\n", qPrintable(missing.join(QStringLiteral("; "))));
  return missing.isEmpty();
}

TQueuedRoad NewQueuedRoad(const TWarehouseKind& Kind, std::unique_ptr<dovrin::test::ServerDatabase>& Database,
                          int Documents, int Lines) {
  TQueuedRoad queued;
  std::unique_ptr<TRoadWarehouse> w = NewRoadWarehouse(Kind, Database);
  if (!w) {
    std::printf("The test server cannot be had: %s\n", qPrintable(Database->Problem()));
    return queued;
  }
  dovrin::test::TReportingDocumentGenerator generator(42);
  generator.SetPlainDocuments(true);
  generator.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
  queued.Company = w->AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
  for (int i = 1; i <= Documents; ++i) {
    const dovrin::test::TGeneratedDocument document = generator.Next(Lines);
    queued.LastInvoice = document.InvoiceNumber;
    if (!w->Queue(document, QStringLiteral("doc%1.xml").arg(i))) {
      std::printf("document %d could not be queued\n", i);
      return queued;
    }
  }
  queued.Road = std::move(w);
  return queued;
}

std::unique_ptr<TRoadWarehouse> NewRoadWarehouse(const TWarehouseKind& Kind,
                                                 std::unique_ptr<dovrin::test::ServerDatabase>& Database) {
  if (!Kind.Server) return std::make_unique<TRoadWarehouse>();
  Database = std::make_unique<dovrin::test::ServerDatabase>(Kind.Server);
  if (!Database->Ready()) return nullptr;
  warehouse_test::CreateServerWarehouse(dt_MySQL, Database->ConnectionString());
  return std::make_unique<TRoadWarehouse>(dt_MySQL, Database->ConnectionString());
}

QString TRoadWarehouse::StoredRows() {
  // The columns that hold the moment of the run, name the computer and its user, or the versions
  // of the program and the warehouse.
  static const QStringList momentColumns = {QStringLiteral("uDate"),          QStringLiteral("ProcessingDate"),
                                            QStringLiteral("uMachine"),       QStringLiteral("uUserName"),
                                            QStringLiteral("Owner"),          QStringLiteral("Error Log.Date"),
                                            QStringLiteral("DatabaseVersion"), QStringLiteral("ProcessedV")};
  // The tables that the documents do not write.
  static const QStringList otherTables = {QStringLiteral("Database State"), QStringLiteral("DatabaseUpdateHistory"),
                                          QStringLiteral("ReportingSettings"), QStringLiteral("UserRoleFunctions"),
                                          QStringLiteral("UserRoles")};
  QSqlDatabase db = module_->EngineWarehouseConnection().Database();
  QStringList tables;
  QSqlQuery list(db);
  if (!list.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name")))
    return QStringLiteral("(the tables cannot be listed: %1)").arg(list.lastError().text());
  while (list.next()) tables << list.value(0).toString();
  QString text;
  for (const QString& table : tables) {
    if (otherTables.contains(table)) continue;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(table))) continue;
    bool any = false;
    while (q.next()) {
      if (!any) {
        text += QStringLiteral("--- ") + table + u'\n';
        any = true;
      }
      QStringList values;
      const QSqlRecord record = q.record();
      for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (momentColumns.contains(name) || momentColumns.contains(table + u'.' + name)) continue;
        values << name + u'=' + (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
      }
      text += values.join(QStringLiteral(" | ")) + u'\n';
    }
  }
  return text;
}

QStringList TRoadWarehouse::Findings() {
  QStringList found;
  TADOQuery q(&module_->EngineWarehouseConnection());
  q.SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT Message FROM [Error Log] ORDER BY ID"), module_->GetDatabaseType()));
  q.Open();
  for (; !q.Eof(); q.Next()) found << q.Fields(0).AsString();
  return found;
}

}  // namespace road
