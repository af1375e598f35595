#pragma once
// Problems the platform layer meets where no caller hears of them (a settings file that cannot be
// written, a database's write-ahead log that cannot be folded into it at its close): each is
// written to standard error and handed to the sink installed from above, the application log.

#include <QString>

// Reports one problem (a line of text) on standard error and to the sink.
void ReportPlatformProblem(const QString& Text);

// The sink (nullptr: standard error only). A problem met while the sink takes one goes to standard
// error only.
using TPlatformProblemSink = void (*)(const QString& Text);
void SetPlatformProblemSink(TPlatformProblemSink Sink);
