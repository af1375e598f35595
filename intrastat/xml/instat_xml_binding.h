#pragma once
// A typed binding of the INSTAT/XML Intrastat declaration (root element "INSTAT", no namespace):
// one class per element type with accessors named after its children and attributes, and lists
// for the repeated elements. A child reached through an accessor, for reading or writing, is
// created as the last child of its parent when it does not exist yet, so a document's element
// order is the order in which its elements were first reached.

#include "platform/xml_dom.h"

#include <QString>

class TXMLInstatNode {
 public:
  explicit TXMLInstatNode(TDomNode Node) : FNode(std::move(Node)) {}
  TDomNode Node() const { return FNode; }

  // Any child element by name (created when missing), for the children the vocabulary lacks.
  TDomNode ChildElement(const QString& Name) const;
  QString ChildText(const QString& Name) const { return ChildElement(Name).Text(); }
  void SetChildText(const QString& Name, const QString& Value) const { ChildElement(Name).SetText(Value); }
  qint64 ChildInteger(const QString& Name) const { return ChildText(Name).toLongLong(); }
  void SetChildInteger(const QString& Name, qint64 Value) const { SetChildText(Name, QString::number(Value)); }
  bool ChildBoolean(const QString& Name) const { return ChildText(Name) == QLatin1String("true"); }
  void SetChildBoolean(const QString& Name, bool Value) const {
    SetChildText(Name, Value ? QStringLiteral("true") : QStringLiteral("false"));
  }
  QString Attribute(const QString& Name) const { return FNode.GetAttribute(Name); }
  void SetAttribute(const QString& Name, const QString& Value) const { FNode.SetAttribute(Name, Value); }

 private:
  mutable TDomNode FNode;  // a handle: changing the element does not change the handle
};

// The children of one element name below a parent.
template <class T>
class TXMLInstatList {
 public:
  TXMLInstatList(TDomNode Parent, QString Name) : FParent(std::move(Parent)), FName(std::move(Name)) {}
  int Count() const { return static_cast<int>(Nodes().size()); }
  TDomNode Node(int Index) const { return At(Index); }
  void Clear() const {
    for (const TDomNode& node : Nodes()) FParent.RemoveChild(node);
  }
  void Delete(int Index) const { FParent.RemoveChild(At(Index)); }
  void Remove(const TDomNode& Node) const { FParent.RemoveChild(Node); }
  T Add() const { return T(FParent.AppendChild(FParent.OwnerDocument().CreateElement(FName))); }
  T Insert(int Index) const {
    const std::vector<TDomNode> nodes = Nodes();
    const TDomNode before = Index >= 0 && Index < static_cast<int>(nodes.size()) ? nodes[static_cast<std::size_t>(Index)] : TDomNode();
    return T(FParent.InsertBefore(FParent.OwnerDocument().CreateElement(FName), before));
  }
  T Items(int Index) const { return T(At(Index)); }

 private:
  std::vector<TDomNode> Nodes() const {
    std::vector<TDomNode> nodes;
    for (const TDomNode& child : FParent.ChildNodes())
      if (child.IsElement() && child.NodeName() == FName) nodes.push_back(child);
    return nodes;
  }
  TDomNode At(int Index) const;

  mutable TDomNode FParent;
  QString FName;
};

class TXMLDateTime : public TXMLInstatNode {
 public:
  using TXMLInstatNode::TXMLInstatNode;
  QString Date() const { return ChildText(QStringLiteral("date")); }
  QString Time() const { return ChildText(QStringLiteral("time")); }
  void SetDate(const QString& V) const { SetChildText(QStringLiteral("date"), V); }
  void SetTime(const QString& V) const { SetChildText(QStringLiteral("time"), V); }
};

