#include "foundation/error_codes.h"

#include "foundation/instance_name.h"
#include "foundation/program_data.h"

#include <iterator>

const char* const kZeroGUID = "{00000000-0000-0000-0000-000000000000}";

namespace {
const char* const kErrorTypeNames[] = {
    "etREPDATA",
    "etADDDESC",
    "etAPPLVATCO",
    "etBOXTYPE",
    "etCOMMVAL",
    "etCTRYARR",
    "etCTRYDISP",
    "etCTRYORIGIN",
    "etCTRYVATCUS",
    "etCTRYVATSUP",
    "etCURRENCY",
    "etCUSTDATA",
    "etCUSTID",
    "etDEDUCVAT",
    "etDELIVCOND",
    "etDESCRIP",
    "etDOCTYPE",
    "etEXRATEDATE",
    "etFISCALNR1",
    "etFISCALNR2",
    "etGOODTYPE",
    "etHARBOURARR",
    "etHARBOURDIS",
    "etINTRASTAT",
    "etINTRACODE",
    "etINTRACTRY",
    "etINVDATE",
    "etINVLINES",
    "etINVNR",
    "etITEMTYPE",
    "etLEDGERS",
    "etLINEFLOWTY",
    "etLINEVATCO1",
    "etLINEVATCO2",
    "etMODETRANSP",
    "etQUANTITY1",
    "etREGIONARR",
    "etREGIONDISP",
    "etREPOTYPE",
    "etSTATISVAL",
    "etSUPDATA",
    "etSUPID",
    "etTAXCODEUS1",
    "etTAXCODEUS2",
    "etTOTDEDUVAT",
    "etTOTNONDVAT",
    "etTOTREV",
    "etTRANSDATE",
    "etTRANSTYPE",
    "etUNIT1",
    "etUNIT2",
    "etVATRETURN",
    "etVATNRCUST1",
    "etVATNRCUST2",
    "etVATNRSUPP1",
    "etVATNRSUPP2",
    "etAPPVATRATE",
    "etVATREVERS",
    "etPERCLOSED",
    "etNoType",
    "etUCCSFSCN",
    "etADDREFSCAN",
    "etSUPINV",
    "etVATSIGN",
    "etREFUND",
    "etINTRACURR",
    "etECSERVICE",
    "etIMPTRANS",
    "etEXTRASTAT",
    "etQUANT2MIS",
    "etQUANTITY2",
    "etVATBOOK",
    "etVBQUANTITY",
    "etVBUNIT",
    "etVBITEMID",
    "etVBDOCIND",
    "etCLEARING",
    "etCLEARINGPM",
    "etVBREFINV",
    "etEXRATE",
    "etINTRASIG",
    "etEXTRASIG",
    "etFORCEERR"};
const char* const kErrorTypeTags[] = {
    "ReporterData",
    "AdditionalDescription",
    "AppliedVATCode",
    "BoxType",
    "CommercialValue",
    "CountryArrival",
    "CountryDispatch",
    "CountryOrigin",
    "CountryVATNumberUsedByCustomer",
    "CountryVATNumberUsedBySuplier",
    "Currency",
    "CustomerData",
    "CustomerID",
    "Deductible VAT",
    "DeliveryConditions",
    "Description",
    "DocumentType",
    "ExchangeRateDate",
    "FiscalNumber",
    "FiscalNumber",
    "GoodType",
    "HarbourArrival",
    "HarbourDispatch",
    "Intrastat",
    "IntrastatCode",
    "IntrastatCountry",
    "InvoiceDate",
    "InvoiceLines",
    "InvoiceNumber",
    "ItemType",
    "Ledgers",
    "LineFlowType",
    "LineVATCode",
    "LineVATCode",
    "ModeOfTransport",
    "Quantity1",
    "RegionArrival",
    "RegionDispatch",
    "ReportingType",
    "StatisticalValue",
    "SupplierData",
    "SupplierID",
    "LineVATCode",
    "LineVATCode",
    "TotalValueDeductibleVAT",
    "TotalValueNonDeductibleVAT",
    "TotalValueReversed",
    "TransactionDate",
    "TransactionType",
    "Unit1",
    "Unit2",
    "VAT Returns",
    "VATNumberCustomer",
    "VATNumberCustomer",
    "VATNumberSupplier",
    "VATNumberSupplier",
    "VATRate",
    "VATReversed",
    "TransactionDate",
    "Unknown Error Type",
    "Unknown customer certificate status for sales credit note",
    "ScannedDocumentFileName",
    "SupplierInvoiceNumber",
    "Unexpected sign among invoice line amounts",
    "Refund",
    "Intrastat Currency",
    "ServiceCode",
    "LineVATCode",
    "Unknown Error Type",
    "Quantity2",
    "Quantity2",
    "Unknown Error Type",
    "Quantity",
    "Unit",
    "ItemIdentifier",
    "DocumentIndicator",
    "AdditionalDocumentReference",
    "@ClearingDocumentPayementMethod",
    "ReferenceInvoiceNumber",
    "ExchangeRate",
    "IntrastatData",
    "ExtrastatDetails",
    "ForcedError"};
static_assert(std::size(kErrorTypeNames) == kErrorTypeCount);
static_assert(std::size(kErrorTypeTags) == kErrorTypeCount);
}  // namespace

