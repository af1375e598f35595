/*
 * Turns a tab-separated customer list into companies, taking consecutive lines with the same first
 * column as one company. LoadFromFile keeps the raw lines and passes them to ParseLines, which
 * opens a company at the first line of such a run, adds VAT numbers line by line and moves it to
 * CompanyList once the run ends. Each load replaces the raw lines but adds to the companies, so
 * SaveToXMLFile writes the last file read while GetCompany reaches the companies of earlier loads
 * too.
 */
#include "reporting_document/binding/company_data_document.h"

#include "foundation/date_time.h"
#include "foundation/language.h"
#include "platform/exception.h"
#include "platform/save_file.h"

#include <QFile>
#include <QTextStream>

namespace {

constexpr int kColumns = 13;

// The 13 columns of a line, cut one by one at each tab (missing trailing columns are empty).
QStringList Columns(QString line) {
  // The added tab lets the last field be cut like the others: C1, tab, BE gives those two fields
  // and eleven empty ones, where without it BE would be lost.
  if (!line.endsWith(QLatin1Char('\t'))) line += QLatin1Char('\t');
  QStringList columns;
  qsizetype start = 0;
  while (columns.size() < kColumns) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
    if (tab < 0) {
      columns.append(QString());
      continue;
    }
    columns.append(line.mid(start, tab - start));
    start = tab + 1;
  }
  return columns;
}

// A line without a tab gives an empty text, which differs from any code ParseLines holds and so
// ends the company before it.
QString FirstField(const QString& line) {
  const qsizetype tab = line.indexOf(QLatin1Char('\t'));
  return tab < 0 ? QString() : line.left(tab);
}

// The answer depends on the day of the import, and the comparison is case-sensitive.
bool IsTodaysMember(const QString& code) {
  QList<TCountryListLine> members;
  FillCountryList(members, Date());
  for (const TCountryListLine& line : members)
    if (CountryToCode(static_cast<TCountry>(line.Country)) == code) return true;
  return false;
}

void AddVATNumber(TReportingCompany& company, const QString& number, const QString& country, const QString& type) {
  auto entry = company.GetInterface()->VATNumber()->Add();
  entry->SetVATNumber(number);
  entry->SetVATNumberCountry(country);
  entry->SetVATNumberType(type);
}

}  // namespace

void TCompanyDataDocument::LoadFromFile(const QString& FileName) {
  QFile file(FileName);
  if (!file.exists()) return;
  FDataType = ctQuamest;
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
  QTextStream in(&file);
  FStringListDataFile.clear();
  while (!in.atEnd()) FStringListDataFile.append(in.readLine());
  FFileName = FileName;
  ParseLines();
}

// A code that returns after another one starts a new company: A, A, B, A gives three.
void TCompanyDataDocument::ParseLines() {
  std::unique_ptr<TReportingCompany> current;
  for (qsizetype i = 0; i < FStringListDataFile.size(); ++i) {
    const QString& line = FStringListDataFile.at(i);
    const bool last = i + 1 == FStringListDataFile.size();
    const QStringList c = Columns(line);
    if (c[0].isEmpty() || c[0].compare(QLatin1String("CUSTOMER"), Qt::CaseInsensitive) == 0) continue;
    try {
      if (!current) {
        current = std::make_unique<TReportingCompany>();
        auto data = current->GetInterface();
        data->SetUserID(c[0]);
        data->SetName(c[2]);
        data->SetAddress(c[5]);
        data->SetZIP(c[4]);
        data->SetCity(c[3]);
        data->SetCountry(c[1]);
        data->SetTelephone(c[6]);
        data->SetFax(c[7]);
        if (!c[8].isEmpty()) AddVATNumber(*current, c[8], c[1], QStringLiteral("1"));
      }
      if (!c[12].isEmpty()) {
        // Without a country column the number's first two characters stand in, so DE123456789
        // counts as DE.
        const QString country = c[11].isEmpty() ? c[12].left(2) : c[11];
        AddVATNumber(*current, c[12], country, IsTodaysMember(country) ? QStringLiteral("3") : QStringLiteral("2"));
      }
    } catch (...) {
      // The company under construction is still kept when the next line starts another one.
      if (current && (last || FirstField(FStringListDataFile.at(i + 1)) != c[0]))
        CompanyList.push_back(std::move(current));
      throw;
    }
    // Moving leaves current null, which makes the next line start a new company; testing last
    // first keeps i + 1 within the list.
    if (last || FirstField(FStringListDataFile.at(i + 1)) != c[0]) CompanyList.push_back(std::move(current));
  }
}

// The message gives the zero-based index, so GetCompany(0) reports -1. CompanyList keeps
// ownership.
TReportingCompany* TCompanyDataDocument::GetCompany(int Index) const {
  if (Index < 1 || Index > GetNumberOfCompanies())
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index - 1));
  return CompanyList[static_cast<size_t>(Index - 1)].get();
}

void TCompanyDataDocument::SaveToXMLFile(const QString& FileName) const {
  if (FileName.isEmpty()) return;
  // In UTF-8, as the file is read.
  QByteArray bytes;
  for (const QString& line : FStringListDataFile) bytes += line.toUtf8() + '\n';
  QString reason;
  if (!SaveFileAtOnce(FileName, bytes, reason))
    throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, reason));
}