class TXMLAddress : public TXMLInstatNode {
 public:
  using TXMLInstatNode::TXMLInstatNode;
  QString StreetName() const { return ChildText(QStringLiteral("streetName")); }
  QString StreetNumber() const { return ChildText(QStringLiteral("streetNumber")); }
  QString PostalCode() const { return ChildText(QStringLiteral("postalCode")); }
  QString CityName() const { return ChildText(QStringLiteral("cityName")); }
  QString CountryName() const { return ChildText(QStringLiteral("countryName")); }
  QString PhoneNumber() const { return ChildText(QStringLiteral("phoneNumber")); }
  QString FaxNumber() const { return ChildText(QStringLiteral("faxNumber")); }
  QString EMail() const { return ChildText(QStringLiteral("e-mail")); }
  QString URL() const { return ChildText(QStringLiteral("URL")); }
  void SetStreetName(const QString& V) const { SetChildText(QStringLiteral("streetName"), V); }
  void SetStreetNumber(const QString& V) const { SetChildText(QStringLiteral("streetNumber"), V); }
  void SetPostalCode(const QString& V) const { SetChildText(QStringLiteral("postalCode"), V); }
  void SetCityName(const QString& V) const { SetChildText(QStringLiteral("cityName"), V); }
  void SetCountryName(const QString& V) const { SetChildText(QStringLiteral("countryName"), V); }
  void SetPhoneNumber(const QString& V) const { SetChildText(QStringLiteral("phoneNumber"), V); }
  void SetFaxNumber(const QString& V) const { SetChildText(QStringLiteral("faxNumber"), V); }
  void SetEMail(const QString& V) const { SetChildText(QStringLiteral("e-mail"), V); }
  void SetURL(const QString& V) const { SetChildText(QStringLiteral("URL"), V); }
};

class TXMLContactPerson : public TXMLInstatNode {
 public:
  using TXMLInstatNode::TXMLInstatNode;
  QString ContactPersonName() const { return ChildText(QStringLiteral("contactPersonName")); }
  TXMLAddress Address() const { return TXMLAddress(ChildElement(QStringLiteral("Address"))); }
  void SetContactPersonName(const QString& V) const { SetChildText(QStringLiteral("contactPersonName"), V); }
};

class TXMLParty : public TXMLInstatNode {
 public:
  using TXMLInstatNode::TXMLInstatNode;
  QString PartyType() const { return Attribute(QStringLiteral("partyType")); }
  QString PartyRole() const { return Attribute(QStringLiteral("partyRole")); }
  QString PartyId() const { return ChildText(QStringLiteral("partyId")); }
  QString PartyName() const { return ChildText(QStringLiteral("partyName")); }
  QString InterchangeAgreementId() const { return ChildText(QStringLiteral("interchangeAgreementId")); }
  QString Password() const { return ChildText(QStringLiteral("password")); }
  TXMLAddress Address() const { return TXMLAddress(ChildElement(QStringLiteral("Address"))); }
  TXMLContactPerson ContactPerson() const { return TXMLContactPerson(ChildElement(QStringLiteral("ContactPerson"))); }
  void SetPartyType(const QString& V) const { SetAttribute(QStringLiteral("partyType"), V); }
  void SetPartyRole(const QString& V) const { SetAttribute(QStringLiteral("partyRole"), V); }
  void SetPartyId(const QString& V) const { SetChildText(QStringLiteral("partyId"), V); }
  void SetPartyName(const QString& V) const { SetChildText(QStringLiteral("partyName"), V); }
  void SetInterchangeAgreementId(const QString& V) const { SetChildText(QStringLiteral("interchangeAgreementId"), V); }
  void SetPassword(const QString& V) const { SetChildText(QStringLiteral("password"), V); }
};

class TXMLFunction_ : public TXMLInstatNode {
 public:
  using TXMLInstatNode::TXMLInstatNode;
  QString FunctionCode() const { return ChildText(QStringLiteral("functionCode")); }
  QString PreviousDeclarationId() const { return ChildText(QStringLiteral("previousDeclarationId")); }
  void SetFunctionCode(const QString& V) const { SetChildText(QStringLiteral("functionCode"), V); }
  void SetPreviousDeclarationId(const QString& V) const { SetChildText(QStringLiteral("previousDeclarationId"), V); }
};

