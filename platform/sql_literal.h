#pragma once
// How values are written into the text of a statement: the one place that spells the literals
// of texts for every database system and the literals of bytes, dates and times for a
// MySQL-family server, for the statement builders and for the database layer alike. A session of
// this system on a MySQL-family server runs with NO_BACKSLASH_ESCAPES and the character set
// utf8mb4 (see ado.h), so that a quoted text there is read as the standard reads it.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

// 'text', every quote doubled.
QString SqlQuotedText(QStringView text);

// X'…': the bytes in hexadecimal.
QString MySqlBytesLiteral(const QByteArray& bytes);
// 'yyyy-mm-dd'.
QString MySqlDateLiteral(QDate date);
// 'hh:mm:ss', with ".zzz" when the milliseconds are not zero.
QString MySqlTimeLiteral(QTime time);
// The same time without the quotes, as a server reads a time from a text.
QString SqlTimeText(QTime time);
// 'yyyy-mm-dd hh:mm:ss', with ".zzz" when the milliseconds are not zero.
QString MySqlDateTimeLiteral(QDate date, QTime time);
