#pragma once
// How the reports and exports of the SQL layer write an amount: fixed point with two decimals,
// "." as decimal separator, no thousands separator, rounded as printf's "%.2f" rounds.

#include <QString>

QString FormatAmount(double Value);
// Appends the same text without making a string of its own (for lines of many cells).
void AppendAmount(QString& Text, double Value);
