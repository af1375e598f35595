#pragma once
// The listing lines of a stored document: the EC sales listing lines with the VAT number of the
// listed partner and the correction key of their listing period, the customer listing lines and
// the reverse-charge listing lines. Steps of storing a document, inside its transaction; the EC
// sales listing may settle the party that the later rows use.

class TStoredDocumentRows;

// One Quarterly Sales Listing row per QuarterlySalesListing element with a known country.
void WriteQuarterlySalesListingRows(TStoredDocumentRows& Rows);
// One Customer Listing row per CutomerListing element with a known country.
void WriteCustomerListingRows(TStoredDocumentRows& Rows);
// One ReverseChargeListing row per ReverseChargeListing element with a known country.
void WriteReverseChargeListingRows(TStoredDocumentRows& Rows);
