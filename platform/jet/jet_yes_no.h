#pragma once
// Yes/No columns of the Access database: how the SQLite file declares them, so that the
// catalogue knows them, and the value Access keeps when something is assigned to one (True as
// -1, False as 0, whatever non-zero number was assigned).

#include <QString>
#include <QVariant>

// True for a name of the Yes/No type in Access SQL (BIT, YESNO, LOGICAL, LOGICAL1, BOOLEAN), given
// in upper case.
bool JetIsYesNoTypeName(const QString& upperName);

// The declared type of a Yes/No column in the SQLite file: integer affinity under a name the
// catalogue tells from other numbers.
QString JetYesNoDeclaredType();

// True when a declared type of the file is that of a Yes/No column.
bool JetIsYesNoDeclaredType(const QString& declaredType);

// The value a Yes/No column keeps for a number: 0 for zero, -1 for any other number.
inline qint64 JetYesNoOfNumber(double value) { return value != 0 ? -1 : 0; }

// The value a Yes/No column keeps for a text: a number (blanks around it allowed) by its value,
// "True" and "False" in any letter case; false for any other text.
bool JetYesNoOfText(const QString& text, qint64& value);

// The value a Yes/No column keeps for a bound value: Null stays Null, a Boolean is -1 or 0,
// numbers and texts as above. False for a text that is none of these and for binary data.
bool JetYesNoOfValue(const QVariant& value, QVariant& stored);

// The reason given for a text that a Yes/No column cannot take.
QString JetNoYesNoReason(const QString& text);
