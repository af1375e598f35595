#pragma once
// Intrastat data from a reference document: an Intrastat detail of an incoming document may name
// an earlier, stored document of the same reporter and one of its Intrastat lines; the stored
// line's statistical values replace the detail's, and every value changed is listed.

#include "reporting_document/binding/reporting_document_binding.h"

#include <QString>
#include <QStringList>

#include <memory>

class TEngineWarehouseDataModule;

class TReferenceDocumentIntrastat {
 public:
  explicit TReferenceDocumentIntrastat(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Takes over the values of the referenced line (DataReferenceDocument: the invoice number of a
  // stored document of the reporter company ReporterID; DataReferenceDocumentLine: the 1-based
  // line among its Intrastat lines, 1 without it) into the detail, and hands back the stored
  // countries of dispatch and arrival. The three lists are cleared and then hold per changed
  // value its tag, the detail's value before and the stored value (a single "IntrastatData" line
  // when nothing differed). False, the detail unchanged, when no such line is stored. A line
  // number that is no whole number raises EConvertError before the warehouse is asked.
  bool ReplaceIntrastatDataFromReferenceDocument(const std::shared_ptr<IXMLIntrastatDetail>& XMLIntrastatDetail,
                                                 int ReporterID, QString& CountryArrivalISO,
                                                 QString& CountryDispatchISO, QStringList& ReplacedTags,
                                                 QStringList& ReplacedValuesOrig, QStringList& ReplacedValuesNew);

 private:
  TEngineWarehouseDataModule& Module;
};
