#pragma once
// The working state of one national Intrastat XML message: the caller's values, the lines of the
// flow and which of them are written, the sums, the official goods descriptions, and the element
// tree the country's branch builds (escaped and encoded by the DOM when it is serialised).

#include "foundation/language.h"
#include "intrastat/lines/intrastat_reference_data.h"
#include "intrastat/returns/intrastat_return.h"
#include "platform/xml_dom.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

using TXMLAttributes = QList<QPair<QString, QString>>;

// The XML Schema instance namespace and the namespaces and schema locations of the national
// messages.
inline const QString kXMLSchemaInstance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
inline const QString kSlovenianSchemaLocation = QStringLiteral("http://intrastat-surs.gov.si/xml/schema/INSTAT62-SI.xsd");
inline const QString kRomanianNamespace = QStringLiteral("http://www.intrastat.ro/xml/InsSchema");
inline const QString kPolishSchemaLocation = QStringLiteral("ISTw1r1.xsd");
inline const QString kCypriotNamespace = QStringLiteral("urn:cy:mof:intrastat:declarations");
// What the messages name as the software that made them.
inline const QString kSoftwareUsed = QStringLiteral("Zarn Reporting");
inline const QString kSoftwareProduct = QStringLiteral("Zarn Reporting - www.quenlo.example");

// Which lines a message writes.
enum class TLineSelection {
  NonNegative,    // commercial value, statistical value and mass not below zero
  PositiveValue,  // as NonNegative, and a commercial value above zero
  All
};

class TNationalXMLWriter {
 public:
  TNationalXMLWriter(TIntrastatReturn& Return, TCountry Country, const QStringList* AdditionalData,
                     TIntrastatReportType ReturnType, double& SumNegativeValues, double& SumPositiveValues);

  // The trimmed value of the caller's control; empty when there is none.
  QString Value(const char* Name) const;
  // The day serial of a date picker; a missing or unreadable value raises.
  TDateTime PickerDate(const char* Name) const;
  bool IsDispatch() const { return FReturnType == it_Sales; }
  bool IsPurchase() const { return FReturnType == it_Purchase; }
  TIntrastatReportType ReturnType() const { return FReturnType; }
  TIntrastatReturn& Return() const { return FReturn; }
  TDateTime StartDate() const { return FReturn.StartDate(); }
  TDateTime Now() const { return FReturn.CurrentDateTime(); }

  // The lines of the flow the selection writes, in list order; the sums take every line.
  std::vector<TIntrastatLine*> WrittenLines(TLineSelection Selection);
  int NumberOfLines() const { return static_cast<int>(FLines.size()); }
  // The line's description; when it is empty, the official one in the language (cut to 250
  // characters and "..."), stored into the line when Store.
  QString Description(TIntrastatLine& Line, TTaal Language, bool Store);

  // Building: Open adds an element below the current one (the first becomes the root) and makes
  // it current; Close goes back to its parent.
  void Open(const QString& Tag, const TXMLAttributes& Attributes = {});
  TDomNode Element(const QString& Tag, const QString& Text, const TXMLAttributes& Attributes = {});
  void Close();
  TDomNode Current() const { return FOpen.empty() ? TDomNode() : FOpen.back(); }
  TDomDocument& Document() { return FDocument; }

 private:
  TIntrastatReturn& FReturn;
  const QStringList* FAdditionalData;
  TIntrastatReportType FReturnType;
  double& FSumNegative;
  double& FSumPositive;
  const TIntrastatLineList& FLines;
  std::unique_ptr<IIntrastatReferenceData> FReference;
  TDomDocument FDocument;
  std::vector<TDomNode> FOpen;
};

// The branches of the countries.
void WriteSwedishMessage(TNationalXMLWriter& W);
void WriteSlovakMessage(TNationalXMLWriter& W);
void WriteSlovenianMessage(TNationalXMLWriter& W);
void WriteIrishMessage(TNationalXMLWriter& W);
void WriteBulgarianMessage(TNationalXMLWriter& W);
void WriteCypriotMessage(TNationalXMLWriter& W);
void WriteLithuanianMessage(TNationalXMLWriter& W);
void WriteMalteseMessage(TNationalXMLWriter& W);
void WritePolishMessage(TNationalXMLWriter& W);
void WriteRomanianMessage(TNationalXMLWriter& W);

// The first and second character of the line's two-character transaction code.
void NatureOfTransactionElements(TNationalXMLWriter& W, const IIntrastatLine& Line);
