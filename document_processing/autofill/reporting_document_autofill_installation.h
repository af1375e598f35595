#pragma once
// The auto-fill of the reporting-document object as the program installs it: the pass with its
// line steps, the accessors and XML helpers, the credit-note signs and the detail-sign check.
// The program calls InstallReportingDocumentAutoFill at start-up.

class IReportingDocumentAutoFill;

// The program's auto-fill (one object for the run).
IReportingDocumentAutoFill& ProgramReportingDocumentAutoFill();
// Installs the steps of the pass and the program's auto-fill into the reporting document.
void InstallReportingDocumentAutoFill();
