#pragma once
// What a decision made from the warehouse's contents concerns: a kind ("invoice", "company") and
// the values it is decided on. A text value names what the warehouse compares it with (an invoice
// number is looked for among the stored documents and the error log), so that two identities that
// the database's own comparison takes for one (letter case, accents, trailing blanks, the
// equivalences of the column's collation) are known as one; a value compared exactly (a number, a
// day) is kept as it is.

#include <QString>

#include <compare>
#include <utility>
#include <vector>

// The texts of the warehouse that decisions are made on, each with the columns it is compared
// with.
enum TLockedText {
  ltInvoiceNumber,          // [Invoice Properties].[Invoice Number] and [Error Log].[Invoice Number]
  ltSupplierInvoiceNumber,  // [Invoice Properties].SupplierInvoiceNumber
  ltCompanyCode,            // Companies.Code
  ltIntrastatNumber,        // IntrastatToVATReference.IntrastatNumber
  ltIntrastatVATNumber,     // IntrastatToVATReference.VATNumber
};

struct TLockedColumn {
  const char* Table;   // as the statements of this program name it, without brackets
  const char* Column;
  // The table of lock texts whose rows stand for the texts compared with the column (see
  // warehouse/schema/warehouse_locks.h), named as Table is.
  const char* LockTable;
  // Whether the decisions write the texts they compare with the column as national literals.
  bool Unicode;
};

// The columns a text is compared with.
std::vector<TLockedColumn> LockedColumnsOf(TLockedText Text);
// Every column of every text, each once.
std::vector<TLockedColumn> AllLockedColumns();

class TLockIdentity {
 public:
  struct TPart {
    bool IsText = false;
    TLockedText Text = ltInvoiceNumber;  // where IsText
    QString Value;
    bool operator==(const TPart&) const = default;
    auto operator<=>(const TPart& Other) const {
      if (IsText != Other.IsText) return IsText <=> Other.IsText;
      if (Text != Other.Text) return static_cast<int>(Text) <=> static_cast<int>(Other.Text);
      return Value.compare(Other.Value) <=> 0;
    }
  };

  explicit TLockIdentity(QString Kind = QString()) : kind_(std::move(Kind)) {}
  // A text that the warehouse compares as the columns of Text compare it.
  TLockIdentity& AddText(TLockedText Text, const QString& Value) {
    parts_.push_back({true, Text, Value});
    return *this;
  }
  // A value compared exactly.
  TLockIdentity& AddExact(const QString& Value) {
    parts_.push_back({false, ltInvoiceNumber, Value});
    return *this;
  }

  const QString& Kind() const { return kind_; }
  const std::vector<TPart>& Parts() const { return parts_; }
  // "invoice 4711", for messages and tests.
  QString Text() const;

  bool operator==(const TLockIdentity&) const = default;
  bool operator<(const TLockIdentity& Other) const {
    if (const int c = kind_.compare(Other.kind_); c != 0) return c < 0;
    return parts_ < Other.parts_;
  }

 private:
  QString kind_;
  std::vector<TPart> parts_;
};

// The identity of what decides on the copies of an invoice number, whatever their reporter: the
// stores of its documents, the rows that record their refusals, its delete tasks and the trimming
// of the numbers that earlier versions stored with blanks take turns on it.
TLockIdentity InvoiceIdentity(const QString& InvoiceNumber);
