#include "foundation/dialogs/widget_translation.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

QString TWidgetTranslatableComponent::Name() const { return widget_ ? widget_->objectName() : QString(); }

bool TWidgetTranslatableComponent::IsClass(TTranslatableClass kind) const {
  QWidget* w = widget_.data();
  switch (kind) {
    case tcCustomLabel:
    case tcLabel: return qobject_cast<QLabel*>(w) != nullptr;
    case tcGroupBox: return qobject_cast<QGroupBox*>(w) != nullptr;
    case tcButton: return qobject_cast<QPushButton*>(w) != nullptr;
    case tcRadioButton: return qobject_cast<QRadioButton*>(w) != nullptr;
    case tcCheckBox: return qobject_cast<QCheckBox*>(w) != nullptr;
    case tcForm: return w && w->isWindow();
    default: return false;
  }
}

QString TWidgetTranslatableComponent::Caption() const {
  QWidget* w = widget_.data();
  if (!w) return QString();
  if (w->isWindow()) return w->windowTitle();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title();
  return QString();
}

void TWidgetTranslatableComponent::SetCaption(const QString& text) {
  QWidget* w = widget_.data();
  if (!w) return;
  if (w->isWindow()) w->setWindowTitle(text);
  else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(text);
  else if (auto* group = qobject_cast<QGroupBox*>(w)) group->setTitle(text);
}

QString TWidgetTranslatableComponent::Hint() const { return widget_ ? widget_->toolTip() : QString(); }
void TWidgetTranslatableComponent::SetHint(const QString& text) {
  if (widget_) widget_->setToolTip(text);
}

TWidgetTranslatableForm::TWidgetTranslatableForm(QWidget* form) : self_(form) {
  for (QWidget* child : form->findChildren<QWidget*>()) {
    if (child->objectName().isEmpty()) continue;
    if (qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child) || qobject_cast<QGroupBox*>(child))
      components_.push_back(std::make_unique<TWidgetTranslatableComponent>(child));
  }
}

std::vector<ITranslatableComponent*> TWidgetTranslatableForm::Components() const {
  std::vector<ITranslatableComponent*> list;
  for (const auto& c : components_) list.push_back(c.get());
  return list;
}
