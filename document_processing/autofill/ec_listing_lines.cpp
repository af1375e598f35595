/*
 * Adds the EC listing elements that the VAT combinations of one invoice line call for.
 * AddECListingLines sends each listed combination by its flow to SalesSide or AcquisitionSide.
 * Both first see whether the line's own VAT number forces the document back into the inbox, which
 * ends the pass. They then check the country of the used number and the partner's number. A
 * missing used number or a refused country leaves the element out, while a missing or malformed
 * partner number is recorded and the element is still added.
 */
#include "document_processing/autofill/ec_listing_lines.h"

#include "foundation/currency.h"
#include "foundation/date_time.h"
#include "foundation/eu_membership.h"
#include "document_processing/autofill/reported_amounts.h"
#include "document_processing/autofill/xml_node_helpers.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/error_recording.h"
#include "vat_numbers/vat_number_syntax.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/store/database_inbox.h"
#include "warehouse/store/store_support.h"

namespace {

const QString kProperties = QStringLiteral("./ReportingDocument/InvoiceProperties/");
// An SAP line can hold this text in place of a number. It is treated like an empty value, so that
// it is never written into the document as a VAT number.
const QString kNoVATNumber = QStringLiteral("--NOVATNUMBER--");

// The two sides of the listing differ in the party they read and in their texts.
struct TListingSide {
  bool Sales;
  QString UsedElement;   // CountryVATNumberUsedByCustomer / ...BySupplier
  QString PartyData;     // CustomerData / SupplierData
  QString PartyID;       // CustomerID / SupplierID
  // The field under which a redelivery logs the change of the used number.
  TXMLField Field;
  // Put into the used-number element when the partner has no entries in the document and the
  // company tables have no number either.
  QString NoNumberFallback;
};

// The partner is the customer when the reporter sells and the supplier when it buys. The shared
// functions take one of these two constants and need no branch of their own.
const TListingSide kSalesSide{true, QStringLiteral("CountryVATNumberUsedByCustomer"), QStringLiteral("CustomerData"),
                              QStringLiteral("CustomerID"), xfVATNumberCustomer,
                              QStringLiteral("Please enter VAT number in SAP.")};
const TListingSide kAcquisitionSide{false, QStringLiteral("CountryVATNumberUsedBySupplier"),
                                    QStringLiteral("SupplierData"), QStringLiteral("SupplierID"), xfVATNumberSupplier,
                                    QStringLiteral("Please enter VAT number")};

bool IsListed(const TReportingCombination& Combination) {
  // A reversed service is listed in Spain and Malta only; the other listing types count in every
  // country.
  if (Combination.ICListing() == iclltNone) return false;
  return Combination.ICListing() != iclltServiceReversed || Combination.Country() == laES ||
         Combination.Country() == laMT;
}

// On the acquisition side the findings follow the check mode only in these countries.
bool AcquisitionFollowsMode(TCountry Country) {
  return Country == laES || Country == laHU || Country == laLV || Country == laPL || Country == laRO;
}

// An SAP line whose BSeg VAT number differs from the document's used number: the number goes into
// the document's original text, which is queued in the inbox again. True when it was redelivered.
bool RedeliverForLineVATNumber(TAutoFillPass& Pass, const TAutoFillLine& Line, const TListingSide& Side) {
  if (!Pass.IsSAPDocument()) return false;
  const QString documentValue = NodeText(Pass.Places.Find(kProperties + Side.UsedElement));
  QString lineValue;
  GetLineBSegVATNumber(Line.LineNode, lineValue);
  // The comparison with the document's value also ends the cycle: once the redelivered document
  // carries this number, the same line no longer differs and is processed normally.
  if (lineValue.isEmpty() || lineValue == kNoVATNumber || lineValue == documentValue) return false;
  // The original text is changed because that is what goes back into the inbox; changes in the
  // working DOM would not travel with it. If the value cannot be set, the checks go on with the
  // number the document has.
  if (!SetValueInOriginalXML(Pass.Document, QStringLiteral("./ReportingDocument/InvoiceProperties/") + Side.UsedElement,
                             lineValue))
    return false;
  LogFieldChange(Pass.Document, Side.Field, documentValue, lineValue, false, Pass.Document.ReporterName(),
                 Pass.TransactionDate);
  if (Pass.DataModule)
    TDatabaseInbox(*Pass.DataModule)
        .InsertDocumentInInbox(Pass.Document.XMLFileName(), Pass.Document.OriginalXMLString(),
                               Pass.Document.ParentFileID(), QString());
  AddLogLine(Pass, QStringLiteral("Document redeliverd, due changed %1 (Bseg VAT number used)").arg(Side.UsedElement));
  // The result and the True together stop the work on this copy: both sides answer False, and
  // AddECListingLines then returns EndPass.
  Pass.Result = kAutoFillStop;
  return true;
}

// Whether the partner used a VAT number of another member state than the listing country.
bool UsedCountryPasses(const TAutoFillPass& Pass, const QString& UsedCountry, TCountry ListingCountry) {
  const TCountry used = CodeToCountry(UsedCountry, laNoCountry);
  // Membership is taken at the transaction date, so a country counts only if it belonged to the EU
  // on that day.
  return used != ListingCountry && IsEUMember(used, Pass.TransactionDate);
}

// The partner's VAT number as the listing checks it: Found is False when the partner's entry for
// the used country has no number; Number is empty without a candidate.
struct TPartnerNumber {
  // False makes both sides report a missing number. The syntax of Number is checked only when this
  // is True.
  bool Found = true;
  QString Number;
};

TPartnerNumber PartnerVATNumber(TAutoFillPass& Pass, const TListingSide& Side, const QString& UsedCountry) {
  TPartnerNumber result;
  TDomNode used = Pass.Places.Find(kProperties + Side.UsedElement);
  const QString usedText = NodeText(used);
  const TCountry usedWhole = CodeToCountry(usedText, laNoCountry);
  const std::vector<TDomNode> entries = Pass.Places.FindAll(kProperties + Side.PartyData + QStringLiteral("/VATNumber"));
  TDomNode candidate;
  for (const TDomNode& entry : entries) {
    // The candidate starts empty for each entry, so the last entry decides it. Found is not reset:
    // once an entry has made it False, later entries do not bring it back.
    candidate = TDomNode();
    const TDomNode number = entry.SelectSingleNode(QStringLiteral("./VATNumber"));
    const TDomNode country = entry.SelectSingleNode(QStringLiteral("./VATNumberCountry"));
    if (!number.IsNull() && !number.Text().isEmpty()) {
      candidate = number;
    } else if (!country.IsNull()) {
      candidate = country;
      // With a used text of FR and an FR entry that has no number, the partner is known to lack
      // the number that the listing needs.
      if (!country.Text().isEmpty() && CodeToCountry(country.Text(), laNoCountry) == usedWhole) result.Found = false;
    } else if (usedText.size() > 2) {
      // More than two characters means that the element holds a number and not just a country
      // code, so it can serve as the candidate itself.
      candidate = used;
    }
  }
  // Without entries the number comes from the company tables, found by the party's ID at the
  // transaction date. When the document names no party or there is no data module, Found stays
  // False.
  if (entries.empty()) {
    result.Found = false;
    const TDomNode party = Pass.Places.Find(QStringLiteral("descendant::") + Side.PartyID);
    if (!party.IsNull() && Pass.DataModule) {
      const int company = TCompanyStore(*Pass.DataModule).GetCompanyID(party.Text(), Pass.TransactionDate, -1);
      QString stored;
      if (!UsedCountry.isEmpty())
        stored = TCompanyRecordStore(*Pass.DataModule).GetCompanyVATNumber(company, CodeToCountry(UsedCountry, laNoCountry));
      if (stored.isEmpty()) stored = Side.NoNumberFallback;
      result.Found = true;
      // The working document now shows the stored number or the request to enter one. Number stays
      // empty on this path, since no entry has given a candidate.
      if (!used.IsNull()) used.SetText(stored);
    }
  }
  if (result.Found && !candidate.IsNull()) {
    QString prefix = UsedCountry.toUpper();
    // Greek VAT numbers begin with EL although the country code is GR.
    if (prefix == QLatin1String("GR")) prefix = QStringLiteral("EL");
    const QString text = candidate.Text();
    // The prefix is added only when it is not there yet: for GR, 123456789 becomes EL123456789,
    // and EL123456789 stays as it is.
    result.Number = text.left(2).toUpper() == prefix ? text : prefix + text;
  }
  return result;
}

// Both sides share this; ListingType is "0" for sales and "1" for acquisitions. The type written
// to ListingLineType is read from the combination here, so a change that SalesSide made to it
// shows in the element.
void AddListingElement(TAutoFillPass& Pass, TAutoFillLine& Line, const TReportingCombination& Combination,
                       const QString& ServiceCode, const char* ListingType) {
  TDomDocument& dom = Pass.WorkingDOM;
  TDomNode child;
  const TDomNode listing = Pass.Places.AddReportingElement(dom, QStringLiteral("QuarterlySalesListing"));
  AddChildElement(dom, listing, child, QStringLiteral("QuarterlySalesListingCountry"));
  child.SetText(CountryToReportingCode(Combination.Country()));
  AddChildElement(dom, listing, child, QStringLiteral("ListingLineType"));
  child.SetText(QString::number(static_cast<int>(Combination.ICListing())));
  TDomNode amount;
  AddChildElement(dom, listing, amount, QStringLiteral("Amount"));
  // Two reversals cancel out: ReverseSign with a SignFactor of -1 gives 1.
  const int sign = (Line.ReverseSign ? -1 : 1) * Line.SignFactor;
  double value = ReportedAmount(Pass.DocumentType, sign, Line.LineAmount);
  amount.SetText(AmountText(value));
  // Converted only when the line's first currency is not the currency of the listing country at
  // the transaction date, because a country can change its currency.
  if (GetCountryCurrency(Combination.Country(), Pass.TransactionDate) != CodeToCurrency(LineFirstCurrency(Pass, Line))) {
    // The conversion starts from the amount as written above and not from the unformatted value.
    // An amount of 200 at a rate of 4.3 becomes 860.
    value = ReadAmount(amount.Text()) * LineCountryCurrencyRate(Pass, Line, Combination.Country());
    amount.SetText(AmountText(value));
  }
  AddChildElement(dom, listing, child, QStringLiteral("ProducedByInvoiceItem"));
  child.SetText(QString::number(Line.LineNumber));
  AddChildElement(dom, listing, child, QStringLiteral("ListingType"));
  child.SetText(QLatin1String(ListingType));
  // Without a service code the element is left out instead of being written empty.
  if (!ServiceCode.isEmpty()) {
    AddChildElement(dom, listing, child, QStringLiteral("ServiceCode"));
    child.SetText(ServiceCode);
  }
}

// The sales side of one combination; False when the pass ends (redelivery).
bool SalesSide(TAutoFillPass& Pass, TAutoFillLine& Line, TReportingCombination& Combination, const QString& ServiceCode,
               TErrorMessageType Mode) {
  const TCountry listingCountry = Combination.Country();
  // This changes the line's own combination and not a copy, so later steps that read it also see
  // the normal type. Only Hungary keeps the triangulation type.
  if (Combination.ICListing() == iclltTriangulationPurchaseEndCustomer && listingCountry != laHU)
    Combination.SetICListing(iclltNormal);
  // Done before the checks, so that no findings are recorded from a number that is about to be
  // replaced.
  if (RedeliverForLineVATNumber(Pass, Line, kSalesSide)) return false;

  const TDomNode used = Pass.Places.Find(kProperties + kSalesSide.UsedElement);
  if (used.IsNull()) {
    AddLineError(Pass, Line, etCTRYVATCUS, QString(), QString(),
                 QStringLiteral("An EC sales listing is required, and therefore the tag \"CountryVATNumberUsedByCustomer\", "
                                "is required to know which VAT number the customer used."),
                 Mode, QStringLiteral("An EC sales listing is required"));
    // True although nothing was listed: a finding does not end the pass, and the next combinations
    // still get their turn.
    return true;
  }
  const QString usedText = used.Text();
  const QString usedCountry = usedText.left(2);
  // SAP documents of these three types skip the country check when dated before 31 March 2007; one
  // dated on that day is checked.
  const bool earlySAP = Pass.IsSAPDocument() &&
                        (Pass.DocumentTypeCode == 50 || Pass.DocumentTypeCode == 51 || Pass.DocumentTypeCode == 52) &&
                        Pass.TransactionDate < EncodeDate(2007, 3, 31);
  if (!earlySAP && !UsedCountryPasses(Pass, usedCountry, listingCountry) &&
      StoreSetting(rsCheckCountryVATNumberForQSL) == QLatin1String("1")) {
    // The country check fails for one of two reasons. If the used country is a member state, it
    // must be the listing country itself; otherwise it lies outside the EU.
    if (IsEUMember(CodeToCountry(usedCountry, laNoCountry), Pass.TransactionDate)) {
      AddLineError(Pass, Line, etAPPLVATCO, QString(), QString(),
                   QStringLiteral("Cannot make EC Sales listing in a country when the client has used a VAT Number in "
                                  "that country."),
                   Mode);
    } else {
      const QString shortText = QStringLiteral("Cannot make EC Sales listing to a VAT number outside the EU");
      AddLineError(Pass, Line, etAPPLVATCO, QString(), QString(), shortText + QStringLiteral(" (\"%1\")").arg(usedText),
                   Mode, shortText);
    }
    return true;
  }

  const TPartnerNumber partner = PartnerVATNumber(Pass, kSalesSide, usedCountry);
  if (!partner.Found) {
    const QString shortText = QStringLiteral("Customer has no VAT number in the country of the chosen VAT number");
    AddLineError(Pass, Line, etAPPLVATCO, QString(), QString(),
                 shortText + QStringLiteral(" (\"%1\"). A VAT number is needed for an EC sales listing")
                                 .arg(NodeText(Pass.Places.Find(kProperties + kSalesSide.UsedElement))),
                 Mode, shortText);
  } else if (StoreSetting(rsVatnrlengthcheckforquarterlysaleslisting) == QLatin1String("1") &&
             !CheckVATNumberSyntax(partner.Number)) {
    AddLineError(Pass, Line, etAPPLVATCO, QString(), QString(),
                 QStringLiteral("The supplied VAT-Number %1 is not correct for a valid EC sales listing entry.")
                     .arg(partner.Number),
                 Mode, QStringLiteral("The supplied VAT-Number is not correct for a valid EC sales listing entry"));
  }
  // Also reached after a finding about the partner's number, so the listing keeps the amount while
  // the finding tells what is wrong with the number.
  AddListingElement(Pass, Line, Combination, ServiceCode, "0");
  return true;
}

// The acquisition side of one combination; False when the pass ends (redelivery).
bool AcquisitionSide(TAutoFillPass& Pass, TAutoFillLine& Line, TReportingCombination& Combination,
                     const QString& ServiceCode, TErrorMessageType Mode) {
  const TCountry listingCountry = Combination.Country();
  // Applies to the findings of this side except the missing supplier number, which is a warning in
  // every country.
  const TErrorMessageType countryMode = AcquisitionFollowsMode(listingCountry) ? Mode : etWarning;
  if (RedeliverForLineVATNumber(Pass, Line, kAcquisitionSide)) return false;

  TDomDocument& dom = Pass.WorkingDOM;
  TDomNode used = Pass.Places.Find(kProperties + kAcquisitionSide.UsedElement);
  // For these extracts a missing element is created empty, so that the listing can still be made.
  // If that raises before the element exists, used stays null and the finding below is recorded.
  if (used.IsNull() && Pass.SAPFIExtract) {
    try {
      TDomNode properties = Pass.Places.Find(QStringLiteral("./ReportingDocument/InvoiceProperties"));
      if (!properties.IsNull()) {
        used = properties.AppendChild(dom.CreateElement(kAcquisitionSide.UsedElement));
        // The node was added directly to the tree, so Places has to be told; PartnerVATNumber
        // looks up the same element through it.
        Pass.Places.Changed();
      }
    } catch (const Exception&) {
    }
  }
  if (used.IsNull()) {
    AddLineError(Pass, Line, etCTRYVATSUP, QString(), QString(),
                 QStringLiteral("A EC purchase listing is required, and therefore the tag \"CountryVATNumberUsedBySupplier\", "
                                "is required to know which VAT number the supplier used."),
                 countryMode, QStringLiteral("A EC purchase listing is required"));
    return true;
  }
  const QString usedCountry = used.Text().left(2);
  // SAP documents skip this check whatever their date, unlike on the sales side, where only early
  // ones do.
  if (!Pass.IsSAPDocument() && !UsedCountryPasses(Pass, usedCountry, listingCountry) &&
      StoreSetting(rsCheckCountryVATNumberForQSL) == QLatin1String("1")) {
    const QString text =
        IsEUMember(CodeToCountry(usedCountry, laNoCountry), Pass.TransactionDate)
            ? QStringLiteral("Cannot make EC Acquisition listing in a country when the client has used a VAT Number in "
                             "that country.")
            : QStringLiteral("Cannot make EC Acquisition listing from a VAT number outside the EU (\"%1\")").arg(usedCountry);
    AddLineError(Pass, Line, etAPPLVATCO, QString(), QString(), text, countryMode);
    return true;
  }

  const TPartnerNumber partner = PartnerVATNumber(Pass, kAcquisitionSide, usedCountry);
  if (!partner.Found) {
    const QString shortText = QStringLiteral("Supplier has no VAT number in the country of the chosen VAT number");
    AddLineError(Pass, Line, etAPPLVATCO, QString(), QString(),
                 shortText + QStringLiteral(" (\"%1\"). A VAT number is needed for a EC purchase listing")
                                 .arg(NodeText(Pass.Places.Find(kProperties + kAcquisitionSide.UsedElement))),
                 etWarning, shortText);
  } else if (StoreSetting(rsVatnrlengthcheckforquarterlysaleslisting) == QLatin1String("1") &&
             !CheckVATNumberSyntax(partner.Number)) {
    AddLineError(Pass, Line, etAPPLVATCO, QString(), QString(),
                 QStringLiteral("The supplied VAT-Number %1 is not correct for a valid EC purchase listing entry.")
                     .arg(partner.Number),
                 countryMode, QStringLiteral("The supplied VAT-Number is not correct for a valid EC purchase listing entry"));
  }
  AddListingElement(Pass, Line, Combination, ServiceCode, "1");
  return true;
}

}  // namespace

