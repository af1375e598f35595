#include "foundation/translation_file.h"

#include "platform/exception.h"
#include "platform/save_file.h"
#include "platform/user_interface.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

constexpr char kTab = '\t';
constexpr char kCR = '\r';
constexpr char kLF = '\n';

QString Decode(const QByteArray& bytes) { return QString::fromLocal8Bit(bytes); }

// Columns 1 to 11: a quoted value loses its outer quotes, then every run of quotes becomes one.
QString UnquoteColumn(QString text) {
  if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"')) text = text.mid(1, text.size() - 2);
  while (text.contains(QStringLiteral("\"\""))) text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
  return text;
}

QString StarToEmpty(const QString& text) { return text == u"*" ? QString() : text; }

enum class TFieldEnd { Tab, Bar, CR, EndOfFile };

// Reads up to the next terminator; LF characters are dropped when skipLineFeeds is set.
TFieldEnd ReadField(TTranslationTextFile& file, QByteArray& field, bool stopAtBar, bool skipLineFeeds) {
  field.clear();
  char c;
  while (file.ReadByte(c)) {
    if (c == kTab) return TFieldEnd::Tab;
    if (c == kCR) return TFieldEnd::CR;
    if (stopAtBar && c == '|') return TFieldEnd::Bar;
    if (skipLineFeeds && c == kLF) continue;
    field.append(c);
  }
  return TFieldEnd::EndOfFile;
}

void ShowPlainMessage(const QString& text) {
  TMessageDialogRequest request;
  request.Text = text;
  request.DlgType = mtCustom;
  ShowMessageDialog(request);
}

}  // namespace

QString TVertaling::Vertaling(int column) const {
  if (column < 1 || column > kColumnCount) return QString();
  return Vertalingen[static_cast<std::size_t>(column - 1)];
}

void TVertaling::SetVertaling(int column, const QString& text) {
  if (column < 1 || column > kColumnCount) return;
  Vertalingen[static_cast<std::size_t>(column - 1)] = text;
}

TTranslationTextFile::TTranslationTextFile(QString fileName) : fileName_(std::move(fileName)) {}

TTranslationTextFile::~TTranslationTextFile() = default;

void TTranslationTextFile::Reset() {
  Close();
  QFile file(fileName_);
  if (!file.open(QIODevice::ReadOnly)) {
    throw Exception(QStringLiteral("Cannot open '%1' for reading: %2").arg(fileName_, file.errorString()));
  }
  buffer_ = file.readAll();
  position_ = 0;
  reading_ = true;
}

void TTranslationTextFile::Rewrite() {
  Close();
  writing_ = true;
}

void TTranslationTextFile::Append() {
  Close();
  QFile file(fileName_);
  if (file.exists()) {
    if (!file.open(QIODevice::ReadOnly)) {
      throw Exception(QStringLiteral("Cannot open '%1' for appending: %2").arg(fileName_, file.errorString()));
    }
    buffer_ = file.readAll();
  }
  writing_ = true;
}

void TTranslationTextFile::Close() {
  const bool writing = writing_;
  const QByteArray written = std::exchange(buffer_, QByteArray());
  reading_ = false;
  writing_ = false;
  position_ = 0;
  QString reason;
  if (writing && !SaveFileAtOnce(fileName_, written, reason))
    throw Exception(QStringLiteral("Cannot write '%1': %2").arg(fileName_, reason));
}

bool TTranslationTextFile::Eof() {
  if (!reading_) return true;
  while (position_ < buffer_.size() && buffer_.at(position_) == kLF) ++position_;
  return position_ >= buffer_.size();
}

bool TTranslationTextFile::ReadByte(char& c) {
  if (!reading_ || position_ >= buffer_.size()) return false;
  c = buffer_.at(position_++);
  return true;
}

void TTranslationTextFile::SkipLine() {
  char c;
  while (ReadByte(c)) {
    if (c == kLF) return;
    if (c == kCR) {
      if (position_ < buffer_.size() && buffer_.at(position_) == kLF) ++position_;
      return;
    }
  }
}

void TTranslationTextFile::Write(const QByteArray& bytes) {
  if (!writing_) throw Exception(QStringLiteral("Cannot write '%1'").arg(fileName_));
  buffer_ += bytes;
}

