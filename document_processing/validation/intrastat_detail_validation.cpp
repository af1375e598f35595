/*
 * Checks one detail line of an Intrastat return and completes it in place, by rules that depend on
 * the country, the flow and the date. ValidateIntrastatDetails gathers the values of the call in a
 * TDetailCall and hands it to one helper per subject: the goods code first, then the units that
 * depend on it, then the mode of transport and the delivery terms and harbour that depend on that.
 * Corrections go straight into the detail's XML, many with a log entry or a warning. Problems are
 * either recorded, and the checks continue, or thrown, which ends them.
 */
#include "document_processing/validation/intrastat_detail_validation.h"

#include "foundation/date_time.h"
#include "foundation/error_codes.h"
#include "foundation/eu_membership.h"
#include "foundation/language.h"
#include "foundation/log.h"
#include "foundation/number_utils.h"
#include "intrastat/reference/intrastat_code_conversion_walk.h"
#include "platform/exception.h"
#include "intrastat/reference/intrastat_data_module.h"
#include "intrastat/reference/intrastat_data_module_installation.h"
#include "reporting_document/binding/schema_ordered_update.h"
#include "reporting_document/binding/xml_number_text.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/document_nodes.h"
#include "document_processing/validation/error_recording.h"
#include "document_processing/validation/field_values.h"
#include "document_processing/validation/further_document_checks.h"
#include "document_processing/validation/intrastat_detail_quantities.h"
#include "document_processing/validation/intrastat_item_lookup.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/master_data/vat_number_store.h"
#include "warehouse/store/store_support.h"

#include <cmath>
#include <exception>
#include <initializer_list>
#include <utility>

namespace {

const QString kContext = QStringLiteral("Intrastat Details Validation");

bool In(TCountry Country, std::initializer_list<TCountry> Countries) {
  for (TCountry c : Countries)
    if (c == Country) return true;
  return false;
}

// The values one call works with.
struct TDetailCall {
  TReportingDocument& Document;
  TCountry Country;
  TLog* Log;
  std::shared_ptr<IXMLNode> Detail;
  TIntrastatReportType Flow;
  TTransactionType TransactionType;
  // May be null; CompleteRegion then leaves the postcode placeholder alone.
  TEngineWarehouseDataModule* Module;
  // The document's transaction date, on which the low-value threshold, the EU membership and the
  // rules for delivery terms are judged.
  TDateTime Date = 0;
  // Taken from Date; goods codes, supplementary units and official descriptions are looked up for
  // this year.
  int Year = 0;
  // Passed as the tag of the messages about Unit2, so that they point to the detail.
  int Index = 0;
  QString Reporter;
  QString Code;  // the goods code accepted

