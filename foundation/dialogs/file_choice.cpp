/*
 * Gets one file name for a request, either from the installed hook, whose answer is returned as it
 * stands, or from a modal QFileDialog set up from the request's fields.
 */
#include "foundation/dialogs/file_choice.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {
std::function<QString(const TFileChoiceRequest&)> g_hook;
}

void SetFileChoiceHook(std::function<QString(const TFileChoiceRequest&)> hook) { g_hook = std::move(hook); }

QString QtFileFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // Parts are taken in pairs, so a last name without a pattern is dropped: "Text|*.txt|XML" gives
  // "Text (*.txt)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString& name = parts[i];
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    // A name that already has a parenthesis is kept unchanged and must then hold its own patterns.
    filters << (name.contains(QLatin1Char('(')) ? name : name + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return filters.join(QStringLiteral(";;"));
}

QString ChooseFile(QWidget* parent, const TFileChoiceRequest& request) {
  if (g_hook) return g_hook(request);
  QFileDialog dialog(parent, request.Title, request.Folder, QtFileFilter(request.Filter));
  dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile lets a save name a file that does not exist yet.
  dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!request.DefaultExtension.isEmpty()) dialog.setDefaultSuffix(request.DefaultExtension);
  if (!request.FileName.isEmpty()) dialog.selectFile(request.FileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}
