#include "intrastat/lines/intrastat_line_record.h"

#include "foundation/language.h"
#include "foundation/number_text.h"
#include "platform/exception.h"

#include <algorithm>

namespace {

constexpr std::array<const char*, kIntrastatFieldCount> kFieldNames = {
    "Line", "Intrastat Code", "Quantity 1", "Unit 1", "Quantity 2", "Unit 2", "Country of transaction",
    "Transaction type", "Additional transaction type", "Region", "Statistical value 1", "Statistical value 2",
    "Transport Method", "Delivery Condition", "Country of origin", "Harbour", "Description", "Commercial value 1",
    "Commercial value 2", "Foreign currency", "VAT partner", "Nationality transport vehicle", "Company code",
    "Service code", "Own VAT number", "VAT number supplier", "VAT number customer", "Fiscal number",
    "Reporting direction", "Ship from", "Ship to", "Item type", "Reporting country", "Invoices"};

// Reads comma text: items separated by commas or blanks, an item holding either enclosed in
// double quotes (a doubled quote standing for one).
QStringList ReadCommaText(const QString& Text) {
  QStringList items;
  qsizetype i = 0;
  const qsizetype n = Text.size();
  auto skipSeparators = [&] {
    while (i < n && (Text.at(i) == u' ' || Text.at(i) == u','))
      ++i;
  };
  skipSeparators();
  while (i < n) {
    QString item;
    if (Text.at(i) == u'"') {
      ++i;
      while (i < n) {
        if (Text.at(i) == u'"') {
          if (i + 1 < n && Text.at(i + 1) == u'"') {
            item += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += Text.at(i++);
      }
    } else {
      while (i < n && Text.at(i) != u',' && Text.at(i) != u' ') item += Text.at(i++);
    }
    items << item;
    skipSeparators();
  }
  return items;
}

QString NameOfPair(const QString& Pair) { return Pair.left(Pair.indexOf(u'=') < 0 ? Pair.size() : Pair.indexOf(u'=')); }

}  // namespace

QString TIntrastatLineRecord_New::GetIntrastatFieldName(int aField) {
  if (aField < 0 || aField >= kIntrastatFieldCount) return QString();
  return QString::fromLatin1(kFieldNames[static_cast<std::size_t>(aField)]);
}

TIntrastatField TIntrastatLineRecord_New::GetIntrastatField(const QString& Name) {
  const QString wanted = Name.toLower();
  for (int f = 0; f < kIntrastatFieldCount; ++f)
    if (GetIntrastatFieldName(f).toLower() == wanted) return static_cast<TIntrastatField>(f);
  return ifsCommodityCode;
}

TExtrastatFieldType TIntrastatLineRecord_New::GetIntrastatFieldType(int aField) {
  return FieldTypeOfEnumeratorName(IntrastatFieldEnumeratorName(aField), QStringLiteral("Invalid Intrastat field type"));
}

QString TIntrastatLineRecord_New::GetFieldAsText(TIntrastatField Field) const {
  QString text;
  if (Field == ifiTransactionType)
    text = TransactionTypeToCode(GetTransactionType(), 1, it_Sales);
  else if (GetIntrastatFieldType(Field) == eftDouble)
    text = FormatFixed(Double(Field), 2);
  else
    text = Text(Field);
  if ((Field == ifcCountryOrigin || Field == ifsShipFrom || Field == ifsShipTo) && text == QLatin1String("RS"))
    text = QStringLiteral("XS");
  return text;
}

QString TIntrastatLineRecord_New::GetFieldAsTextForGrid(TIntrastatField Field) const {
  if (Field == ifiTransactionType) return TransactionTypeCaption(GetTransactionType());
  return GetFieldAsText(Field);
}

QStringList TIntrastatLineRecord_New::InvoiceNrDocIDPairs() const { return ReadCommaText(FListOfInvoiceNrDocIDPairs); }

QStringList TIntrastatLineRecord_New::ReadInvoiceNrDocIDPairs(const QString& Text) { return ReadCommaText(Text); }

bool TIntrastatLineRecord_New::IsManualDocument() const {
  return FListOfInvoiceNrDocIDPairs.toUpper().contains(QLatin1String("MANUALCORRECTION"));
}

QString TIntrastatLineRecord_New::GetListOfInvoicesFromInvoiceNrDocIDPairs() const {
  if (IsManualDocument()) return QStringLiteral("Manual document");
  QStringList pairs = InvoiceNrDocIDPairs();
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  QStringList taken;
  QString result;
  for (const QString& pair : pairs) {
    const QString name = NameOfPair(pair);
    if (taken.contains(name, Qt::CaseInsensitive)) continue;
    taken << name;
    result += QStringLiteral(", ") + name;
  }
  if (result.size() >= 3) result.remove(0, 2);
  return result;
}

QString TIntrastatLineRecord_New::GetDocumentIDFromIndex(int Index) const {
  const QStringList pairs = InvoiceNrDocIDPairs();
  if (Index < 0 || Index >= pairs.size()) return QString();
  const QString& pair = pairs.at(Index);
  const qsizetype eq = pair.indexOf(u'=');
  return eq < 0 ? QString() : pair.mid(eq + 1);
}

void TIntrastatLineRecord_New::SetIntrastatCode(const QString& Value) {
  IntrastatValue[ifsCommodityCode] = NormalizeGoodsCode(Value);
}

void TIntrastatLineRecord_New::SetAdditionDescription(const QString& Value) {
  IntrastatValue[ifsAdditionalDescription] = RemoveSemicolons(Value);
}

TTransactionType TIntrastatLineRecord_New::GetTransactionType() const { return IntToTransactionType(Integer(ifiTransactionType)); }

int TIntrastatLineRecord_New::GetModeOfTransport() const {
  bool ok = false;
  const int digit = IntrastatValue[ifiModeOfTransport].toInt(&ok);
  if (!ok) return kNoModeOfTransport;
  try {
    return DigitToModeOfTransport(digit);
  } catch (const Exception&) {
    return kNoModeOfTransport;
  }
}

void TIntrastatLineRecord_New::SetModeOfTransport(int Value) {
  const QString digit = ModeOfTransportToCode(Value, laNoCountry);
  IntrastatValue[ifiModeOfTransport] = digit.isEmpty() ? QVariant() : QVariant(digit.toInt());
}

int TIntrastatLineRecord_New::GetDeliveryConditions() const { return StrToIncoterm(Text(ifsDeliveryCondition)); }

void TIntrastatLineRecord_New::SetDeliveryConditions(int Value) {
  IntrastatValue[ifsDeliveryCondition] =
      Value >= itDAF && Value <= itDAP ? IncotermToCode(static_cast<TDeliveryConditions>(Value)) : QString();
}

TCurrency TIntrastatLineRecord_New::GetCurrency() const { return GetCountryCurrency(GetReportCountry(), fPeriod); }

TCurrency TIntrastatLineRecord_New::GetForeignCurrency() const {
  const QVariant& value = IntrastatValue[ifsForeignCurrency];
  if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
    const int ordinal = value.toInt();
    return ordinal >= 0 && ordinal < kCurrencyCount ? static_cast<TCurrency>(ordinal) : cuNoCurrency;
  }
  const QString code = value.toString().trimmed();
  return code.isEmpty() ? cuNoCurrency : CodeToCurrency(code);
}

TIntrastatItemType TIntrastatLineRecord_New::GetItemType() const {
  return Integer(ifiItemType) == itit_Service ? itit_Service : itit_Good;
}
