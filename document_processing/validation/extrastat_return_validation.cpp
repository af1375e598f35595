/*
 * Checks one extrastat return and its detail lines, records each breach as a finding, and repairs
 * values whose right form follows from what is there. The direction decides which checks apply:
 * all but 1 and 2 need the customs fields, and 3 and 6 also need the preferential treatment and
 * the country of origin. ValidateExtrastatReturn checks the header, has the value sets brought
 * into the country's currency, and then hands each detail to ValidateExtrastatDetails. A finding
 * does not end the checks, so one pass reports all it meets. Nothing is returned: the outcome lies
 * in the recorded findings, the document's error flag and the changed nodes.
 */
#include "document_processing/validation/extrastat_return_validation.h"

#include "foundation/country.h"
#include "foundation/eu_membership.h"
#include "foundation/number_utils.h"
#include "foundation/error_codes.h"
#include "intrastat/reference/intrastat_data_module_installation.h"
#include "reporting_document/binding/xml_number_text.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/document_nodes.h"
#include "document_processing/validation/error_recording.h"
#include "document_processing/validation/intrastat_detail_quantities.h"
#include "document_processing/validation/intrastat_item_lookup.h"
#include "document_processing/validation/statistical_value_sets.h"
#include "warehouse/master_data/company_store.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool OneOf(int Value, std::initializer_list<int> Values) {
  return std::find(Values.begin(), Values.end(), Value) != Values.end();
}

// Every accepted value is a digit from 1 to 8 followed by 1, which is the rule the repair in
// ValidateExtrastatReturn builds on.
bool ValidTransactionType(int Value) { return OneOf(Value, {11, 21, 31, 41, 51, 61, 71, 81}); }

// Zero is not in the list: it is allowed for the second part of a procedure code only, and the
// caller tests for it there.
bool ValidProcedurePart(int Value) {
  return OneOf(Value, {1, 2, 7, 10, 11, 21, 22, 23, 31, 40, 41, 42, 43, 45, 48, 49, 51, 53, 54, 61, 63, 68, 71, 76, 77,
                       78, 92});
}

// Single values and two closed ranges together: 52 and 54 pass while 53 fails, and 901 passes
// while 902 fails.
bool ValidPreferentialTreatment(int Value) {
  return OneOf(Value, {1, 5, 7, 8, 9, 10, 15, 20, 25, 30, 35, 36, 54, 55}) || (Value >= 40 && Value <= 52) ||
         (Value >= 60 && Value <= 901);
}

// Zero is a valid procedure, so a text without a number must not be read as zero; the caller
// therefore asks for -1 in that case, which is not in the list.
bool ValidStatisticalProcedure(int Value) { return OneOf(Value, {0, 2, 3, 4, 5, 10, 11, 12, 13, 17, 18, 19}); }

// Zeros go in front, so the numeric value stays the same: "7" at width 4 becomes "0007". Text that
// is already wide enough comes back unchanged.
QString PadLeft(const QString& Text, int Width) { return Text.size() >= Width ? Text : Text.rightJustified(Width, u'0'); }

// The element's text replaced, with the change logged as one validation made.
void Correct(TReportingDocument& Document, const std::shared_ptr<IXMLNode>& Element, TXMLField Field,
             const QString& NewText, const QString& Reporter, TDateTime Date) {
  // The old text has to be read before SetText replaces it, since the change row needs both. The
  // change is logged as not made by a user, so LogFieldChange drops it unless the setting asks for
  // such rows.
  const QString old = Element->Text();
  Element->SetText(NewText);
  LogFieldChange(Document, Field, old, NewText, false, Reporter, Date);
}

// Fixed to the severity etError, so each call makes the document fail validation.
void ExtrastatError(TReportingDocument& Document, TLog* Log, const QString& Tag, const QString& TagValue,
                    const QString& Message) {
  AddError(Document, Log, etEXTRASTAT, Tag, TagValue, Message, etError, QString());
}

int YearOf(TDateTime Date) {
  int year = 0, month = 0, day = 0;
  DecodeDate(Date, year, month, day);
  return year;
}

}  // namespace

