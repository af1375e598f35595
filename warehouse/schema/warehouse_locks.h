#pragma once
// What a transaction decides from what the warehouse holds, made one step against every other copy
// of the program that decides on the same thing, while copies that decide on other things go on
// side by side.
//
// A decision is named by the identity it concerns (TLockIdentity: "invoice 4711", "company ACME").
// On a database server each identity has its row in the table [Warehouse Locks], of
// kWarehouseLockRows rows made beforehand with IDs 0 to kWarehouseLockRows - 1. The row of an
// identity is a fixed hash of its kind and of the keys of its values. A value compared exactly is
// its own key. A text's key is the ID of its row in the table of lock texts of the column it is
// compared with (TLockedColumn::LockTable): a table of one text column of the very type, character
// set and collation of that column, with a unique index on it, and an ID that the server numbers.
// Before its transaction, a copy makes the rows of its texts where they are missing, in statements
// of their own outside any transaction (on MySQL and MariaDB one INSERT IGNORE for the texts of a
// table; on the other servers one insert for each text, whose refusal for the unique
// index means that the row is there already), and then asks for the IDs of every row that the
// server's own comparison takes for each text, by one statement (on MariaDB the insert gives the
// rows it made, and only the texts that were there already are asked for). The unique index
// compares as the column compares, so two texts that the server takes for one meet at one row, in
// every collation (blanks, ignorable characters, letter case, accents and the collation's other
// equivalences), by construction: the server's comparison is the only one that decides. Where the
// index told apart texts that the comparison takes for one (a server whose sessions compare
// otherwise than the index), every row that the comparison finds counts: the text that asks later
// finds the row of the one that asked first. A row is never changed or removed, so a copy keeps the
// IDs it was given (up to kKeptTextIDs of them); the table grows by one row for each text that the
// copies have ever decided on. Where the texts of two columns compare alike (the invoice number of
// the documents and of the error log), the first column's table serves both.
//
// A text that a column cannot hold, which finds no row, and a text whose column cannot be read from
// the catalogue, or whose table of lock texts could not be made, take the row of their identity's
// kind alone, which every identity of that kind shares. A transaction takes its rows first, before
// it reads anything, by an update of them that changes nothing: the database then holds each row's
// lock until the transaction ends, and another transaction that comes to one of them waits until
// then. An equality update of an existing row on its key takes that row's lock only, on every server
// dialect at its default isolation; a transaction that waited reads after the other one committed
// (under REPEATABLE READ too: its first read comes after its locks). The rows are taken in the order
// of their IDs, by one statement (one for each thousand rows, Oracle's limit of a list), so that two
// transactions never wait for each other in a circle over them. Two identities that share a row
// cost a wait, never a wrong decision.
//
// A period of a company is shared by its documents and closed by its returns: each document
// stored into it takes one row of the period's block of kWarehouseLockStripes rows, chosen by the
// document, and a return that closes it takes the whole block. Documents of one period thus go
// side by side (two of them wait for each other only where they share a row), while a close waits
// for every document being stored into its period, and those that come after it wait for the
// close.
//
// The embedded warehouse needs none of this: there every write transaction holds the file's write
// lock from its first statement on (BEGIN IMMEDIATE), so nothing is done for it.

#include "foundation/date_time.h"
#include "platform/database_type.h"
#include "sql/lock_identity.h"

#include <QString>

#include <map>
#include <set>
#include <unordered_map>
#include <vector>

class TEngineWarehouseDataModule;

constexpr int kWarehouseLockRows = 8192;
constexpr int kWarehouseLockStripes = 128;
// The IDs of texts a module keeps; past them it begins anew.
constexpr std::size_t kKeptTextIDs = 20000;

class TWarehouseLocks {
 public:
  // The decision on one identity.
  void Add(const TLockIdentity& Identity);
  // A store into the period of the company that holds the day: the row of the period's block that
  // Document (a text naming the document) chooses.
  void AddStoreIntoPeriod(int CompanyID, TDateTime Day, const QString& Document);
  // A close of the company's periods from First to Last: every row of the block of each month.
  void AddClose(int CompanyID, TDateTime First, TDateTime Last);
  // Every identity of the other set too.
  void Add(const TWarehouseLocks& Other);
  bool Empty() const { return identities_.empty() && rows_.empty(); }
  // True where every identity and period of the other set is one of these.
  bool Covers(const TWarehouseLocks& Other) const;

