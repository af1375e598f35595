#pragma once
// XML built and patched as text: indented lines of elements, one attribute value changed in
// place, number separators converted inside markup; escaping of element text, element paths,
// and elements and attributes appended to a DOM document.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/xml_dom.h"

// Each appends one line: 2 * Level blanks, the markup, a line feed. Attribute pairs come from
// the parallel lists; the names decide how many are read, a pair with an empty name is
// skipped. Nothing is escaped.
void AddXMLElement(QString& XML, const QString& Tag, const QString& Value, const QStringList& AttrNames,
                   const QStringList& AttrValues, int Level);
void AddXMLOpenTag(QString& XML, const QString& Tag, const QStringList& AttrNames, const QStringList& AttrValues,
                   int Level);
void AddXMLCloseTag(QString& XML, const QString& Tag, int Level);
// The same for 8-bit buffers.
void AddXMLElement(QByteArray& XML, const QByteArray& Tag, const QByteArray& Value, const QList<QByteArray>& AttrNames,
                   const QList<QByteArray>& AttrValues, int Level);
void AddXMLOpenTag(QByteArray& XML, const QByteArray& Tag, const QList<QByteArray>& AttrNames,
                   const QList<QByteArray>& AttrValues, int Level);
void AddXMLCloseTag(QByteArray& XML, const QByteArray& Tag, int Level);

// Replaces the value of AttrName in the first start tag "<Tag ..."; the text stays unchanged
// when there is no such tag or attribute.
void SetXMLAttributeValue(QString& XML, const QString& Tag, const QString& AttrName, const QString& NewValue);
// Before = the first Position characters, Middle = the rest; when Middle holds Ch, After =
// Middle from its first Ch on, Middle is cut before it and the result is true.
bool SplitAtPositionAndChar(const QString& Text, int Position, QChar Ch, QString& Before, QString& Middle,
                            QString& After);
// Rewrites the separators of numbers inside markup (element texts between tags and attribute
// values) from the old to the new convention, leaving processing instructions and text before
// the first tag alone, and lowers the Boolean texts ">True<" and ">False<".
void ConvertXMLNumberSeparators(QString& XML, const QString& OldDecimalSeparator, const QString& OldThousandSeparator,
                                const QString& NewDecimalSeparator, const QString& NewThousandSeparator);
void ConvertXMLNumberSeparators(QByteArray& XML, const QString& OldDecimalSeparator,
                                const QString& OldThousandSeparator, const QString& NewDecimalSeparator,
                                const QString& NewThousandSeparator);

// & < > " ' as entities.
QString EscapeXMLText(const QString& Text);
// The entities back, each replaced in one pass in a fixed order (so "&amp;lt;" gives "<").
QString UnescapeXMLText(const QString& Text);
// "/" + Path + "/" with every "//" made "/".
QString EncloseInSlashes(const QString& Path);
// Appends an element with the escaped Text as the last child of Parent.
void AppendDOMElement(TDomDocument& Doc, const QString& Name, const QString& Text, TDomNode& Parent, TDomNode& Node);
// Sets the attribute to the escaped Value (replacing one of that name).
void AppendDOMAttribute(TDomDocument& Doc, const QString& Name, const QString& Value, TDomNode& Element,
                        TDomNode& Attr);
