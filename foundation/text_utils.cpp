/*
 * Holds small text helpers that keep no state between calls: trimming, splitting, padding, GUID
 * and colour conversion, and reduction to plain ASCII. Some change the string passed to them, the
 * others leave it alone and return a new one. Two tables drive MakeASCIIFileName, one for
 * single-letter replacements and one for longer ones.
 */
#include "foundation/text_utils.h"

#include <utility>

#include "platform/connection_text.h"
#include "platform/exception.h"
#include "platform/guid.h"

// Cuts every character up to code 32 from both ends, control characters included. A non-breaking
// space stays, which sets this apart from QString::trimmed. For a text of blanks only, begin
// reaches end and the result is empty.
QString DelphiTrim(const QString& Text) {
  qsizetype begin = 0, end = Text.size();
  while (begin < end && Text[begin].unicode() <= 32) ++begin;
  while (end > begin && Text[end - 1].unicode() <= 32) --end;
  return Text.mid(begin, end - begin);
}

void RemoveChar(QString& S, QChar Ch) {
  S.remove(Ch);
  // A request to remove spaces covers the non-breaking space too, since it looks the same to the
  // user.
  if (Ch == QLatin1Char(' ')) S.remove(QChar(0xA0));
}

void ReplaceChar(QString& S, QChar OldCh, QChar NewCh) { S.replace(OldCh, NewCh); }

// Removes all occurrences and divides the lost length by the length of SubStr. They are counted
// without overlap: "aa" in "aaaa" gives (4 - 0) / 2 = 2. The check for an empty SubStr also
// prevents a division by zero.
int CountOccurrences(const QString& Text, const QString& SubStr) {
  if (Text.isEmpty() || SubStr.isEmpty()) return 0;
  QString rest = Text;
  rest.replace(SubStr, QString());
  return static_cast<int>((Text.size() - rest.size()) / SubStr.size());
}

// While Text holds the delimiter, the part before it is added (trimmed when TrimItems) and
// Text continues behind it; the rest is the last item, so a trailing delimiter gives a last
// empty item. DropEmpty then deletes every empty line of the whole list.
void SplitText(const QString& Text, QChar Delimiter, QStringList* List, bool TrimItems, bool DropEmpty) {
  // Without a list there is nothing to do. A given list is extended, not cleared, so items from
  // earlier calls stay in front.
  if (!List) return;
  QString rest = Text;
  qsizetype at;
  while ((at = rest.indexOf(Delimiter)) >= 0) {
    const QString item = rest.left(at);
    List->append(TrimItems ? DelphiTrim(item) : item);
    rest = rest.mid(at + 1);
  }
  List->append(TrimItems ? DelphiTrim(rest) : rest);
  // Goes from the end to the start, so a removal does not shift the items still to be checked.
  if (DropEmpty)
    for (qsizetype i = List->size() - 1; i >= 0; --i)
      if (List->at(i).isEmpty()) List->removeAt(i);
}

// Gives exactly Width characters, cutting from the left when the text is too long: with width 3,
// "7" becomes "007" and "12345" becomes "345". A negative width counts as 0 and gives an empty
// text.
QString PadLeftZeros(const QString& Text, int Width) {
  if (Text.size() < Width) return QString(Width - Text.size(), QLatin1Char('0')) + Text;
  if (Text.size() > Width) return Text.right(Width < 0 ? 0 : Width);
  return Text;
}

// The counterpart for left-aligned fields keeps the start of a long text: "12345" with width 3
// becomes "123".
QString PadRightSpaces(const QString& Text, int Width) {
  if (Text.size() < Width) return Text + QString(Width - Text.size(), QLatin1Char(' '));
  if (Text.size() > Width) return Text.left(Width < 0 ? 0 : Width);
  return Text;
}

void AddTrailingBackslash(QString& Path) {
  // An empty path stays empty, because a backslash alone would mean the root of the current drive
  // on Windows.
  if (!Path.isEmpty() && !Path.endsWith(QLatin1Char('\\'))) Path += QLatin1Char('\\');
}

QString MaskConnectionStringPassword(const QString& ConnectionString) { return MaskedConnectionText(ConnectionString); }

QString NewGUIDText(bool StripBraces, bool StripDashes) {
  static const QString zero = QStringLiteral("{00000000-0000-0000-0000-000000000000}");
  QString text;
  // Draws again in the unlikely case of the all-zero GUID, so the result cannot be mistaken for
  // "no GUID". If none can be created the function returns an empty text, which callers must
  // expect.
  do {
    QUuid guid;
    if (!CreateGuid(guid)) return QString();
    text = GuidToRegistryText(guid);
  } while (text == zero);
  if (StripBraces) {
    text.remove(QLatin1Char('{'));
    text.remove(QLatin1Char('}'));
  }
  if (StripDashes) text.remove(QLatin1Char('-'));
  return text;
}

QString MonthAbbreviation(int Month) {
  static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Keeps the index below within the twelve names; month 0 or 13 gives an empty text.
  if (Month < 1 || Month > 12) return QString();
  return QString::fromLatin1(names[Month - 1]);
}

// Puts red in the lowest byte and blue in the highest: "#FF8000" gives 255 + 128 * 256 + 0 =
// 33023. A text of another length or without "#" gives 0, the same value as black, while wrong hex
// digits raise EConvertError.
int HTMLColorToColor(const QString& Text) {
  if (Text.size() != 7 || Text[0] != QLatin1Char('#')) return 0;
  int parts[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const QString pair = Text.mid(1 + 2 * i, 2);
    bool ok = false;
    parts[i] = pair.toInt(&ok, 16);
    // toInt also accepts signs and surrounding blanks, so a pair such as "+F" or " 1" would pass
    // without these extra checks.
    if (!ok || pair.contains(QLatin1Char('+')) || pair.contains(QLatin1Char('-')) || pair.contains(QLatin1Char(' ')))
      throw EConvertError(QStringLiteral("'$%1' is not a valid integer value").arg(pair));
  }
  return parts[0] + parts[1] * 256 + parts[2] * 65536;
}

