/*
 * Holds the one process-wide pointer to the installed generic tax codes, null until installed.
 */
#include "document_processing/autofill/generic_tax_codes.h"

namespace {
IGenericTaxCodes* g_genericTaxCodes = nullptr;
}  // namespace

void SetGenericTaxCodes(IGenericTaxCodes* GenericTaxCodes) { g_genericTaxCodes = GenericTaxCodes; }

IGenericTaxCodes* GenericTaxCodes() { return g_genericTaxCodes; }