class TXMLCN8 : public TXMLInstatNode {
 public:
  using TXMLInstatNode::TXMLInstatNode;
  QString CN8Code() const { return ChildText(QStringLiteral("CN8Code")); }
  QString SUCode() const { return ChildText(QStringLiteral("SUCode")); }
  QString AdditionalGoodsCode() const { return ChildText(QStringLiteral("additionalGoodsCode")); }
  void SetCN8Code(const QString& V) const { SetChildText(QStringLiteral("CN8Code"), V); }
  void SetSUCode(const QString& V) const { SetChildText(QStringLiteral("SUCode"), V); }
  void SetAdditionalGoodsCode(const QString& V) const { SetChildText(QStringLiteral("additionalGoodsCode"), V); }
};

class TXMLInvoicedAmount : public TXMLInstatNode {
 public:
  using TXMLInstatNode::TXMLInstatNode;
  QString CurrencyCode() const { return Attribute(QStringLiteral("currencyCode")); }
  QString Amount() const { return Node().Text(); }
  void SetCurrencyCode(const QString& V) const { SetAttribute(QStringLiteral("currencyCode"), V); }
  void SetAmount(const QString& V) const { Node().SetText(V); }
};

class TXMLNatureOfTransaction : public TXMLInstatNode {
 public:
  using TXMLInstatNode::TXMLInstatNode;
  QString NatureOfTransactionACode() const { return ChildText(QStringLiteral("natureOfTransactionACode")); }
  QString NatureOfTransactionBCode() const { return ChildText(QStringLiteral("natureOfTransactionBCode")); }
  void SetNatureOfTransactionACode(const QString& V) const { SetChildText(QStringLiteral("natureOfTransactionACode"), V); }
  void SetNatureOfTransactionBCode(const QString& V) const { SetChildText(QStringLiteral("natureOfTransactionBCode"), V); }
};

class TXMLDeliveryTerms : public TXMLInstatNode {
 public:
  using TXMLInstatNode::TXMLInstatNode;
  QString TODCode() const { return ChildText(QStringLiteral("TODCode")); }
  QString LocationCode() const { return ChildText(QStringLiteral("locationCode")); }
  QString TODPlace() const { return ChildText(QStringLiteral("TODPlace")); }
  QString TODDetails() const { return ChildText(QStringLiteral("TODDetails")); }
  void SetTODCode(const QString& V) const { SetChildText(QStringLiteral("TODCode"), V); }
  void SetLocationCode(const QString& V) const { SetChildText(QStringLiteral("locationCode"), V); }
  void SetTODPlace(const QString& V) const { SetChildText(QStringLiteral("TODPlace"), V); }
  void SetTODDetails(const QString& V) const { SetChildText(QStringLiteral("TODDetails"), V); }
};

