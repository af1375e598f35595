#pragma once
// How values are written into the text of a statement: the one place that spells the literals
// of texts for every database system and the literals of texts, bytes, dates and times for a
// MySQL-family server, for the statement builders and for the database layer alike.
//
// A literal written for a MySQL-family server means the same in every state of the session: a
// statement run on the connection may change its sql_mode (NO_BACKSLASH_ESCAPES, ANSI_QUOTES, …),
// and a connection that reconnects by itself starts a session without the modes set when it was
// opened. No such literal holds a backslash between quotes, and none holds anything that the
// dialect rewrite of the statement builders (TQuery::FormatQuery) would change.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

// 'text', every quote doubled.
QString SqlQuotedText(QStringView text);

// The position of the first UTF-16 unit of the text that is half of a surrogate pair without its
// other half; -1 when there is none.
qsizetype UnpairedSurrogateAt(QStringView text);
// Why a text cannot be stored, for the unit at that position: "its character 2 (U+DD1E) is half
// of a surrogate pair".
QString UnpairedSurrogateReason(QStringView text, qsizetype at);
// Raises Exception for a text that holds half of a surrogate pair, which no character set holds
// and no database stores as it is: "The text cannot be stored: its character 2 (U+DD1E) is half
// of a surrogate pair".
void RefuseHalfSurrogatePair(QStringView text);

// A text for every database system but the MySQL family: 'text' with every quote doubled, as
// SqlQuotedText; raises as RefuseHalfSurrogatePair does.
QString SqlTextLiteral(QStringView text);

// A text for a MySQL-family server. A text of printable ASCII characters is 'text' with every
// quote doubled, unless it holds a backslash (read as an escape in some sql_modes), a square
// bracket (the rewrite takes what follows up to the next closing bracket for a name) or " TOP "
// (the rewrite drops it with all up to the next blank). Any other text goes as its UTF-8 bytes in
// hexadecimal with the character set named, _utf8mb4 X'…', which no character set of the session
// or conversion of a driver touches; so does the empty text, _utf8mb4 X'', which stays a text in
// the sql_mode EMPTY_STRING_IS_NULL (that mode makes '' a NULL). Both forms compare in utf8mb4's
// own collation, as the sessions of this system do, and give way to a column's collation. Raises
// as RefuseHalfSurrogatePair does.
QString MySqlTextLiteral(QStringView text);
// X'…': the bytes in hexadecimal; X'' stays empty bytes in every sql_mode.
QString MySqlBytesLiteral(const QByteArray& bytes);
// 'yyyy-mm-dd'.
QString MySqlDateLiteral(QDate date);
// 'hh:mm:ss', with ".zzz" when the milliseconds are not zero.
QString MySqlTimeLiteral(QTime time);
// The same time without the quotes, as a server reads a time from a text.
QString SqlTimeText(QTime time);
// 'yyyy-mm-dd hh:mm:ss', with ".zzz" when the milliseconds are not zero.
QString MySqlDateTimeLiteral(QDate date, QTime time);
