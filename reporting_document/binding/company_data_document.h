#pragma once
// The master-data import of customers: a tab-separated file read into company-data documents,
// one per company, with their VAT numbers.

#include "reporting_document/binding/reporting_company.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

enum TCompanyDataDocumentType { ctQuamest };

class TCompanyDataDocument {
 public:
  // Reads the file and appends its companies to those already read; a missing file is ignored.
  void LoadFromFile(const QString& FileName);
  int GetNumberOfCompanies() const { return static_cast<int>(CompanyList.size()); }
  // 1-based; an index outside 1 to GetNumberOfCompanies() raises.
  TReportingCompany* GetCompany(int Index) const;
  // Writes the loaded lines unchanged; an empty file name does nothing.
  void SaveToXMLFile(const QString& FileName) const;

 private:
  void ParseLines();

  QStringList FStringListDataFile;
  QString FFileName;
  TCompanyDataDocumentType FDataType = ctQuamest;
  std::vector<std::unique_ptr<TReportingCompany>> CompanyList;
};