  // Makes the rows of the identities' texts where they are missing and learns their IDs: outside
  // any transaction, before the one that takes the locks begins (TWarehouseTransaction does both).
  // Nothing on the embedded warehouse, and nothing for texts whose IDs the module knows. Raises
  // where the server cannot give the rows.
  void Prepare(TEngineWarehouseDataModule& Module) const;
  // Takes the rows for the transaction that its owner has just begun, before anything is read in
  // it, after Prepare. Nothing on the embedded warehouse. Where the server warehouse lacks the
  // table (see EnsureWarehouseLocks), the one row of [Database State] stands for every row:
  // transactions that take locks then take turns.
  void Take(TEngineWarehouseDataModule& Module) const;

  // The rows that Take takes on the module's warehouse, in order, after Prepare (tests); none on
  // the embedded one.
  std::set<int> RowsOn(TEngineWarehouseDataModule& Module) const;
  // The rows of the periods alone (tests).
  const std::set<int>& PeriodRows() const { return rows_; }

 private:
  std::set<TLockIdentity> identities_;
  std::set<int> rows_;
};

// What the catalogue says of a column of TLockedText.
struct TWarehouseLockColumn {
  // The column's type as the server declares it ("varchar(255)"); empty where it could not be read.
  QString Type;
  // Its collation (on MySQL and MariaDB "character set|collation"); empty where it has none.
  QString Collation;
  // The characters it holds; 0 where that is not known.
  int Length = 0;
  // The table of lock texts whose rows stand for its texts: TLockedColumn::LockTable, or that of an
  // earlier column of the same text that compares alike; empty where the column cannot be read.
  QString Wanted;
  // Whether the catalogue lists that table.
  bool WantedThere = false;
  // Wanted, where that table is there with a text column of the column's very type and collation;
  // empty where its texts take the rows of their kinds.
  QString LockTable;
};

// What the module knows of how its server compares the texts of TLockedText: for each column
// ("Table.Column") its type, collation and table of lock texts as read from the server's
// catalogue, and the IDs of the rows of lock texts found for the texts already seen (none where
// the text takes its kind's row), by LockTextKey.
struct TWarehouseLockTexts {
  std::map<QString, TWarehouseLockColumn> Columns;
  std::unordered_map<QString, std::vector<int>> IDs;
  // The server gives the rows that an insert made (MariaDB's INSERT ... RETURNING): a text whose row
  // is made anew needs no look for it.
  bool InsertReturns = false;
};

// The key of a text of a table of lock texts among TWarehouseLockTexts::IDs.
QString LockTextKey(const QString& LockTable, const QString& Text);

// The statement that makes a table of lock texts whose text column has the type and collation of
// the column, in the dialect (tests).
QString LockTextTableStatement(TDatabaseType DB, const QString& LockTable, const TWarehouseLockColumn& Column);

// Reads the types and collations of the columns of every TLockedText, and those of the tables of
// lock texts, from the server's catalogue into the module, outside any transaction (the
// configuration check does so); nothing on the embedded warehouse. A column that cannot be read is
// noted as such, and the log says so once.
void ReadWarehouseLockTexts(TEngineWarehouseDataModule& Module);

// Makes the table of lock rows on a server warehouse where it is missing or not whole, one copy at
// a time: the table is created (when another copy created it meanwhile, that one serves), then
// filled in one transaction while the row of [Database State] is held. Where that cannot be done
// (a login that may not create tables), the module notes it, the log says why, and the locks fall
// back to the row of [Database State]. Then makes the tables of lock texts that the columns need
// where they are missing (the log says which could not be made: their texts take their kinds'
// rows). Nothing on the embedded warehouse.
void EnsureWarehouseLocks(TEngineWarehouseDataModule& Module);

// The hash that picks a row: FNV-1a over the UTF-8 bytes of a text, the same in every copy and on
// every computer (tests).
quint32 WarehouseLockHash(const QString& Text);