QString FoldC1CharsToASCII(const QString& Text) {
  // The look-alike of each code from 128 to 159, by its distance from 128.
  static const char* const kLookAlikes[32] = {" ", " ",   "'", "f",  "\"", "...", "+", "++",  // 128 to 135
                                              "1", "/00", "S", "<",  "oe", " ",   " ", " ",   // 136 to 143
                                              " ", "'",   "'", "\"", "\"", ".",   "-", "-",   // 144 to 151
                                              "1", "T",   "S", ">",  "oe", " ",   " ", "Y"};  // 152 to 159
  QString result;
  // Only a first estimate, as one character can grow into three; the string extends itself when
  // needed.
  result.reserve(Text.size());
  for (const QChar c : Text) {
    const char16_t code = c.unicode();
    // The test keeps the table index between 0 and 31: code 133 takes entry 5, "...". Other
    // characters are copied unchanged.
    if (code >= 128 && code <= 159)
      result += QLatin1String(kLookAlikes[code - 128]);
    else
      result += c;
  }
  return result;
}

namespace {
// Source character and its single-letter replacement, in the order applied.
const std::pair<char16_t, char16_t> kFoldTable[] = {
    {u'À', u'A'}, {u'Á', u'A'}, {u'Â', u'A'}, {u'Ã', u'A'}, {u'Ä', u'A'}, {u'Å', u'A'}, {u'Ç', u'C'}, {u'È', u'E'},
    {u'É', u'E'}, {u'Ê', u'E'}, {u'Ë', u'E'}, {u'Ì', u'I'}, {u'Í', u'I'}, {u'Î', u'I'}, {u'Ï', u'I'}, {u'Ñ', u'N'},
    {u'Ò', u'O'}, {u'Ó', u'O'}, {u'Ô', u'O'}, {u'Õ', u'O'}, {u'Ö', u'O'}, {u'Ø', u'O'}, {u'Ù', u'U'}, {u'Ú', u'U'},
    {u'Û', u'U'}, {u'Ü', u'U'}, {u'Ý', u'Y'}, {u'à', u'a'}, {u'á', u'a'}, {u'â', u'a'}, {u'ã', u'a'}, {u'ä', u'a'},
    {u'å', u'a'}, {u'ç', u'c'}, {u'è', u'e'}, {u'é', u'e'}, {u'ê', u'e'}, {u'ë', u'e'}, {u'ì', u'i'}, {u'í', u'i'},
    {u'î', u'i'}, {u'ï', u'i'}, {u'ñ', u'n'}, {u'ò', u'o'}, {u'ó', u'o'}, {u'ô', u'o'}, {u'õ', u'o'}, {u'ö', u'o'},
    {u'ø', u'o'}, {u'ù', u'u'}, {u'ú', u'u'}, {u'û', u'u'}, {u'ü', u'u'}, {u'ý', u'y'}, {u'ÿ', u'y'}, {u'€', u'E'},
    {0x81, u' '}, {u'ƒ', u'f'}, {u'Š', u'S'}, {u'Ž', u'Z'}, {u'š', u's'}, {u'ž', u'z'}, {u'Ÿ', u'Y'}, {u'–', u'-'},
    {u'—', u'-'}, {u'¢', u'c'}, {u'©', u'C'}, {u'ª', u'a'}, {u'®', u'R'}, {u'²', u'2'}, {u'³', u'3'}, {u'µ', u'u'},
    {u'·', u'.'}, {u'¹', u'1'}, {u'º', u'0'}, {u'×', u'x'}};
// Catches a pair lost or added by accident while the table is edited; a deliberate change must
// adapt the number.
static_assert(std::size(kFoldTable) == 76);

// These characters need more than one letter, so they are replaced by strings and may lengthen the
// name.
const std::pair<char16_t, const char*> kExpandTable[] = {{u'Œ', "OE"},  {u'™', "TM"},    {u'œ', "oe"}, {u'Æ', "AE"},
                                                         {u'Ð', "ETH"}, {u'Þ', "THORN"}, {u'ß', "ss"}, {u'æ', "ae"},
                                                         {u'ð', "eth"}, {u'þ', "thorn"}};
}  // namespace

// The order matters: accented letters are converted first and only then is the remainder above 127
// dropped, otherwise they would be lost. Without replacement "Æ?é" becomes "Æé", then "Æe" and
// finally "AEe". The result can be empty when nothing usable remains.
QString MakeASCIIFileName(const QString& Text, bool ReplaceInvalid, QChar ReplaceBy) {
  if (Text.isEmpty()) return QString();
  QString s = Text;
  // ReplaceBy goes through the later steps as well, so a replacement above 127 is itself converted
  // or dropped.
  for (QChar c : QStringLiteral("\"*/:<>?\\|")) {
    if (ReplaceInvalid)
      s.replace(c, ReplaceBy);
    else
      s.remove(c);
  }
  // Control characters are removed even when ReplaceInvalid is set; they never become ReplaceBy.
  for (qsizetype i = s.size() - 1; i >= 0; --i)
    if (s[i].unicode() < 32) s.remove(i, 1);
  for (const auto& [from, to] : kFoldTable) s.replace(QChar(from), QChar(to));
  for (const auto& [from, to] : kExpandTable) s.replace(QChar(from), QString::fromLatin1(to));
  for (qsizetype i = s.size() - 1; i >= 0; --i)
    if (s[i].unicode() > 127) s.remove(i, 1);
  return s;
}
