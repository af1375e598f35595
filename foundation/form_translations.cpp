#include "foundation/form_translations.h"

#include "platform/user_interface.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

bool PassesRow(const ITranslatableComponent& control, const TClassRow& row) {
  for (TTranslatableClass kind : row.classes) {
    if (control.IsClass(kind)) return true;
  }
  return false;
}

const std::vector<TClassRow>& WriteRows() {
  static const std::vector<TClassRow> rows = {
      {{tcLabel}, true, true, false},        {{tcGroupBox}, true, true, false},
      {{tcRadioGroup}, true, true, true},    {{tcStaticText}, true, true, false},
      {{tcTabSheet}, true, false, false},    {{tcMenuItem}, true, false, false},
      {{tcRadioButton}, true, true, false},  {{tcCheckBox}, true, true, false},
      {{tcDBCheckBox}, true, true, false},   {{tcSpeedButton}, true, true, false},
      {{tcToolButton}, true, true, false},   {{tcButton}, true, true, false},
      {{tcForm}, true, false, false},        {{tcComboBox, tcDBComboBox, tcListBox}, false, false, true},
  };
  return rows;
}

namespace {

const QString kCaption = QStringLiteral("Caption");
const QString kHint = QStringLiteral("Hint");
const QString kItem = QStringLiteral("Item");

void ShowPlainMessage(const QString& text) {
  TMessageDialogRequest request;
  request.Text = text;
  request.DlgType = mtCustom;
  ShowMessageDialog(request);
}

}  // namespace

void TTaalBox::LoadAllTranslations() {
  if (!QFileInfo::exists(FullFileName())) return;
  TTranslationTextFile file(FullFileName());
  file.Reset();
  while (!file.Eof()) {
    bool complete = false;
    std::unique_ptr<TVertaling> record = ReadTranslationRecord(file, complete);
    if (complete && !record->Vertaling(1).isEmpty()) AlleVertalingen.Add(std::move(record));
  }
}

bool TTaalBox::ReuseOwnTranslations(TVertaling& record) const {
  for (const auto& old : Vertalingen) {
    if (old->NaamComponent != record.NaamComponent) continue;
    for (int column = 2; column <= TVertaling::kColumnCount; ++column) record.SetVertaling(column, old->Vertaling(column));
    return true;
  }
  return false;
}

bool TTaalBox::ReuseTranslationsByText(TVertaling& record) const {
  for (const auto& known : AlleVertalingen) {
    if (known->Vertaling(1) != record.Vertaling(1)) continue;
    for (int column = 2; column <= TVertaling::kColumnCount; ++column) record.SetVertaling(column, known->Vertaling(column));
    return true;
  }
  return false;
}

bool TTaalBox::HasExclusionChars(const QString& name) const {
  return !fExclusionChars.isEmpty() && name.contains(fExclusionChars);
}

namespace {

struct TControlWriter {
  TTranslationTextFile& file;
  TVertaling record;
  int minLength;
  std::function<bool(TVertaling&)> reuseOwn;
  std::function<bool(TVertaling&)> reuseByText;

  void Write(const QString& kind, const QString& text) {
    if (text.size() < minLength) return;
    record.TypeVertaling = kind;
    record.SetVertaling(1, text);
    if (kind != kItem) reuseOwn(record);
    reuseByText(record);
    WriteTranslationRecord(file, record, true);
  }

  void WriteRow(ITranslatableComponent& control, const TClassRow& row) {
    if (row.caption) Write(kCaption, control.Caption());
    if (row.hint) Write(kHint, control.Hint());
    if (row.items) {
      for (const QString& item : control.Items()) Write(kItem, item);
    }
  }
};

}  // namespace

void TTaalBox::WriteControl(TTranslationTextFile& file, ITranslatableComponent& control, TTranslatableClass kind) {
  if (fOnlyPositiveTag && control.Tag() < 0) return;
  TControlWriter writer{file, {}, fMinLength,
                        [this](TVertaling& r) { return ReuseOwnTranslations(r); },
                        [this](TVertaling& r) { return ReuseTranslationsByText(r); }};
  writer.record.NaamForm = fOwner ? fOwner->Name() : QString();
  writer.record.NaamComponent = control.Name();
  for (const TClassRow& row : WriteRows()) {
    if (row.classes.front() == kind) writer.WriteRow(control, row);
  }
}

void TTaalBox::WriteControlRecords(TTranslationTextFile& file, ITranslatableComponent& control) {
  if (fOnlyPositiveTag && control.Tag() < 0) return;
  TControlWriter writer{file, {}, fMinLength,
                        [this](TVertaling& r) { return ReuseOwnTranslations(r); },
                        [this](TVertaling& r) { return ReuseTranslationsByText(r); }};
  writer.record.NaamForm = fOwner ? fOwner->Name() : QString();
  writer.record.NaamComponent = control.Name();
  for (const TClassRow& row : WriteRows()) {
    if (PassesRow(control, row)) writer.WriteRow(control, row);
  }
}

void TTaalBox::BuildFormTranslations() {
  LoadAllTranslations();
  if (fVertaald || !fDesign) {
    ShowPlainMessage(QStringLiteral("Het is onmogelijk een vertalingenbestand te maken met een vertaald form"));
    return;
  }
  const QString ownerName = fOwner ? fOwner->Name() : QString();
  CopyTranslationFileExceptForm(FullFileName(), Vertalingen, ownerName);

  const QString tempName = fPathTaalStr + QLatin1String(kTranslationTempFileName);
  TTranslationTextFile temp(tempName);
  try {
    if (QFileInfo::exists(tempName)) {
      temp.Append();
    } else {
      temp.Rewrite();
    }
    TVertaling header;
    header.NaamForm = ownerName;
    WriteTranslationRecord(temp, header, true);
    if (auto* form = dynamic_cast<ITranslatableForm*>(fOwner)) {
      WriteControl(temp, *form, tcForm);
      for (ITranslatableComponent* comp : form->Components()) {
        if (!comp || HasExclusionChars(comp->Name())) continue;
        try {
          WriteControlRecords(temp, *comp);
        } catch (const std::exception&) {
          ShowPlainMessage(QStringLiteral("Mis"));
        }
      }
    }
    temp.Close();
  } catch (...) {
    // The translation file keeps every form's records when the new block cannot be written.
    try {
      temp.Close();
    } catch (...) {
    }
    QFile::remove(tempName);
    throw;
  }
  // Replacing by rename keeps the old file whole until the new one is in place.
  if (QFileInfo::exists(tempName)) {
    if (std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(FullFileName()).constData()) != 0) {
      throw Exception(QStringLiteral("Cannot replace '%1'").arg(FullFileName()));
    }
  }
}
