#pragma once
// The findings that the validation of a reporting document produces: their codes, the short
// names and tags the warehouse stores for them, and the in-memory row of the error log.

#include "foundation/date_time.h"
#include "foundation/program_type.h"
#include "foundation/reporting_types.h"

#include <QString>
#include <QStringList>

enum TErrorMessageType { etError, etWarning };
enum TErrorShowKind { skFinancialErrors, skIntrastatErrors, skAllErrors };
enum TErrorListSortOrder { soInvoiceNumber, soErrorType };

enum TErrorType {
  etREPDATA, etADDDESC, etAPPLVATCO, etBOXTYPE, etCOMMVAL, etCTRYARR, etCTRYDISP, etCTRYORIGIN, etCTRYVATCUS,
  etCTRYVATSUP, etCURRENCY, etCUSTDATA, etCUSTID, etDEDUCVAT, etDELIVCOND, etDESCRIP, etDOCTYPE, etEXRATEDATE,
  etFISCALNR1, etFISCALNR2, etGOODTYPE, etHARBOURARR, etHARBOURDIS, etINTRASTAT, etINTRACODE, etINTRACTRY,
  etINVDATE, etINVLINES, etINVNR, etITEMTYPE, etLEDGERS, etLINEFLOWTY, etLINEVATCO1, etLINEVATCO2, etMODETRANSP,
  etQUANTITY1, etREGIONARR, etREGIONDISP, etREPOTYPE, etSTATISVAL, etSUPDATA, etSUPID, etTAXCODEUS1,
  etTAXCODEUS2, etTOTDEDUVAT, etTOTNONDVAT, etTOTREV, etTRANSDATE, etTRANSTYPE, etUNIT1, etUNIT2, etVATRETURN,
  etVATNRCUST1, etVATNRCUST2, etVATNRSUPP1, etVATNRSUPP2, etAPPVATRATE, etVATREVERS, etPERCLOSED, etNoType,
  etUCCSFSCN, etADDREFSCAN, etSUPINV, etVATSIGN, etREFUND, etINTRACURR, etECSERVICE, etIMPTRANS, etEXTRASTAT,
  etQUANT2MIS, etQUANTITY2, etVATBOOK, etVBQUANTITY, etVBUNIT, etVBITEMID, etVBDOCIND, etCLEARING, etCLEARINGPM,
  etVBREFINV, etEXRATE, etINTRASIG, etEXTRASIG, etFORCEERR
};
constexpr int kErrorTypeCount = etFORCEERR + 1;

// The short name stored in the column "ErrorID": the value's name without "et"; "NOTYPE"
// for a value outside the enumeration.
QString ErrorTypeToName(int errorType);
// The tag of the document element the finding concerns; "Unknown Error Type" where a code
// has none and for values outside the enumeration.
QString ErrorTypeToXMLTag(int errorType);

extern const char* const kZeroGUID;  // "{00000000-0000-0000-0000-000000000000}"

// One stored finding of the error log, with the log of automatic changes made to the
// document's tags (three parallel lists: tag, first original value, last new value).
class TErrorLogObject {
 public:
  TErrorLogObject();

  // Copies every field except the change log, which keeps its contents.
  void Assign(const TErrorLogObject& source);
  void ClearChangeLog();
  // Records an automatic change of a tag; a tag is listed once, with its first original
  // value and its last new value.
  void AddChangeLogItem(const QString& tag, const QString& originalValue, const QString& newValue);

  TErrorMessageType ErrorMessageType = etError;
  int ParentFileID = 0;
  int ID = 0;
  QString ReporterID;
  QString ErrorPath;
  QString PartnerID;
  QString InvoiceNumber;
  QString DocumentName;
  QString TagName;
  QString TagValue;
  QString ErrorMessage;
  QString AdditionalDocumentReference;
  QString XML;
  TDateTime Date = 0;
  TDateTime TransactionDate = 0;
  int DatabaseVersion = 0;
  TErrorType ErrorID = etREPDATA;
  QString SubType;
  TReportingDocumentType ReportingDocumentType = rdtUnknown;
  TProgramType ProcessedProgram;
  QString ProcessedVersion;
  QString Owner;
  TRecordStatus ErrorStatus = rsNormal;
  QString UUID;

  const QStringList& ChangedTags() const { return changedTags_; }
  const QStringList& OriginalValues() const { return originalValues_; }
  const QStringList& NewValues() const { return newValues_; }

 private:
  QStringList changedTags_;
  QStringList originalValues_;
  QStringList newValues_;
};
