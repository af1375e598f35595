#pragma once
// The refund data of one VAT registration: the bank account that receives a refund and the
// authorised representative who applies for it (table VATNumbersRefundProperties).

#include "foundation/reporting_types.h"

#include <QString>

class TRefundPropertiesVATNumber {
 public:
  // A new record has ID -1, VATNumberID -1, empty texts and both kinds at their first value.
  void Clear() { *this = TRefundPropertiesVATNumber(); }
  void Assign(const TRefundPropertiesVATNumber& Source) { *this = Source; }

  int ID = -1;
  int VATNumberID = -1;
  QString Bank_IBAN;
  QString Bank_BIC;
  QString Bank_Name;
  QString Bank_Address;
  QString Bank_Currency;
  QString Bank_Country;
  QString Bank_OwnerName;
  TRefundVATNumberProperties_BankOwnerType Bank_OwnerType = rvnrpbotApplicant;
  QString Business_Nace;
  QString Repres_Name;
  QString Repres_AddresStreet;
  QString Repres_AddresNumber;
  QString Repres_AddresZip;
  QString Repres_AddresCity;
  QString Repres_Country;
  QString Repres_EMail;
  QString Repres_ID;
  QString Repres_IDCountry;
  TRefundVATNumberProperties_IDTypeAuthorized Repres_IDTypeAuthorized = rvnrpidaNone;
  QString Repres_IDDescr;
  QString Repres_Telephone;
  QString Repres_Fax;
};
