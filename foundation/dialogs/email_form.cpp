#include "foundation/dialogs/email_form.h"

#include "foundation/dialogs/message_dialog.h"
#include "foundation/dialogs/widget_translation.h"
#include "foundation/language.h"
#include "foundation/translator.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLabel* AddLabel(QWidget* parent, const QString& name, const QString& caption, int x, int y) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setGeometry(x, y, 130, 21);
  return label;
}

QLineEdit* AddEdit(QWidget* parent, const QString& name, int x, int y, int width) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(x, y, width, 21);
  return edit;
}

}  // namespace

TEmailForm::TEmailForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("EmailForm"));
  setWindowTitle(QStringLiteral("Gebruiker details"));
  setFixedSize(413, 281);
  auto* title = new QLabel(QStringLiteral("Gelieve volgende gegevens in te vullen:"), this);
  title->setObjectName(QStringLiteral("LabelTitel"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  title->setGeometry(8, 8, 397, 17);

  const int labelX = 8, editX = 140, fullWidth = 265, halfWidth = 129;
  int y = 32;
  AddLabel(this, QStringLiteral("Label0"), QStringLiteral("Programma :"), labelX, y);
  QLineEdit* program = AddEdit(this, QStringLiteral("Edit0"), editX, y, fullWidth);
  program->setText(QStringLiteral("Zarn Assistant"));
  program->setEnabled(false);
  program->setFont(bold);
  y += 23;
  AddLabel(this, QStringLiteral("Label8"), QStringLiteral("Klantnummer :"), labelX, y);
  AddEdit(this, QStringLiteral("Edit8"), editX, y, fullWidth);
  y += 23;
  AddLabel(this, QStringLiteral("Label1"), QStringLiteral("Bedrijf :"), labelX, y);
  QLineEdit* first = AddEdit(this, QStringLiteral("Edit1"), editX, y, fullWidth);
  y += 23;
  AddLabel(this, QStringLiteral("Label2"), QStringLiteral("Naam / Voornaam :"), labelX, y);
  AddEdit(this, QStringLiteral("Edit2a"), editX, y, halfWidth);
  AddEdit(this, QStringLiteral("Edit2b"), editX + halfWidth + 7, y, halfWidth);
  y += 23;
  AddLabel(this, QStringLiteral("Label3"), QStringLiteral("Functie :"), labelX, y);
  AddEdit(this, QStringLiteral("Edit3"), editX, y, fullWidth);
  y += 23;
  AddLabel(this, QStringLiteral("Label4"), QStringLiteral("Adreslijn 1 :"), labelX, y);
  AddEdit(this, QStringLiteral("Edit4"), editX, y, fullWidth);
  y += 23;
  AddLabel(this, QStringLiteral("Label5"), QStringLiteral("Adreslijn 2 :"), labelX, y);
  AddEdit(this, QStringLiteral("Edit5"), editX, y, fullWidth);
  y += 23;
  AddLabel(this, QStringLiteral("Label6"), QStringLiteral("Postcode / Stad :"), labelX, y);
  AddEdit(this, QStringLiteral("Edit6a"), editX, y, halfWidth);
  AddEdit(this, QStringLiteral("Edit6b"), editX + halfWidth + 7, y, halfWidth);
  y += 23;
  AddLabel(this, QStringLiteral("Label7"), QStringLiteral("Land :"), labelX, y);
  AddEdit(this, QStringLiteral("Edit7"), editX, y, fullWidth);

  button1_ = new QPushButton(QStringLiteral("Annuleer"), this);
  button1_->setObjectName(QStringLiteral("Button1"));
  button1_->setGeometry(140, 245, 110, 25);
  button1_->setAutoDefault(false);
  connect(button1_, &QPushButton::clicked, this, [this]() { done(mrCancel); });
  button2_ = new QPushButton(QStringLiteral("OK -> ga verder"), this);
  button2_->setObjectName(QStringLiteral("Button2"));
  button2_->setGeometry(295, 245, 110, 25);
  button2_->setDefault(true);
  connect(button2_, &QPushButton::clicked, this, &TEmailForm::Button2Click);
  first->setFocus();
}

void TEmailForm::SetProgram(const QString& HProgram) {
  if (QLineEdit* edit = FindEdit(QStringLiteral("Edit0"))) edit->setText(HProgram);
}

int TEmailForm::ComponentCount() const {
  int count = 1;  // the translation component
  for (QObject* child : children())
    if (qobject_cast<QLabel*>(child) || qobject_cast<QLineEdit*>(child) || qobject_cast<QPushButton*>(child)) ++count;
  return count;
}

QLineEdit* TEmailForm::FindEdit(const QString& name) const {
  return findChild<QLineEdit*>(name, Qt::FindDirectChildrenOnly);
}

bool TEmailForm::HasLabel(const QString& name) const {
  return findChild<QLabel*>(name, Qt::FindDirectChildrenOnly) != nullptr;
}

void TEmailForm::Button2Click() {
  const int N = ComponentCount() / 2;
  bool incomplete = false;
  for (int n = 1; n <= N && !incomplete; ++n) {
    for (const QString& pattern : {QStringLiteral("Edit%1"), QStringLiteral("Edit%1a"), QStringLiteral("Edit%1b")}) {
      const QLineEdit* edit = FindEdit(pattern.arg(n));
      if (edit && edit->text().isEmpty()) incomplete = true;
    }
  }
  if (!incomplete || !Waarschuwen) {
    done(mrOk);
    return;
  }
  TTaalBox* translator = GetTranslator();
  auto text = [translator](int number) { return translator ? translator->GetString(number, -1) : QString(); };
  const int answer = MessageDlgCustom(text(681), text(682), mtWarning, {mbOK, mbCancel}, {text(683), text(684)}, 0, 50,
                                      0, mrOk);
  if (answer == mrOk) done(mrOk);
}

bool TEmailForm::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) TranslateForm();
  return QDialog::event(e);
}

void TEmailForm::TranslateForm() {
  try {
    TWidgetTranslatableForm form(this);
    TTaalBox box(&form);
    box.SetTranslationFile(QStringLiteral("TaalStrShared.Txt"));
    box.SetUseAmericanEnglish(true);
    box.Execute(static_cast<std::uint8_t>(FLanguageNumber), false, QString());
  } catch (const std::exception&) {
    // Without a usable translation file the Dutch captions stay.
  }
}
