#pragma once
// A report rendered as one XML text: a header block about the reporting company and period of
// the user's profile, the report's lines, the currency used and any additional data, in the
// layout "<Report><Data>…</Data></Report>".

#include <QString>

#include "sql/reports/report_basis.h"

class TXMLReport : public TReportBasis {
 public:
  using TReportBasis::TReportBasis;

  // "<HeaderData>" with the company's name, address, VAT number in the profile's country and
  // the period, every text escaped; fails with the company's error when it has no VAT number
  // in that country.
  virtual QString GetHeaderDataXML();
  virtual QString GetLineDataXML() = 0;
  virtual QString GetAdditionalDataXML();
  // The ISO code of the currency of the profile's country at the start of the period.
  virtual QString GetCurrencyUsedXML();
  virtual QString GetReportXML();
};
