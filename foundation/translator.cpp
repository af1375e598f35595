#include "foundation/translator.h"

#include "foundation/form_translations.h"
#include "foundation/program_folders.h"
#include "platform/user_interface.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>


namespace {

std::function<std::vector<ITranslatableForm*>()>& ScreenForms() {
  static std::function<std::vector<ITranslatableForm*>()> provider;
  return provider;
}

std::function<bool()>& DesignerPresent() {
  static std::function<bool()> probe;
  return probe;
}

void ShowPlainMessage(const QString& text) {
  TMessageDialogRequest request;
  request.Text = text;
  request.DlgType = mtCustom;
  ShowMessageDialog(request);
}

const QString kCaption = QStringLiteral("Caption");
const QString kHint = QStringLiteral("Hint");
const QString kItem = QStringLiteral("Item");
const QString kStringsBlock = QStringLiteral("Strings");

QString ReplaceEllipsis(QString text) { return text.replace(QChar(0x0085), QStringLiteral("...")); }

// Applying texts to controls.
const std::vector<TClassRow>& ApplyRows() {
  static const std::vector<TClassRow> rows = {
      {{tcCustomLabel}, true, true, false},  {{tcGroupBox}, true, true, false},
      {{tcRadioGroup}, true, true, true},    {{tcStaticText}, true, true, false},
      {{tcTabSheet}, true, false, false},    {{tcMenuItem}, true, false, false},
      {{tcButton}, true, true, false},       {{tcSpeedButton}, true, true, false},
      {{tcToolButton}, true, true, false},   {{tcRadioButton}, true, true, false},
      {{tcCheckBox}, true, true, false},     {{tcDBCheckBox}, true, true, false},
      {{tcForm}, true, false, false},        {{tcComboBox, tcDBComboBox, tcListBox}, false, false, true},
  };
  return rows;
}

int IndexOfText(const QStringList& items, const QString& text) {
  for (int i = 0; i < items.size(); ++i) {
    if (items.at(i).compare(text, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

// The line of the form's block from the index file beside the working directory, or -1.
int IndexedLine(const QString& translationFile, const QString& formName) {
  const QFileInfo info(translationFile);
  QFile index(info.completeBaseName() + QStringLiteral(".ind"));
  if (!index.exists() || !index.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
  QTextStream in(&index);
  while (!in.atEnd()) {
    const QString name = in.readLine();
    const QString line = in.readLine();
    if (name == formName) {
      bool ok = false;
      const int number = line.trimmed().toInt(&ok);
      return ok ? number : -1;
    }
  }
  return -1;
}

}  // namespace

TTaalBox::TTaalBox(ITranslatableComponent* owner) : fOwner(owner) {}

TTaalBox::~TTaalBox() = default;

QString TTaalBox::TranslationFile() const {
  return fTranslationFile.isEmpty() ? QStringLiteral("TaalStr.Txt") : fTranslationFile;
}

void TTaalBox::SetScreenForms(std::function<std::vector<ITranslatableForm*>()> provider) {
  ScreenForms() = std::move(provider);
}

void TTaalBox::SetDesignerPresent(std::function<bool()> probe) { DesignerPresent() = std::move(probe); }

void TTaalBox::Execute(std::uint8_t taal, bool alleActieveForms, const QString& pathTaalStr) {
  // A column beyond the twelve of the file leaves language and forms as they are.
  if (taal > TVertaling::kColumnCount) return;
  fPathTaalStr = pathTaalStr.isEmpty() ? ProgramFolder() : pathTaalStr;
  if (!DesignerPresent() || !DesignerPresent()()) fDesign = false;

  if (fDesign) {
    fTaalNummer = taal == 0 ? 1 : taal;
    BuildFormTranslations();
    ShowPlainMessage(QStringLiteral("Het taalbestand werd aangepast voor ") + (fOwner ? fOwner->Name() : QString()));
    return;
  }

  bool changed = true;
  if (taal != 0) {
    changed = taal != fTaalNummer;
    fTaalNummer = taal;
  } else {
    fTaalNummer = 1;
  }
  if (alleActieveForms) {
    if (ScreenForms()) {
      for (ITranslatableForm* form : ScreenForms()()) {
        if (form) TranslateForm(*form, false);
      }
    }
  } else if (auto* form = dynamic_cast<ITranslatableForm*>(fOwner)) {
    TranslateForm(*form, !changed || fTaalNummer == 1);
  }
}

void TTaalBox::TranslateForm(ITranslatableForm& form, bool onlyIfNeeded) {
  if (onlyIfNeeded) {
    const bool needed = (fTaalNummer != 1 && !fVertaald) || (fTaalNummer == 1 && fVertaald);
    if (!needed) return;
  }
  QString formName = form.Name();
  if (formName.size() >= 2 && formName.at(formName.size() - 2) == u'_') formName.chop(2);

  const int startLine = IndexedLine(TranslationFile(), formName);
  if (!QFileInfo::exists(FullFileName())) {
    ShowPlainMessage(QStringLiteral("Taalbestand is niet aanwezig ..., zet de TaalBox opnieuw in Design-mode."));
  } else {
    TTranslationTextFile file(FullFileName());
    if (FindFormBlock(file, startLine, formName)) {
      const std::vector<ITranslatableComponent*> components = form.Components();
      std::vector<ITranslatableComponent*> seen;
      while (!file.Eof()) {
        std::unique_ptr<TVertaling> record = ReadTranslationRecordPlain(file);
        if (record->NaamForm != formName) break;
        ITranslatableComponent* target = nullptr;
        if (record->NaamComponent == formName) {
          target = &form;
        } else {
          for (ITranslatableComponent* comp : components) {
            if (comp && comp->Name() == record->NaamComponent) {
              target = comp;
              break;
            }
          }
          if (!target) continue;
          if (std::find(seen.begin(), seen.end(), target) == seen.end()) {
            seen.push_back(target);
            if (OnProcessNewComponent) OnProcessNewComponent(this, target);
          }
          QString text = record->Vertaling(fTaalNummer);
          if (text.isEmpty()) text = record->Vertaling(3);
          if (OnTranslateComponent) OnTranslateComponent(this, target, record->TypeVertaling, text);
          record->SetVertaling(fTaalNummer, text);
        }
        if (target->Tag() == -1) continue;
        for (QString& column : record->Vertalingen) column = ReplaceEllipsis(column);
        ApplyAmericanEnglish(*record);
        ApplyRecord(*target, *record);
      }
    }
    fVertaald = fTaalNummer != 1;
  }
  if (OnFormTranslated) OnFormTranslated(this, formName);
}

void TTaalBox::ApplyRecord(ITranslatableComponent& target, TVertaling& record) {
  const QString text = record.Vertaling(fTaalNummer);
  const QString& kind = record.TypeVertaling;
  for (const TClassRow& row : ApplyRows()) {
    if (!PassesRow(target, row)) continue;
    if (row.caption && kind == kCaption) target.SetCaption(text);
    if (row.hint && kind == kHint) target.SetHint(text);
    if (!row.items) continue;
    const int selected = target.ItemIndex();
    QStringList items = target.Items();
    if (row.classes.front() == tcRadioGroup) {
      int deleted = -1;
      for (int column = 1; column <= TVertaling::kColumnCount && deleted < 0; ++column) {
        deleted = IndexOfText(items, record.Vertaling(column));
        if (deleted >= 0) items.removeAt(deleted);
      }
      if (kind == kItem && deleted >= 0) items.insert(deleted, text);
    } else {
      for (int column = 1; column <= TVertaling::kColumnCount; ++column) {
        const int found = IndexOfText(items, record.Vertaling(column));
        if (found >= 0) items.removeAt(found);
      }
      if (kind == kItem) items.append(text);
    }
    target.SetItems(items);
    target.SetItemIndex(selected);
  }
}

void TTaalBox::ApplyAmericanEnglish(TVertaling& record) const {
  if (!fUseAmericanEnglish) return;
  QString english = record.Vertaling(3);
  english.replace(QStringLiteral("analyse"), QStringLiteral("analyze"), Qt::CaseInsensitive);
  english.replace(QStringLiteral("favourite"), QStringLiteral("favorite"), Qt::CaseInsensitive);
  record.SetVertaling(3, english);
}

QString TTaalBox::GetString(int nummer, int taalNummer) {
  try {
    const int column = taalNummer == -1 ? fTaalNummer : taalNummer;
    QString text;
    if (fContainStrings) {
      if (!StringLijst) LoadStringTable();
      int position = -1;
      for (std::size_t i = 0; i < StringIndexLijst.size(); ++i) {
        if (StringIndexLijst[i] == nummer) {
          position = static_cast<int>(i);
          break;
        }
      }
      if (position >= 0 && column >= 1 && column <= TVertaling::kColumnCount) {
        TVertaling& record = *StringLijst->Item(position);
        ApplyAmericanEnglish(record);
        text = record.Vertaling(column);
        if (text.isEmpty()) text = record.Vertaling(3);
        if (!text.isEmpty()) {
          if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"')) text = text.mid(1, text.size() - 2);
          while (text.contains(QStringLiteral("\"\""))) text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
          text = ReplaceEllipsis(text);
        }
      }
    } else {
      TTranslationTextFile file(FullFileName());
      if (!FindFormBlock(file, -1, kStringsBlock)) {
        ShowPlainMessage(QStringLiteral("Problem while trying to access the translationfile: ") + FullFileName());
      } else if (nummer >= 0) {
        const QString wanted = QString::number(nummer);
        for (int read = 0; read <= nummer && !file.Eof(); ++read) {
          std::unique_ptr<TVertaling> record = ReadTranslationRecordPlain(file);
          if (record->NaamComponent != wanted) continue;
          if (column >= 1 && column <= TVertaling::kColumnCount) {
            ApplyAmericanEnglish(*record);
            text = record->Vertaling(column);
          }
          break;
        }
      }
    }
    if (OnFindString) OnFindString(this, nummer, text);
    return text;
  } catch (const std::exception&) {
    throw ELanguageException(QStringLiteral("Error in translation file: nr. ") + QString::number(nummer) +
                             QStringLiteral(" in ") + FullFileName());
  }
}

void TTaalBox::LoadStringTable() {
  StringLijst = std::make_unique<TVertalingList>();
  StringIndexLijst.clear();
  TTranslationTextFile file(FullFileName());
  if (!QFileInfo::exists(FullFileName()) || !FindFormBlock(file, -1, kStringsBlock)) {
    ShowPlainMessage(QStringLiteral("Problem while trying to acces the translation file:") + FullFileName());
    return;
  }
  while (!file.Eof()) {
    std::unique_ptr<TVertaling> record = ReadTranslationRecordPlain(file);
    if (record->NaamForm != kStringsBlock) break;
    int number = -1;
    if (record->NaamComponent.isEmpty()) {
      ShowPlainMessage(QStringLiteral("jj"));
    } else {
      bool ok = false;
      number = record->NaamComponent.toInt(&ok);
      if (!ok) throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(record->NaamComponent));
    }
    StringLijst->Add(std::move(record));
    StringIndexLijst.push_back(number);
  }
}
