#pragma once
// The translation of Access definition statements for the SQLite file: CREATE TABLE with the Jet
// column types (explicit SQLite affinities; dates are REAL day serials, texts compare without
// regard to case), the ALTER TABLE forms SQLite lacks (done by rebuilding the table inside the
// caller's transaction, rows, indexes, triggers, views and the identity counter kept), CREATE
// INDEX … WITH PRIMARY, DROP INDEX … ON, and other statements that only name things.

#include "platform/jet/jet_tokenizer.h"
#include "platform/jet/jet_translator.h"

// Translates a statement that is no query (SELECT, INSERT, UPDATE, DELETE, CREATE VIEW);
// false, with nothing added, for a query. Raises TJetRefusal.
bool TranslateJetDefinition(const QString& sql, const std::vector<TJetToken>& tokens, IJetSchema* schema,
                            TJetTranslation& out);

// A name in double quotes for SQLite.
QString JetQuotedName(const QString& name);
// A text in single quotes for SQLite.
QString JetQuotedString(const QString& text);
