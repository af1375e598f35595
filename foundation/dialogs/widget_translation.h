#pragma once
// Lets the translator component see a Qt form: the form and its named labels, buttons, check
// boxes, radio buttons and group boxes become translatable components.

#include "foundation/translator.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class TWidgetTranslatableComponent : public ITranslatableComponent {
 public:
  explicit TWidgetTranslatableComponent(QWidget* widget) : widget_(widget) {}
  QString Name() const override;
  int Tag() const override { return 0; }
  bool IsClass(TTranslatableClass kind) const override;
  QString Caption() const override;
  void SetCaption(const QString& text) override;
  QString Hint() const override;
  void SetHint(const QString& text) override;
  QStringList Items() const override { return {}; }
  void SetItems(const QStringList&) override {}
  int ItemIndex() const override { return -1; }
  void SetItemIndex(int) override {}

 protected:
  QPointer<QWidget> widget_;
};

class TWidgetTranslatableForm : public ITranslatableForm {
 public:
  explicit TWidgetTranslatableForm(QWidget* form);
  QString Name() const override { return self_.Name(); }
  int Tag() const override { return 0; }
  bool IsClass(TTranslatableClass kind) const override { return kind == tcForm; }
  QString Caption() const override { return self_.Caption(); }
  void SetCaption(const QString& text) override { self_.SetCaption(text); }
  QString Hint() const override { return self_.Hint(); }
  void SetHint(const QString& text) override { self_.SetHint(text); }
  QStringList Items() const override { return {}; }
  void SetItems(const QStringList&) override {}
  int ItemIndex() const override { return -1; }
  void SetItemIndex(int) override {}
  std::vector<ITranslatableComponent*> Components() const override;

 private:
  TWidgetTranslatableComponent self_;
  std::vector<std::unique_ptr<TWidgetTranslatableComponent>> components_;
};