class TXMLItem : public TXMLInstatNode {
 public:
  using TXMLInstatNode::TXMLInstatNode;
  qint64 ItemNumber() const { return ChildInteger(QStringLiteral("itemNumber")); }
  TXMLCN8 CN8() const { return TXMLCN8(ChildElement(QStringLiteral("CN8"))); }
  QString GoodsDescription() const { return ChildText(QStringLiteral("goodsDescription")); }
  QString MSConsDestCode() const { return ChildText(QStringLiteral("MSConsDestCode")); }
  QString CountryOfOriginCode() const { return ChildText(QStringLiteral("countryOfOriginCode")); }
  qint64 NetMass() const { return ChildInteger(QStringLiteral("netMass")); }
  qint64 QuantityInSU() const { return ChildInteger(QStringLiteral("quantityInSU")); }
  TXMLInstatList<TXMLInvoicedAmount> InvoicedAmount() const { return {Node(), QStringLiteral("invoicedAmount")}; }
  QString StatisticalValue() const { return ChildText(QStringLiteral("statisticalValue")); }
  QString InvoiceNumber() const { return ChildText(QStringLiteral("invoiceNumber")); }
  QString PartnerId() const { return ChildText(QStringLiteral("partnerId")); }
  QString StatisticalProcedureCode() const { return ChildText(QStringLiteral("statisticalProcedureCode")); }
  TXMLNatureOfTransaction NatureOfTransaction() const {
    return TXMLNatureOfTransaction(ChildElement(QStringLiteral("NatureOfTransaction")));
  }
  QString ModeOfTransportCode() const { return ChildText(QStringLiteral("modeOfTransportCode")); }
  QString RegionCode() const { return ChildText(QStringLiteral("regionCode")); }
  QString PortAirportInlandportCode() const { return ChildText(QStringLiteral("portAirportInlandportCode")); }
  TXMLDeliveryTerms DeliveryTerms() const { return TXMLDeliveryTerms(ChildElement(QStringLiteral("DeliveryTerms"))); }
  qint64 NumberOfConsignments() const { return ChildInteger(QStringLiteral("numberOfConsignments")); }
  void SetItemNumber(qint64 V) const { SetChildInteger(QStringLiteral("itemNumber"), V); }
  void SetGoodsDescription(const QString& V) const { SetChildText(QStringLiteral("goodsDescription"), V); }
  void SetMSConsDestCode(const QString& V) const { SetChildText(QStringLiteral("MSConsDestCode"), V); }
  void SetCountryOfOriginCode(const QString& V) const { SetChildText(QStringLiteral("countryOfOriginCode"), V); }
  void SetNetMass(qint64 V) const { SetChildInteger(QStringLiteral("netMass"), V); }
  void SetQuantityInSU(qint64 V) const { SetChildInteger(QStringLiteral("quantityInSU"), V); }
  void SetStatisticalValue(const QString& V) const { SetChildText(QStringLiteral("statisticalValue"), V); }
  void SetInvoiceNumber(const QString& V) const { SetChildText(QStringLiteral("invoiceNumber"), V); }
  void SetPartnerId(const QString& V) const { SetChildText(QStringLiteral("partnerId"), V); }
  void SetStatisticalProcedureCode(const QString& V) const { SetChildText(QStringLiteral("statisticalProcedureCode"), V); }
  void SetModeOfTransportCode(const QString& V) const { SetChildText(QStringLiteral("modeOfTransportCode"), V); }
  void SetRegionCode(const QString& V) const { SetChildText(QStringLiteral("regionCode"), V); }
  void SetPortAirportInlandportCode(const QString& V) const {
    SetChildText(QStringLiteral("portAirportInlandportCode"), V);
  }
  void SetNumberOfConsignments(qint64 V) const { SetChildInteger(QStringLiteral("numberOfConsignments"), V); }
};

class TXMLDeclaration : public TXMLInstatNode {
 public:
  using TXMLInstatNode::TXMLInstatNode;
  QString DeclarationId() const { return ChildText(QStringLiteral("declarationId")); }
  TXMLDateTime DateTime() const { return TXMLDateTime(ChildElement(QStringLiteral("DateTime"))); }
  QString ReferencePeriod() const { return ChildText(QStringLiteral("referencePeriod")); }
  QString PSIId() const { return ChildText(QStringLiteral("PSIId")); }
  TXMLFunction_ Function() const { return TXMLFunction_(ChildElement(QStringLiteral("Function"))); }
  QString DeclarationTypeCode() const { return ChildText(QStringLiteral("declarationTypeCode")); }
  QString FlowCode() const { return ChildText(QStringLiteral("flowCode")); }
  QString CurrencyCode() const { return ChildText(QStringLiteral("currencyCode")); }
  QString FirstLast() const { return ChildText(QStringLiteral("firstLast")); }
  qint64 TotalNetMass() const { return ChildInteger(QStringLiteral("totalNetMass")); }
  QString TotalInvoicedAmount() const { return ChildText(QStringLiteral("totalInvoicedAmount")); }
  QString TotalStatisticalValue() const { return ChildText(QStringLiteral("totalStatisticalValue")); }
  TXMLInstatList<TXMLItem> Item() const { return {Node(), QStringLiteral("Item")}; }
  qint64 TotalNumberLines() const { return ChildInteger(QStringLiteral("totalNumberLines")); }
  qint64 TotalNumberDetailedLines() const { return ChildInteger(QStringLiteral("totalNumberDetailedLines")); }
  void SetDeclarationId(const QString& V) const { SetChildText(QStringLiteral("declarationId"), V); }
  void SetReferencePeriod(const QString& V) const { SetChildText(QStringLiteral("referencePeriod"), V); }
  void SetPSIId(const QString& V) const { SetChildText(QStringLiteral("PSIId"), V); }
  void SetDeclarationTypeCode(const QString& V) const { SetChildText(QStringLiteral("declarationTypeCode"), V); }
  void SetFlowCode(const QString& V) const { SetChildText(QStringLiteral("flowCode"), V); }
  void SetCurrencyCode(const QString& V) const { SetChildText(QStringLiteral("currencyCode"), V); }
  void SetFirstLast(const QString& V) const { SetChildText(QStringLiteral("firstLast"), V); }
  void SetTotalNetMass(qint64 V) const { SetChildInteger(QStringLiteral("totalNetMass"), V); }
  void SetTotalInvoicedAmount(const QString& V) const { SetChildText(QStringLiteral("totalInvoicedAmount"), V); }
  void SetTotalStatisticalValue(const QString& V) const { SetChildText(QStringLiteral("totalStatisticalValue"), V); }
  void SetTotalNumberLines(qint64 V) const { SetChildInteger(QStringLiteral("totalNumberLines"), V); }
  void SetTotalNumberDetailedLines(qint64 V) const { SetChildInteger(QStringLiteral("totalNumberDetailedLines"), V); }
};