void ValidateExtrastatReturn(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& ExtrastatReturnIn,
                             int Index, TEngineWarehouseDataModule* DataModuleToUse, TValueSetCurrencies* ValueSets) {
  // A local pointer, because the currency step further down can make it necessary to fetch the
  // return again.
  std::shared_ptr<IXMLNode> ret = ExtrastatReturnIn;
  const TDateTime date = Document.GetTransactionDate();
  QString reporter;
  Document.GetXMLReporterID(reporter);

  const QString direction = ChildText(ret, QStringLiteral("Direction"));
  // The test for empty text must come first, as at(0) needs a character. Only the first character
  // is compared with the accepted directions.
  if (direction.isEmpty() || !QStringLiteral("123567").contains(direction.at(0)))
    ExtrastatError(Document, Log, QStringLiteral("Direction"), direction,
                   QStringLiteral("ReportingType/Direction should be 1, 2, 3, 5, 6 or 7 for extrastat"));
  const int d = IntegerValue(direction);
  // Defined by exclusion, so a direction outside the list is treated as a customs one: 4 gets the
  // error above and still goes through the customs checks.
  const bool customs = d != 1 && d != 2;

  if (customs) {
    const auto element = ret->ChildNodeByName(QStringLiteral("TransactionType"));
    const int type = IntegerValue(element->Text());
    if (!ValidTransactionType(type)) {
      // A one-digit type is completed rather than refused: 3 becomes 3 * 10 + 1 = 31, and 1 to 8
      // all land on accepted values. Others, such as 0, 9 or 12, are reported and stay as they
      // are.
      if (type >= 1 && type <= 8)
        Correct(Document, element, xfTransactionType, QString::number(type * 10 + 1), reporter, date);
      else
        ExtrastatError(Document, Log, QStringLiteral("TransactionType"), element->Text(),
                       QStringLiteral("TransactionType should be 11, 21, 31, 41, 51, 61, 71, 81 for extrastat"));
    }

    const QString code = ChildText(ret, QStringLiteral("CustomsProcedureCode"));
    // Padding comes before the split, so a lost leading zero does not shift the parts: "100" is
    // read as "0100", with 01 as the first part and 00 as the second.
    const QString padded = PadLeft(code, 4);
    const QString first = padded.mid(0, 2), second = padded.mid(2, 2);
    const bool firstValid = ValidProcedurePart(IntegerValueDef(first, -1));
    // The default of -1 keeps an unreadable second part apart from 00, which is valid here.
    const int secondValue = IntegerValueDef(second, -1);
    const bool secondValid = secondValue == 0 || ValidProcedurePart(secondValue);
    if (!firstValid)
      ExtrastatError(Document, Log, QStringLiteral("CustomsProcedureCode"), first,
                     QStringLiteral("First part of CustomsProcedureCode should be 01, 02, 07, 10, 11, 21, 22, 23, 31, "
                                    "40, 41, 42, 43, 45, 48, 49, 51, 53, 54, 61, 63, 68, 71, 76, 77, 78 or 92 for "
                                    "extrastat"));
    if (!secondValid)
      ExtrastatError(Document, Log, QStringLiteral("CustomsProcedureCode"), second,
                     QStringLiteral("Second part of CustomsProcedureCode should be 00, 01, 02, 07, 10, 11, 21, 22, 23, "
                                    "31, 40, 41, 42, 43, 45, 48, 49, 51, 53, 54, 61, 63, 68, 71, 76, 77, 78 or 92 for "
                                    "extrastat"));
    // The padded code is written back only when both parts are valid, so a refused code stays in
    // the document as it was delivered.
    if (firstValid && secondValid && padded != code)
      Correct(Document, ret->ChildNodeByName(QStringLiteral("CustomsProcedureCode")), xfCustomsProcedureCode, padded,
              reporter, date);
  }

  const TCountry country = CodeToCountry(ChildText(ret, QStringLiteral("ExtrastatCountry")), laNoCountry);
  // Without a data module no company can be looked up, and -1 is passed on, the same value
  // GetCompanyID gets as its default.
  const int companyID =
      DataModuleToUse ? TCompanyStore(*DataModuleToUse).GetCompanyID(reporter, date, -1) : -1;
  // A true result means the document was changed, so the return is taken from it again and the
  // checks below read the current nodes. Index counts from 1 while Items counts from 0.
  if (BringValueSetsIntoCountryCurrency(Document, Log, country, date, companyID, DataModuleToUse, ValueSets))
    ret = Document.GetInterface()->ExtrastatReturn()->Items(Index - 1);

  // An empty text is padded to "000" and reported, because 0 is not an accepted treatment. "40" is
  // valid as "040" and is written back in that form, with the change logged; "100" needs no
  // change.
  if (d == 3 || d == 6) {
    const QString text = ChildText(ret, QStringLiteral("PreferentialTreatment"));
    const QString padded = PadLeft(text, 3);
    if (!ValidPreferentialTreatment(IntegerValueDef(padded, -1)))
      ExtrastatError(Document, Log, QStringLiteral("PreferentialTreatment"), padded,
                     QStringLiteral("PreferentialTreatment has an invalid value for extrastat"));
    else if (padded != text)
      Correct(Document, ret->ChildNodeByName(QStringLiteral("PreferentialTreatment")), xfPreferentialTreatment, padded,
              reporter, date);
  }

  if (customs) {
    const QString text = ChildText(ret, QStringLiteral("StatisticalProcedure"));
    if (!ValidStatisticalProcedure(IntegerValueDef(text, -1)))
      ExtrastatError(Document, Log, QStringLiteral("StatisticalProcedure"), text,
                     QStringLiteral("StatisticalProcedure is required and has an invalid value for extrastat"));
  }

  // The details are read from ret as it is now, after a possible new fetch. Index is the position
  // of the return, so all its details report the same one.
  for (const auto& detail : ChildElements(ret, QStringLiteral("ExtrastatDetails")))
    ValidateExtrastatDetails(Document, Log, detail, direction, DataModuleToUse, Index);
}

