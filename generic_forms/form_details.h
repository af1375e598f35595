#pragma once
// The header of a generic-form template: the attributes of its Declaration element (which form it
// describes, which periods and return variants it serves, when it is valid and how its output is
// produced), the small collections in which it keeps its lists, the reader that builds it from a
// loaded template, and its own compact XML text form.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"
#include "generic_forms/generic_form_types.h"
#include "platform/xml_dom.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

enum TGenericFormDeclarationType : std::uint8_t {
  gfdtVATReturn, gfdtICListing, gfdtICListingCorrection, gfdtRefund, gfdtLocalListing, gfdtLocalListingReverseCharge,
  gfdtOfficialLedger, gfdtExtrastatFull, gfdtIntrastatFull, gfdtVATBook, gfdtRefund13
};
enum TGenericFormDeclarationPeriodicity : std::uint8_t { gfdpMonth, gfdpQuarter, gfdpYear, gfdpYear2, gfdpBiMonth, gfdpHalfYear };
enum TGenericFormVATReturnTypes : std::uint8_t { gfvrtNone, gfvrtNormal, gfvrtCorrection };
enum TGenericFormECListingReturnTypes : std::uint8_t { gfeclrtNone, gfeclrtSales, gfeclrtAcquisition, gfeclrtCombined };
enum TGenericFormLocalListingReturnTypes : std::uint8_t { gflllrtNone, gflllrtSales, gflllrtPurchases, gflllrtCombined };
enum TGenericFormOfficialLedgerReturnTypes : std::uint8_t { gfolrtNone, gfolrtSales, gfolrtPurchase };
enum TGenericFormRefundReturnTypes : std::uint8_t { gfrftNone, gfrftNormal, gfrftCorrection };
enum TGenericFormExtrastatReturnTypes : std::uint8_t { gfertNone, gfertSales, gfertAcquisition, gfertCorrection };
enum TGenericFormIntrastatReturnTypes : std::uint8_t { gfirtNone, gfirtSales, gfirtAcquisition, gfirtCorrection };

// Sets held in one byte, one bit per ordinal.
using TCorrectionFilters = std::uint8_t;
using TGenericFormDeclarationExtrastatReturnTypesCollection = std::uint8_t;
using TGenericFormDeclarationIntrastatReturnTypesCollection = std::uint8_t;
constexpr std::uint8_t SetBit(int ordinal) { return static_cast<std::uint8_t>(1u << ordinal); }

// An ordered collection of distinct members (Add ignores a member already held).
template <typename E>
class TGenericFormCollection {
 public:
  explicit TGenericFormCollection(const char* elementName) : elementName_(elementName) {}
  TGenericFormCollection(const TGenericFormCollection&) = delete;
  TGenericFormCollection& operator=(const TGenericFormCollection&) = delete;

  void Clear() { items_.clear(); }
  void Add(E member) {
    if (!Contains(member)) items_.push_back(member);
  }
  bool Contains(E member) const {
    for (E e : items_) {
      if (e == member) return true;
    }
    return false;
  }
  int Count() const { return static_cast<int>(items_.size()); }
  E GetItem(int Index) const { return items_.at(static_cast<std::size_t>(Index)); }
  void Assign(const TGenericFormCollection& Source) { items_ = Source.items_; }
  // One Item per member, holding its ordinal.
  QString Serialize() const;
  // Empties the collection, then one member per Item child; raises EConvertError for an Item that
  // is not the ordinal of a member.
  void Deserialize(const TDomNode& XMLNode, int MemberCount);
  // Appends a member without the repeat check (what a stored text holds).
  void Append(E member) { items_.push_back(member); }

 private:
  const char* elementName_;
  std::vector<E> items_;
};

class TGenericFormDeclarationTypeCollection : public TGenericFormCollection<TGenericFormDeclarationType> {
 public:
  TGenericFormDeclarationTypeCollection() : TGenericFormCollection("GenericFormDeclarationTypeCollection") {}
  // Clears, then reads the node's trimmed text; no node leaves the collection empty.
  void AddTypes(const TDomNode& TypesNode);
  // Clears, then the comma-separated type names ("VATReturn, ICListing"); a piece that names no
  // type adds gfdtVATReturn.
  void AddTypes(const QString& TypesText);
};
using TGenericFormDeclarationPeriodicityCollection = TGenericFormCollection<TGenericFormDeclarationPeriodicity>;
using TGenericFormDeclarationVATReturnTypesCollection = TGenericFormCollection<TGenericFormVATReturnTypes>;
using TGenericFormDeclarationECListingReturnTypesCollection = TGenericFormCollection<TGenericFormECListingReturnTypes>;
using TGenericFormDeclarationLocalListingReturnTypesCollection = TGenericFormCollection<TGenericFormLocalListingReturnTypes>;
using TGenericFormDeclarationOfficialLedgerReturnTypesCollection =
    TGenericFormCollection<TGenericFormOfficialLedgerReturnTypes>;
