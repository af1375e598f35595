#pragma once
// The small toolkit with which auto-fill builds reporting lines in a document's DOM: child
// elements and attributes found or made with a fixed placement rule (a new element goes in front
// of the first one of the same name), a value set at a "/"-separated path of the document's
// original text, the check that gives every document a UUID, and readers of single values.
// Element names may carry one XPath predicate, as in AdditionalLineInfo[@InfoType = "d/c"];
// attribute names start with "@".

#include "platform/xml_dom.h"

#include <QString>

class TDocumentPlaces;
class TReportingDocument;

// Parent's first child that the path "./" + Name selects; null when there is none.
TDomNode FirstChildNamed(const TDomNode& Parent, const QString& Name);
// A new element under Parent: in front of Parent's first child of that name, else appended. A
// name with a predicate is cut before its "[" and always appended, without the attribute the
// predicate names. Raises when Parent is null.
void AddChildElement(TDomDocument& XMLDoc, const TDomNode& Parent, TDomNode& Node, const QString& Name);
// A new attribute (one leading "@" dropped) on Element, replacing one of the same name.
void AddAttributeNode(TDomDocument& XMLDoc, const TDomNode& Element, TDomNode& Node, const QString& Name);
// Parent's first child matching Name (a name with a predicate is taken as a relative XPath),
// else a new one; with Parent null the document element.
void FindOrAddElement(TDomDocument& XMLDoc, const TDomNode& Parent, TDomNode& Node, const QString& Name);
// Element's attribute matching Name ("@Name"), else a new one; with Element null the document
// element.
void FindOrAddAttribute(TDomDocument& XMLDoc, const TDomNode& Element, TDomNode& Node, const QString& Name);

// Sets Value at Path in the document's original text, making missing elements and attributes on
// the way; the first element segment always names the document element. False, with the text
// unchanged, when the text does not parse or the path cannot be made.
bool SetValueInOriginalXML(TReportingDocument& Document, const QString& Path, const QString& Value);
// Gives a document without UUID, or with the all-zero one, a new one: in the bound document and
// as ZARNUUID in its original text.
void CheckZarnUUID(TReportingDocument& Document);

// True when the invoice properties have an AdditionalDocumentReference of that ReferenceType whose
// text is exactly "1"; never raises.
bool HasAdditionalReferenceFlag(const TDomDocument& XMLDoc, const QString& ReferenceType);
// The same, with the reference looked up among the places of a pass.
bool HasAdditionalReferenceFlag(TDocumentPlaces& Places, const QString& ReferenceType);
// The text of the AdditionalLineInfo "BSegVATNumber" of the LineIndex-th (from 0) invoice line;
// empty when there is none.
void GetLineBSegVATNumber(const TDomDocument& XMLDoc, int LineIndex, QString& Text);
// The same of the invoice line itself.
void GetLineBSegVATNumber(const TDomNode& Line, QString& Text);
// The texts of InvoiceProperties/CountryVATNumberUsedByCustomer and ...BySupplier; empty when
// missing.
void GetCountryVATNumberUsedByCustomer(const TDomDocument& XMLDoc, QString& Text);
void GetCountryVATNumberUsedBySupplier(const TDomDocument& XMLDoc, QString& Text);
