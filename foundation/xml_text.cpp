#include "foundation/xml_text.h"

namespace {
template <typename Text, typename List>
Text AttributePairs(const List& names, const List& values) {
  Text out;
  for (qsizetype i = 0; i < names.size(); ++i) {
    if (names[i].isEmpty()) continue;
    out += ' ';
    out += names[i];
    out += "=\"";
    if (i < values.size()) out += values[i];
    out += '"';
  }
  return out;
}

template <typename Text>
Text Indent(int level) {
  return Text(level > 0 ? 2 * level : 0, ' ');
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// One pass of the separator conversion: candidates from the end, within markup only.
void ConvertPass(QString& xml, const QString& oldSeparator, const QString& newSeparator, const QString& marker) {
  if (oldSeparator.isEmpty() || QString(oldSeparator[0]) == newSeparator) return;
  for (qsizetype i = xml.size() - 2; i >= 1; --i) {
    if (!oldSeparator.contains(xml[i]) || !IsDigit(xml[i - 1]) || !IsDigit(xml[i + 1])) continue;
    const qsizetype open = xml.lastIndexOf(QLatin1Char('<'), i);
    if (open < 0) continue;
    // The scan for ">" stops at the next-to-last character of the text.
    qsizetype close = -1;
    for (qsizetype k = open + 1; k < xml.size() - 1; ++k)
      if (xml[k] == QLatin1Char('>')) {
        close = k;
        break;
      }
    if (close < 0) continue;
    if (xml.mid(open + 1, close - open - 1).startsWith(QLatin1Char('?'))) continue;
    xml.remove(i, 1);
    if (!newSeparator.isEmpty()) xml.insert(i, marker);
  }
}
}  // namespace

void AddXMLElement(QString& XML, const QString& Tag, const QString& Value, const QStringList& AttrNames,
                   const QStringList& AttrValues, int Level) {
  XML += Indent<QString>(Level) + QLatin1Char('<') + Tag + AttributePairs<QString>(AttrNames, AttrValues) +
         QLatin1Char('>') + Value + QStringLiteral("</") + Tag + QStringLiteral(">\n");
}

void AddXMLOpenTag(QString& XML, const QString& Tag, const QStringList& AttrNames, const QStringList& AttrValues,
                   int Level) {
  XML += Indent<QString>(Level) + QLatin1Char('<') + Tag + AttributePairs<QString>(AttrNames, AttrValues) +
         QStringLiteral(">\n");
}

void AddXMLCloseTag(QString& XML, const QString& Tag, int Level) {
  XML += Indent<QString>(Level) + QStringLiteral("</") + Tag + QStringLiteral(">\n");
}

void AddXMLElement(QByteArray& XML, const QByteArray& Tag, const QByteArray& Value, const QList<QByteArray>& AttrNames,
                   const QList<QByteArray>& AttrValues, int Level) {
  XML += Indent<QByteArray>(Level) + '<' + Tag + AttributePairs<QByteArray>(AttrNames, AttrValues) + '>' + Value +
         "</" + Tag + ">\n";
}

void AddXMLOpenTag(QByteArray& XML, const QByteArray& Tag, const QList<QByteArray>& AttrNames,
                   const QList<QByteArray>& AttrValues, int Level) {
  XML += Indent<QByteArray>(Level) + '<' + Tag + AttributePairs<QByteArray>(AttrNames, AttrValues) + ">\n";
}

void AddXMLCloseTag(QByteArray& XML, const QByteArray& Tag, int Level) {
  XML += Indent<QByteArray>(Level) + "</" + Tag + ">\n";
}

bool SplitAtPositionAndChar(const QString& Text, int Position, QChar Ch, QString& Before, QString& Middle,
                            QString& After) {
  Before = Text.left(Position);
  Middle = Text.mid(Position);
  const qsizetype at = Middle.indexOf(Ch);
  if (at < 0) return false;
  After = Middle.mid(at);
  Middle = Middle.left(at);
  return true;
}

void SetXMLAttributeValue(QString& XML, const QString& Tag, const QString& AttrName, const QString& NewValue) {
  const qsizetype at = XML.indexOf(QLatin1Char('<') + Tag + QLatin1Char(' '));
  if (at < 0) return;
  QString before, startTag, after;
  if (!SplitAtPositionAndChar(XML, static_cast<int>(at + Tag.size() + 2), QLatin1Char('>'), before, startTag, after))
    return;
  startTag.replace(QStringLiteral("= \""), QStringLiteral("=\""));
  startTag.replace(QStringLiteral(" =\""), QStringLiteral("=\""));
  const QString key = AttrName + QStringLiteral("=\"");
  const qsizetype attr = startTag.indexOf(key);
  if (attr < 0) return;
  const qsizetype valueStart = attr + key.size();
  const qsizetype valueEnd = startTag.indexOf(QLatin1Char('"'), valueStart);
  if (valueEnd < 0) return;
  startTag = startTag.left(valueStart) + NewValue + startTag.mid(valueEnd);
  XML = before + startTag + after;
}

void ConvertXMLNumberSeparators(QString& XML, const QString& OldDecimalSeparator, const QString& OldThousandSeparator,
                                const QString& NewDecimalSeparator, const QString& NewThousandSeparator) {
  const QString decimalMarker = QStringLiteral("#DECSEP#");
  const QString thousandMarker = QStringLiteral("#THSSEP#");
  ConvertPass(XML, OldDecimalSeparator, NewDecimalSeparator, decimalMarker);
  ConvertPass(XML, OldThousandSeparator, NewThousandSeparator, thousandMarker);
  XML.replace(decimalMarker, NewDecimalSeparator);
  XML.replace(thousandMarker, NewThousandSeparator);
  XML.replace(QStringLiteral(">False<"), QStringLiteral(">false<"));
  XML.replace(QStringLiteral(">True<"), QStringLiteral(">true<"));
}

void ConvertXMLNumberSeparators(QByteArray& XML, const QString& OldDecimalSeparator,
                                const QString& OldThousandSeparator, const QString& NewDecimalSeparator,
                                const QString& NewThousandSeparator) {
  // Byte for byte: every byte stands for itself, so no encoding is lost.
  QString text = QString::fromLatin1(XML);
  ConvertXMLNumberSeparators(text, OldDecimalSeparator, OldThousandSeparator, NewDecimalSeparator,
                             NewThousandSeparator);
  XML = text.toLatin1();
}

QString EscapeXMLText(const QString& Text) {
  QString s = Text;
  s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  s.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
  s.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
  return s;
}

QString UnescapeXMLText(const QString& Text) {
  QString s = Text;
  s.replace(QStringLiteral("&#10;"), QStringLiteral("\n"));
  s.replace(QStringLiteral("&#13;"), QStringLiteral("\r"));
  s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
  return s;
}

QString EncloseInSlashes(const QString& Path) {
  const QString s = QLatin1Char('/') + Path + QLatin1Char('/');
  // One left-to-right pass: each "//" found becomes "/", the scan goes on behind it.
  QString out;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('/')) {
      out += QLatin1Char('/');
      ++i;
      continue;
    }
    out += s[i];
  }
  return out;
}

void AppendDOMElement(TDomDocument& Doc, const QString& Name, const QString& Text, TDomNode& Parent, TDomNode& Node) {
  TDomNode element = Doc.CreateElement(Name);
  element.SetText(EscapeXMLText(Text));
  Node = Parent.AppendChild(element);
}

void AppendDOMAttribute(TDomDocument& /*Doc*/, const QString& Name, const QString& Value, TDomNode& Element,
                        TDomNode& Attr) {
  Element.SetAttribute(Name, EscapeXMLText(Value));
  Attr = Element.GetAttributeNode(Name);
}