  const TDomDocument& Schema() const { return DocumentSchema(Document); }
  // Callers that log a change do so only on a true answer, so a value that was not written leaves
  // no entry.
  bool Update(TXMLField Field, const QString& Value) const {
    return UpdateXMLFieldValue(Field, Detail, Value, Schema());
  }
  void Changed(TXMLField Field, const QString& Old, const QString& New) const {
    LogFieldChange(Document, Field, Old, New, false, Reporter, Date);
  }
  // Null when the detail has no DetailValues; the second value set is reached through SecondChild
  // instead.
  std::shared_ptr<IXMLNode> FirstValues() const { return Detail->FindChildNode(QStringLiteral("DetailValues")); }
  QString Text(const char* Name) const { return ChildText(Detail, QLatin1String(Name)); }
  bool Has(const char* Name) const { return HasChild(Detail, QLatin1String(Name)); }
};

// Accompanies each logged replacement of a goods code, so that the change also shows as a warning
// on the document.
void CodeChangeWarning(const TDetailCall& c, const QString& From, const QString& To) {
  AddError(c.Document, c.Log, etINTRACODE, QStringLiteral("IntrastatCode"), To,
           QStringLiteral("IntrastatCode changed from %1 to %2").arg(From, To), etWarning, QString());
}

// Amounts below the low-value threshold are reported under the code for low values.
void ConvertLowValue(const TDetailCall& c, double CommercialValue) {
  if (StoreSetting(rsConvertTo99500000ForValuesBelowTreshold) != QLatin1String("1")) return;
  // The sign does not matter, so -50 counts like 50, and an amount equal to the threshold keeps
  // its code.
  if (!(std::abs(CommercialValue) < GetLowValueThreshold(c.Country, c.Date))) return;
  const QString current = c.Text("IntrastatCode").trimmed();
  const QString lowValue = QStringLiteral("99500000");
  // The new code goes into the detail and not into c.Code, since AcceptedGoodsCode reads it from
  // there afterwards and checks it like a delivered one.
  if (c.Update(xfIntrastatCode, lowValue)) {
    c.Changed(xfIntrastatCode, current, lowValue);
    CodeChangeWarning(c, current, lowValue);
  }
}

// The goods code as the reference data knows it in the year; a replaced code is followed
// along the code-conversion table to the code that replaces it (a cycle in the table ends the
// walk). Empty when the code stays unknown, which the last read records.
QString AcceptedGoodsCode(TDetailCall& c) {
  TIntrastatDataModule& reference = *GlobalIntrastatDataModule();
  // Kept for the whole walk, so that each entry names the starting code as the old one. If A is
  // replaced by B and B by C, the entries read A to B and A to C.
  const QString original = c.Text("IntrastatCode");
  TIntrastatCodeConversionWalk walk(reference, original, c.Year);
  for (;;) {
    QString read;
    QString failure;
    bool failed = false;
    try {
      // Passes no log: the code may still be replaced, and the read after the loop is the one that
      // reports.
      read = ReadFieldText(c.Document, xfIntrastatCode, c.Detail, nullptr, kContext, c.Year, 0);
    } catch (const Exception& e) {
      // The failure is only kept here. It is raised when the walk has no further replacement, and
      // forgotten when another code is tried.
      failed = true;
      failure = e.Message();
    }
    if (!read.isEmpty()) break;
    QString replacement;
    if (!walk.Next(replacement)) {
      if (failed) throw Exception(failure);
      break;
    }
    // The next turn reads the code from the detail again, so a replacement has to be written there
    // to be tried.
    if (c.Update(xfIntrastatCode, replacement)) {
      c.Changed(xfIntrastatCode, original, replacement);
      CodeChangeWarning(c, original, replacement);
    }
  }
  const QString code = ReadFieldText(c.Document, xfIntrastatCode, c.Detail, c.Log, kContext, c.Year, 0);
  // Only the first eight characters of the starting code are compared: "1234567890" accepted as
  // "12345678" is no change, and nothing is rewritten or warned about.
  if (!code.isEmpty() && original.left(8) != code && c.Update(xfIntrastatCode, code)) {
    c.Changed(xfIntrastatCode, original, code);
    CodeChangeWarning(c, original, code);
  }
  return code;
}

// The supplementary unit that the code requires, and the weight in kilograms.
void CheckUnitsAndWeight(const TDetailCall& c) {
  TBufferedIntrastatItem item(c.Document.IntrastatItemBuffer(), c.Code);
  item.KeepNew();
  const QString index = QString::number(c.Index);

  QString unit2 = c.Text("Unit2");
  // ST and EA, in any letter case, are turned into p/st first, so that the comparison with the
  // required unit works with that form.
  if (unit2.trimmed().toUpper() == QLatin1String("ST") || unit2.trimmed().toUpper() == QLatin1String("EA")) {
    unit2 = QStringLiteral("p/st");
    c.Detail->ChildNodeByName(QStringLiteral("Unit2"))->SetText(unit2);
  }
  // An empty answer means that the code needs no supplementary unit in that year; most of the
  // tests below turn on this.
  const QString required = RequiredSupplementaryUnit(*item, c.Year);
  if (unit2.isEmpty() && !required.isEmpty() && c.Update(xfUnit2, required)) {
    AddError(c.Document, c.Log, etUNIT2, index, required,
             QStringLiteral("Unit2 was blank, and has been changed to the required supplementary unit (%1) for "
                            "IntrastatCode %2")
                 .arg(required, c.Code),
             etWarning, QString());
    // Keeps the local copy in step with the detail, so that the comparison below sees the
    // filled-in unit and does not report it as wrong.
    unit2 = required;
  }
  if (!required.isEmpty()) {
    // Both sides are brought to the long form, so that a short and a long spelling of one unit
    // compare equal; on a match the long form is written back.
    const QString given = TIntrastatItem::ConvertSupplUnit2Long(unit2);
    const QString needed = TIntrastatItem::ConvertSupplUnit2Long(required);
    if (given.toUpper() == needed.toUpper()) {
      c.Detail->ChildNodeByName(QStringLiteral("Unit2"))->SetText(given);
    } else if (needed.toUpper() == QLatin1String("PA") && given.toUpper() == QLatin1String("P/ST") &&
               c.Update(xfUnit2, required)) {
      // Pieces given where pairs are needed pass with this warning once the unit is rewritten;
      // other differences end in the error below.
      AddError(c.Document, c.Log, etUNIT2, index, required,
               QStringLiteral("Converted delivered unit p/st to pa (pairs) for IntrastatCode ") + c.Code, etWarning,
               QString());
    } else {
      AddError(c.Document, c.Log, etUNIT2, index, c.Text("Unit2"),
               QStringLiteral("Unit 2 should be %1 for IntrastatCode %2").arg(required, c.Code), etError, QString());
    }
  }

  // The extractor's lines may carry the weight twice, the real one as the second quantity.
  if (c.Document.SAPIntrastat && required.isEmpty() && !unit2.isEmpty() && c.Has("Quantity2") &&
      !c.Text("Unit2").isEmpty() && !c.Text("Quantity1").isEmpty() && !c.Text("Unit1").isEmpty() &&
      c.Text("Unit2").toUpper() == QLatin1String("KG") && std::abs(StrToFloatLenient(c.Text("Quantity1"))) == 1 &&
      c.Text("Unit1").toUpper() == QLatin1String("KG")) {
    // With Quantity1 at 1 KG and Quantity2 at 12.5 KG, Quantity1 becomes 12.5. This has to happen
    // before the next step, which empties Quantity2 because no supplementary unit is required.
    c.Detail->ChildNodeByName(QStringLiteral("Unit1"))->SetText(c.Text("Unit2"));
    c.Detail->ChildNodeByName(QStringLiteral("Quantity1"))->SetText(c.Text("Quantity2"));
    AddError(c.Document, c.Log, etUNIT2, index, QString(), QStringLiteral("Two weights nodes, second weight is used"),
             etWarning, QString());
  }
  // A unit that the code does not need is emptied together with its quantity, so that no leftover
  // supplementary quantity is reported.
  if (required.isEmpty() && !unit2.isEmpty()) {
    c.Update(xfUnit2, QString());
    if (const auto quantity2 = c.Detail->FindChildNode(QStringLiteral("Quantity2"))) quantity2->SetText(QString());
  }

  if (c.Has("Unit1") && c.Has("Quantity1")) {
    const double weight = StrToFloatLenient(c.Text("Quantity1"));
    // The two codes and the countries NL and DE are spared this step; the last test of the method
    // still covers them where no supplementary unit is required.
    if (weight == 0 && c.Code != QLatin1String("99600000") && c.Code != QLatin1String("99700000") &&
        !In(c.Country, {laNL, laDE})) {
      const double value = ReadFieldNumber(c.Document, xfCommercialValue, c.FirstValues(), c.Log, kContext);
      // A zero weight matters here only for goods with a value that have no supplementary unit to
      // measure them by.
      if (value != 0 && required.isEmpty()) {
        if (StoreSetting(rsAcceptZeroWeightAndConvertItTo1Kg) == QLatin1String("1")) {
          c.Changed(xfUnit1, FloatToXMLText(weight), QStringLiteral("1"));
          // The unit is set along with the quantity because the conversion below goes by it: with
          // TON left in place, the 1 would become 1000.
          c.Detail->ChildNodeByName(QStringLiteral("Quantity1"))->SetText(QStringLiteral("1"));
          c.Detail->ChildNodeByName(QStringLiteral("Unit1"))->SetText(QStringLiteral("KG"));
        } else {
          AddError(c.Document, c.Log, etQUANTITY1, QStringLiteral("Quantity1"), c.Text("Quantity1"),
                   QStringLiteral("Quantity 1 cannot be zero. A weight is needed."), etError, QString());
        }
      }
    }
    CheckWeightUnit(c.Document, c.Log, c.Detail);
    // Has to run before Unit1 is overwritten with kg, as the factor comes from the delivered unit:
    // 2 TON becomes 2000 here, and the unit follows below.
    ConvertWeightToKilograms(c.Detail);
  }
  // The unit is replaced by kg even where it was just recorded as wrong, so the old one is read
  // first for the change log.
  const QString oldUnit = c.Text("Unit1").toUpper();
  if (c.Update(xfUnit1, QStringLiteral("kg"))) c.Changed(xfUnit1, oldUnit, QStringLiteral("kg"));

  // This test and the next see the final values. A detail with a required unit needs Quantity2 and
  // may have a zero weight; one without needs a weight, and a weight raised to 1 above passes.
  if (!required.isEmpty() && StrToFloatLenient(c.Text("Quantity2")) == 0)
    AddError(c.Document, c.Log, etQUANT2MIS, QStringLiteral("Quantity2"), QString(),
             QStringLiteral("Quantity2 is missing, and it is needed because of the required supplementary unit: ") +
                 required,
             etError, QString());
  if (required.isEmpty() && StrToFloatLenient(c.Text("Quantity1")) == 0)
    AddError(c.Document, c.Log, etQUANTITY1, QStringLiteral("Quantity1"), QString(),
             QStringLiteral("A weight is needed when there is no supplementary unit"), etError, QString());
}

// Belgian returns carry the low-value codes with the sign of the document.
void SignBelgianLowValues(const TDetailCall& c) {
  // A document type that cannot be read leaves the sign positive; types 2 and 3 make it negative.
  int sign = 1;
  try {
    const auto properties = c.Document.GetInterface()->FindChildNode(QStringLiteral("InvoiceProperties"));
    const int type = IntegerValue(ChildText(properties, QStringLiteral("DocumentType")));
    if (type == 2 || type == 3) sign = -1;
  } catch (const Exception& e) {
    PassOnResourceFailure(e);
  }
  // Tested against the accepted code, so a code that ConvertLowValue put in counts as well if it
  // is one of the two.
  if (c.Code != QLatin1String("99500000") && c.Code != QLatin1String("99600000")) return;
  const auto values = c.FirstValues();
  if (!values) return;
  for (const auto& [name, message] :
       {std::pair{"StatisticalValue", "Changed sign of statistical value for intrastatcode 9950/9960"},
        std::pair{"CommercialValue", "Changed sign of commercial value for intrastatcode 9950/9960"}}) {
    if (const auto amount = values->FindChildNode(QLatin1String(name))) {
      // The absolute value is taken first, so the delivered sign has no influence: in a type 2
      // document both 12.5 and -12.5 become -12.5.
      amount->SetText(SixDecimals(std::abs(StrToFloatLenient(amount->Text())) * sign));
      if (c.Log) c.Log->AddText(QLatin1String(message), DataLog);
    }
  }
}

QString ModeOfTransportCode(TModeOfTransport Mode) {
  // Mode serves as the position in this table, which therefore has to follow the order of
  // TModeOfTransport. There is no code 6: position 4 gives 5 and position 5 gives 7.
  static const int codes[] = {1, 2, 3, 4, 5, 7, 8, 9};
  return QString::number(codes[Mode]);
}

// The detail's mode of transport; one that cannot be read is replaced by the flow's default
// from the settings, and without a usable default the reading's failure is raised again.
TModeOfTransport ModeOfTransport(const TDetailCall& c) {
  // For a country outside the EU on that date the detail's own mode is not even read.
  if (!IsEUMember(c.Country, c.Date)) return mtOwnMeans;
  try {
    return static_cast<TModeOfTransport>(ReadFieldOrdinal(c.Document, xfModeOfTransport, c.Detail, c.Log, kContext));
  } catch (const Exception& e) {
    PassOnResourceFailure(e);
    // Kept because the inner handler has only the fallback's failure at hand, while the caller is
    // to learn why the delivered mode could not be read.
    const std::exception_ptr unreadable = std::current_exception();
    TModeOfTransport mode = mtOwnMeans;
    try {
      // A flow without a default setting takes the way through the inner handler too and ends with
      // the same reading failure.
      if (c.Flow != it_Sales && c.Flow != it_Purchase) std::rethrow_exception(unreadable);
      mode = StrToModeOfTransport(StoreSetting(c.Flow == it_Sales ? rsUseDefaultMOTForOUT : rsUseDefaultMOTForIN));
    } catch (const Exception& fallback) {
      PassOnResourceFailure(fallback);
      std::rethrow_exception(unreadable);
    }
    // Only an element that exists is corrected and reported; without one, the default serves the
    // checks that follow and the detail stays as it is.
    if (const auto element = c.Detail->FindChildNode(QStringLiteral("ModeOfTransport"))) {
      const QString old = element->Text();
      c.Changed(xfModeOfTransport, old, ModeOfTransportCode(mode));
      AddError(c.Document, c.Log, etMODETRANSP, QStringLiteral("ModeOfTransport"), old,
               QStringLiteral("Changed Mode Of Transport to default value: ") + ModeOfTransportCaption(mode), etWarning,
               QString());
      element->SetText(ModeOfTransportCode(mode));
    }
    return mode;
  }
}

void CheckDeliveryTerms(const TDetailCall& c, TModeOfTransport Mode) {
  if (!In(c.Country, {laBE, laFR, laIE, laGB, laPT, laES, laCY, laEE, laLT, laPL, laSK, laSI})) return;
  const QVariant read = ReadFieldValue(c.Document, xfDeliveryConditions, c.Detail, c.Log, kContext);
  const auto terms = static_cast<TDeliveryConditions>(read.isValid() ? read.toInt() : 0);
  // The Incoterms 2010 rules, which dropped DAF, DES, DEQ and DDU, took effect on this day, so
  // earlier documents keep their terms. The field is read before this return, so its reading is
  // checked for any date.
  if (c.Date < EncodeDate(2011, 1, 1)) return;
  // These four terms are meant for transport by water, so another mode ends the whole check of the
  // detail with an exception.
  if ((terms == itFAS || terms == itFOB || terms == itCFR || terms == itCIF) && Mode != mtSea && Mode != mtInnerwaters)
    throw Exception(QStringLiteral("Used incoterm can only be used for sea and inland waterway transport."));
  // Terms that could not be read are recorded as such and not replaced by invented ones.
  if (!read.isValid()) return;
  TDeliveryConditions replacement = terms;
  // DAF, DES and DDU become DAP, and DEQ becomes DAT, which took their place in the 2010 rules;
  // other terms stay.
  if (terms == itDAF || terms == itDES || terms == itDDU) replacement = itDAP;
  if (terms == itDEQ) replacement = itDAT;
  if (replacement == terms) return;
  c.Changed(xfDeliveryConditions, IncotermToCode(terms), IncotermToCode(replacement));
  c.Detail->ChildNodeByName(QStringLiteral("DeliveryConditions"))->SetText(IncotermToCode(replacement));
}

// A region or harbour converted by the reference data replaces the text given.
void ReplaceByConverted(const TDetailCall& c, TXMLField Field, const char* Name, const QString& Converted) {
  const auto element = c.Detail->FindChildNode(QLatin1String(Name));
  // A missing element is not made here, and an empty conversion or an equal text changes nothing,
  // so no needless entry is logged.
  if (!element || Converted.isEmpty() || element->Text() == Converted) return;
  const QString old = element->Text();
  if (c.Update(Field, Converted)) c.Changed(Field, old, Converted);
}

void CompleteRegion(const TDetailCall& c) {
  if (!In(c.Country, {laBE, laFR, laIT, laPT, laES, laDE, laBG, laLT, laSK, laSI})) return;
  if (c.Flow != it_Sales && c.Flow != it_Purchase) return;
  // Sales are reported with the region the goods leave, purchases with the region they reach.
  const bool sales = c.Flow == it_Sales;
  const char* name = sales ? "RegionDispatch" : "RegionArrival";
  const TXMLField field = sales ? xfRegionDispatch : xfRegionArrival;
  if (sales && c.Module && c.Text(name) == QLatin1String("ZIP_XXXX")) {
    // The placeholder stands for the postcode of the reporter's representative in the country.
    try {
      TEngineWarehouseDataModule& m = *c.Module;
      const auto number = TVATNumberStore(m).GetVATNumber(TCompanyStore(m).GetCompanyID(c.Reporter, c.Date, -1), c.Country);
      // A postcode of 1000 gives "ZIP_1000", which the read below then handles like a text
      // delivered with the document.
      if (number) c.Detail->ChildNodeByName(QLatin1String(name))->SetText(QStringLiteral("ZIP_") + number->ZIPRepresentative);
    } catch (const Exception& e) {
      PassOnResourceFailure(e);
    }
  }
  ReplaceByConverted(c, field, name, ReadFieldText(c.Document, field, c.Detail, c.Log, kContext, c.Country, 0));
}

void CompleteHarbour(const TDetailCall& c, TModeOfTransport Mode) {
  // Harbours matter only for sea and air transport in these three countries; the last argument of
  // the read below tells the two apart, 1 for sea and 2 for air.
  if (!In(c.Country, {laPT, laES, laSI}) || (Mode != mtSea && Mode != mtAir)) return;
  if (c.Flow != it_Sales && c.Flow != it_Purchase) return;
  const bool sales = c.Flow == it_Sales;
  const char* name = sales ? "HarbourDispatch" : "HarbourArrival";
  const TXMLField field = sales ? xfHarbourDispatch : xfHarbourArrival;
  ReplaceByConverted(c, field, name,
                     ReadFieldText(c.Document, field, c.Detail, c.Log, kContext, c.Country, Mode == mtSea ? 1 : 2));
}

void FillOfficialDescription(const TDetailCall& c) {
  if (c.Code.isEmpty() || !In(c.Country, {laDK, laAT, laPT, laES, laDE, laSE, laEE, laLT, laPL, laSK})) return;
  {
    // The block ends the lifetime of the buffered item before the description is read after it.
    const bool polish = c.Country == laPL;
    TBufferedIntrastatItem item(c.Document.IntrastatItemBuffer(), c.Code, !polish);
    if (!polish) item.KeepNew();
    // An item that comes back without a code has no official text to offer, so the delivered
    // description stays.
    if (!item->IntrastatCode().isEmpty()) {
      const QString old = c.Text("AdditionalDescription");
      const QString description = item->GetOfficialDescription(GetInvoiceLanguage(c.Country), c.Year);
      if (c.Update(xfAdditionalDescription, description)) c.Changed(xfAdditionalDescription, old, description);
    }
  }
  // Made whether the description was filled in above or delivered; the value is not used, only
  // what the read records about it.
  ReadFieldValue(c.Document, xfAdditionalDescription, c.Detail, c.Log, kContext);
}

// The first group needs the country of origin in both flows, the second for purchases only.
bool NeedsCountryOfOrigin(const TDetailCall& c) {
  return In(c.Country, {laLU, laIE, laFI, laES, laCY, laEE, laLT, laSK}) ||
         (c.Flow == it_Purchase && In(c.Country, {laRO, laSI, laHU}));
}

}  // namespace

