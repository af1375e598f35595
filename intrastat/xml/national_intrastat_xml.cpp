#include "intrastat/xml/national_intrastat_xml.h"

#include "foundation/additional_data.h"
#include "foundation/number_utils.h"
#include "intrastat/files/intrastat_file_frame.h"
#include "intrastat/xml/national_xml_writer.h"
#include "platform/exception.h"

#include <QStringDecoder>

#include <cmath>

namespace {

struct TNationalMessage {
  TCountry Country;
  // The text before the root element: the XML declaration (and a document type), as the
  // receiving office expects it.
  const char* Prologue;
  const char* Encoding;
  void (*Write)(TNationalXMLWriter&);
};

const TNationalMessage kMessages[] = {
    {laIE, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "UTF-8", WriteIrishMessage},
    {laSE, "<?xml version = \"1.0\" encoding = \"ISO-8859-2\"?>", "ISO-8859-2", WriteSwedishMessage},
    {laSK, "<?xml version = \"1.0\" encoding = \"ISO-8859-2\"?>", "ISO-8859-2", WriteSlovakMessage},
    {laSI, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", "UTF-8", WriteSlovenianMessage},
    {laBG, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "UTF-8", WriteBulgarianMessage},
    {laCY, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "UTF-8", WriteCypriotMessage},
    {laLT, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE INTRX SYSTEM \"INTRX_100.dtd\">\r\n", "UTF-8",
     WriteLithuanianMessage},
    {laMT, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "UTF-8", WriteMalteseMessage},
    {laPL, "<?xml version=\"1.0\" encoding=\"WINDOWS-1250\"?>\r\n", "WINDOWS-1250", WritePolishMessage},
    {laRO, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "UTF-8", WriteRomanianMessage},
};

const TNationalMessage* MessageOf(TCountry Country) {
  for (const TNationalMessage& message : kMessages)
    if (message.Country == Country) return &message;
  return nullptr;
}

// The message in its encoding: the prologue, then the root element as the DOM serialises it
// (indented by two blanks per level, each line ended by a line feed).
QByteArray MessageBytes(const TNationalMessage& Message, TIntrastatReturn& Return, const QStringList* AdditionalData,
                        TIntrastatReportType ReturnType, double& SumNegativeValues, double& SumPositiveValues) {
  SumNegativeValues = 0;
  SumPositiveValues = 0;
  TNationalXMLWriter writer(Return, Message.Country, AdditionalData, ReturnType, SumNegativeValues, SumPositiveValues);
  Message.Write(writer);
  TDomDocument& document = writer.Document();
  document.SetEncoding(QString::fromLatin1(Message.Encoding));
  QByteArray body = document.SaveToBytes(true);
  body.remove(0, body.indexOf('\n') + 1);
  return QByteArray(Message.Prologue) + body;
}

}  // namespace

TNationalXMLWriter::TNationalXMLWriter(TIntrastatReturn& Return, TCountry Country, const QStringList* AdditionalData,
                                       TIntrastatReportType ReturnType, double& SumNegativeValues,
                                       double& SumPositiveValues)
    : FReturn(Return),
      FAdditionalData(AdditionalData),
      FReturnType(ReturnType),
      FSumNegative(SumNegativeValues),
      FSumPositive(SumPositiveValues),
      FLines(ReturnType == it_Sales ? Return.IntrastatLines_Sales[Country] : Return.IntrastatLines_Purchases[Country]) {}

QString TNationalXMLWriter::Value(const char* Name) const {
  return AdditionalDataValue(FAdditionalData, QString::fromLatin1(Name)).trimmed();
}

TDateTime TNationalXMLWriter::PickerDate(const char* Name) const {
  const QString text = Value(Name);
  if (text.isEmpty()) throw Exception(QStringLiteral("The date %1 is missing.").arg(QString::fromLatin1(Name)));
  return StrToFloatLenient(text);
}

std::vector<TIntrastatLine*> TNationalXMLWriter::WrittenLines(TLineSelection Selection) {
  std::vector<TIntrastatLine*> written;
  for (int i = 0; i < static_cast<int>(FLines.size()); ++i) {
    TIntrastatLine* line = TSwitch::GetIntrastatLine(FLines, i);
    bool take = true;
    if (Selection != TLineSelection::All) {
      take = line->CommercialValue >= 0 && line->StatisticalValue >= 0 && line->Quantity1 >= 0;
      if (Selection == TLineSelection::PositiveValue) take = take && line->CommercialValue > 0;
      if (take)
        FSumPositive += line->CommercialValue;
      else
        FSumNegative += std::fabs(line->CommercialValue);
    }
    if (take) written.push_back(line);
  }
  return written;
}

QString TNationalXMLWriter::Description(TIntrastatLine& Line, TTaal Language, bool Store) {
  const QString own = Line.GetAdditionDescription();
  if (!own.trimmed().isEmpty()) return own;
  if (!FReference) FReference = NewIntrastatReferenceData(QStringLiteral("TIntrastatReturn.SaveAsIstatXMLFile"));
  QString official =
      FReference->GetOfficialDescription(Line.GetIntrastatCode(), Language, SerialToDate(StartDate()).year());
  if (official.size() > 250) official = official.left(250) + QStringLiteral("...");
  if (Store) Line.SetAdditionDescription(official);
  return Store ? Line.GetAdditionDescription() : official;
}

void TNationalXMLWriter::Open(const QString& Tag, const TXMLAttributes& Attributes) {
  TDomNode element = FDocument.CreateElement(Tag);
  for (const auto& [name, value] : Attributes) element.SetAttribute(name, value);
  if (FOpen.empty())
    FDocument.SetDocumentElement(element);
  else
    FOpen.back().AppendChild(element);
  FOpen.push_back(element);
}

TDomNode TNationalXMLWriter::Element(const QString& Tag, const QString& Text, const TXMLAttributes& Attributes) {
  TDomNode element = FDocument.CreateElement(Tag);
  for (const auto& [name, value] : Attributes) element.SetAttribute(name, value);
  if (!Text.isEmpty()) element.SetText(Text);
  return FOpen.back().AppendChild(element);
}

void TNationalXMLWriter::Close() { FOpen.pop_back(); }

void NatureOfTransactionElements(TNationalXMLWriter& W, const IIntrastatLine& Line) {
  const QString code = TransactionTypeToCode(Line.GetTransactionType(), 1, W.ReturnType());
  W.Open(QStringLiteral("NatureOfTransaction"));
  W.Element(QStringLiteral("natureOfTransactionACode"), code.left(1));
  W.Element(QStringLiteral("natureOfTransactionBCode"), code.mid(1, 1));
  W.Close();
}

QByteArray TIntrastatNationalXML::SaveAsIstatXMLBytes(TCountry Country, const QStringList* AdditionalData,
                                                      TIntrastatReportType ReturnType, double& SumNegativeValues,
                                                      double& SumPositiveValues) const {
  SumNegativeValues = 0;
  SumPositiveValues = 0;
  const TNationalMessage* message = MessageOf(Country);
  if (!message) return QByteArray();
  return MessageBytes(*message, FReturn, AdditionalData, ReturnType, SumNegativeValues, SumPositiveValues);
}

QString TIntrastatNationalXML::SaveAsIstatXMLFile(TCountry Country, const QStringList* AdditionalData,
                                                  TIntrastatReportType ReturnType, double& SumNegativeValues,
                                                  double& SumPositiveValues) const {
  const QByteArray bytes = SaveAsIstatXMLBytes(Country, AdditionalData, ReturnType, SumNegativeValues, SumPositiveValues);
  if (bytes.isEmpty()) return QString();
  QStringDecoder decoder(MessageOf(Country)->Encoding);
  return decoder.decode(bytes);
}
