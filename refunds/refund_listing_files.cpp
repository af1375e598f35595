// The national files of a refund listing: the Danish and German record lists, the Spanish
// fixed-width records T360010 and T360020, and the tab-separated debug file.

#include "foundation/additional_data.h"
#include "foundation/national_text_file.h"
#include "foundation/date_format.h"
#include "foundation/number_text.h"
#include "foundation/returns_formatting.h"
#include "platform/exception.h"
#include "platform/save_file.h"
#include "refunds/refund_model.h"

#include <QFile>

namespace {

// The extra info's value of a key, trimmed.
QString ExtraInfoValue(const QStringList* extraInfo, const QString& key) { return AdditionalDataValue(extraInfo, key).trimmed(); }

// A delimited field: written as it is unless it holds the separator or a line break, which would
// shift the fields or records after it; such a field is enclosed in double quotes with its quotes
// doubled. A double quote alone leaves the field as it is (Firma "Nord").
QString Field(const QString& value, QChar separator) {
  if (!value.contains(separator) && !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'))) return value;
  QString quoted = value;
  // The quotes inside are doubled before the outer pair is added, so only those of the value are
  // affected: a;b"c becomes "a;b""c".
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Reads two digits from the position. Text that is no number, or that is missing because the code
// is short, counts as 0 and raises nothing, unlike the strict lambda in AddGerman.
int Part(const QString& code, int position) { return code.mid(position, 2).toInt(); }

// The last argument of SetStringLength picks the side of the fill: false puts it behind the text,
// true in front of it, as RightZeros needs for numbers.
QString Left(const QString& text, int width) { return TReturnsFormattingUtils::SetStringLength(text, QLatin1Char(' '), width, false); }
QString RightZeros(const QString& text, int width) {
  return TReturnsFormattingUtils::SetStringLength(text, QLatin1Char('0'), width, true);
}
QString Blanks(int width) { return QString(width, QLatin1Char(' ')); }

// An amount of a Spanish field: "%.2f" right-aligned and "0"-filled, the sign of a negative
// amount in front of the zeros. An amount that does not fit its field is refused.
QString SpanishAmount(double value, int width) {
  const QString text = FormatFixed(value, 2);
  // The check comes before any filling and counts the sign and the decimal point, so a field of 5
  // takes 99.99 but neither 100.00 nor -10.00.
  if (text.size() > width) {
    throw Exception(QStringLiteral("The amount %1 does not fit the %2 characters of its field in the Spanish refund file")
                        .arg(text)
                        .arg(width));
  }
  // The sign is taken off first so that the zeros go between it and the digits: -12.5 in 15 places
  // becomes "-" followed by 12.50 filled to 14 places, -00000000012.50.
  if (text.startsWith(QLatin1Char('-'))) return QLatin1Char('-') + RightZeros(text.mid(1), width - 1);
  return RightZeros(text, width);
}

// Gives three fields for one code, each repeating the parts before it: "010203" becomes
// 1;1.2;1.2.3; and "010000" becomes 1;;; because a "00" part leaves its field empty but keeps its
// separator.
QString DanishCodeFields(const QString& code) {
  const QString main = QString::number(Part(code, 0));
  const QString sub = code.mid(2, 2) != QLatin1String("00") ? main + QLatin1Char('.') + QString::number(Part(code, 2)) : QString();
  const QString subsub = code.mid(4, 2) != QLatin1String("00") ? sub + QLatin1Char('.') + QString::number(Part(code, 4)) : QString();
  return main + QLatin1Char(';') + sub + QLatin1Char(';') + subsub + QLatin1Char(';');
}

// Writes one record per document. The document's own fields come first and the codes of its lines
// follow at the end of the same record, so its length grows with the number of lines.
void AddDanish(const TRefundListing& l, QStringList& result) {
  const QChar sep = QLatin1Char(';');
  for (const auto& d : l.fRefundDocuments) {
    QString r;
    switch (d->RefundDocumentType) {
      case rftInvoice: r = QStringLiteral("Faktura;"); break;
      case rftImportDocument: r = QStringLiteral("Importnr;"); break;
      case rftSimplifiedInvoice: r = QStringLiteral("Forenklet;"); break;
      case rftNone: r = QStringLiteral("Importref;"); break;
    }
    // Ends each value with the separator, so an empty value still holds its place and the record
    // itself ends with a semicolon.
    auto add = [&](const QString& v) { r += Field(v, sep) + sep; };
    add(d->InvoiceNumber);
    add(FormatDateTime(QStringLiteral("dd-mm-yyyy"), d->InvoiceDate));
    // The label says which kind of number the next field holds. The VAT number wins when both are
    // present; with neither, the tax number label is followed by an empty field.
    if (!d->SupplierVATNumber.isEmpty()) {
      add(QStringLiteral("Momsnummer"));
      add(d->SupplierVATNumber);
    } else {
      add(QStringLiteral("Skatteregistreringsnummer"));
      add(d->SupplierTaxNumber);
    }
    add(d->SupplierName);
    add(d->SupplierAddress);
    add(d->SupplierAddress_Nr);
    // This field stays empty on purpose of the layout: without it the postcode and everything
    // after it would move one place to the left.
    add(QString());
    add(d->SupplierAddress_Zip);
    add(d->SupplierAddress_City);
    add(CountryToCode(d->SupplierCountry));
    add(CurrencyToCode(d->Currency));
    add(GeneralNumberText(d->TotalTaxBasis()));
    add(GeneralNumberText(d->TotalVATAmount()));
    // A document without lines has no pro rata to state.
    add(d->LineCount() > 0 ? GeneralNumberText(d->GetLine(1)->ProRata) : QString());
    add(GeneralNumberText(d->TotalDeductible()));
    for (int i = 1; i <= d->LineCount(); ++i) {
      const TRefundLine* line = d->GetLine(i);
      r += DanishCodeFields(line->NatureOfItem);
      // The description is added only when the document's single line has main code 10. With two
      // or more lines each one gives just its three code fields, so the next code always starts
      // right after the last.
      if (line->NatureOfItem.startsWith(QLatin1String("10")) && d->LineCount() == 1) add(line->Description);
    }
    result.append(r);
  }
}

// Writes the listing in two passes: first a "1" record for each document, then a "2" record for
// each line. The document's sequence number is what ties a line record to its document, so both
// passes must walk the documents in the same order.
void AddGerman(const TRefundListing& l, QStringList& result) {
  const QChar sep = QLatin1Char(',');
  int seq = 0;
  for (const auto& d : l.fRefundDocuments) {
    ++seq;
    QString type;
    switch (d->RefundDocumentType) {
      case rftInvoice: type = QStringLiteral("R"); break;
      case rftImportDocument: type = QStringLiteral("E"); break;
      case rftSimplifiedInvoice: type = QStringLiteral("K"); break;
      case rftNone: break;
    }
    QString vat;
    if (d->RefundDocumentType != rftImportDocument) {
      // Drops the first two characters, so BE0123 is written as 0123. A number of fewer than three
      // characters is kept whole, and an import document leaves the field empty.
      vat = d->SupplierVATNumber.size() < 3 ? d->SupplierVATNumber : d->SupplierVATNumber.mid(2);
    }
    QString number = d->SupplierInvoiceNumber;
    // Falls back on the import document number of the first line. The line count is tested first
    // because GetLine(1) raises for a document without lines.
    if (number.isEmpty() && d->LineCount() > 0) number = d->GetLine(1)->ImportDocumentNumber;
    const QStringList fields = {QStringLiteral("1"), QString::number(seq), type, d->SupplierName, d->SupplierAddress,
                                d->SupplierAddress_Nr, QString(), d->SupplierAddress_Zip, d->SupplierAddress_City,
                                CountryToCode(d->SupplierCountry), vat,
                                FormatDateTime(QStringLiteral("dd.mm.yyyy"), d->InvoiceDate), number,
                                FormatFixed(d->TotalTaxBasis(), 2), FormatFixed(d->TotalVATAmount(), 2),
                                FormatFixed(d->TotalDeductible(), 2), d->DocumentFileName};
    QStringList written;
    // Quoting is done per field before the join. Done afterwards, a comma inside a supplier name
    // could no longer be told from a separator.
    for (const QString& f : fields) written.append(Field(f, sep));
    result.append(written.join(sep));
  }
  // The count starts again and goes up for documents without lines too; otherwise the numbers here
  // would no longer match those of the "1" records.
  seq = 0;
  for (const auto& d : l.fRefundDocuments) {
    ++seq;
    for (int i = 1; i <= d->LineCount(); ++i) {
      const TRefundLine* line = d->GetLine(i);
      // Fills a short code on the right, so "01" is read as 010000 and the parts below always find
      // two characters.
      const QString code = line->NatureOfItem.leftJustified(6, QLatin1Char('0'));
      auto part = [&](int position) {
        bool ok = false;
        const int v = code.mid(position, 2).toInt(&ok);
        // Stops the whole export at a part that is not a number, such as "A2" in "01A200". The
        // records appended before it stay in the result list.
        if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(code.mid(position, 2)));
        return v;
      };
      const int a = part(0), b = part(2), c = part(4);
      const bool other = code.startsWith(QLatin1String("10"));
      // Zero sub-codes become empty fields: 010200 gives 1, 2 and an empty third part. Description
      // and language are filled only for main code 10.
      const QStringList fields = {QStringLiteral("2"), QString::number(seq), QString::number(a),
                                  b ? QString::number(b) : QString(), c ? QString::number(c) : QString(),
                                  other ? line->Description : QString(), other ? line->DescriptionLanguage : QString()};
      QStringList written;
      for (const QString& f : fields) written.append(Field(f, sep));
      result.append(written.join(sep));
    }
  }
}

// Builds one party's block by position: the value of keys[i] is written with the width and form of
// kFields[i]. The caller must therefore pass the names in the order of the table and no more than
// its 29 entries. With all 29 the widths add up to 734 characters.
QString PartyBlock(const QStringList* x, const QStringList& keys) {
  struct F {
    int Width;
    char Form;  // 'L' left blank-filled, 'R' right "0"-filled, 'Z' left "0"-filled on the right
  };
  // A change of one width here moves all later fields of the record, and it applies to both
  // parties because they share this table.
  static const F kFields[] = {{9, 'L'},  {125, 'L'}, {100, 'L'}, {15, 'L'}, {5, 'L'},  {50, 'L'}, {3, 'L'},
                              {5, 'R'},  {3, 'L'},   {3, 'L'},   {3, 'L'},  {3, 'L'},  {3, 'L'},  {3, 'L'},
                              {40, 'L'}, {30, 'L'},  {5, 'R'},   {30, 'L'}, {2, 'L'},  {148, 'L'}, {30, 'L'},
                              {10, 'L'}, {30, 'L'},  {2, 'L'},   {10, 'Z'}, {30, 'L'}, {5, 'R'},  {30, 'L'},
                              {2, 'L'}};
  QString block;
  for (int i = 0; i < keys.size(); ++i) {
    const QString v = ExtraInfoValue(x, keys[i]);
    const F f = kFields[i];
    if (f.Form == 'R') block += RightZeros(v, f.Width);
    else if (f.Form == 'Z') block += TReturnsFormattingUtils::SetStringLength(v, QLatin1Char('0'), f.Width, false);
    else block += Left(v, f.Width);
  }
  return block;
}

// Lays out one document of a T360020 record. Its widths add up to 3100 characters, the same number
// AddSpanish writes as blanks when the second place of a record has no document; the two must
// change together.
QString DocumentBlock(const TRefundDocument& d, int seq) {
  QString b = RightZeros(QString::number(seq), 5) + QLatin1Char(' ');
  b += TReturnsFormattingUtils::SetStringLength(d.RefundDocumentType == rftImportDocument ? QStringLiteral("P") : QStringLiteral("I"),
                                                QLatin1Char(' '), 3, true);
  b += Left(d.InvoiceNumber, 50);
  b += FormatDateTime(QStringLiteral("ddmmyyyy"), d.InvoiceDate);
  // The block has ten line slots of 262 characters (10 for the code, 2 for the language, 250 for
  // the description). Unused slots are blank, and lines after the tenth get no slot, though the
  // totals below still include them.
  const int written = std::min(10, d.LineCount());
  for (int i = 1; i <= 10; ++i) {
    if (i > written) {
      b += Blanks(262);
      continue;
    }
    const TRefundLine* line = d.GetLine(i);
    // The dotted form is empty for a main code alone, so 010000 leaves the ten places blank while
    // 010200 shows 1.2.
    b += Left(FormatNatureOfItem(line->NatureOfItem), 10) + Left(line->DescriptionLanguage, 2) + Left(line->Description, 250);
  }
  b += SpanishAmount(d.TotalTaxBasis(), 15) + SpanishAmount(d.TotalVATAmount(), 15);
  // Testing for zero lines first keeps GetLine from raising on index 0. A pro rata of 100 has to
  // be left blank, since 100.00 takes six characters and SpanishAmount would refuse it for a field
  // of five. The value comes from the last line written.
  if (written == 0 || d.GetLine(written)->ProRata == 100) {
    b += Blanks(5);
  } else {
    b += SpanishAmount(d.GetLine(written)->ProRata, 5);
  }
  b += SpanishAmount(d.TotalDeductible(), 15);
  b += Left(CurrencyToCode(d.Currency), 3);
  b += d.RefundDocumentType == rftSimplifiedInvoice ? QStringLiteral("1") : QStringLiteral("0");
  b += Left(d.SupplierVATNumberIssuedBy, 2);
  // Only the part after the first two characters is written; a number too short to have one leaves
  // the field blank, where the German list keeps it.
  b += Left(d.SupplierVATNumber.size() < 3 ? QString() : d.SupplierVATNumber.mid(2), 15);
  // Only DE, in either case, is written as the country of the tax number; any other country leaves
  // two blanks, while the number itself follows regardless.
  b += d.SupplierTaxNumberCountry.toUpper() == QLatin1String("DE") ? QStringLiteral("DE") : Blanks(2);
  b += Left(d.SupplierTaxNumber, 50);
  b += Left(d.SupplierName, 125);
  b += Left(QStringList{d.SupplierAddress, d.SupplierAddress_Nr, d.SupplierAddress_Zip, d.SupplierAddress_City}.join(QLatin1Char(' ')), 148);
  b += Blanks(15);
  b += Left(CountryToCode(d.SupplierCountry), 2);
  return b;
}

// Appends one T360010 record for the whole application and then the T360020 records with two
// documents each. Fields have no separators, so each piece must keep its exact width and place.
void AddSpanish(const TRefundListing& l, const QStringList* x, QStringList& result) {
  auto v = [&](const char* key) { return ExtraInfoValue(x, QLatin1String(key)); };
  QString r = QStringLiteral("<T360010> 000100");
  // A missing key reads like any value other than "0" in these comparisons, so it takes the second
  // choice: "1" here and "2" in the next field.
  r += v("RadioGroupTestReturn") == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
  r += v("RadioGroupQuality") == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("2");
  r += Left(CountryToCode(l.Refund_Return_Country), 2);
  int y = 0, m = 0, d = 0;
  DecodeDate(l.StartDate(), y, m, d);
  r += Left(QString::number(y), 4);
  // The key must be spelled exactly like this to be found. Only return type "10" carries the
  // earlier registration number; type "00" leaves its 16 places blank.
  const QString returnType = v("RadioGroupReturnTyoeClick") == QLatin1String("0") ? QStringLiteral("00") : QStringLiteral("10");
  r += returnType;
  r += returnType == QLatin1String("00") ? Blanks(16) : Left(v("EditRegNrEarlier"), 16);
  r += Blanks(17);
  // The order of these names is the layout: each is matched by position with kFields in
  // PartyBlock, so the house number, for one, must stay eighth to get its zero-filled field of
  // five.
  static const QStringList kFirstParty = {
      QStringLiteral("EditTaxNumber"), QStringLiteral("EditCompanyName"), QStringLiteral("EditEMail"),
      QStringLiteral("EditTelephone"), QStringLiteral("EditTipoDeVia"), QStringLiteral("EditStreet"),
      QStringLiteral("EditTipoNumero"), QStringLiteral("EditHouseNumber"), QStringLiteral("EditCalificador"),
      QStringLiteral("EditBloque"), QStringLiteral("EditPortal"), QStringLiteral("EditEscalera"),
      QStringLiteral("EditPlanta"), QStringLiteral("EditPuerta"), QStringLiteral("EditComplementoDomicilio"),
      QStringLiteral("EditCity"), QStringLiteral("EditPostalCode"), QStringLiteral("EditNombreDelMunicipio"),
      QStringLiteral("EditProvincia"), QStringLiteral("EditDomicilio"), QStringLiteral("EditAbroadCity"),
      QStringLiteral("EditAbroadPostalCode"), QStringLiteral("EditAbroadRegion"), QStringLiteral("EditAbroadCountry"),
      QStringLiteral("EditPONumber"), QStringLiteral("EditPOCity"), QStringLiteral("EditPOPostalCode"),
      QStringLiteral("EditPOName"), QStringLiteral("EditPOProvince")};
  r += PartyBlock(x, kFirstParty);
  const QString group2 = v("RadioGroup2");
  r += group2 == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
  // Turns the index of a chosen entry into its code; any value but 0, 1 or 2, an empty one
  // included, gives the last code.
  auto pick = [](const QString& value, const char* a, const char* b, const char* c, const char* other) {
    if (value == QLatin1String("0")) return QString::fromLatin1(a);
    if (value == QLatin1String("1")) return QString::fromLatin1(b);
    if (value == QLatin1String("2")) return QString::fromLatin1(c);
    return QString::fromLatin1(other);
  };
  // RadioGroup2 decides which of three fields is used: "0" sets the flag above, "1" writes a code
  // from ComboBox1, and anything else one from ComboBox2. With RadioGroup2 "1" and ComboBox1 "2"
  // the three fields are 0, 31 and two blanks.
  r += group2 == QLatin1String("1") ? pick(v("ComboBox1"), "01", "20", "31", "48") : Blanks(2);
  r += group2 != QLatin1String("0") && group2 != QLatin1String("1") ? pick(v("ComboBox2"), "35", "38", "55", "56") : Blanks(2);
  QStringList nace;
  // Splitting an empty text still gives one empty element; it is written as 32 blanks, the same as
  // an unused slot.
  for (const QString& c : v("EditNaceCodes").split(QLatin1Char(';'))) nace.append(c.trimmed());
  for (int i = 0; i < 10; ++i) {
    // Each of the ten slots is 32 wide: at most four characters of the code, right-aligned in
    // five, then 27 blanks. Codes after the tenth are left out.
    r += i < nace.size() ? TReturnsFormattingUtils::SetStringLength(nace[i].left(4), QLatin1Char(' '), 5, true) + Blanks(27)
                         : Blanks(32);
  }
  // The key numbers do not follow the layout: Edit26 to Edit29 fill the first four fields and
  // Edit1 begins at the fifth. Sorting them would put values into fields of the wrong width.
  QStringList secondParty = {QStringLiteral("Edit26"), QStringLiteral("Edit27"), QStringLiteral("Edit28"), QStringLiteral("Edit29")};
  for (int i = 1; i <= 25; ++i) secondParty.append(QStringLiteral("Edit%1").arg(i));
  r += PartyBlock(x, secondParty);
  double vat = 0;
  int imports = 0;
  for (const auto& doc : l.fRefundDocuments) {
    vat += doc->TotalVATAmount();
    if (doc->RefundDocumentType == rftImportDocument) ++imports;
  }
  r += SpanishAmount(vat, 15);
  // The currency is read from the last document; an empty listing has none to read, hence the
  // blanks.
  r += l.fRefundDocuments.empty() ? Blanks(3) : Left(CurrencyToCode(l.fRefundDocuments.back()->Currency), 3);
  // Everything that is not an import document counts here: 7 documents with 2 imports give 00005
  // and then 00002.
  r += RightZeros(QString::number(l.GetNumberOfDocuments() - imports), 5);
  r += RightZeros(QString::number(imports), 5);
  r += FormatDateTime(QStringLiteral("ddmmyyyy"), l.StartDate()) + FormatDateTime(QStringLiteral("ddmmyyyy"), l.EndDate());
  r += QStringLiteral("00000");
  r += v("RadioGroup1") == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
  r += QStringLiteral("000000000");
  r += Left(v("EditBankHolder"), 25) + Left(v("EditBankType"), 1) + Left(v("EditIBAN"), 34) + Left(v("EditBIC"), 11) +
       Left(v("EditCurrency"), 3);
  for (int i = 0; i < 10; ++i) r += Blanks(16) + QStringLiteral("00") + Blanks(100);
  r += QStringLiteral("0000000000000") + Blanks(212) + QStringLiteral("</T360010>");
  result.append(r);
  // The loop index starts at 0 but documents are numbered from 1, so step 0 writes documents 1 and
  // 2 and step 2 writes 3 and 4. With three documents the second record ends in a blank block; an
  // empty listing gives no T360020 record.
  for (int i = 0; i < l.GetNumberOfDocuments(); i += 2) {
    QString rec = QStringLiteral("<T360020>");
    // Only the first record has a blank here; every further one is marked with C.
    rec += i == 0 ? QStringLiteral(" ") : QStringLiteral("C");
    rec += DocumentBlock(*l.GetRefundDocument(i + 1), i + 1);
    rec += i + 1 < l.GetNumberOfDocuments() ? DocumentBlock(*l.GetRefundDocument(i + 2), i + 2) : Blanks(3100);
    rec += Blanks(180) + QStringLiteral("</T360020>");
    result.append(rec);
  }
}

}  // namespace

// The result is cleared first, so a country other than Denmark or Germany gives an empty list, not
// the records of an earlier call.
void TRefundListing::GetRefundListingAsCSV(TCountry aCountry, const QStringList* /*aExtraInfo*/, QStringList& aResult) const {
  aResult.clear();
  if (aCountry == laDK) AddDanish(*this, aResult);
  if (aCountry == laDE) AddGerman(*this, aResult);
}

void TRefundListing::GetRefundListingAsTxt(TCountry aCountry, const QStringList* aExtraInfo, QStringList& aResult) const {
  aResult.clear();
  if (aCountry == laES) AddSpanish(*this, aExtraInfo, aResult);
}

// Writes a row for each line with its document's fields repeated, so a document without lines does
// not appear. A tab follows every field, the last one included.
bool TRefundListing::SaveDebugRefundReturn(TCountry aCountry, const QString& aFilename) const {
  QString text = QStringLiteral("Refund debug v.0\r\n");
  for (const auto& d : fRefundDocuments) {
    for (int i = 1; i <= d->LineCount(); ++i) {
      const TRefundLine* line = d->GetLine(i);
      const QStringList fields = {
          d->SupplierName,
          QStringList{d->SupplierAddress, d->SupplierAddress_Nr, d->SupplierAddress_POBox, d->SupplierAddress_Zip,
                      d->SupplierAddress_City, CountryToCode(d->SupplierCountry)}
              .join(QLatin1Char(' ')),
          FormatDateTime(QStringLiteral("yyyy-mm-dd"), d->InvoiceDate), d->InvoiceNumber,
          QString::number(d->RefundDocumentType), d->SupplierVATNumber, d->SupplierTaxNumber, d->SupplierTaxNumberCountry,
          FormatFixed(line->TaxableBasis, 2), FormatFixed(line->VAT, 2), FormatFixed(line->VATAmount, 2),
          FormatFixed(line->DeductibleVAT, 2), CurrencyToCode(d->Currency), FormatFixed(line->PercentageDeductibleVAT, 2),
          FormatFixed(line->ProRata, 2), line->NatureOfItem, line->Description, line->DescriptionLanguage,
          d->SupplierInvoiceNumber, line->ImportDocumentNumber, line->ImportReferenceInformation,
          line->AttachmentFileName, line->VATCode};
      for (const QString& f : fields) text += f + QLatin1Char('\t');
      text += QStringLiteral("\r\n");
    }
  }
  TNationalFileEncoder encoder(aCountry);
  const QByteArray bytes = encoder.Encode(text);
  QString reason;
  // A failed save returns false without passing the reason on, and the file is logged only once it
  // has been written.
  if (!SaveFileAtOnce(aFilename, bytes, reason)) return false;
  encoder.LogWrittenFile(aFilename);
  return true;
}