class TXMLEnvelope : public TXMLInstatNode {
 public:
  using TXMLInstatNode::TXMLInstatNode;
  QString EnvelopeId() const { return ChildText(QStringLiteral("envelopeId")); }
  TXMLDateTime DateTime() const { return TXMLDateTime(ChildElement(QStringLiteral("DateTime"))); }
  TXMLInstatList<TXMLParty> Party() const { return {Node(), QStringLiteral("Party")}; }
  bool AcknowlegementRequest() const { return ChildBoolean(QStringLiteral("acknowlegementRequest")); }
  QString Authentication() const { return ChildText(QStringLiteral("authentication")); }
  bool TestIndicator() const { return ChildBoolean(QStringLiteral("testIndicator")); }
  QString ApplicationReference() const { return ChildText(QStringLiteral("applicationReference")); }
  QString SoftwareUsed() const { return ChildText(QStringLiteral("softwareUsed")); }
  TXMLInstatList<TXMLDeclaration> Declaration() const { return {Node(), QStringLiteral("Declaration")}; }
  qint64 NumberOfDeclarations() const { return ChildInteger(QStringLiteral("numberOfDeclarations")); }
  void SetEnvelopeId(const QString& V) const { SetChildText(QStringLiteral("envelopeId"), V); }
  void SetAcknowlegementRequest(bool V) const { SetChildBoolean(QStringLiteral("acknowlegementRequest"), V); }
  void SetAuthentication(const QString& V) const { SetChildText(QStringLiteral("authentication"), V); }
  void SetTestIndicator(bool V) const { SetChildBoolean(QStringLiteral("testIndicator"), V); }
  void SetApplicationReference(const QString& V) const { SetChildText(QStringLiteral("applicationReference"), V); }
  void SetSoftwareUsed(const QString& V) const { SetChildText(QStringLiteral("softwareUsed"), V); }
  void SetNumberOfDeclarations(qint64 V) const { SetChildInteger(QStringLiteral("numberOfDeclarations"), V); }
};

class TXMLINSTAT : public TXMLInstatNode {
 public:
  TXMLINSTAT(TDomDocument Document, TDomNode Root) : TXMLInstatNode(std::move(Root)), FDocument(std::move(Document)) {}
  TXMLEnvelope Envelope() const { return TXMLEnvelope(ChildElement(QStringLiteral("Envelope"))); }
  TDomDocument Document() const { return FDocument; }

 private:
  TDomDocument FDocument;
};

// A new document of version "1.0" with the root element "INSTAT".
TXMLINSTAT NewINSTAT();

template <class T>
TDomNode TXMLInstatList<T>::At(int Index) const {
  const std::vector<TDomNode> nodes = Nodes();
  if (Index < 0 || Index >= static_cast<int>(nodes.size()))
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
  return nodes[static_cast<std::size_t>(Index)];
}
