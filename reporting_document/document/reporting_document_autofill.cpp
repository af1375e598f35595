#include "reporting_document/document/reporting_document_autofill.h"

#include "platform/exception.h"

namespace {
IReportingDocumentAutoFill* g_autoFill = nullptr;
}  // namespace

void SetReportingDocumentAutoFill(IReportingDocumentAutoFill* AutoFill) { g_autoFill = AutoFill; }

IReportingDocumentAutoFill& ReportingDocumentAutoFill() {
  if (g_autoFill == nullptr) throw Exception(QStringLiteral("Auto-fill is not available"));
  return *g_autoFill;
}
