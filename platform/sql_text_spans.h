#pragma once
// How a database system reads the text of a statement between its words: where a quoted literal,
// a quoted name or a comment starts and ends. Whatever lies inside such a span is no part of the
// statement's own words, and a quote or a comment mark there ends nothing.

#include <QString>
#include <QStringView>
#include <vector>

#include "platform/database_type.h"

struct TSqlTextReading {
  // [name] is a quoted name (as in the house style and on SQL Server).
  bool Brackets = true;
  // `name` is a quoted name (as on a MySQL-family server).
  bool Backquotes = false;
  // The comments of a MySQL-family server: "#" to the end of the line; "--" only before a blank,
  // a control character or the end (see DashCommentCharacters); and versioned comments, which
  // hold statement text where the server runs them (see ServerVersion).
  bool MySqlComments = false;
  // "/* … */" comments nest inside each other (as on DB2 and SQL Server).
  bool NestedComments = false;
  // A backslash takes the character after it into a '…' or a "…" literal (a MySQL-family session
  // without NO_BACKSLASH_ESCAPES; under ANSI_QUOTES "…" is a name, which takes none).
  bool EscapesInSingleQuotes = false;
  bool EscapesInDoubleQuotes = false;
  // The MySQL-family server whose reading of versioned comments applies, and its version as such
  // a comment writes it (10.11.19 is 101119; 0: not known). "/*!NNNNN … */" runs where the
  // version is NNNNN or above; MariaDB takes six digits there where a sixth follows, skips MySQL's
  // 50700 to 99999 whatever its version, and runs its own "/*M!NNNNNN … */" in the same way, which
  // is an ordinary comment to MySQL. Without a version such a comment always runs. A comment the
  // server skips may hold one "/* … */" inside it; one it runs may hold comments of its own, and
  // ends at the first "*/" of its statement text.
  bool MariaDB = false;
  int ServerVersion = 0;
  // The server's lexer takes "--" for a comment before a character that the table of the
  // session's character set counts as a blank or a control character: every one up to U+0020 and
  // U+007F, and in some sets characters beyond ASCII too, which this text lists (U+00A0 in latin1;
  // see MySqlDashCommentCharacters).
  QString DashCommentCharacters;
  // How the MariaDB ODBC driver reads a text to find its "?" markers and, on a source that runs
  // several statements, where each ends: "--" starts a comment before any character, and a
  // versioned comment is an ordinary one that ends at its first "*/".
  bool DriverReading = false;
};

// How the house style's statements read on a dialect: [names] everywhere, `names` and the
// comments of MySQL on MySQL (whose server's version the dialect does not tell), nested comments
// on DB2 and SQL Server.
TSqlTextReading SqlTextReadingOf(TDatabaseType DBType);

// The characters beyond ASCII before which "--" starts a comment on a session in that character
// set of a MySQL-family server (its name as character_set_client gives it): those whose byte the
// server's table of the set counts as a blank or a control character, as MariaDB 10.11 reads them
// (none in the sets of Unicode).
QString MySqlDashCommentCharacters(QStringView charset);
// Those of every character set.
QString MySqlDashCommentCharactersOfEverySet();

// The readings of a text by every MySQL-family server in every state of its session that the
// reading cannot know: the reading itself where the text holds nothing that they would read
// otherwise (or the reading knows no MySQL comments); else one reading for each of them, in which
// the first is the reading itself wherever it names what they vary in.
//  - Where the reading names no server version: one for each release of MariaDB and of MySQL
//    after which one more of the text's versioned comments runs.
//  - With `everyMode`, where the text holds a backslash: one for each way the sql_mode reads it
//    (an ordinary character under NO_BACKSLASH_ESCAPES, an escape in '…' and "…" without it, in
//    '…' alone under ANSI_QUOTES).
//  - With `everyCharacterSet`, where "--" stands before a character beyond ASCII that some
//    character set of the session takes for a blank: one where it starts a comment, one where it
//    does not.
std::vector<TSqlTextReading> EveryMySqlServerReading(QStringView sql, const TSqlTextReading& reading,
                                                     bool everyMode = false, bool everyCharacterSet = false);

// The text of a statement piece by piece, as the reading reads it: each character of the
// statement's own words a piece of its own, each literal, quoted name and comment one piece. The
// marks that open and close a versioned comment the server runs are comments that hold nothing;
// what lies between them is statement text.
class TSqlTextScanner {
 public:
  enum TKind { Word, Quoted, Comment, LineComment };
  TSqlTextScanner(QStringView sql, const TSqlTextReading& reading) : sql_(sql), reading_(reading) {}
  // Reads the next piece; false at the end of the text.
  bool Next();
  qsizetype Begin() const { return begin_; }
  qsizetype End() const { return end_; }
  TKind Kind() const { return kind_; }
  QChar Char() const { return sql_[begin_]; }
  // For the mark that opens a versioned comment: the version it names, 0 where it names none;
  // -1 for every other piece.
  int Version() const { return version_; }
  // Whether the piece read lies inside a versioned comment that the server runs.
  bool InVersionedText() const { return running_ && kind_ != Comment; }
  // After the last piece: whether the text ends inside a literal, a quoted name or a comment that
  // it does not close (a line comment ends with the text).
  bool EndsOpen() const { return open_ || running_; }

 private:
  // The end of a "/* … */" comment whose text starts at `from`, allowing `nesting` levels of
  // comments inside it (-1: any number); sets open_ where it does not close.
  qsizetype CommentEnd(qsizetype from, int nesting);
  // At a versioned comment's "/*": where its mark ends (after its version), the version, and
  // whether the server runs it; false where "/*" opens no versioned comment.
  bool VersionedComment(qsizetype at, qsizetype& markEnd, int& version, bool& runs) const;
  // Whether "--" before the character at `at` starts a comment.
  bool DashesStartComment(qsizetype at) const;

  QStringView sql_;
  TSqlTextReading reading_;
  qsizetype begin_ = 0;
  qsizetype end_ = 0;
  TKind kind_ = Word;
  int version_ = -1;
  bool open_ = false;
  // Inside a versioned comment that the server runs.
  bool running_ = false;
};
