#include "platform/jet/jet_yes_no.h"

bool JetIsYesNoTypeName(const QString& upperName) {
  return upperName == QLatin1String("BIT") || upperName == QLatin1String("YESNO") ||
         upperName == QLatin1String("LOGICAL") || upperName == QLatin1String("LOGICAL1") ||
         upperName == QLatin1String("BOOLEAN");
}

QString JetYesNoDeclaredType() { return QStringLiteral("YESNO INTEGER"); }

bool JetIsYesNoDeclaredType(const QString& declaredType) {
  const QString t = declaredType.trimmed();
  const qsizetype space = t.indexOf(u' ');
  return JetIsYesNoTypeName((space < 0 ? t : t.left(space)).toUpper());
}

bool JetYesNoOfText(const QString& text, qint64& value) {
  const QString t = text.trimmed();
  bool ok = false;
  const double number = t.toDouble(&ok);
  if (ok && !t.isEmpty()) {
    value = JetYesNoOfNumber(number);
    return true;
  }
  if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
    value = -1;
    return true;
  }
  if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
    value = 0;
    return true;
  }
  return false;
}

bool JetYesNoOfValue(const QVariant& value, QVariant& stored) {
  if (!value.isValid()) {
    stored = QVariant();
    return true;
  }
  switch (value.typeId()) {
    case QMetaType::Bool:
      stored = value.toBool() ? qint64(-1) : qint64(0);
      return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      stored = value.toLongLong() != 0 || value.toULongLong() != 0 ? qint64(-1) : qint64(0);
      return true;
    case QMetaType::Double:
    case QMetaType::Float:
      stored = JetYesNoOfNumber(value.toDouble());
      return true;
    case QMetaType::QString: {
      qint64 v = 0;
      if (!JetYesNoOfText(value.toString(), v)) return false;
      stored = v;
      return true;
    }
    default:
      return false;
  }
}

QString JetNoYesNoReason(const QString& text) {
  return QStringLiteral("'%1' is no number for a Yes/No column (Data type mismatch)").arg(text);
}
