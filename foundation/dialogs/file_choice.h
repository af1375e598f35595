#pragma once
// The file dialogs the windows ask: a file name to save to or to open. Tests answer them through
// a hook instead of a dialog.

#include <QString>

#include <functional>

class QWidget;

struct TFileChoiceRequest {
  bool Save = true;        // a save dialog, else an open dialog
  QString Title;
  QString Folder;          // the initial folder, empty for the current one
  QString FileName;        // the proposed name
  QString Filter;          // in the class library's form "Text file|*.txt"
  QString DefaultExtension;
};

// The chosen file, or empty when the user cancelled.
QString ChooseFile(QWidget* parent, const TFileChoiceRequest& request);

// Answers every request instead of showing a dialog; an empty hook restores the dialogs.
void SetFileChoiceHook(std::function<QString(const TFileChoiceRequest&)> hook);

// "Text file|*.txt|XML|*.xml" as a Qt filter list "Text file (*.txt);;XML (*.xml)".
QString QtFileFilter(const QString& filter);