// Runs the helpers in the order in which they depend on each other. An exception from one of them
// leaves this method and skips the later steps, but changes already written to the detail remain.
// The three currencies are not used.
void ValidateIntrastatDetails(TReportingDocument& Document, TCountry Country, TLog* Log,
                              const std::shared_ptr<IXMLNode>& Detail, TIntrastatReportType ReportingType,
                              TTransactionType TransactionType, TEngineWarehouseDataModule* DataModuleToUse,
                              TCurrency, TCurrency, TCurrency, int Index) {
  TDetailCall c{Document, Country, Log, Detail, ReportingType, TransactionType, DataModuleToUse,
                Document.GetTransactionDate(), 0, Index, QString(), QString()};
  int month = 0, day = 0;
  // The year and the reporter are filled before a helper runs, as the goods code lookups need the
  // one and the change log the other.
  DecodeDate(c.Date, c.Year, month, day);
  Document.GetXMLReporterID(c.Reporter);

  // Values and the goods code.
  RecordDetailSigns(Document, Log, Document.CheckDetailSigns(std::dynamic_pointer_cast<IXMLIntrastatDetail>(Detail), nullptr),
                    etINTRASIG, QStringLiteral("IntrastatData"));
  // The first set's value serves the zero warning and the low-value conversion; the second set is
  // read further down just to have its value checked.
  const double commercial = ReadFieldNumber(Document, xfCommercialValue, c.FirstValues(), Log, kContext);
  if (commercial == 0)
    AddError(Document, Log, etCOMMVAL, QStringLiteral("CommercialValue"), QStringLiteral("0"),
             QStringLiteral("Commercial value is zero."), etWarning, QString());
  ConvertLowValue(c, commercial);
  const bool twoSets = Document.GetValueSetCount() >= 2;
  if (twoSets)
    ReadFieldValue(Document, xfCommercialValue, SecondChild(Detail, QStringLiteral("DetailValues")), Log, kContext);
  // The countries listed need the statistical value for every detail, Germany for all transaction
  // types but 10 and 11.
  if (In(Country, {laFR, laLU, laFI, laPT, laES, laGR, laCY, laEE, laLT, laRO, laSI}) ||
      (Country == laDE && !IsTransactionType10Or11(TransactionType))) {
    ReadFieldValue(Document, xfStatisticalValue, c.FirstValues(), Log, kContext);
    if (twoSets)
      ReadFieldValue(Document, xfStatisticalValue, SecondChild(Detail, QStringLiteral("DetailValues")), Log, kContext);
  }
  c.Code = AcceptedGoodsCode(c);
  // Without an accepted code there is no required unit to check against, so the units and the
  // weight are left as delivered.
  if (!c.Code.isEmpty()) CheckUnitsAndWeight(c);
  if (Country == laBE) SignBelgianLowValues(c);

  // Transport, delivery terms and regions.
  const TModeOfTransport mode = ModeOfTransport(c);
  // These three countries have no coast, so the mode must be wrong, and the detail is not checked
  // further.
  if (mode == mtSea && In(Country, {laLU, laAT, laHU}))
    throw Exception(QStringLiteral("Sea transport is not possible for ") + CountryToCode(Country));
  CheckDeliveryTerms(c, mode);
  CompleteRegion(c);
  // A correction keeps only the region of its own flow: for sales the arrival region is emptied,
  // for purchases the dispatch region, where present.
  if (IsCorrectionTransactionType(TransactionType)) {
    const bool sales = ReportingType == it_Sales;
    if ((sales || ReportingType == it_Purchase) && c.Has(sales ? "RegionArrival" : "RegionDispatch"))
      c.Update(sales ? xfRegionArrival : xfRegionDispatch, QString());
  }
  CompleteHarbour(c, mode);
  FillOfficialDescription(c);
  if (NeedsCountryOfOrigin(c)) ReadFieldValue(Document, xfCountryOrigin, Detail, Log, kContext);
  // A missing element raises the same exception as a text of the wrong length: "DE" and "DEU"
  // pass, "D" does not.
  if (Country == laBG) {
    const QString nationality = c.Text("NationalityTransportVehicle");
    if (!c.Has("NationalityTransportVehicle") || nationality.size() < 2 || nationality.size() > 3)
      throw Exception(QStringLiteral("Nationality of Transport Vehicle is required in BG"));
  }
}
