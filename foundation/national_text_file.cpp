#include "foundation/national_text_file.h"

#include "foundation/log.h"
#include "foundation/reporting_settings.h"
#include "platform/exception.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <unordered_map>

// The byte of every character of a single-byte code page, read from the code page's decoder.
class TSingleByteCodePage {
 public:
  // nullptr when the code page is not single-byte (UTF-8, the East Asian code pages).
  static std::shared_ptr<const TSingleByteCodePage> Build(const QString& Name) {
    const QByteArray name = Name.toLatin1();
    std::array<QString, 256> singles;
    QByteArray all(256, '\0');
    int assignedHigh = 0;
    for (int b = 0; b < 256; ++b) {
      all[b] = static_cast<char>(b);
      QStringDecoder decoder(name.constData());
      singles[static_cast<std::size_t>(b)] = decoder.decode(QByteArray(1, static_cast<char>(b)));
      const QString& c = singles[static_cast<std::size_t>(b)];
      if (c.size() != 1) return nullptr;
      if (b < 0x80 && c[0].unicode() != b) return nullptr;
      if (b >= 0x80 && c[0] != QChar::ReplacementCharacter) ++assignedHigh;
    }
    QStringDecoder whole(name.constData());
    const QString decoded = whole.decode(all);
    if (decoded.size() != 256 || assignedHigh < 64) return nullptr;
    auto table = std::make_shared<TSingleByteCodePage>();
    for (int b = 0; b < 256; ++b) {
      const QChar c = singles[static_cast<std::size_t>(b)][0];
      if (decoded[b] != c) return nullptr;
      if (c != QChar::ReplacementCharacter) table->bytes_.emplace(c.unicode(), static_cast<char>(b));
    }
    return table;
  }

  bool Find(char16_t c, char& byte) const {
    const auto it = bytes_.find(c);
    if (it == bytes_.end()) return false;
    byte = it->second;
    return true;
  }

 private:
  std::unordered_map<char16_t, char> bytes_;
};

namespace {

const QString kSettingName = QStringLiteral("National File Code Pages");

TCountry CountryOfRegion(TCountry Country) {
  const QString code = CountryToCode(Country);
  return code.size() > 2 ? CodeToCountry(code.left(2)) : Country;
}

bool KnownCodePage(const QString& Name) {
  if (Name.isEmpty()) return false;
  const QByteArray name = Name.toLatin1();
  return QStringEncoder(name.constData()).isValid();
}

// The base letter of a letter without a canonical decomposition, as the letters with a stroke.
QChar StrokeBase(QChar c) {
  switch (c.unicode()) {
    case 0x0110: return u'D';  // Đ
    case 0x0111: return u'd';
    case 0x0126: return u'H';  // Ħ
    case 0x0127: return u'h';
    case 0x0131: return u'i';  // dotless i
    case 0x0141: return u'L';  // Ł
    case 0x0142: return u'l';
    case 0x0166: return u'T';  // Ŧ
    case 0x0167: return u't';
    case 0x00D8: return u'O';  // Ø
    case 0x00F8: return u'o';
    case 0x0180: return u'b';  // ƀ
    case 0x01E4: return u'G';  // Ǥ
    case 0x01E5: return u'g';
    default: return QChar();
  }
}

// The base letter of c: the first character of its canonical decomposition, or the letter under a
// stroke; a null character when it has none.
QChar BaseLetter(QChar c) {
  const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
  if (!decomposed.isEmpty() && decomposed[0] != c) return decomposed[0];
  return StrokeBase(c);
}

std::shared_ptr<const TSingleByteCodePage> TableOf(const QString& CodePage) {
  static std::unordered_map<QString, std::shared_ptr<const TSingleByteCodePage>> tables;
  const QString key = CodePage.toLower();
  const auto it = tables.find(key);
  if (it != tables.end()) return it->second;
  auto table = TSingleByteCodePage::Build(CodePage);
  tables.insert_or_assign(key, table);
  return table;
}

}  // namespace

const char* CountryAnsiCodePage(TCountry Country) {
  switch (CountryOfRegion(Country)) {
    case laCZ: case laSK: case laHU: case laPL: case laSI: case laHR: case laRO:
      return "windows-1250";
    case laEE: case laLV: case laLT:
      return "windows-1257";
    case laGR: case laCY:
      return "windows-1253";
    case laBG:
      return "windows-1251";
    default:
      return "windows-1252";
  }
}