TAutoFillStepResult AddECListingLines(TAutoFillPass& Pass, TAutoFillLine& Line) {
  // Read once per invoice line and written into each listing element that the line produces.
  const QString serviceCode = NodeText(Line.LineNode.SelectSingleNode(QStringLiteral("./ServiceCode")));
  for (const auto& combination : Line.Combinations) {
    if (!IsListed(*combination)) continue;
    // The reference flag lowers the findings from errors to warnings; it does not skip the checks
    // or change what is listed.
    const TErrorMessageType mode =
        HasAdditionalReferenceFlag(Pass.Places, QStringLiteral("DISABLEECVATNUMBERCHECK")) ? etWarning : etError;
    const int flow = combination->VATCodeFlow();
    // Flow 2 goes to the sales side for every DocumentType, flow 0 only for types 0 and 2: a
    // document of type 1 with flow 0 gets no listing element. Flow 1 is left to the acquisition
    // side below, so a combination takes one side at most.
    if ((((Pass.DocumentType == 0 || Pass.DocumentType == 2) && flow == 0) || flow == 2) &&
        IsEUMember(combination->Country(), Pass.TransactionDate)) {
      // A redelivery makes the remaining combinations pointless, since the document comes back
      // through the inbox and is filled again from the start.
      if (!SalesSide(Pass, Line, *combination, serviceCode, mode)) return TAutoFillStepResult::EndPass;
    }
    if (IsListed(*combination) && combination->MainVATCode() < 2 && flow == 1) {
      if (!AcquisitionSide(Pass, Line, *combination, serviceCode, mode)) return TAutoFillStepResult::EndPass;
    }
  }
  return TAutoFillStepResult::Continue;
}
