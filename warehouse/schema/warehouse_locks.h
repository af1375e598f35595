#pragma once
// What a transaction decides from what the warehouse holds, made one step against every other copy
// of the program that decides on the same thing, while copies that decide on other things go on
// side by side.
//
// A decision is named by the identity it concerns (TLockIdentity: "invoice 4711", "company
// ACME"). On a database server each identity has its row in the table [Warehouse Locks], of
// kWarehouseLockRows rows made beforehand with IDs 0 to kWarehouseLockRows - 1. The row of an
// identity is a fixed hash of its kind and of the keys of its values: a value compared exactly is
// its own key; a text's key is what the server makes of it under the collation of the column it is
// compared with (MySQL and MariaDB: the CRC32 of its WEIGHT_STRING; SQL Server: its CHECKSUM;
// Oracle: the ORA_HASH of its NLSSORT; DB2 in a collation of the Unicode Collation Algorithm: its
// COLLATION_KEY_BIT; DB2 in its default collation, which compares the bytes: the text upper-cased),
// with its trailing blanks left off (the servers compare without them, or tell them apart, which
// costs only a shared row). Two texts that the server's comparison takes for one thus take one row,
// whatever the column's collation. The server is asked once for each text and column, in one
// statement for the texts of a transaction that it has not been asked for yet; it reads no table,
// so that the transaction's first read still comes after its locks. A text whose column's
// collation could not be read takes the row of its identity's kind alone, which every identity of
// that kind shares. A transaction takes its rows first, before it reads anything, by an update of
// them that changes nothing: the database then holds each row's lock until the transaction ends,
// and another transaction that comes to one of them waits until then. An equality update of an
// existing row on its key takes that row's lock only, on every server dialect at its default
// isolation; a transaction that waited reads after the other one committed (under REPEATABLE READ
// too: its first read comes after its locks). The rows are taken in the order of their IDs, by one
// statement (one for each thousand rows, Oracle's limit of a list), so that two transactions never
// wait for each other in a circle over them. Two identities that share a row cost a wait, never a
// wrong decision.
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
#include "sql/lock_identity.h"

#include <QString>

#include <map>
#include <set>
#include <unordered_map>

class TEngineWarehouseDataModule;

constexpr int kWarehouseLockRows = 8192;
constexpr int kWarehouseLockStripes = 128;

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

  // Takes the rows for the transaction that its owner has just begun, before anything is read in
  // it. Nothing on the embedded warehouse. Where the server warehouse lacks the table (see
  // EnsureWarehouseLocks), the one row of [Database State] stands for every row: transactions
  // that take locks then take turns. Raises where the server cannot give the keys of the texts.
  void Take(TEngineWarehouseDataModule& Module) const;

  // The rows that Take takes on the module's warehouse, in order (tests); none on the embedded one.
  std::set<int> RowsOn(TEngineWarehouseDataModule& Module) const;
  // The rows of the periods alone (tests).
  const std::set<int>& PeriodRows() const { return rows_; }

 private:
  std::set<TLockIdentity> identities_;
  std::set<int> rows_;
};

// What the module knows of how its server compares the texts of TLockedText: for each column
// ("Table.Column"), the collation read from the server's catalogue (empty where none could be
// read), and the keys the server gave for texts already seen, by collation and text.
struct TWarehouseLockTexts {
  std::map<QString, QString> Collations;
  std::unordered_map<QString, QString> Keys;
};

// Reads the collations of the columns of every TLockedText from the server's catalogue into the
// module, outside any transaction (the configuration check does so); nothing on the embedded
// warehouse. A column that cannot be read is noted as such, and the log says so once.
void ReadWarehouseLockTexts(TEngineWarehouseDataModule& Module);

// Makes the table of lock rows on a server warehouse where it is missing or not whole, one copy at
// a time: the table is created (when another copy created it meanwhile, that one serves), then
// filled in one transaction while the row of [Database State] is held. Where that cannot be done
// (a login that may not create tables), the module notes it, the log says why, and the locks fall
// back to the row of [Database State]. Nothing on the embedded warehouse.
void EnsureWarehouseLocks(TEngineWarehouseDataModule& Module);

// The hash that picks a row: FNV-1a over the UTF-8 bytes of a text, the same in every copy and on
// every computer (tests).
quint32 WarehouseLockHash(const QString& Text);
