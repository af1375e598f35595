/*
 * Stores amounts under box names in an ordered list and renders them as text. The numeric setters
 * round with RoundAmount; setters that take a name or number search with IndexOf and append
 * through AddBox when nothing is found, so a name is listed once. On the way out,
 * GetBoxValueAsString asks IsBlank whether a zero stays empty, then passes the text to
 * CheckLayoutAmount, which rounds again with the decimals in force at that moment. List positions
 * hold until the listing is sorted, cleared or replaced by Assign.
 */
#include "vat_returns/engine/vat_return_box_values.h"

#include "foundation/number_utils.h"
#include "foundation/text_utils.h"
#include "platform/exception.h"
#include "platform/user_interface.h"

#include <algorithm>
#include <cmath>

namespace {

Exception IndexError(int Index) { return Exception(QStringLiteral("List index out of bounds (%1)").arg(Index)); }

// Deletes every "/", "\" and blank.
QString WithoutGroupingMarks(const QString& Text) {
  QString out;
  out.reserve(Text.size());
  for (const QChar c : Text)
    if (c != u'/' && c != u'\\' && c != u' ') out += c;
  return out;
}

// The digits with "." before every group of three counted from the right, never at the very
// front nor right after a leading "-".
QString GroupThousands(const QString& Digits) {
  const bool negative = Digits.startsWith(u'-');
  const QString body = negative ? Digits.mid(1) : Digits;
  QString out;
  const qsizetype n = body.size();
  for (qsizetype i = 0; i < n; ++i) {
    // The digits still to be copied decide: for "654321" (n = 6) the dot comes at i = 3, where 6 -
    // 3 divides by 3, giving "654.321". At i = 0 the whole length may divide by 3, hence the i > 0
    // test.
    if (i > 0 && (n - i) % 3 == 0) out += u'.';
    out += body[i];
  }
  return negative ? u'-' + out : out;
}

}  // namespace

TVATReturnBoxValues::TVATReturnBoxValues(const QString& NewBoxPrefix, int NewIndexLength, int NewDecimals)
    : TVATReturnBoxValues(laNoCountry, NewBoxPrefix, NewIndexLength, NewDecimals) {}

TVATReturnBoxValues::TVATReturnBoxValues(TCountry NewCountry, const QString& NewBoxPrefix, int NewIndexLength,
                                         int NewDecimals)
    : FBoxPrefix(NewBoxPrefix), IndexLength(NewIndexLength), FDecimals(NewDecimals), Country(NewCountry) {}

void TVATReturnBoxValues::SetBoxPrefix(const QString& NewBoxPrefix) {
  // An empty prefix does not count as set, so it can still be replaced here. Names already stored
  // are not rebuilt, so the prefix must be in place before boxes are added by number.
  if (!FBoxPrefix.isEmpty()) throw Exception(QStringLiteral("Box name prefix can only be set once!"));
  FBoxPrefix = NewBoxPrefix;
}

void TVATReturnBoxValues::Clear() {
  BoxValueListing.clear();
  ErrorLog.clear();
}

void TVATReturnBoxValues::Assign(const TVATReturnBoxValues& Source) {
  // This copies shared pointers: a later change to one of these boxes through either holder shows
  // in both, while adding, sorting or clearing affects just the holder it is called on.
  BoxValueListing = Source.BoxValueListing;
  FBoxPrefix = Source.FBoxPrefix;
  IndexLength = Source.IndexLength;
  FDecimals = Source.FDecimals;
  FShowThousandSeparator = Source.FShowThousandSeparator;
  FDoNotWriteIfZero = Source.FDoNotWriteIfZero;
  FDoWriteCalculatedSumsIfZero = Source.FDoWriteCalculatedSumsIfZero;
  ErrorLog = Source.ErrorLog;
}

double TVATReturnBoxValues::RoundAmount(double Value, int Decimals) {
  // Scaling brings the last kept decimal to the units place, where nearbyint rounds by the current
  // floating-point mode, half to even by default: 0.125 with 2 decimals goes to 12.5, 12 and 0.12,
  // but 0.375 to 37.5, 38 and 0.38.
  const long double scale = std::pow(10.0L, static_cast<long double>(Decimals));
  return static_cast<double>(std::nearbyint(static_cast<long double>(Value) * scale) / scale);
}

