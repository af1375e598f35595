#pragma once
// Puts the topic validators of the reporting-document validation into the validation driver
// (VAT-return and ledger lines, the Slovak VAT book, the Intrastat and the Extrastat returns),
// keeping the steps installed before; and lets the reference-data conversions make the
// Intrastat reference data on first use. The program calls it at start-up.

void InstallTopicValidators();
