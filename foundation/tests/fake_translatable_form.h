/*
 * Stands in for a user interface while the translator runs. A test builds a FakeForm, fills it
 * with controls, writes a translation file with Header, Line and WriteTranslations, and then reads
 * the texts and change counts back from the same objects. The form owns its controls, so
 * references and pointers to them hold only as long as the form lives.
 */
#pragma once
// Forms and controls for translator tests: plain objects that record what the translator sets,
// and helpers that write translation-file lines.

#include "foundation/translator.h"

#include <QByteArray>
#include <QFile>
#include <QSet>

#include <memory>
#include <vector>

namespace dovrin::test {

// The classes given at construction decide which kinds the control answers to; several may be
// given at once. The public fields let a test set the starting texts without raising the change
// count.
class FakeControl : public ITranslatableComponent {
 public:
  FakeControl(QString name, QSet<TTranslatableClass> classes, int tag = 0)
      : name_(std::move(name)), classes_(std::move(classes)), tag_(tag) {}
  QString Name() const override { return name_; }
  int Tag() const override { return tag_; }
  bool IsClass(TTranslatableClass kind) const override { return classes_.contains(kind); }
  QString Caption() const override { return caption; }
  // Counts each call, even one that sets the text already there, so a test can tell an untouched
  // control from one rewritten with the same text.
  void SetCaption(const QString& text) override { caption = text; ++changes; }
  QString Hint() const override { return hint; }
  void SetHint(const QString& text) override { hint = text; ++changes; }
  QStringList Items() const override { return items; }
  // Items and the item index are stored without counting, so changes covers caption and hint only.
  void SetItems(const QStringList& value) override { items = value; }
  int ItemIndex() const override { return itemIndex; }
  void SetItemIndex(int index) override { itemIndex = index; }

  QString caption, hint;
  QStringList items;
  int itemIndex = -1;
  int changes = 0;

 private:
  QString name_;
  QSet<TTranslatableClass> classes_;
  int tag_;
};

// Keeps its own name and caption in an inner FakeControl.
class FakeForm : public ITranslatableForm {
 public:
  explicit FakeForm(QString name) : self_(std::move(name), {tcForm}) {}
  // The reference stays valid when more controls are added, because the vector moves only the
  // owning pointers and not the controls.
  FakeControl& Add(const QString& name, QSet<TTranslatableClass> classes, int tag = 0) {
    controls_.push_back(std::make_unique<FakeControl>(name, std::move(classes), tag));
    return *controls_.back();
  }
  // Takes a control of a derived type and returns it as that type; the reference is taken before
  // the ownership moves.
  template <typename T>
  T& AddControl(std::unique_ptr<T> control) {
    T& result = *control;
    controls_.push_back(std::move(control));
    return result;
  }
  std::vector<ITranslatableComponent*> Components() const override {
    std::vector<ITranslatableComponent*> result;
    for (const auto& c : controls_) result.push_back(c.get());
    return result;
  }
  QString Name() const override { return self_.Name(); }
  int Tag() const override { return 0; }
  bool IsClass(TTranslatableClass kind) const override { return kind == tcForm; }
  QString Caption() const override { return self_.caption; }
  void SetCaption(const QString& text) override { self_.SetCaption(text); }
  QString Hint() const override { return {}; }
  void SetHint(const QString&) override {}
  QStringList Items() const override { return {}; }
  void SetItems(const QStringList&) override {}
  int ItemIndex() const override { return -1; }
  void SetItemIndex(int) override {}
  int Changes() const { return self_.changes; }

 private:
  FakeControl self_;
  std::vector<std::unique_ptr<FakeControl>> controls_;
};

// Has an empty component and kind, then eleven language columns of "*".
inline QByteArray Header(const QByteArray& form) { return form + "|\t\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\r\n"; }
// Fills the first three language columns and the other eight with "*", which makes the same eleven
// as in Header.
inline QByteArray Line(const QByteArray& form, const QByteArray& comp, const QByteArray& kind, const QByteArray& nl,
                       const QByteArray& fr, const QByteArray& en) {
  return form + "|" + comp + "\t" + kind + "\t" + nl + "\t" + fr + "\t" + en + "\t*\t*\t*\t*\t*\t*\t*\t*\t*\r\n";
}

// Writes the translation file "TaalStr.Txt" into the folder; the folder with a trailing "/".
inline QString WriteTranslations(const QString& folder, const QByteArray& content) {
  QFile file(folder + "/TaalStr.Txt");
  file.open(QIODevice::WriteOnly);
  file.write(content);
  return folder + u'/';
}

// A file that cannot be opened gives an empty array.
inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

}  // namespace dovrin::test
