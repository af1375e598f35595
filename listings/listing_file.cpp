#include "listings/listing_file.h"

#include "platform/exception.h"
#include "platform/shell_open.h"
#include "platform/user_interface.h"

#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// The byte of every character of a single-byte character set.
class TSingleByteTable {
 public:
  explicit TSingleByteTable(const char* name) {
    QStringDecoder decoder(name);
    for (int b = 0; b < 256; ++b) {
      const QString c = decoder.decode(QByteArray(1, static_cast<char>(b)));
      if (c.size() == 1 && c[0] != QChar::ReplacementCharacter) bytes_.insert(c[0].unicode(), static_cast<char>(b));
    }
  }

  bool Find(char16_t c, char& byte) const {
    const auto it = bytes_.constFind(c);
    if (it == bytes_.constEnd()) return false;
    byte = *it;
    return true;
  }

 private:
  QHash<char16_t, char> bytes_;
};

const TSingleByteTable& TableOf(TListingFileEncoding encoding) {
  static const TSingleByteTable windows1252("windows-1252");
  static const TSingleByteTable latin1("ISO-8859-1");
  return encoding == feISO8859_1 ? latin1 : windows1252;
}

char Fallback(const TSingleByteTable& table, QChar c) {
  const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
  char byte = '?';
  if (!decomposed.isEmpty() && decomposed[0] != c && table.Find(decomposed[0].unicode(), byte)) return byte;
  return '?';
}

}  // namespace

QByteArray EncodeListingText(const QString& Text, TListingFileEncoding Encoding) {
  if (Encoding == feUTF8) return Text.toUtf8();
  bool ascii = true;
  for (QChar c : Text) {
    if (c.unicode() >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) return Text.toLatin1();
  const TSingleByteTable& table = TableOf(Encoding);
  QByteArray bytes;
  bytes.reserve(Text.size());
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const QChar c = Text[i];
    if (c.unicode() < 0x80) {
      bytes.append(static_cast<char>(c.unicode()));
      continue;
    }
    if (c.isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) ++i;
    char byte = 0;
    bytes.append(table.Find(c.unicode(), byte) ? byte : Fallback(table, c));
  }
  return bytes;
}

QByteArray ListingFileBytes(const QStringList& Lines, TListingFileEncoding Encoding) {
  QByteArray bytes;
  qsizetype size = 0;
  for (const QString& line : Lines) size += line.size() + 2;
  bytes.reserve(size);
  for (const QString& line : Lines) {
    bytes += EncodeListingText(line, Encoding);
    bytes += "\r\n";
  }
  return bytes;
}

bool SaveListingFileBytes(const QByteArray& Bytes, const QString& FileName) {
  QSaveFile file(FileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(Bytes) != Bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool SaveListingTextFile(const QStringList& Lines, const QString& FileName, TListingFileEncoding Encoding) {
  return SaveListingFileBytes(ListingFileBytes(Lines, Encoding), FileName);
}

void SaveListingTextFileOrRaise(const QStringList& Lines, const QString& FileName, TListingFileEncoding Encoding) {
  if (!SaveListingTextFile(Lines, FileName, Encoding)) {
    throw Exception(QStringLiteral("Error saving the file: ") + FileName);
  }
}

QString HashEnclosed(const QString& Text) {
  QString text = Text;
  text.replace(QLatin1Char('#'), QLatin1Char(' '));
  return QLatin1Char('#') + text + QLatin1Char('#');
}

QString ListingFileTitle(const QString& FileName) {
  const QString name = QFileInfo(FileName).fileName();
  return name.left(name.size() - 4);
}

int OfferToOpenSavedFile(const QString& Caption, const QString& Text, const QString& FileName) {
  TMessageDialogRequest request;
  request.Caption = Caption;
  request.Text = Text;
  request.DlgType = mtConfirmation;
  request.Buttons = ButtonSet({mbYes, mbNo});
  request.DefaultButton = mbNo;
  const int result = ShowMessageDialog(request);
  if (result == mrYes) ShellOpen(FileName, QString(), false);
  return result;
}

void ShowListingMessage(const QString& Text) {
  TMessageDialogRequest request;
  request.Text = Text;
  request.DlgType = mtError;
  ShowMessageDialog(request);
}
