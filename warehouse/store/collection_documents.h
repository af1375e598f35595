#pragma once
// Collection documents: the delivered files (ERP extracts, dictionary, generic-data and clearing
// files) that the warehouse registers in ParentFiles with their owner, processing status, kind
// and counters, and that every stored document, queue row and error row names as its origin.
// Registering and claiming a file, its counters and look-ups, the files of a set of companies,
// the search for SAP export files around a period, and whether a filed return already covers a
// stored document or a collection.

#include "foundation/constants.h"
#include "foundation/country_collection.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"
#include "warehouse/store/numbered_lines.h"

#include <QString>
#include <QStringList>

class TEngineWarehouseDataModule;

// A name shorter than 256 characters unchanged, a longer one as "???" and its last 250.
QString LimitFileNameLength(const QString& FileName);
// The name after the last "/" or "\".
QString FileNameWithoutFolder(const QString& FileName);

class TCollectionDocuments {
 public:
  explicit TCollectionDocuments(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Registers the file (its name without folder) and returns the new ID. A generic-data file is
  // registered only when its root element names a table with ParentDocumentID or ParentFileID;
  // otherwise the result is 0 and the reason is logged.
  int NewParentFilesStatusAndOwner(const QString& aFileName, const QString& Owner, TParentFilesStatus Status,
                                   TDocType DocType);
  // The ID of the file of that name (as stored, folder not removed), -1 when there is none; the
  // out arguments are set only when it is found.
  int FindParentFilesRec(const QString& FileName, TDateTime& InsertionDate, QString& Owner,
                         TParentFilesStatus& Status, TDocType& DocType);
  void SetParentFilesStatus(int ID, TParentFilesStatus Status);
  void SetParentFilesStatusAndOwner(int ID, const QString& Owner, TParentFilesStatus Status);
  void SetParentFilesXFound(int ID, int Count);
  void SetParentFilesXProcessed(int ID, int Count);
  // -1 when there is no such file.
  int GetParentFilesXProcessed(int ID);
  bool IsParentFileDone(int ID);
  // The tag name of the file's root element; empty when the file is missing or no XML.
  QString GetXMLRootElementName(const QString& FileName);
  bool FieldExists(const QString& TableName, const QString& FieldName);
  // Appends "date time - file name" with the file's ID for every file with documents of the
  // companies (an ID list), warnings of the company codes (a list of quoted codes) or errors of
  // reporters that are no reporting company; newest first.
  void GetParentFiles(TNumberedLines* ParentFiles, const QString& UsersSQL, const QString& UserCodesSQL);
  QString GetParentFileNameFromID(int ParentID);
  // The name of the collection document of a stored document; empty when there is none.
  QString GetParentFileNameFromDocumentID(int DocumentID);
  bool GetParentFileData(int ParentFileID, QString& FileName, QString& TableName, TDocType& DocType);
  // The document's ParentDocumentID, -1 when the document is missing.
  int GetParentFileID(int DocumentID);
  // UserID := the company of a document of the collection that has ledger rows, -1 when none.
  void DeleteCollectionDocumentHasLedgers(int CollectionDocumentID, int& UserID);
  // The names of the company's SAP export files of the days from ten days before the period to
  // ten days after it, each once and without the "_nnnn" part before ".XML".
  void GetSAPParentFiles(const QString& CompanyCode, TDateTime PeriodStart, TDateTime PeriodEnd,
                         TSAPFilesCheckType aType, QStringList& aList);
  void GetSAPParentFiles(const QStringList& Filenames, QStringList& aList);
  // True when a filed VAT return, EC listing, Intrastat or Extrastat return covers the stored
  // document (or the first document of the collection) in one of its countries; Country is then
  // that country's code.
  bool IsPeriodAlreadyClosed(TDocumentType DocumentType, int DocumentID, QString& Country);
  // Adds the distinct countries of one column of a reporting table of the document or of the
  // collection's documents.
  void GetListOfAvailableCountriesForDocumentID(const QString& SQLTableName, const QString& SQLColumnName,
                                                const QString& SQLFieldName, TDocumentType DocumentType,
                                                int DocumentOrParentDocumentID, TCountryCollection& CountryList);

 private:
  QString ReadFileName(const QString& Statement);

  TEngineWarehouseDataModule& Module;
};
