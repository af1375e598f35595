#pragma once
// The form that asks who sends a report to support: program, customer number, company, name,
// function, address, post code, town and country. The mail action reads the controls by their
// names ("Label%d", "Edit%d", "Edit%da", "Edit%db"), so the names are fixed.

#include <QDialog>
#include <QString>

#include <cstdint>

class QLineEdit;
class QPushButton;

class TEmailForm : public QDialog {
  Q_OBJECT
 public:
  explicit TEmailForm(QWidget* parent = nullptr);

  // Warn before accepting incomplete details.
  void WaarschuwenIndienOnvolledig() { Waarschuwen = true; }
  void SetProgram(const QString& HProgram);
  int LanguageNumber() const { return FLanguageNumber; }
  void SetLanguageNumber(int value) { FLanguageNumber = value; }

  // The number of components of the form (its controls and its translation component).
  int ComponentCount() const;
  // The edit of that name, nullptr when the form has none.
  QLineEdit* FindEdit(const QString& name) const;
  bool HasLabel(const QString& name) const;

  void Button2Click();
  QPushButton* Button1() const { return button1_; }
  QPushButton* Button2() const { return button2_; }

  bool Waarschuwen = false;
  int FLanguageNumber = 0;

 protected:
  bool event(QEvent* e) override;

 private:
  void TranslateForm();
  QPushButton* button1_ = nullptr;
  QPushButton* button2_ = nullptr;
};
