#pragma once
// The translation file: one record per line holding the texts of a form's component (or a
// numbered text of the block "Strings") in twelve language columns. Reading and writing single
// records, finding a form's block, and copying the file without one form's block.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <array>
#include <memory>
#include <vector>

// One record of the translation file.
class TVertaling {
 public:
  static constexpr int kColumnCount = 12;

  QString NaamForm;        // the form, or "Strings" for a numbered text
  QString NaamComponent;   // the component, the form's own name, or the text's number
  QString TypeVertaling;   // "Caption", "Hint" or "Item"
  // The text per language column; column 1 is the text as designed, column 3 English.
  std::array<QString, kColumnCount> Vertalingen;

  // 1-based access to the columns; a column outside 1..12 reads empty and is not written.
  QString Vertaling(int column) const;
  void SetVertaling(int column, const QString& text);
};

// A list that owns the objects it holds.
template <typename T>
class TAdvList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  T* Item(int index) const { return items_.at(static_cast<std::size_t>(index)).get(); }
  void Add(std::unique_ptr<T> item) { items_.push_back(std::move(item)); }
  // Frees the object at the position and removes the entry.
  void DeleteItem(int index) {
    items_.erase(items_.begin() + index);
    items_.shrink_to_fit();
  }
  // Frees the object and removes its entry; the entry's former position, or -1.
  int RemoveItem(const T* item) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].get() == item) {
        DeleteItem(static_cast<int>(i));
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  // Frees and removes all objects, from the last to the first.
  void RemoveAllItems() {
    while (!items_.empty()) items_.pop_back();
    items_.shrink_to_fit();
  }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

using TVertalingList = TAdvList<TVertaling>;

// The translation file opened as a text file in the system's code page. Reading works on the
// whole file loaded at Reset; what is written goes to the file whole at Close, which replaces the
// file only once every byte is on the disk (what is not closed is not written). Failures to open,
// write or close raise an Exception.
class TTranslationTextFile {
 public:
  explicit TTranslationTextFile(QString fileName);
  ~TTranslationTextFile();
  TTranslationTextFile(const TTranslationTextFile&) = delete;
  TTranslationTextFile& operator=(const TTranslationTextFile&) = delete;

  const QString& FileName() const { return fileName_; }
  void Reset();    // (re)open for reading from the start
  void Rewrite();  // create or empty the file for writing
  void Append();   // open for writing at the end
  void Close();
  bool IsOpenForReading() const { return reading_; }

  // True when nothing but line feeds is left to read.
  bool Eof();
  // The next byte; false at the end of the file.
  bool ReadByte(char& c);
  // Skips to the start of the next line (CR, LF or CR LF).
  void SkipLine();
  void Write(const QByteArray& bytes);

 private:
  QString fileName_;
  QByteArray buffer_;
  qsizetype position_ = 0;
  bool reading_ = false;
  bool writing_ = false;
};

// Reads the next record; complete tells whether all fifteen fields were read. A read failure
// gives a record with empty names, counted as incomplete.
std::unique_ptr<TVertaling> ReadTranslationRecord(TTranslationTextFile& file, bool& complete);
std::unique_ptr<TVertaling> ReadTranslationRecordPlain(TTranslationTextFile& file);
// Writes the record in the full form, or in the sparse form that carries an incomplete record.
void WriteTranslationRecord(TTranslationTextFile& file, const TVertaling& record, bool full);
// Positions the file just after the first record of the form's block; lineNumber (1-based, or -1)
// is tried first. False when the form has no block.
bool FindFormBlock(TTranslationTextFile& file, int lineNumber, const QString& formName);
// Copies the file to "TaalStr.TMP" in its folder without the form's block; the block's records
// (its header excepted) are added to list. Nothing happens when the file does not exist.
void CopyTranslationFileExceptForm(const QString& fileName, TVertalingList& list, const QString& formName);

// The name of the temporary copy made beside the translation file.
inline constexpr char kTranslationTempFileName[] = "TaalStr.TMP";
