#pragma once
// In-memory rows of the warehouse tables that the data module reads and writes: stored
// documents, documents on hold, archived files, attachments, countries on hold, data-log and
// delete-log lines, dictionary items, VAT-number checks, processed documents, dynamic
// collection lines and extra VAT boxes. A day serial of -1.0 stands for "no date".

#include "foundation/constants.h"
#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/program_type.h"
#include "foundation/reporting_types.h"

#include <QByteArray>
#include <QString>

class TDocument {
 public:
  TDocument();
  void Assign(const TDocument& source) { *this = source; }

  int ParentDocumentID = -1;
  QString Owner;
  int ReportingDocumentType = -1;
  QString VATCode;
  double ClearingDocumentAmount = 0;
  int UserID = -1;
  QString ClearingDocumentNumber;
  QString SecondVATCode;
  TDateTime ProcessingDate = 0;
  TDateTime ClearingDate = 0;
  int DocumentMustBeCleared = 0;
  TDateTime OriginalTransactionDate = 0;
  TClearingDocumentPaymentMethod ClearingDocumentPayementMethod = cdpmNone;
  TDateTime TransactionDate = 0;
  QString ClearingDocumentAccountInformation;
  QString ProcessedVersion;
  int DatabaseVersion = 0;
  int CorrectionDocumentType = -1;
  int DocumentID = -1;
  TProgramType ProcessedProgram = ptSXCL;
  QString ReporterName;
  QString OwnReference;
  QString SituationDate;
  QString UUID;
  QString ClearingCurrency;
  TDateTime IncommingPostingDate = 0;
};

// A document held back from processing; program, version and owner are this program's.
class TDocumentOnHold {
 public:
  TDocumentOnHold();
  void Assign(const TDocumentOnHold& source) { *this = source; }

  int ID = -1;
  int ReporterID = -1;
  int ParentDocumentID = -1;
  QString XML;
  QString InvoiceNumber;
  QString DocumentName;
  TDateTime NoProcessingBefore = -1.0;
  TDateTime TransactionDate = -1.0;
  TProgramType ProcessedProgram;
  QString ProcessedVersion;
  QString Owner;
};

class TArchive {
 public:
  void Assign(const TArchive& source) { *this = source; }
  // The name under which an input file is archived, built from the name of its converted
  // file; empty (and saveToFilename unchanged) when the name carries no source marker.
  static QString GetArchiveFilename(const QString& aConvertedFilename, const QString& aDirectory, int IsDebugInfo,
                                    QString& saveToFilename);

  QString FileName;
  int ID = -1;
  TDateTime DateProcessed = 0;
  TProgramType ProcessedProgram = ptSXCL;
  QString ProcessedVersion;
  QString Owner;
  TDateTime FileCreationDate = 0;
};

class TAttachment {
 public:
  TAttachment() { Init(); }
  void Assign(const TAttachment& source) { *this = source; }
  void Init();
  // Reads the whole file into AttachmentData; with deleteFile the file is removed once it
  // was read completely. A missing file changes nothing.
  void LoadAttachment(const QString& aFilename, bool deleteFile);

  TAttachmentType AttachmentType = atDocument;
  QString AttachmentName;
  int AttachmentID = -1;
  int OldRefID = -1;
  QString AttachmentUUID;
  QString AttachmentDescription;
  QByteArray AttachmentData;
};

class TCountryOnHold {
 public:
  void Assign(const TCountryOnHold& source) { *this = source; }
  TDateTime OnHoldDate = 0;
  TCountry Country = laNoCountry;
};

class TDataLogging {
 public:
  void Assign(const TDataLogging& source) { *this = source; }
  QString Message;
  int ID = -1;
  TDateTime DateTimeStamp = 0;
  TProgramType ProcessedP = ptSXCL;
  QString ProcessedV;
  QString Owner;
};

class TDeleteLog {
 public:
  TDeleteLog();
  void Assign(const TDeleteLog& source) { *this = source; }

  int ID = -1;
  int CustomerID = -1;
  int SupplierID = -1;
  QString InvoiceNr;
  QString Initials;
  QString Reason;
  TDateTime DeletionDate = 0;
  TDateTime InvoiceDate = -1.0;
  QString ReporterID;
  TProgramType ProcessedProgram;
  QString ProcessedVersion;
  QString Owner;
  QString DocumentName;
  TDateTime TransactionDate = -1.0;

  const QString& UUID() const { return uuid_; }
  // An empty text stores the zero GUID.
  void SetUUID(const QString& value);

 private:
  QString uuid_;
};

class TDictionaryItem {
 public:
  void Assign(const TDictionaryItem& source) { *this = source; }
  int FiscalYearLogistical = 0;
  int UserID = -1;
  int ID = -1;
  QString IntrastatNumber;
  QString VATNumber;
  int ParentFileID = -1;
  int FiscalYear = 0;
};

class TVATNumberCheckHistory {
 public:
  void Assign(const TVATNumberCheckHistory& source) { *this = source; }
  TDateTime LocalDate = 0;
  TDateTime ViesDate = 0;
  QString CompanyVATNr;
  QString ViesMessage;
  int ID = -1;
  TPreviewType ReturnType = ptVATReturn;
  TVATNrCheckImages ViesStatus = viNone;
  QString ViesConsulationNr;
  int CompanyID = -1;
  QString VATNr;
};

class TProcessedCollectionDocuments {
 public:
  void Assign(const TProcessedCollectionDocuments& source) { *this = source; }
  QString Filename;
  double Date = 0;
  QString UserCode;
  QString UserName;
  int NrOfDocumentsProcessed = 0;
  int NrOfDocumentsError = 0;
  int ParentFileID = 0;
  int UserID = 0;
  int TotalNrofErrors = 0;
  TReporterType ReporterType = ctNormal;
  TDocType DocType = tUnknownDocumentType;
  QString TableName;
};

class TProcessedManualDocuments {
 public:
  void Assign(const TProcessedManualDocuments& source) { *this = source; }
  QString InvNr;
  double Date = 0;
  QString UserCode;
  QString UserName;
  int DocumentID = 0;
  int UserID = 0;
  TReporterType ReporterType = ctNormal;
};

class TDynamic_Collection_Record_Line {
 public:
  void Assign(const TDynamic_Collection_Record_Line& source) { *this = source; }
  QString InvoiceNumber;
  TDateTime InvoiceDate = 0;
  QString CompanyCode;
  QString Currency;
  double TotalValue = 0;
  QString Msg;
};

class TExtraVATBoxes {
 public:
  void Assign(const TExtraVATBoxes& source) { *this = source; }
  QString BoxName;
  double BoxValue = 0;
  int Period = 0;
  int Year = 0;
  TDateTime StartDate = 0;
  TDateTime EndDate = 0;
  int UserID = 0;
};