QString ErrorTypeToName(int errorType) {
  if (errorType < 0 || errorType >= kErrorTypeCount) return QStringLiteral("NOTYPE");
  return QString::fromLatin1(kErrorTypeNames[errorType]).mid(2, 10);
}

QString ErrorTypeToXMLTag(int errorType) {
  if (errorType < 0 || errorType >= kErrorTypeCount) return QStringLiteral("Unknown Error Type");
  return QString::fromLatin1(kErrorTypeTags[errorType]);
}

TErrorLogObject::TErrorLogObject()
    : ProcessedProgram(ProgramData().ProgramType()),
      ProcessedVersion(ProgramData().ProgramVersion()),
      Owner(InstanceName()),
      UUID(QString::fromLatin1(kZeroGUID)) {}

void TErrorLogObject::Assign(const TErrorLogObject& source) {
  if (&source == this) return;
  ErrorMessageType = source.ErrorMessageType;
  ParentFileID = source.ParentFileID;
  ID = source.ID;
  ReporterID = source.ReporterID;
  ErrorPath = source.ErrorPath;
  PartnerID = source.PartnerID;
  InvoiceNumber = source.InvoiceNumber;
  DocumentName = source.DocumentName;
  TagName = source.TagName;
  TagValue = source.TagValue;
  ErrorMessage = source.ErrorMessage;
  AdditionalDocumentReference = source.AdditionalDocumentReference;
  XML = source.XML;
  Date = source.Date;
  TransactionDate = source.TransactionDate;
  DatabaseVersion = source.DatabaseVersion;
  ErrorID = source.ErrorID;
  SubType = source.SubType;
  ReportingDocumentType = source.ReportingDocumentType;
  ProcessedProgram = source.ProcessedProgram;
  ProcessedVersion = source.ProcessedVersion;
  Owner = source.Owner;
  ErrorStatus = source.ErrorStatus;
  UUID = source.UUID;
}

void TErrorLogObject::ClearChangeLog() {
  changedTags_.clear();
  originalValues_.clear();
  newValues_.clear();
}

void TErrorLogObject::AddChangeLogItem(const QString& tag, const QString& originalValue, const QString& newValue) {
  QString original = originalValue;
  int index = -1;
  for (int i = 0; i < changedTags_.size() && index < 0; ++i)
    if (changedTags_.at(i).compare(tag, Qt::CaseInsensitive) == 0) index = i;
  if (index >= 0) {
    original = originalValues_.at(index);
    changedTags_.removeAt(index);
    originalValues_.removeAt(index);
    newValues_.removeAt(index);
  }
  changedTags_.append(tag);
  originalValues_.append(original);
  newValues_.append(newValue);
}
