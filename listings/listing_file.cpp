#include "listings/listing_file.h"

#include "platform/exception.h"
#include "platform/save_file.h"
#include "platform/shell_open.h"
#include "platform/user_interface.h"

#include <QFileInfo>

#include <utility>

bool SaveListingFileBytes(const QByteArray& Bytes, const QString& FileName, QString* Reason) {
  QString reason;
  if (SaveFileAtOnce(FileName, Bytes, reason)) return true;
  if (Reason) *Reason = reason;
  return false;
}

void RaiseListingFileNotSaved(const QString& FileName, const QString& Reason) {
  throw Exception(QStringLiteral("Error saving the file: ") + FileName + QStringLiteral(": ") + Reason);
}

bool SaveListingTextFile(const QStringList& Lines, const QString& FileName, TNationalFileEncoder Encoder,
                         QString* Reason) {
  if (!SaveListingFileBytes(Encoder.EncodeLines(Lines), FileName, Reason)) return false;
  Encoder.LogWrittenFile(FileName);
  return true;
}

void SaveListingTextFileOrRaise(const QStringList& Lines, const QString& FileName, TNationalFileEncoder Encoder) {
  QString reason;
  if (!SaveListingTextFile(Lines, FileName, std::move(Encoder), &reason)) RaiseListingFileNotSaved(FileName, reason);
}

QString HashEnclosed(const QString& Text) {
  QString text = Text;
  text.replace(QLatin1Char('#'), QLatin1Char(' '));
  return QLatin1Char('#') + text + QLatin1Char('#');
}

QString ListingFileTitle(const QString& FileName) {
  const QString name = QFileInfo(FileName).fileName();
  return name.left(name.size() - 4);
}

int OfferToOpenSavedFile(const QString& Caption, const QString& Text, const QString& FileName) {
  TMessageDialogRequest request;
  request.Caption = Caption;
  request.Text = Text;
  request.DlgType = mtConfirmation;
  request.Buttons = ButtonSet({mbYes, mbNo});
  request.DefaultButton = mbNo;
  const int result = ShowMessageDialog(request);
  if (result == mrYes) ShellOpen(FileName, QString(), false);
  return result;
}

void ShowListingMessage(const QString& Text) {
  TMessageDialogRequest request;
  request.Text = Text;
  request.DlgType = mtError;
  ShowMessageDialog(request);
}