QString NationalFileCodePage(TCountry Country) {
  const TCountry country = CountryOfRegion(Country);
  QString own, ofCountry;
  const QStringList pieces = ReadGlobalReportingSetting(rsNationalFileCodePages).split(u';');
  for (const QString& raw : pieces) {
    const QString piece = raw.trimmed();
    if (piece.isEmpty()) continue;
    const qsizetype equals = piece.indexOf(u'=');
    const QString code = piece.left(equals).trimmed();
    const QString name = piece.mid(equals + 1).trimmed();
    if (equals < 0 || code.isEmpty() || name.isEmpty()) {
      throw Exception(QStringLiteral("The setting \"%1\" cannot be read: \"%2\" is not a country code, \"=\" and a code "
                                     "page name.")
                          .arg(kSettingName, piece));
    }
    const TCountry named = CodeToCountry(code.toUpper());
    if (named == laNoCountry)
      throw Exception(QStringLiteral("The setting \"%1\" names the country \"%2\", which is not known.").arg(kSettingName, code));
    if (named == Country) own = name;
    if (named == country) ofCountry = name;
  }
  const QString chosen = !own.isEmpty() ? own : ofCountry;
  if (chosen.isEmpty()) return QString::fromLatin1(CountryAnsiCodePage(Country));
  if (!KnownCodePage(chosen)) {
    throw Exception(QStringLiteral("The code page \"%1\" that the setting \"%2\" names for %3 is not known.")
                        .arg(chosen, kSettingName, CountryToCode(Country)));
  }
  return chosen;
}

TNationalFileEncoder::TNationalFileEncoder(const QString& CodePage, bool) : FCodePage(CodePage) {
  if (!KnownCodePage(CodePage)) throw Exception(QStringLiteral("Unknown code page %1").arg(CodePage));
  FTable = TableOf(CodePage);
}

TNationalFileEncoder::TNationalFileEncoder(TCountry Country) : TNationalFileEncoder(NationalFileCodePage(Country), true) {}

TNationalFileEncoder TNationalFileEncoder::ForCodePage(const QString& CodePage) { return TNationalFileEncoder(CodePage, true); }

QByteArray TNationalFileEncoder::Encode(const QString& Text) {
  if (!FTable) return EncodeMultiByte(Text);
  char16_t high = 0;
  for (const QChar c : Text) high |= c.unicode();
  if (high < 0x80) return Text.toLatin1();  // ASCII, the same in every single-byte code page
  QByteArray bytes;
  bytes.reserve(Text.size());
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const QChar c = Text[i];
    char byte = 0;
    if (c.unicode() < 0x80) {
      bytes.append(static_cast<char>(c.unicode()));
      continue;
    }
    if (c.isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
      ++i;  // beyond every single-byte code page
      byte = '?';
    } else if (FTable->Find(c.unicode(), byte)) {
      bytes.append(byte);
      continue;
    } else {
      const QChar base = BaseLetter(c);
      if (base.isNull()) {
        byte = '?';
      } else if (base.unicode() < 0x80) {
        byte = static_cast<char>(base.unicode());
      } else if (!FTable->Find(base.unicode(), byte)) {
        byte = '?';
      }
    }
    bytes.append(byte);
    ++FReplaced;
  }
  return bytes;
}

QByteArray TNationalFileEncoder::EncodeMultiByte(const QString& Text) {
  const QByteArray name = FCodePage.toLatin1();
  QStringEncoder whole(name.constData());
  QByteArray bytes = whole.encode(Text);
  if (!whole.hasError()) return bytes;
  // Character by character: the character, else its base letter, else "?".
  bytes.clear();
  auto encodeOne = [&name](QStringView text, QByteArray& out) {
    QStringEncoder one(name.constData());
    out = one.encode(text);
    return !one.hasError();
  };
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const qsizetype length = Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate() ? 2 : 1;
    QByteArray out;
    if (encodeOne(QStringView(Text).mid(i, length), out)) {
      bytes += out;
    } else {
      const QChar base = length == 1 ? BaseLetter(Text[i]) : QChar();
      const QString baseText = base.isNull() ? QString() : QString(base);
      bytes += !base.isNull() && encodeOne(baseText, out) ? out : QByteArray("?");
      ++FReplaced;
    }
    i += length - 1;
  }
  return bytes;
}

QByteArray TNationalFileEncoder::EncodeLines(const QStringList& Lines) {
  QByteArray bytes;
  qsizetype size = 0;
  for (const QString& line : Lines) size += line.size() + 2;
  bytes.reserve(size);
  for (const QString& line : Lines) {
    bytes += Encode(line);
    bytes += "\r\n";
  }
  return bytes;
}

void TNationalFileEncoder::LogWrittenFile(const QString& FileName) const {
  QString text = QStringLiteral("Saved \"%1\" in %2").arg(FileName, FCodePage);
  if (FReplaced == 1) {
    text += QStringLiteral("; 1 character that code page lacks was written as its base letter or \"?\"");
  } else if (FReplaced > 1) {
    text += QStringLiteral("; %1 characters that code page lacks were written as their base letters or \"?\"").arg(FReplaced);
  }
  LogMessage(text);
}
