#include "intrastat/xml/instat_xml_files.h"

#include "foundation/additional_data.h"
#include "foundation/date_utils.h"
#include "foundation/text_utils.h"
#include "intrastat/files/intrastat_file_frame.h"
#include "foundation/number_text.h"
#include "intrastat/xml/instat_xml_binding.h"
#include "platform/exception.h"
#include "platform/user_interface.h"

#include <cmath>

namespace {

const QString kSoftwareUsed = QStringLiteral("Zarn Reporting");

QString Folded(const QString& Text) { return FoldC1CharsToASCII(Text); }

QString DateText(const QDateTime& Moment) { return Moment.toString(QStringLiteral("yyyy-MM-dd")); }
QString TimeText(const QDateTime& Moment) { return Moment.toString(QStringLiteral("HH:mm:ss")); }

QString StatisticalProcedureCode(TIntrastatReportType ReturnType, TTransactionType Type) {
  const bool special = Type == tt41 || Type == tt51;
  switch (ReturnType) {
    case it_Sales: return special ? QStringLiteral("10431") : QStringLiteral("10000");
    case it_Purchase: return special ? QStringLiteral("43222") : QStringLiteral("43000");
    default: return QStringLiteral("00000");
  }
}

// The values both messages write for a line, in their order up to the statistical procedure.
void FillItemStart(const TXMLItem& Item, const TIntrastatLine& L, qint64 Number, bool WithOrigin, bool WithSUQuantity) {
  Item.SetItemNumber(Number);
  Item.CN8().SetCN8Code(Folded(L.GetIntrastatCode()));
  const QString description = L.GetAdditionDescription();
  Item.SetGoodsDescription(Folded(description.size() <= 80 ? description : description.left(77) + QStringLiteral("...")));
  Item.SetMSConsDestCode(CountryToCode(L.ActionCountry));
  Item.SetCountryOfOriginCode(WithOrigin ? CountryToCode(L.CountryOrigin) : QString());
  Item.SetNetMass(RoundHalfEven64(L.Quantity1));
  if (WithSUQuantity) Item.SetQuantityInSU(RoundHalfEven64(L.Quantity2));
  Item.InvoicedAmount().Add().SetAmount(RoundedText(L.CommercialValue));
  Item.SetStatisticalValue(RoundedText(L.StatisticalValue));
}

void FillItemNature(const TXMLItem& Item, const TIntrastatLine& L, TIntrastatReportType ReturnType) {
  Item.SetStatisticalProcedureCode(StatisticalProcedureCode(ReturnType, L.TransactionType));
  const QString code = TransactionTypeToCode(L.TransactionType, 1, ReturnType);
  Item.NatureOfTransaction().SetNatureOfTransactionACode(code.left(1));
  Item.NatureOfTransaction().SetNatureOfTransactionBCode(code.mid(1, 1));
  Item.SetModeOfTransportCode(ModeOfTransportToCodeNLFR(L.ModeOfTransport, laNL));
}

// The file: the declaration line, then the document on one line, each ended by CR LF, in the
// encoding the declaration names.
QByteArray InstatFileBytes(const TDomDocument& Document) {
  const QByteArray saved = Document.SaveToBytes(false);
  const qsizetype declarationEnd = saved.indexOf('\n');
  if (declarationEnd < 0) return saved + "\r\n";  // no declaration line: the document alone
  const qsizetype documentEnd = saved.endsWith('\n') ? saved.size() - 1 : saved.size();
  QByteArray bytes;
  bytes.reserve(saved.size() + 4);
  bytes += QByteArrayView(saved).first(declarationEnd);
  bytes += "\r\n";
  bytes += QByteArrayView(saved).sliced(declarationEnd + 1, documentEnd - declarationEnd - 1);
  bytes += "\r\n";
  return bytes;
}

}  // namespace

void TInstatXMLFiles::SaveAsInstatFileDE(const QStringList* AdditionalData, TIntrastatReportType ReturnType,
                                         const QString& FileName) const {
  SaveAsInstatFile(laDE, AdditionalData, ReturnType, FileName);
}

void TInstatXMLFiles::SaveAsInstatFileLT(const QStringList* AdditionalData, TIntrastatReportType ReturnType,
                                         const QString& FileName) const {
  SaveAsInstatFile(laLT, AdditionalData, ReturnType, FileName);
}

