#pragma once
// The relaxed copy of the reporting-document schema: every anonymous simple type that carries a
// length facet is dropped (its element then takes any content) and the exchange-rate date may
// hold any text; everything else stays as strict as the full schema. The copy is written to the
// "temp" folder of the program folder as "ReportingDocumentLight.xsd", or made in memory.

#include <QString>

// The relaxed copy of a schema's text, for a check that validates from memory.
QString LightSchemaText(const QString& SchemaText);

// Writes the relaxed copy of SchemaFileName and gives its path in LightFileName. The folder is
// created when missing and a former copy is replaced. Raises Exception when the schema cannot be
// read or the copy cannot be written.
void WriteLightSchema(const QString& SchemaFileName, QString& LightFileName);
// The same below another program folder (with or without a trailing "/").
void WriteLightSchema(const QString& SchemaFileName, QString& LightFileName, const QString& ProgramFolder);
