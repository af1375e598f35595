#pragma once
// How a database system reads the text of a statement between its words: where a quoted literal,
// a quoted name or a comment that starts at a place of the text ends. Whatever lies inside such a
// span is no part of the statement's own words, and a quote or a comment mark there ends nothing.

#include <QStringView>

struct TSqlTextReading {
  // `name` is a quoted name (as on a MySQL-family server).
  bool Backquotes = false;
  // The comments of a MySQL-family server: "#" to the end of the line; "--" only before a blank,
  // a control character or the end; "/*! … */" and "/*M! … */" hold statement text.
  bool MySqlComments = false;
  // "/* … */" comments nest inside each other (as on DB2).
  bool NestedComments = false;
};

// Where the span that starts at `at` ends: the place after its closing quote, bracket or comment
// mark, the end of the line of a line comment, or the end of the text when it does not end there.
// `at` itself when no span starts there. Spans are 'literals' and "names" (a doubled quote closes
// one and opens the next), [names] up to the first "]", `names` where the reading knows them,
// "-- line comments" and "/* comments */".
qsizetype SqlSpanEnd(QStringView sql, qsizetype at, const TSqlTextReading& reading);
