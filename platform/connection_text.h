#pragma once
// The one reader and writer of connection texts: the ADO connection strings that the program
// keeps and the ODBC connection texts it hands to the driver manager. Every place that reads a
// value of a text, adds or overrides an item, or shows or logs one goes through here, so that a
// value means what the drivers take it to mean.
//
// The grammar, as the MariaDB ODBC driver and the OLE DB providers read it:
//  - items "key=value" separated by ";"; empty items are nothing;
//  - blanks around a key and around a value are no part of them; keys ignore letter case;
//  - a value may be enclosed in braces, "{ab;cd}", where "}}" stands for one "}" (ODBC), or in
//    double or single quotes, "\"ab;cd\"", where the quote doubled stands for one (ADO);
//  - of a key written more than once the last item counts, and so does the last of several
//    names of one setting (PWD and Password, UID and User, DATABASE and DB).
// A piece without "=" carries no item; a value whose brace or quote is never closed runs to the
// end of the text, and the text is then not well formed.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct TConnectionTextItem {
  QString Key;    // as written, without the blanks around it
  QString Value;  // what the value means: without its braces or quotes, doubled characters single
  // The item in the text: from its key's first character to its end before the ";" (blanks
  // around it left out), and the value as written (its braces or quotes included).
  qsizetype Begin = 0;
  qsizetype End = 0;
  qsizetype ValueBegin = 0;
  qsizetype ValueEnd = 0;
  QChar Enclosure;  // "{", "\"" or "'" where the value was enclosed; null otherwise
  bool Open = false;  // its brace or quote is never closed: the value runs to the end of the text
};

struct TConnectionText {
  std::vector<TConnectionTextItem> Items;  // in the order of the text
  // The pieces that carry no item (no "="), as written, trimmed.
  std::vector<std::pair<qsizetype, qsizetype>> Stray;
  // The key of a value whose brace or quote is never closed, or that has other characters
  // after its closing one; empty where the text is well formed.
  QString Malformed;
};

TConnectionText ReadConnectionText(const QString& text);

// Whether a key names a password ("PWD", "Password"; "Jet OLEDB:Database Password" and the like
// too when `anyEnding` is set: every key that ends in one of them).
bool IsConnectionPasswordKey(const QString& key, bool anyEnding = false);

// A value written so that the ODBC driver reads it as it stands: in braces, every "}" doubled,
// unless it is made of letters, digits and "._-:/\\@" alone (an empty value stays empty).
QString OdbcTextValue(const QString& value);
// A value written so that the reader above (and the OLE DB providers) read it as it stands: in
// double quotes, every double quote doubled, where it holds ";", a quote, a brace or "=", or
// blanks at either end; otherwise as it stands.
QString AdoTextValue(const QString& value);

// The text with the value of each item for which `which` holds replaced by `fn` of it, written
// back in the enclosure it had (braces, or the quote it had; a plain value that needs it is
// quoted as AdoTextValue does); everything else of the text stays as it stands.
QString MapConnectionTextValues(const QString& text, const std::function<bool(const TConnectionTextItem&)>& which,
                                const std::function<QString(const QString&)>& fn);

// The form of a connection text that may be logged or shown: each item trimmed and followed by
// ";", every password item (a key that ends in "PASSWORD" or "PWD", in any case, or a value that
// holds such an item) as "PASSWORD=*****" or "PWD=*****", the items inside an "Extended
// Properties" value masked alike, and each piece without "=" (which may be the tail of a value
// that the text left unenclosed) as "*****". A value left open is masked to the end of the text.
QString MaskedConnectionText(const QString& text);
