#include "reporting_document/binding/xml_number_text.h"

#include "platform/exception.h"
#include "reporting_document/binding/xml_node.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Value as d.dddddddddddddde[+-]x with `digits` significant digits; to_chars ignores the C
// locale, unlike printf.
std::string Scientific(double Value, int digits) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::scientific, digits - 1);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

}  // namespace

QString FloatToXMLText(double Value) {
  if (std::isnan(Value)) throw EConvertError(QStringLiteral("NaN is not a finite number"));
  if (std::isinf(Value)) throw EConvertError(QStringLiteral("%1 is not a finite number").arg(Value > 0 ? "INF" : "-INF"));
  if (Value == 0) return QStringLiteral("0");
  std::string text = Scientific(Value, 15);
  if (std::abs(Value) > 1e308) {
    // Rounded up to 15 digits, a value next to the largest double would read back as too large
    // to hold: those digits are cut instead.
    double back = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
    (void)ptr;
    if (ec != std::errc()) {
      text = Scientific(Value, 17);
      const auto e = text.find('e');
      text = text.substr(0, e - 2) + text.substr(e);
    }
  }
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  const auto ePos = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);
  const int exponent = std::atoi(text.c_str() + ePos + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string result;
  if (exponent < -5 || exponent >= 15) {
    result = digits.substr(0, 1);
    if (digits.size() > 1) result += "." + digits.substr(1);
    result += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    result = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    const auto integerDigits = static_cast<size_t>(exponent + 1);
    if (digits.size() <= integerDigits) {
      result = digits + std::string(integerDigits - digits.size(), '0');
    } else {
      result = digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
    }
  }
  if (negative) result.insert(0, 1, '-');
  return QString::fromLatin1(result.c_str());
}

namespace {

bool ParsePlainNumber(const QString& text, double& value) {
  // Digits with an optional sign, one optional "." and an optional exponent.
  std::string s = text.toStdString();
  if (s.empty()) return false;
  size_t start = 0;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    start = 1;
  }
  if (start >= s.size() || s[start] == '+' || s[start] == '-') return false;
  const char* begin = s.data() + start;
  const char* end = s.data() + s.size();
  double parsed = 0;
  auto [ptr, ec] = std::from_chars(begin, end, parsed, std::chars_format::general);
  if (ec == std::errc::result_out_of_range && ptr == end) {
    // Too small for a double reads as the nearest one (0 or a denormal), as XML Schema reads it;
    // too large stays an error.
    long double wide = 0;
    const auto [widePtr, wideEc] = std::from_chars(begin, end, wide, std::chars_format::general);
    if (wideEc != std::errc() || widePtr != end || std::fabs(wide) >= 1) return false;
    parsed = static_cast<double>(wide);
  } else if (ec != std::errc() || ptr != end) {
    return false;
  }
  value = negative ? -parsed : parsed;
  return true;
}

// The names of the values that are no finite number, which no amount may hold.
bool NamesNonFiniteValue(QString text) {
  if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) text.remove(0, 1);
  text = text.toLower();
  return text == QLatin1String("nan") || text == QLatin1String("inf") || text == QLatin1String("infinity");
}

EConvertError NotAFloat(const QString& Text) {
  return EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(Text));
}

}  // namespace

double LenientTextToFloat(const QString& Text) {
  QString text;
  text.reserve(Text.size());
  for (QChar c : Text) {
    if (c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
        c == QLatin1Char('\n')) {
      continue;
    }
    text += c;
  }
  if (text.isEmpty()) return 0;
  if (NamesNonFiniteValue(text)) throw NotAFloat(Text);
  for (QChar c : text) {
    const bool allowed = c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('E') ||
                         c == QLatin1Char('e') || c == QLatin1Char('.') || c == QLatin1Char(',');
    if (!allowed || c.unicode() > 127) return 0;
  }
  if (text.endsWith(QLatin1Char('-'))) {
    text.chop(1);
    text.prepend(QLatin1Char('-'));
  }
  if (text.startsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('-'), 1) > 0) {
    while (text.startsWith(QLatin1Char('0'))) text.remove(0, 1);
  }
  const int lastDot = text.lastIndexOf(QLatin1Char('.'));
  const int lastComma = text.lastIndexOf(QLatin1Char(','));
  if (lastDot >= 0 && lastComma >= 0) {
    text.remove(lastDot < lastComma ? QLatin1Char('.') : QLatin1Char(','));
  }
  double value = 0;
  QString withPoint = text;
  withPoint.replace(QLatin1Char(','), QLatin1Char('.'));
  if (ParsePlainNumber(withPoint, value)) return value;
  throw NotAFloat(Text);
}

double XMLTextValueToFloat(const QString& Text) {
  QString text = Text;
  if (!text.isEmpty() && (text.at(0) == QLatin1Char('.') || text.at(0) == QLatin1Char(','))) text.prepend(QLatin1Char('0'));
  return LenientTextToFloat(text);
}

double XMLTextToFloat(IXMLNode& Node) {
  const QString text = Node.Text();
  return ConvertPropertyText(text, QStringLiteral("element \"%1\"").arg(Node.NodeName()), XMLTextValueToFloat);
}

double XMLTextToFloat(const std::shared_ptr<IXMLNode>& Node) { return XMLTextToFloat(*Node); }