void TInstatXMLFiles::SaveAsInstatFile(TCountry Country, const QStringList* AdditionalData,
                                       TIntrastatReportType ReturnType, const QString& FileName) const {
  const bool german = Country == laDE;
  const QDateTime start = SerialToDateTime(FReturn.CurrentDateTime());
  double negative = 0;
  double positive = 0;
  const auto value = [AdditionalData](const char* Name) {
    return Folded(AdditionalDataValue(AdditionalData, QString::fromLatin1(Name)));
  };
  try {
    const TIntrastatLineList& lines = WriterLines(FReturn, Country, ReturnType);
    const QDate startDate = SerialToDate(FReturn.StartDate());
    const TDateTime reference = StrToDateTimeByFormat(
        QStringLiteral("15/%1/%2").arg(startDate.month(), 2, 10, QLatin1Char('0')).arg(startDate.year(), 4, 10, QLatin1Char('0')),
        QStringLiteral("dd/mm/yyyy"));
    const QDate referenceDate = SerialToDate(reference);
    const QString flow = ReturnType == it_Sales ? QStringLiteral("D") : ReturnType == it_Purchase ? QStringLiteral("A") : QStringLiteral("C");

    TXMLINSTAT instat = NewINSTAT();
    instat.Document().SetEncoding(german ? QStringLiteral("ISO-8859-1") : QStringLiteral("ISO-8859-13"));
    const TXMLEnvelope envelope = instat.Envelope();
    QString senderNumber;
    if (german) {
      senderNumber = value("EditBundeslandschlussel") + value("EditUmsatzsteuernummer") + value("EditUnterscheidungsnummer");
      envelope.SetEnvelopeId(value("EditMaterialnummer") + u'-' + referenceDate.toString(QStringLiteral("yyyyMM")) + u'-' +
                             start.toString(QStringLiteral("yyyyMMdd-HHmm")));
    } else {
      envelope.SetEnvelopeId(value("txtMessageID"));
    }
    envelope.DateTime().SetDate(DateText(start));
    envelope.DateTime().SetTime(TimeText(start));
    const TXMLParty receiver = envelope.Party().Add();
    receiver.SetPartyType(QStringLiteral("CC"));
    receiver.SetPartyRole(QStringLiteral("receiver"));
    const TXMLParty sender = envelope.Party().Add();
    if (german) {
      receiver.SetPartyId(value("EditID"));
      receiver.SetPartyName(value("EditName"));
      receiver.SetInterchangeAgreementId(QString());
      receiver.Address().SetStreetName(value("EditStrasse"));
      receiver.Address().SetPostalCode(value("EditPostleitzahl"));
      receiver.Address().SetCityName(value("EditOrt"));
      receiver.Address().SetStreetNumber(value("EditPostfach"));
      sender.SetPartyType(QStringLiteral("PSI"));
      sender.SetPartyRole(QStringLiteral("sender"));
      sender.SetPartyId(senderNumber);
      sender.SetPartyName(value("PartyName"));
      sender.SetInterchangeAgreementId(value("EditMaterialnummer"));
      sender.Address().SetStreetName(value("Address.StreetName"));
      sender.Address().SetPostalCode(value("Address.PostalCode"));
      sender.Address().SetCityName(value("Address.CityName"));
      sender.Address().SetCountryName(value("Address.CountryName"));
      envelope.SetTestIndicator(value("CheckBoxTestFile") == QLatin1String("1"));
    } else {
      receiver.SetPartyId(value("txtReceiverID"));
      receiver.SetPartyName(value("txtReceiverName"));
      sender.SetPartyType(QStringLiteral("PSI"));
      sender.SetPartyRole(QStringLiteral("sender"));
      sender.SetPartyId(value("txtSenderID"));
      sender.SetPartyName(value("txtSenderName"));
      sender.SetInterchangeAgreementId(value("txtInterchangeAgreementID"));
      sender.Address().SetChildText(QStringLiteral("adresas"), value("txtSenderAddress"));
      sender.Address().SetPhoneNumber(value("txtSenderPhone"));
      const TXMLContactPerson contact = sender.ContactPerson();
      contact.SetContactPersonName(value("txtSenderContactName"));
      contact.SetChildText(QStringLiteral("phoneNumber"), value("txtSenderContactPhone"));
      contact.SetChildText(QStringLiteral("faxNumber"), value("txtSenderContactFax"));
      contact.SetChildText(QStringLiteral("e-mail"), value("txtSenderContactEmail"));
    }
    envelope.SetSoftwareUsed(kSoftwareUsed);

    const TXMLDeclaration declaration = envelope.Declaration().Add();
    declaration.SetDeclarationId(QStringLiteral("1"));
    const QDateTime now = SerialToDateTime(FReturn.CurrentDateTime());
    declaration.DateTime().SetDate(DateText(now));
    declaration.DateTime().SetTime(TimeText(now));
    declaration.SetReferencePeriod(referenceDate.toString(QStringLiteral("yyyy-MM")));
    declaration.SetPSIId(german ? senderNumber : value("txtSenderID"));
    declaration.Function().SetFunctionCode(QStringLiteral("O"));
    if (german) declaration.SetDeclarationTypeCode(QString());
    declaration.SetFlowCode(flow);
    declaration.SetCurrencyCode(german ? QStringLiteral("EUR") : QStringLiteral("LTL"));

    qint64 items = 0;
    qint64 totalNetMass = 0;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      const TIntrastatLine& L = WriterLine(lines, i);
      const bool written = german ? L.CommercialValue > 0 && L.StatisticalValue > 0 && (L.Quantity1 > 0 || L.Quantity2 > 0)
                                  : L.CommercialValue >= 0 && L.StatisticalValue >= 0 && L.Quantity1 >= 0;
      if (!written) {
        negative += std::fabs(L.CommercialValue);
        continue;
      }
      ++items;
      positive += L.CommercialValue;
      totalNetMass += RoundHalfEven64(L.Quantity1);
      const TXMLItem item = declaration.Item().Add();
      FillItemStart(item, L, items, german || ReturnType == it_Purchase, german);
      FillItemNature(item, L, ReturnType);
      if (german)
        item.SetRegionCode(Folded(RegionCodeNL(L.Region, laNL)));
      else
        item.DeliveryTerms().SetTODCode(L.TermsOfDeliveryCode(laLT, FReturn.StartDate()));
    }
    if (!german) declaration.SetTotalInvoicedAmount(RoundedText(positive));
    declaration.SetTotalNumberLines(items);
    declaration.SetTotalNumberDetailedLines(items);
    if (!german) declaration.SetTotalNetMass(totalNetMass);
    envelope.SetNumberOfDeclarations(1);
    WriteFileAtOnce(FileName, InstatFileBytes(instat.Document()));
  } catch (const Exception& e) {
    TMessageDialogRequest request;
    request.Caption = QStringLiteral("Error saving to INSTAT file...");
    request.DlgType = mtError;
    request.Text = QStringLiteral("An error has occurred: '") + e.Message() + u'\'';
    ShowMessageDialog(request);
  }
  TIntrastatReturn::ShowMessageNegativeAmounts(negative, positive);
}