QString TVATReturnBoxValues::BoxNameOfIndex(int BoxIndex) const {
  QString number = QString::number(BoxIndex);
  // With IndexLength 3, 7 becomes "007" while 1234 keeps its four digits. Stored names stay as
  // they were, so after a change of IndexLength the same number can miss its earlier box.
  if (number.size() < IndexLength) number = PadLeftZeros(number, IndexLength);
  return FBoxPrefix + number;
}

int TVATReturnBoxValues::IndexOf(const QString& BoxName) const {
  // Case must not count: names built from a number keep the case of the prefix, while setters that
  // take a name store it in lower case.
  for (int i = 0; i < BoxCount(); ++i)
    if (BoxValueListing[i].first.compare(BoxName, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Does not look for duplicates, so callers must have had -1 from IndexOf first. The reference is
// to the heap record and survives later growth of the list.
TBox& TVATReturnBoxValues::AddBox(const QString& Name) {
  auto box = std::make_shared<TBox>();
  box->bvBoxName = Name;
  BoxValueListing.emplace_back(Name, box);
  return *box;
}

void TVATReturnBoxValues::SetBoxValue(const QString& BoxName, double BoxValue, bool IsSum, bool ContainsVATToPay,
                                      bool ContainsVATToReceive) {
  const QString name = BoxName.toLower();
  const double value = RoundAmount(BoxValue, FDecimals);
  const int at = IndexOf(name);
  if (at >= 0) {
    TBox& box = *BoxValueListing[at].second;
    box.bvBoxValue = value;
    // An overwritten amount is no longer a calculated sum, whatever IsSum says, and so loses the
    // exemption for sums in IsBlank. The two VAT flags keep their values.
    box.bvIsSum = false;
    return;
  }
  TBox& box = AddBox(name);
  box.bvBoxValue = value;
  box.bvIsSum = IsSum;
  box.bvContainsVATToPay = ContainsVATToPay;
  box.bvContainsVATToReceive = ContainsVATToReceive;
}

void TVATReturnBoxValues::SetBoxValue(int BoxIndex, double BoxValue, bool IsSum) {
  const QString name = BoxNameOfIndex(BoxIndex);
  const double value = RoundAmount(BoxValue, FDecimals);
  // Taken before AddBox, because the sign of this position still has to tell a new box from an
  // existing one when bvIsSum is set below.
  const int at = IndexOf(name);
  TBox& box = at >= 0 ? *BoxValueListing[at].second : AddBox(name);
  box.bvBoxValue = value;
  box.bvIsSum = at >= 0 ? false : IsSum;
}

void TVATReturnBoxValues::SetBoxValue(const QString& BoxName, const QString& BoxStringValue) {
  const QString name = BoxName.toLower();
  const int at = IndexOf(name);
  TBox& box = at >= 0 ? *BoxValueListing[at].second : AddBox(name);
  box.bvBoxStringValue = BoxStringValue;
  box.bvIsSum = false;
}

void TVATReturnBoxValues::SetBoxValueByIndexInList(int ListIndex, double BoxValue, bool IsSum) {
  if (ListIndex < 0) throw IndexError(ListIndex);
  if (ListIndex >= BoxCount()) throw Exception(QStringLiteral("List index SetBoxValueByIndexInList out of range."));
  TBox& box = *BoxValueListing[ListIndex].second;
  box.bvBoxValue = RoundAmount(BoxValue, FDecimals);
  // Unlike the setters by name or number, this one applies IsSum to an existing box, so a
  // recalculated total can stay marked as a sum.
  box.bvIsSum = IsSum;
}

void TVATReturnBoxValues::SetBoxValueByIndexInList(int ListIndex, const QString& BoxStringValue) {
  if (ListIndex < 0) throw IndexError(ListIndex);
  if (ListIndex >= BoxCount())
    throw Exception(QStringLiteral("List index SetBoxValueByIndexInList (string) out of range."));
  TBox& box = *BoxValueListing[ListIndex].second;
  box.bvBoxStringValue = BoxStringValue;
  box.bvIsSum = false;
}

void TVATReturnBoxValues::AddDefaultBoxesByBoxIndex(const std::vector<int>& BoxIndexesArray) {
  for (const int index : BoxIndexesArray) SetBoxValue(index, 0, false);
}

void TVATReturnBoxValues::AddDefaultBoxesByBoxName(const QStringList& BoxNamesArray) {
  for (const QString& name : BoxNamesArray) SetBoxValue(name, 0, false, false, false);
}

double TVATReturnBoxValues::GetBoxValue(const QString& BoxName) const {
  const int at = IndexOf(BoxName.toLower());
  return at < 0 ? 0 : BoxValueListing[at].second->bvBoxValue;
}

double TVATReturnBoxValues::GetBoxValue(int BoxIndex) const {
  const int at = IndexOf(BoxNameOfIndex(BoxIndex));
  return at < 0 ? 0 : BoxValueListing[at].second->bvBoxValue;
}

bool TVATReturnBoxValues::IsBlank(const TBox& Box) const {
  if (std::fabs(Box.bvBoxValue) > 0.001) return false;
  // Tested before the blanking flags, so a zero sum is written even when the box itself or the
  // holder asks for blanks.
  if (Box.bvIsSum && FDoWriteCalculatedSumsIfZero) return false;
  return Box.bvDoNotWriteIfZero || FDoNotWriteIfZero;
}

QString TVATReturnBoxValues::GetBoxValueAsString(const QString& BoxName) const {
  const int at = IndexOf(BoxName.toLower());
  if (at < 0) throw IndexError(at);
  const TBox& box = *BoxValueListing[at].second;
  if (IsBlank(box)) return QString();
  // Fifteen significant digits keep binary noise out of the text. The layout uses the present
  // FDecimals: an amount stored as 1.25 reads "1,2" after SetDecimalCount(1), while GetBoxValue
  // still returns 1.25.
  QString text = QString::number(box.bvBoxValue, 'g', 15);
  CheckLayoutAmount(text, FDecimals, FShowThousandSeparator);
  return text;
}

QString TVATReturnBoxValues::GetBoxValueAsString(int BoxIndex) const {
  return GetBoxValueAsString(BoxNameOfIndex(BoxIndex));
}

QString TVATReturnBoxValues::GetBoxStringValue(const QString& BoxName) const {
  const int at = IndexOf(BoxName.toLower());
  return at < 0 ? QString() : BoxValueListing[at].second->bvBoxStringValue;
}

double TVATReturnBoxValues::GetBoxValueByIndexInList(int ListIndex) const {
  if (ListIndex < 0) throw IndexError(ListIndex);
  if (ListIndex >= BoxCount()) throw Exception(QStringLiteral("List index GetBoxValueByIndexInList out of range."));
  return BoxValueListing[ListIndex].second->bvBoxValue;
}

bool TVATReturnBoxValues::HasValue(const QString& BoxName) const { return IndexOf(BoxName.toLower()) >= 0; }

std::shared_ptr<TBox> TVATReturnBoxValues::GetBox(int Index) const {
  if (Index < 0) throw IndexError(Index);
  if (Index >= BoxCount()) return nullptr;
  return BoxValueListing[Index].second;
}

QString TVATReturnBoxValues::GetNameValueString(int ListIndex) const {
  if (ListIndex < 0 || ListIndex >= BoxCount()) throw IndexError(ListIndex);
  const QString& name = BoxValueListing[ListIndex].first;
  return name + u'=' + GetBoxValueAsString(name);
}

void TVATReturnBoxValues::AddBoxValueDate(QStringList& aStringList) const {
  // Writes the stored amount without blanking, grouping or FDecimals: 1234.5 gives 1234.500000 and
  // a zero box 0.000000.
  for (const auto& [name, box] : BoxValueListing)
    aStringList << box->bvBoxName + u'=' + QString::asprintf("%.6f", box->bvBoxValue);
}

void TVATReturnBoxValues::ForceSortListing() {
  // The order follows the user's locale and can differ between systems. Names that compare equal
  // keep their relative order.
  std::stable_sort(BoxValueListing.begin(), BoxValueListing.end(), [](const auto& a, const auto& b) {
    return QString::localeAwareCompare(a.first.toLower(), b.first.toLower()) < 0;
  });
}

int TVATReturnBoxValues::ShowErrorLog(bool AdvancedMode, bool ChoiceToContinue) {
  const QString details = ErrorLog.join(u'\n');
  TMessageDialogRequest request;
  request.Caption = QStringLiteral("Box value validation...");
  request.DlgType = mtInformation;
  if (AdvancedMode) {
    request.Text = QStringLiteral("These are the conclusions of the box value checking:");
    request.Details = details;
    if (ChoiceToContinue) {
      request.Text += QStringLiteral("\n\r[continuing may result in a return with mistakes in it]");
      request.Buttons = ButtonSet({mbNo, mbYes});
      request.ButtonCaptions = {QStringLiteral("Stop"), QStringLiteral("Continue")};
      // Stopping is the default answer. The button pair is No and Yes here but Abort and OK in the
      // plain mode, so the caller must read the result by the mode it asked for.
      request.DefaultButton = mbNo;
      return ShowMessageDialog(request);
    }
    request.ButtonCaptions = {QStringLiteral("OK")};
    ShowMessageDialog(request);
    return -1;
  }
  request.Text = details;
  if (ChoiceToContinue) {
    request.Buttons = ButtonSet({mbAbort, mbOK});
    request.ButtonCaptions = {QStringLiteral("Stop"), QStringLiteral("Continue")};
    request.DefaultButton = mbAbort;
    return ShowMessageDialog(request);
  }
  ShowMessageDialog(request);
  return -1;
}

void TVATReturnBoxValues::CheckLayoutAmount(QString& Amount, int Decimals, bool ShowThousandSeparator) {
  if (Amount.isEmpty()) return;
  // Slashes, backslashes and blanks group digits and are no part of the amount.
  QString text = WithoutGroupingMarks(Amount);
  try {
    // Adding 0.0 turns negative zero into plain zero; without it -0.001 with 2 decimals would come
    // out as "-0,00". If an Exception is raised, text keeps the ungrouped input and is laid out as
    // it stands.
    const double value = RoundAmount(StrToFloatLenient(text), Decimals) + 0.0;
    text = QString::number(value, 'g', 15);
  } catch (const Exception&) {
  }
  const qsizetype dot = text.indexOf(u'.');
  const qsizetype comma = text.indexOf(u',');
  if (dot < 0 && comma < 0) {
    text += QString(Decimals, u'0');
  } else {
    // The rightmost separator is the decimal one; an absent one is -1 and loses. "1234.5" with 2
    // decimals gets one "0", becomes "123450" without its separator and is split below into "1234"
    // and "50".
    const qsizetype p = std::max(dot, comma);
    const qsizetype following = text.size() - p - 1;
    if (following < Decimals) text += QString(Decimals - following, u'0');
    text.remove(u'.');
    text.remove(u',');
  }
  const QString decimals = Decimals > 0 ? text.right(Decimals) : QString();
  QString whole = text.left(text.size() - Decimals);
  if (whole.isEmpty() || whole == QLatin1String("-")) whole += u'0';
  if (ShowThousandSeparator) whole = GroupThousands(whole);
  Amount = Decimals > 0 ? whole + u',' + decimals : whole;
}

void TVATReturnBoxValues::CheckLayoutAmountInt64(QString& Amount, bool ShowThousandSeparator) {
  if (Amount.isEmpty()) return;
  QString text = WithoutGroupingMarks(Amount);
  // A whole number has no decimal separator: "." and "," in it are taken for grouping marks.
  text.remove(u'.');
  // Digits behind a decimal separator are joined on as well: "1234.5" ends as "12.345" when
  // grouped, so amounts with decimals belong in CheckLayoutAmount.
  text.remove(u',');
  if (ShowThousandSeparator) text = GroupThousands(text);
  Amount = text;
}