using TGenericFormDeclarationRefundReturnTypesCollection = TGenericFormCollection<TGenericFormRefundReturnTypes>;

// The text encoding that DefaultFileEncoding names.
enum class TFileEncoding { ASCII, ANSI, UTF8 };

class TFormXMLDetails {
 public:
  TFormXMLDetails();
  TFormXMLDetails(const TFormXMLDetails&) = delete;
  TFormXMLDetails& operator=(const TFormXMLDetails&) = delete;

  // Makes the header an independent copy of Source.
  void Assign(const TFormXMLDetails& Source);
  TFileEncoding GetFileEncodingToUse() const;

  // The compact text form: the root FormXMLDetails with its 25 elements.
  QString Serialize() const;
  // Reads every element of the text form found among the children of XmlNode.
  void DeSerialize(const TDomNode& XmlNode);
  static QString SerializeCorrectionFilters(TCorrectionFilters Value);
  static TCorrectionFilters DeSerializeCorrectionFilters(const TDomNode& XmlNode);
  static QString SerializeDeclarationExtrastatReturnTypes(TGenericFormDeclarationExtrastatReturnTypesCollection Value);
  static TGenericFormDeclarationExtrastatReturnTypesCollection DeSerializeDeclarationExtrastatReturnTypes(
      const TDomNode& XmlNode);
  static QString SerializeDeclarationIntrastatReturnTypes(TGenericFormDeclarationIntrastatReturnTypesCollection Value);
  static TGenericFormDeclarationIntrastatReturnTypesCollection DeSerializeDeclarationIntrastatReturnTypes(
      const TDomNode& XmlNode);
  static QString SerializeBackgroundImageLanguages(const QStringList& Value);
  static void DeSerializeBackgroundImageLanguages(const TDomNode& XmlNode, QStringList& aList);

  QString DeclarationLanguages;
  TCountry DeclarationCountry = laNoCountry;
  QString DeclarationFormName;
  TDateTime DeclarationValidFromDate = 0;
  TDateTime DeclarationValidUntilDate = 0;
  TGenericFormDeclarationPeriodicityCollection DeclarationPeriodicity{"GenericFormDeclarationPeriodicityCollection"};
  TGenericFormDeclarationTypeCollection DeclarationTypes;
  QString DeclarationFilename;
  TGenericFormOutputType DeclarationOutputType = gfotPDF;
  TCorrectionFilters DeclarationCorrectionFilter = 0;
  TGenericFormDeclarationECListingReturnTypesCollection DeclarationECListingReturnTypes{
      "GenericFormDeclarationECListingReturnTypesCollection"};
  TGenericFormDeclarationVATReturnTypesCollection DeclarationVATReturnTypes{
      "GenericFormDeclarationVATReturnTypesCollection"};
  QString ValidationFile;
  TGenericFormDeclarationOfficialLedgerReturnTypesCollection DeclarationOfficialLedgerReturnTypes{
      "GenericFormDeclarationOfficialLedgerReturnTypesCollection"};
  TGenericFormDeclarationRefundReturnTypesCollection DeclarationRefundReturnTypes{
      "GenericFormDeclarationRefundReturnTypesCollection"};
  TGenericFormDeclarationLocalListingReturnTypesCollection DeclarationLocalListingReturnTypes{
      "GenericFormDeclarationLocalListingReturnTypesCollection"};
  bool ManualProgramming = false;
  QString Default_File_Name;
  QString Default_File_Extension = QStringLiteral("pdf");
  QString Default_XML_Encoding = QStringLiteral("UTF-8");
  QString Default_File_Encoding = QStringLiteral("UTF8");
  TGenericFormDeclarationExtrastatReturnTypesCollection DeclarationExtrastatReturnTypes = 0;
  TGenericFormDeclarationIntrastatReturnTypesCollection DeclarationIntrastatReturnTypes = 0;
  QStringList BackgroundImageLanguages;
  TDateTime DateLastSaved = 0;
};

// A new header read from the template's Declaration element; null when the document has none.
std::unique_ptr<TFormXMLDetails> ReadFormXMLDetails(const TDomDocument& XmlDoc, const QString& aFileName);
// The output type the template declares; gfotNone when it cannot be read.
TGenericFormOutputType ReadDeclarationOutputType(const TDomDocument& XmlDoc);

// The value names of the header's enumerations, in ordinal order.
const QStringList& DeclarationTypeNames();