std::unique_ptr<TVertaling> ReadTranslationRecord(TTranslationTextFile& file, bool& complete) {
  auto record = std::make_unique<TVertaling>();
  complete = false;
  if (!file.IsOpenForReading()) return record;  // a read failure: empty, incomplete
  QByteArray field;
  TFieldEnd end = ReadField(file, field, true, true);
  record->NaamForm = Decode(field);
  if (end == TFieldEnd::CR || end == TFieldEnd::EndOfFile) return record;

  end = ReadField(file, field, false, false);
  record->NaamComponent = Decode(field);
  if (end != TFieldEnd::Tab) return record;
  end = ReadField(file, field, false, false);
  record->TypeVertaling = Decode(field);
  if (end != TFieldEnd::Tab) return record;

  for (int column = 1; column <= 11; ++column) {
    end = ReadField(file, field, false, false);
    record->SetVertaling(column, StarToEmpty(UnquoteColumn(Decode(field))));
    if (end != TFieldEnd::Tab) return record;
  }
  // Column 12 runs to the end of the line; a TAB inside it belongs to the text.
  field.clear();
  char c;
  while (file.ReadByte(c) && c != kCR) field.append(c);
  record->SetVertaling(12, StarToEmpty(Decode(field)));
  complete = true;
  return record;
}

std::unique_ptr<TVertaling> ReadTranslationRecordPlain(TTranslationTextFile& file) {
  bool complete = false;
  return ReadTranslationRecord(file, complete);
}

void WriteTranslationRecord(TTranslationTextFile& file, const TVertaling& record, bool full) {
  QByteArray line;
  if (full) {
    line += record.NaamForm.toLocal8Bit() + '|' + record.NaamComponent.toLocal8Bit() + kTab +
            record.TypeVertaling.toLocal8Bit() + kTab;
    for (int column = 1; column <= TVertaling::kColumnCount; ++column) {
      const QString text = record.Vertaling(column);
      line += text.isEmpty() ? QByteArray("*") : text.toLocal8Bit();
      line += column < TVertaling::kColumnCount ? kTab : kCR;
    }
  } else {
    line += record.NaamForm.toLocal8Bit() + kTab;
    if (!record.NaamComponent.isEmpty()) line += record.NaamComponent.toLocal8Bit() + kTab;
    if (!record.TypeVertaling.isEmpty()) line += record.TypeVertaling.toLocal8Bit() + kTab;
    for (int column = 1; column <= TVertaling::kColumnCount; ++column) {
      const QString text = record.Vertaling(column);
      if (text.isEmpty()) continue;
      line += text.toLocal8Bit();
      line += column < TVertaling::kColumnCount ? kTab : kCR;
    }
    line += kCR;
  }
  file.Write(line);
}

bool FindFormBlock(TTranslationTextFile& file, int lineNumber, const QString& formName) {
  try {
    if (lineNumber != -1) {
      file.Reset();
      for (int line = 1; line < lineNumber && !file.Eof(); ++line) file.SkipLine();
      if (ReadTranslationRecordPlain(file)->NaamForm == formName) return true;
    }
    file.Reset();
    while (!file.Eof()) {
      if (ReadTranslationRecordPlain(file)->NaamForm == formName) return true;
    }
    return false;
  } catch (const std::exception&) {
    ShowPlainMessage(QStringLiteral("Problem while trying to acces translationfile"));
    return false;
  }
}

void CopyTranslationFileExceptForm(const QString& fileName, TVertalingList& list, const QString& formName) {
  if (!QFileInfo::exists(fileName)) return;
  TTranslationTextFile source(fileName);
  TTranslationTextFile copy(QFileInfo(fileName).absolutePath() + u'/' + QLatin1String(kTranslationTempFileName));
  source.Reset();
  copy.Rewrite();
  while (!source.Eof()) {
    bool complete = false;
    std::unique_ptr<TVertaling> record = ReadTranslationRecord(source, complete);
    if (!complete) {
      WriteTranslationRecord(copy, *record, false);
    } else if (!record->NaamForm.isEmpty() && record->NaamForm != formName) {
      WriteTranslationRecord(copy, *record, true);
    } else if (record->NaamForm == formName && !record->NaamComponent.isEmpty()) {
      list.Add(std::move(record));
    }
  }
  source.Close();
  copy.Close();
}