void ValidateExtrastatDetails(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& Detail,
                              const QString& Direction, TEngineWarehouseDataModule*, int Index) {
  const TDateTime date = Document.GetTransactionDate();
  // The goods code and its supplementary unit are judged by the year of the transaction, not by
  // the current one.
  const int year = YearOf(date);
  QString reporter;
  Document.GetXMLReporterID(reporter);
  // Takes the first character only; -1 stands for an empty or non-numeric direction, which then
  // counts as customs but not as 3 or 6.
  const int dd = !Direction.isEmpty() && Direction.at(0).isDigit() ? Direction.at(0).digitValue() : -1;
  const bool customs = dd != 1 && dd != 2;
  const bool taricAllowed = dd == 3 || dd == 6;
  auto countryOf = [&](const char* element) {
    return CodeToCountry(ChildText(Detail, QLatin1String(element)), laNoCountry);
  };
  // The texts are kept beside the countries because "QS" is accepted without being a country, and
  // the checks at the end have to recognise it again.
  const QString dispatchText = ChildText(Detail, QStringLiteral("LineCountryDispatch"));
  const QString arrivalText = ChildText(Detail, QStringLiteral("LineCountryArrival"));
  const TCountry shipFrom = CodeToCountry(dispatchText, laNoCountry);
  const TCountry shipTo = CodeToCountry(arrivalText, laNoCountry);

  // The cast gives a null pointer where the node is not of the extrastat detail type.
  RecordDetailSigns(Document, Log,
                    Document.CheckDetailSigns(
                        nullptr, std::dynamic_pointer_cast<IXMLReportingDocument_ExtrastatReturn_ExtrastatDetails>(Detail)),
                    etEXTRASIG, QStringLiteral("ExtrastatDetails"));

  if (shipFrom == laNoCountry && dispatchText != QLatin1String("QS"))
    ExtrastatError(Document, Log, QStringLiteral("ShipFrom"), CountryToCode(shipFrom),
                   QStringLiteral("Ship from should be a valid country"));
  if (shipTo == laNoCountry && arrivalText != QLatin1String("QS"))
    ExtrastatError(Document, Log, QStringLiteral("ShipTo"), CountryToCode(shipTo),
                   QStringLiteral("Ship to should be a valid country"));
  if (customs && countryOf("CountryCustomsDeclaration") == laNoCountry)
    ExtrastatError(Document, Log, QStringLiteral("Country Customs"), QString(),
                   QStringLiteral("Country Customs Declartaion is required"));
  // The two EU countries are optional: a missing element is fine, and only one that is present
  // must name a country. The customs declaration country above has no such test for presence, so
  // its absence is reported too.
  if (HasChild(Detail, QStringLiteral("EUCountryDispatch")) && countryOf("EUCountryDispatch") == laNoCountry)
    ExtrastatError(Document, Log, QStringLiteral("EU Ship From"), QString(),
                   QStringLiteral("EU SHip From must be a valid country"));
  if (HasChild(Detail, QStringLiteral("EUCountryArrival")) && countryOf("EUCountryArrival") == laNoCountry)
    ExtrastatError(Document, Log, QStringLiteral("EU Ship To"), QString(),
                   QStringLiteral("EU SHip To must be a valid country"));
  if (taricAllowed && countryOf("CountryOrigin") == laNoCountry)
    ExtrastatError(Document, Log, QStringLiteral("CountryOrigin"), QString(),
                   QStringLiteral("Country Origin should be a valid country"));
  // Of the accepted directions, 3 is the one that needs no container element.
  if (OneOf(dd, {1, 2, 5, 6, 7}) && !HasChild(Detail, QStringLiteral("Container")))
    ExtrastatError(Document, Log, QStringLiteral("Container"), QString(),
                   QStringLiteral("Container value should be filled"));

  const QString modeText = ChildText(Detail, QStringLiteral("ModeOfTransport"));
  const int mode = IntegerValue(modeText);
  if (mode < 0 || mode > 8)
    ExtrastatError(Document, Log, QStringLiteral("ModeOfTransport"), modeText,
                   QStringLiteral("ModeOfTransport should be 0, 1, 2, 3, 4, 5, 6, 7 or 8 for extrastat"));
  if (customs) {
    // A missing element is reported like a value out of range, with an empty tag value. Zero is
    // refused here, although ModeOfTransport accepts it.
    const auto internal = Detail->FindChildNode(QStringLiteral("InternalModeOfTransport"));
    const QString internalText = internal ? internal->Text() : QString();
    if (!internal || !IntInRange(IntegerValue(internalText), 1, 8))
      ExtrastatError(Document, Log, QStringLiteral("InternalModeOfTransport"), internalText,
                     QStringLiteral("InternalModeOfTransport should be 1 to 8"));
  }

  // The goods code: a code the reference data knows in the year is taken in its 8-digit form.
  QString code = ChildText(Detail, QStringLiteral("ExtrastatCode"));
  {
    // The block ends this item's life before the next one is made from the same buffer. A code
    // that is not valid in the year is reported and keeps its text, and the checks below go on
    // with it.
    TBufferedIntrastatItem item(Document.IntrastatItemBuffer(), code, false);
    if (item->IsValidIntrastatCode(year))
      code = item->IntrastatCode();
    else
      ExtrastatError(Document, Log, QString(), QString(), QStringLiteral("Invalid commodity code"));
  }

  TBufferedIntrastatItem item(Document.IntrastatItemBuffer(), code.left(8));
  QString unit2 = ChildText(Detail, QStringLiteral("Unit2"));
  // This result splits the rest of the method: when empty, the line is measured by weight;
  // otherwise it needs Unit2 and Quantity2.
  const QString required = RequiredSupplementaryUnit(*item, year);
  const QString index = QString::number(Index);

  // The weight unit is checked before the conversion, which must in turn come before Quantity1 is
  // read below, so that the later checks see the converted line.
  if (required.isEmpty()) {
    CheckWeightUnit(Document, Log, Detail);
    ConvertWeightToKilograms(Detail);
  }
  // A blank unit is filled in and recorded as a warning, so it does not fail the document. The
  // index goes in as the tag, which AddError moves to the reference for this error type.
  if (unit2.isEmpty() && !required.isEmpty()) {
    AddError(Document, Log, etUNIT2, index, required,
             QStringLiteral("Unit2 was blank, and has been changed to the required supplementary unit for "
                            "IntrastatCode ") + code,
             etWarning, QString());
    Detail->ChildNodeByName(QStringLiteral("Unit2"))->SetText(TIntrastatItem::ConvertSupplUnit2Long(required));
    // Without this the comparison below would still see the blank unit and report an error for a
    // line that has just been completed.
    unit2 = required;
  }
  if (!required.isEmpty()) {
    // Both units are brought to the long form and to upper case, so a short and a long spelling of
    // the same unit match. On a match the element takes the long form, without a row in the change
    // log.
    const QString longUnit = TIntrastatItem::ConvertSupplUnit2Long(unit2);
    if (longUnit.toUpper() != TIntrastatItem::ConvertSupplUnit2Long(required).toUpper())
      AddError(Document, Log, etUNIT2, index, ChildText(Detail, QStringLiteral("Unit2")),
               QStringLiteral("Unit 2 should be ") + required + QStringLiteral(" for IntrastatCode ") + code, etError,
               QString());
    else
      Detail->ChildNodeByName(QStringLiteral("Unit2"))->SetText(longUnit);
  }

  const QString quantity1 = ChildText(Detail, QStringLiteral("Quantity1"));
  const QString quantity2 = ChildText(Detail, QStringLiteral("Quantity2"));
  // Each quantity is demanded in its own case only: the weight when no supplementary unit is
  // required, Quantity2 when one is. A line with a required unit may thus leave Quantity1 empty.
  if (quantity1.isEmpty() && required.isEmpty())
    AddError(Document, Log, etQUANTITY1, QStringLiteral("Quantity1"), QString(),
             QStringLiteral("A weight is needed when there is no supplementary unit"), etError, QString());
  if (quantity2.isEmpty() && !required.isEmpty())
    AddError(Document, Log, etQUANTITY2, QStringLiteral("Quantity2"), QString(),
             QStringLiteral("Quantity2 is needed when there is supplementary unit required"), etError, QString());

  const auto values = Detail->FindChildNode(QStringLiteral("ExtrastatDetailValues"));
  const double commercial = XMLTextValueToFloat(ChildText(values, QStringLiteral("CommercialValue")));
  const double weight = XMLTextValueToFloat(quantity1);
  const double units = XMLTextValueToFloat(quantity2);
  // Zeros are kept out because "> 0" would count them as negative. A weight of -5 with a value of
  // 100 is an error, while -5 with -100 passes, as in a credit.
  if (HasChild(Detail, QStringLiteral("Quantity1")) && weight != 0 && commercial != 0 && (weight > 0) != (commercial > 0))
    AddError(Document, Log, etQUANTITY1, QStringLiteral("Quantity1"), QString(),
             QStringLiteral("Sign of weight (quantity1) must be equal to the sign of commercial value"), etError,
             QString());
  if (units != 0 && commercial != 0 && (units > 0) != (commercial > 0))
    AddError(Document, Log, etQUANTITY2, QStringLiteral("Quantity2"), QString(),
             QStringLiteral("Sign of suppl unit (quantity2) must be equal to the sign of commercial value"), etError,
             QString());

  if (!taricAllowed && code.size() == 10 && IntegerValue(code.mid(8, 2)) != 0)
    AddError(Document, Log, etINTRACODE, index, required,
             QStringLiteral("Only for direction 3 or 6 taric codes are allowed"), etError, QString());

  // Zeros are added on the right here, as the missing digits are the last ones: "12345678" becomes
  // "1234567800". The result is compared with the text in the document, so an element that already
  // has this form is neither rewritten nor logged.
  const QString padded = code.leftJustified(10, u'0');
  if (padded != ChildText(Detail, QStringLiteral("ExtrastatCode")))
    Correct(Document, Detail->ChildNodeByName(QStringLiteral("ExtrastatCode")), xfExtrastatCode, padded, reporter,
            date);

  // Membership is asked for the transaction date, because a country can join or leave the EU: the
  // same pair of countries may be refused on one date and accepted on another.
  const bool fromMember = IsEUMember(shipFrom, date), toMember = IsEUMember(shipTo, date);
  if (fromMember && toMember)
    ExtrastatError(Document, Log, QString(), QString(),
                   QStringLiteral("Both CountryDispatch and CountryArrival cannot be EU member states for extrastat."));
  // With "QS" on one side, the other side must be a member state; the next check is the mirror
  // image for the arrival.
  if (dispatchText == QLatin1String("QS") && !toMember)
    ExtrastatError(Document, Log, QString(), QString(),
                   QStringLiteral("If CountryDispatch is QS, CountryArrival has to be a EU member state for extrastat."));
  if (arrivalText == QLatin1String("QS") && !fromMember)
    ExtrastatError(Document, Log, QString(), QString(),
                   QStringLiteral("If CountryArrival is QS, CountryDispatch has to be a EU member state for extrastat."));
}
