#pragma once
// The code vocabulary of statistical (Intrastat) and ledger data: the nature-of-transaction
// types with the countries in which each may be reported, the delivery terms (Incoterms),
// the modes of transport, the ledger and record kinds, and the readers and writers of these
// codes in document text and in the national Intrastat formats.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"
#include "platform/exception.h"

#include <QString>

enum TTransactionType {
  tt11, tt21, tt41, tt51, tt61, tt90, ttBonus, ttCorrectionAnnulation, ttCorrection, ttCorrectionWithDummyPeriod,
  ttOtherTransferWithoutOwnerChange, tt31, tt99, tt12, tt19, tt10, tt13, tt14, tt16, tt17, tt18, tt20, tt22, tt23,
  tt29, tt30, tt32, tt33, tt34, tt37, tt38, tt40, tt42, tt49, tt50, tt52, tt59, tt60, tt62, tt63, tt64, tt65,
  tt70, tt71, tt72, tt77, tt78, tt80, tt81, tt82, tt83, tt87, tt88, tt91, tt92, tt94, tt96, tt97, tt98
};
constexpr int kTransactionTypeCount = tt98 + 1;

// Of a fixed width, so that a value outside the enumerators (a line without delivery terms) is
// a value of its own, which GetTermsOfDeliveryCode takes as "any other value".
enum TDeliveryConditions : int {
  itDAF, itFAS, itFOB, itCFR, itCIF, itDES, itDEQ, itEXW, itFCA, itCPT, itCIP, itDDU, itDDP, itXXX, itDAT, itDAP
};

enum TModeOfTransport { mtSea, mtRail, mtRoad, mtAir, mtPostal, mtNetworks, mtInnerwaters, mtOwnMeans };

enum TLedgerReportType { lt_Sales, lt_Purchase, lt_ECommerce };
enum TRecordType { rtIntrastat, rtIntrastatLine, rtLeger, rtVATReturn, rtQuarterlySalesListing, rtCustomerListing };

class EInvalidTransactionType : public Exception {
 public:
  using Exception::Exception;
};

class EConversionException : public Exception {
 public:
  using Exception::Exception;
};

bool IsTransactionTypeAllowed(TCountry country, TTransactionType transactionType);
TTransactionType GetAllowedTransactionType(TCountry country, TTransactionType transactionType);
TTransactionType IntToTransactionType(int value);
// InputFormat: 0 the product's own format, 1 two characters, 2 four characters.
TTransactionType StrToTransactionType(const QString& text, int inputFormat, bool noCorrectionRemap);
QString TransactionTypeToCode(TTransactionType transactionType, int kind, TIntrastatReportType reportType);
QString TransactionTypeCaption(TTransactionType transactionType);
// The enumerator's name ("tt21", "ttBonus").
QString TransactionTypeName(TTransactionType transactionType);
bool IsTransactionType10Or11(TTransactionType transactionType);
bool IsCorrectionTransactionType(TTransactionType transactionType);
bool IsTransactionTypeWithReferenceDocument(TTransactionType transactionType);
QString GetNatureOfTransactionA(TTransactionType transactionType, TCountry country);
QString GetNatureOfTransactionA(TTransactionType transactionType, TCountry country, TDateTime date);
QString GetNatureOfTransactionAForPaperReturn(TTransactionType transactionType, TCountry country);
QString GetNatureOfTransactionB(TTransactionType transactionType, TDeliveryConditions conditions, TCountry country);
QString GetIntrastatProcedureCode(TTransactionType transactionType, TIntrastatReportType reportType,
                                  TCountry country);
QString GetIntrastatLocationID(TTransactionType transactionType, TCountry country);

TIntrastatReportType StrToIntrastatReportType(const QString& text);
TLedgerReportType StrToLedgerReportType(const QString& text);
TDeliveryConditions StrToIncoterm(const QString& text);
TDeliveryConditions StrToDeliveryConditions(const QString& text);
TModeOfTransport StrToModeOfTransport(const QString& text);
TModeOfTransport DigitToModeOfTransport(int digit);

QString IncotermToCode(TDeliveryConditions conditions);
QString IncotermToCode(TDeliveryConditions conditions, TCountry country);
QString GetTermsOfDeliveryCode(TDeliveryConditions conditions, TCountry country, TDateTime date);
// The transport code of the Intrastat code list ("1" sea ... "9" own propulsion); a Dutch file
// written under Dutch rules gives own propulsion as road, "3".
QString ModeOfTransportToCode(int mode, TCountry country);
QString ModeOfTransportToDigit(int mode, TCountry country);
// The transport code of the code list for NL and FR ("9" for own propulsion, as the national files
// that take their codes through it expect); empty for every other country.
QString ModeOfTransportToCodeNLFR(int mode, TCountry country);
QString RegionCodeNL(const QString& region, TCountry country);
// The transport code, " - " and the translated name of the mode.
QString ModeOfTransportCaption(TModeOfTransport mode);

QString YearOfDateToStr(TDateTime date);
QString RemovePeriodicitySuffix(const QString& text);
QString GetLastSelectedFolder(const QString& key);
QString GetTempFolder();
