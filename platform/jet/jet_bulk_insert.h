#pragma once
// The translation of the statement that repeats in bulk, INSERT INTO t (columns) VALUES
// (constants and parameters), read straight from its characters: the constants become
// bindings (texts for date columns read as dates, values for Yes/No columns kept as -1 or 0),
// and the translated text is kept per shape of the statement, so that a bulk insert shares one
// prepared statement.

#include "platform/jet/jet_translator.h"

#include <optional>

// The translation, or nothing when the statement is not of that form (the general translation
// then takes it). Raises TJetRefusal for a constant that a date or Yes/No column cannot take.
// The stamp is the catalogue's (IJetSchema::CatalogueStamp) for this statement.
std::optional<TJetStatement> TranslateJetBulkInsert(const QString& sql, IJetSchema* schema, quint64 stamp);
