#pragma once
// The data of the clearing (payment) document that settles an invoice, and its writing as
// attributes of the element "AdditionalDocumentReference" of a reporting-document XML text.

#include "foundation/currency.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"

#include <QString>

class TClearingDocumentData {
 public:
  TClearingDocumentData() { Clear(); }
  void Clear();
  void Assign(const TClearingDocumentData& source) { *this = source; }

  QString ReporterID;
  QString ClearingDocumentNumber;
  TDateTime DocumentDate;
  TDateTime ClearingDocumentDate;
  TClearingDocumentPaymentMethod PaymentMethod;
  QString AccountInformation;
  QString DocumentNumber;
  double ClearingAmount;
  TCurrency ClearingCurrency;
};

// The document text with the six clearing attributes set; the text unchanged when data is
// null, the text is blank, or the text cannot be edited.
QString WriteClearingDocumentData(const QString& text, const TClearingDocumentData* data);
