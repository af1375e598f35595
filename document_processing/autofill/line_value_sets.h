#pragma once
// The value elements of an invoice line made from the base and tax amounts that some ERP sources
// deliver instead: the SAP FI extract's BaseAmount/TaxAmount pairs, or AdditionalLineInfo
// elements per currency. Each tax amount is split into normal, reversed, deductible and
// non-deductible VAT by the VAT-rate type and the deductible share of the line's main
// combination. Problems are run-log lines; nothing here raises on bad amounts.

#include <vector>

class TDomDocument;
class TDomNode;
class TLog;
class TReportingCombination;

// Base and tax amounts per value set (equal lengths), both left empty when nothing fits.
void GetBaseAndTaxAmounts(const TDomNode& Line, int LineNumber, TLog* Log, bool FromExtractor,
                          std::vector<double>& BaseAmounts, std::vector<double>& TaxAmounts);
// Splits one tax amount: VAT-rate type 0 normal VAT, 1 reverse charge; DeductibleVAT a
// percentage from 0 to 100. False (logged) for a type or share outside those.
bool CalculateVATValues(int VATRateType, TLog* Log, double DeductibleVAT, double Amount, double& VAT,
                        double& NonDeductibleVAT, double& DeductibleVATAmount, double& ReversedVAT);
// Writes the six value elements of every value set: as new element groups behind the line's
// last TaxAmount (CreateNew, replacing the former ones), or into the existing elements, where the
// "d/c" info "H" negates the amounts unless rsChangeSignsWhenDCEqualsH is "0".
void AddVATValueNodes(TDomDocument& XMLDoc, const TDomNode& Line, TLog* Log, bool CreateNew,
                      const std::vector<double>& BaseAmounts, const std::vector<double>& TaxAmounts,
                      double DeductibleVAT, int VATRateType, int LineNumber);
// The line's ReverseChargeDocument element gets the combination's ReverseChargeDocument.
void SetReverseChargeDocument(TDomDocument& XMLDoc, const TDomNode& Line, const TReportingCombination& Combination);
