#pragma once
// Reading and writing the amounts of one invoice line by value set: the k-th element of an
// amount name (ValueExclVAT, ValueVAT, ...) belongs to the k-th InvoiceValues of the document.
// A missing or unreadable amount reads as 0; amounts are written with six decimals.

#include "platform/xml_dom.h"

#include <QString>

// The amount names of an invoice line.
inline const QString kValueExclVAT = QStringLiteral("ValueExclVAT");
inline const QString kValueTaxableBasis = QStringLiteral("ValueTaxableBasis");
inline const QString kValueVAT = QStringLiteral("ValueVAT");
inline const QString kValueDeductibleVAT = QStringLiteral("ValueDeductibleVAT");
inline const QString kValueNonDeductibleVAT = QStringLiteral("ValueNonDeductibleVAT");
inline const QString kVATReversed = QStringLiteral("VATReversed");

// The k-th (from 0) child of that name; null when the line has fewer.
TDomNode LineValueNode(const TDomNode& Line, const QString& Name, int k = 0);
double LineValue(const TDomNode& Line, const QString& Name, int k = 0);
bool HasLineValue(const TDomNode& Line, const QString& Name);
int LineValueCount(const TDomNode& Line, const QString& Name);
// Writes the amount into the k-th element of that name when the line has it; false otherwise.
bool SetLineValue(const TDomNode& Line, const QString& Name, int k, double Value);
// A new element of that name behind the line's last one of the name (appended when it has none),
// so that elements added set after set keep the set order.
TDomNode AddLineValue(TDomDocument& XMLDoc, const TDomNode& Line, const QString& Name, const QString& Text);
// The number of InvoiceValues elements of the document, and the Currency text of set k.
int ValueSetCount(const TDomDocument& XMLDoc);
QString ValueSetCurrency(const TDomDocument& XMLDoc, int k);
