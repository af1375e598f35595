/*
 * Turns a file name or URL into the single argument of xdg-open, starts that detached and
 * expresses the outcome as shell result codes. Both public functions go through Open and differ in
 * the callback they hand it. A failure found before the start is the return value; one the opener
 * reports arrives later through the finish handler, when the caller already holds SE_SUCCESS.
 */
#include "platform/shell_open.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QStandardPaths>
#include <QUrl>

#include "platform/detached_process.h"

namespace {

// Why the opener said it could not open the file, by its exit codes as its manual gives them;
// empty when it opened it.
QString OpenerEndReason(int exitCode, bool normalExit) {
  if (!normalExit) return QStringLiteral("the desktop's opener xdg-open stopped unexpectedly");
  switch (exitCode) {
    case 0:
      return QString();
    case 2:
      return QStringLiteral("the file does not exist");
    case 3:
      return QStringLiteral("no program to open this kind of file is installed");
    case 4:
      return QStringLiteral("the program that opens it reported a failure");
    default:
      return QStringLiteral("the desktop's opener xdg-open ended with code %1").arg(exitCode);
  }
}

// The shell result that the opener's end amounts to: a failure for the two ends the shell itself
// reports (no program for the file, no file), success for the others.
int OpenerEndResult(int exitCode, bool normalExit) {
  // An abnormal end has a reason text in OpenerEndReason yet counts as success here, as exit code
  // 4 does: a ShellOpen callback hears of it, a ShellOpenReporting callback does not.
  if (!normalExit) return SE_SUCCESS;
  switch (exitCode) {
    case 2:
      return SE_ERR_FNF;
    case 3:
      return SE_ERR_NOASSOC;
    default:
      return SE_SUCCESS;
  }
}

int Open(const QString& fileName, const QString& parameters, const QString& workingFolder,
         const TShellOpenFailed& failed, const TShellOpenRefused& refusedLater) {
  QObject* application = QCoreApplication::instance();
  const auto fail = [application, &failed](int result, const QString& reason) {
    // Queued, so the callback runs from the event loop and not inside this call; the inner lambda
    // copies failed because the caller's reference may be gone by then.
    if (failed && application)
      QMetaObject::invokeMethod(application, [failed, reason] { failed(reason); }, Qt::QueuedConnection);
    return result;
  };
  QUrl url = QUrl(fileName, QUrl::StrictMode);
  QString target;
  // A one-letter scheme is left to the file branch: "C:/a.txt" parses with scheme "c", while
  // "mailto:" has six letters.
  if (url.isValid() && url.scheme().size() > 1) {
    // Query "a=1" with parameters "b=2" becomes "a=1&b=2"; the file branch ignores parameters.
    if (!parameters.isEmpty())
      url.setQuery(url.hasQuery() ? url.query() + QLatin1Char('&') + parameters : parameters);
    target = url.toString(QUrl::FullyEncoded);
  } else {
    const QFileInfo info(fileName);
    if (!info.exists())
      return QDir(info.absolutePath()).exists() ? fail(SE_ERR_FNF, QStringLiteral("the file does not exist"))
                                                : fail(SE_ERR_PNF, QStringLiteral("the folder does not exist"));
    target = info.absoluteFilePath();
  }
  // Nothing could watch the opener's end.
  if (!application) return SE_ERR_NOASSOC;
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) return fail(SE_ERR_NOASSOC, QStringLiteral("the desktop's opener xdg-open is not installed"));
  QString error;
  TDetachedProcess::TFinished finished;
  if (failed || refusedLater)
    finished = [failed, refusedLater](int exitCode, bool normalExit) {
      const QString reason = OpenerEndReason(exitCode, normalExit);
      if (failed && !reason.isEmpty()) failed(reason);
      const int result = OpenerEndResult(exitCode, normalExit);
      // Exit code 3 gives 31 and is told; codes 0 and 4 give 42 and are not.
      if (refusedLater && result <= 32) refusedLater(result);
    };
  if (!TDetachedProcess::Start(opener, {target}, workingFolder, application, std::move(finished), error))
    return fail(SE_ERR_NOASSOC, QStringLiteral("the desktop's opener xdg-open cannot be started (%1)").arg(error));
  return SE_SUCCESS;
}

}  // namespace

int ShellOpen(const QString& fileName, const QString& parameters, bool /*hidden*/, const QString& workingFolder,
              const TShellOpenFailed& failed) {
  return Open(fileName, parameters, workingFolder, failed, {});
}

int ShellOpenReporting(const QString& fileName, const QString& parameters, bool /*hidden*/,
                       const TShellOpenRefused& refused) {
  // No reason callback is passed, so fail() queues nothing and an immediate failure is told once,
  // by the direct call below.
  const int result = Open(fileName, parameters, QString(), {}, refused);
  if (result <= 32 && refused) refused(result);
  return result;
}
