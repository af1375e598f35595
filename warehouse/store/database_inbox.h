#pragma once
// The database inbox: the queue of reporting-document XML texts that wait in the warehouse to be
// loaded, validated, completed and stored. Several running copies share one warehouse, so every
// queue row carries an owner and a processing status; a copy takes a row only by a conditional
// update that succeeds for exactly one of them. Inserting, collecting, claiming, releasing,
// deleting and counting rows, giving back the rows of a copy of this computer that died while it
// held them, and the move of an error-log document back into the queue.

#include "foundation/constants.h"
#include "foundation/error_codes.h"
#include "warehouse/store/numbered_lines.h"

#include <QString>

class TEngineWarehouseDataModule;

// The passes over the inbox that may find no room in memory for one document before the last of
// them refuses it.
inline constexpr int kPassesWithoutRoom = 3;

// A queue row that a copy has claimed: its ID and the owner it was claimed under.
struct TDBInboxClaim {
  int ID = -1;
  QString Owner;
};

class TDatabaseInbox {
 public:
  explicit TDatabaseInbox(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Queues the document with this copy as owner and no status; the XML is a statement
  // parameter. False (logged) when the insert fails.
  bool InsertDocumentInInbox(const QString& DocumentName, const QString& DocumentXML, int ParentFile,
                             const QString& reporterName);
  // Queues the error's document and logs the error's changes as user changes, both or neither.
  bool InsertDocumentInInbox(const TErrorLogObject& aError, const QString& reporterName);
  // The oldest 3000 rows of every owner and status: per row its name, XML, collection document
  // and reporter name, each line with the row's ID (the collection document's ID in
  // ParentFileIDs). The lists are cleared first; a null list does nothing.
  void CollectFilesFromDBInbox(TNumberedLines* Filenames, TNumberedLines* XMLData, TNumberedLines* ParentFileIDs,
                               TNumberedLines* ReporterNames);
  // The ID of the row of that document name with its owner and status (an empty status reads as
  // waiting); -1, the out arguments unchanged, when there is none.
  int FindDBInboxFile(const QString& FileName, QString& Owner, TParentFilesStatus& Status);
  void SetDBInboxFileStatus(int ID, TParentFilesStatus Status);
  void SetDBInboxFileStatusAndOwner(int ID, const QString& Owner, TParentFilesStatus Status);
  // Takes a waiting row for Owner (status processing) by one conditional update: true only for
  // the one caller whose update found the row still waiting.
  bool ClaimDBInboxFile(int ID, const QString& Owner);
  // Gives up a row that Owner is processing, with the new status (done, or waiting to hand it
  // back); true when the row was Owner's and in processing.
  bool ReleaseDBInboxFile(int ID, const QString& Owner, TParentFilesStatus Status);
  // Takes out a row that Owner is processing, by one conditional delete: true when the row was
  // Owner's and in processing. The document store runs it inside the transaction that stores
  // the row's document; on its own it ends a row whose document was not stored.
  bool RemoveClaimedDBInboxFile(int ID, const QString& Owner);
  // Takes out the claimed row in the transaction that writes its document's outcome (the rows of
  // the stored document, or those that record its refusal); raises where the row is no longer
  // claimed by the claim's owner, so that nothing of that outcome is kept.
  void RemoveClaimedRow(const TDBInboxClaim& Claim);
  // Hands the rows in processing that no running copy works on back to the queue (waiting), and
  // returns how many: those of Owner, the caller, which holds no claim while it calls this, and
  // those of another instance name of this computer whose instance lock is free, so that its
  // copy has ended. The lock of such a name is held while its rows are given back, so that no
  // new copy of that name can claim meanwhile. Rows of other computers are left as they are.
  int GiveBackAbandonedDBInboxFiles(const QString& Owner);
  // A pass over the inbox that finds no room in memory for a row's document, while it has room for
  // others, leaves the row waiting and notes so in the transaction log (NotePassWithoutRoom); the
  // pass that finds no room for it for the kPassesWithoutRoom-th time refuses it instead
  // (RefuseForWantOfRoom), so that the user sees it.
  // The passes noted so far for the row.
  int PassesWithoutRoom(int ID);
  void NotePassWithoutRoom(int ID, const QString& DocumentName, const QString& Reason);
  // Writes Row, the error-log row of the claimed row's document, and takes the claimed row out, in
  // one transaction; raises (nothing written) where the row is no longer the claim's.
  void RefuseForWantOfRoom(const TDBInboxClaim& Claim, const TErrorLogObject& Row);
  // True when the statement ran.
  bool DeleteInboxEntry(int ID);
  // The error's rows go and its document is queued, in one transaction; false (nothing changed)
  // for an error without XML or document name and on every failure.
  bool MoveDocumentToInbox(const TErrorLogObject& aError, const QString& reporterName);
  bool CheckForDataInInbox();
  int GetNumberOfFilesInDBInbox();

 private:
  bool InsertRow(const QString& DocumentName, const QString& DocumentXML, int ParentFile, const QString& reporterName);

  TEngineWarehouseDataModule& Module;
};
