#include "sql/reports/xml_report.h"

#include "foundation/currency.h"
#include "foundation/xml_text.h"
#include "platform/exception.h"

namespace {

QString Fields(const QString& id, const QString& text, const QString& content) {
  QString xml = QStringLiteral("<Fields HeaderID=\"") + id + u'"';
  if (!text.isNull()) xml += QStringLiteral(" HeaderText=\"") + text + u'"';
  return xml + u'>' + EscapeXMLText(content) + QStringLiteral("</Fields>");
}

QString IsoDay(TDateTime value) { return SerialToDate(value).toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

QString TXMLReport::GetHeaderDataXML() {
  const IProfileReportingCompany* company = _ActualUser ? _ActualUser->ReportingCompany() : nullptr;
  if (!company) throw Exception(QStringLiteral("The report has no reporting company"));
  QString xml = QStringLiteral("<HeaderData>");
  xml += Fields(QStringLiteral("Name"), QStringLiteral("Name:"), company->CompanyDataName());
  xml += Fields(QStringLiteral("Adress1"), QStringLiteral("Address:"), company->CompanyDataAddress());
  xml += Fields(QStringLiteral("Adress2"), QString(), company->CompanyDataZIP() + u' ' + company->CompanyDataCity());
  xml += Fields(QStringLiteral("VATNumber"), QStringLiteral("VAT Number:"),
                company->CompanyDataVATNumber(_ActualUser->Country()));
  xml += Fields(QStringLiteral("Period"), QStringLiteral("Period:"),
                IsoDay(_ActualUser->StartDate) + QStringLiteral(" - ") + IsoDay(_ActualUser->EndDate));
  return xml + QStringLiteral("</HeaderData>");
}

QString TXMLReport::GetAdditionalDataXML() { return QString(); }

QString TXMLReport::GetCurrencyUsedXML() {
  const TCurrency currency = GetCountryCurrency(_ActualUser->Country(), _ActualUser->StartDate);
  return QStringLiteral("<CurrencyUsed>") + EscapeXMLText(CurrencyToCode(currency)) + QStringLiteral("</CurrencyUsed>");
}

QString TXMLReport::GetReportXML() {
  return QStringLiteral("<Report><Data>") + GetHeaderDataXML() + GetLineDataXML() + GetCurrencyUsedXML() +
         GetAdditionalDataXML() + QStringLiteral("</Data></Report>");
}
