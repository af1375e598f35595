#pragma once
// How validation records what it finds in a reporting document: a finding becomes one line of
// the caller's run log and one row of the warehouse error log; a change that validation makes
// to a document field becomes a row of the change log. Every validator and auto-fill record
// through these.

#include "foundation/constants.h"
#include "foundation/date_time.h"
#include "foundation/error_codes.h"

#include <QString>

class TLog;
class TReportingDocument;

// Records one finding of the document. An error (not a warning) fails the document's
// validation. A failure to write the row reaches the caller after the run-log line.
void AddError(TReportingDocument& Document, TLog* Log, TErrorType ErrorType, const QString& Tag,
              const QString& TagValue, const QString& ErrorMessage, TErrorMessageType MessageType,
              const QString& ShortErrorMessage);

// Records one change of a document field; an automatic change only when the settings ask for
// it.
void LogFieldChange(TReportingDocument& Document, TXMLField Field, const QString& OldValue, const QString& NewValue,
                    bool UserChange, const QString& ReporterID, TDateTime TransactionDate);

// The short form of a message for the error list.
void GetShortErrorMessage(const QString& Text, QString& ShortText);

// The user name under which validation records its own changes and deletions.
extern const char* const kValidationUserName;  // "Zarn Sentrix/SXCL"
