#pragma once
// The translator component (TTaalBox): translates a form's captions, hints and list items into a
// language column of the translation file, serves numbered texts from the block "Strings", and in
// design mode regenerates the owner form's block from the form's current texts.
//
// Forms are seen through ITranslatableComponent / ITranslatableForm so that the engine stays free
// of widgets; the front end adapts its widget classes to them.

#include "foundation/translation_file.h"
#include "platform/exception.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// A broken translation file.
class ELanguageException : public Exception {
 public:
  using Exception::Exception;
};

// The control classes the translator tells apart when applying and writing texts.
enum TTranslatableClass {
  tcCustomLabel, tcLabel, tcGroupBox, tcRadioGroup, tcStaticText, tcTabSheet, tcMenuItem, tcButton,
  tcSpeedButton, tcToolButton, tcRadioButton, tcCheckBox, tcDBCheckBox, tcForm, tcComboBox,
  tcDBComboBox, tcListBox
};

// One component of a form as the translator reads and changes it.
class ITranslatableComponent {
 public:
  virtual ~ITranslatableComponent() = default;
  virtual QString Name() const = 0;
  virtual int Tag() const = 0;
  // Whether the component passes the class test (a descendant passes its ancestors' tests).
  virtual bool IsClass(TTranslatableClass kind) const = 0;
  virtual QString Caption() const = 0;
  virtual void SetCaption(const QString& text) = 0;
  virtual QString Hint() const = 0;
  virtual void SetHint(const QString& text) = 0;
  // The items of radio groups, combo boxes and list boxes, and the selected one (-1: none).
  virtual QStringList Items() const = 0;
  virtual void SetItems(const QStringList& items) = 0;
  virtual int ItemIndex() const = 0;
  virtual void SetItemIndex(int index) = 0;
};

// A form: a component that owns components, in their order of creation.
class ITranslatableForm : public ITranslatableComponent {
 public:
  virtual std::vector<ITranslatableComponent*> Components() const = 0;
};

class TTaalBox {
 public:
  using TOnFindStringEvent = std::function<void(TTaalBox* sender, int index, QString& text)>;
  using TOnTranslateComponentEvent =
      std::function<void(TTaalBox* sender, ITranslatableComponent* comp, const QString& kind, QString& text)>;
  using TOnProcessNewComponentEvent = std::function<void(TTaalBox* sender, ITranslatableComponent* comp)>;
  using TOnFormTranslated = std::function<void(TTaalBox* sender, const QString& formName)>;

  // owner may be null (the global translator) or the form that owns the component.
  explicit TTaalBox(ITranslatableComponent* owner = nullptr);
  virtual ~TTaalBox();
  TTaalBox(const TTaalBox&) = delete;
  TTaalBox& operator=(const TTaalBox&) = delete;

  // Chooses the language column (0 means 1) and translates, or regenerates in design mode.
  // pathTaalStr is the translation file's folder ending with "/"; empty means the program's folder.
  void Execute(std::uint8_t taal, bool alleActieveForms, const QString& pathTaalStr);
  // The numbered text in a language column; -1 means the current column.
  virtual QString GetString(int nummer, int taalNummer);

  std::uint8_t GetLanguageNumber() const { return fTaalNummer; }
  void SetLanguageNumber(std::uint8_t value) { fTaalNummer = value; }
  void SetPathTaalBestand(const QString& value) { fPathTaalStr = value; }
  const QString& GetPathTaalBestand() const { return fPathTaalStr; }

  bool Design() const { return fDesign; }
  void SetDesign(bool value) { fDesign = value; }
  const QString& ExclusionChars() const { return fExclusionChars; }
  void SetExclusionChars(const QString& value) { fExclusionChars = value; }
  int MinLength() const { return fMinLength; }
  void SetMinLength(int value) { fMinLength = value; }
  bool ContainStrings() const { return fContainStrings; }
  void SetContainStrings(bool value) { fContainStrings = value; }
  bool OnlyPositiveTag() const { return fOnlyPositiveTag; }
  void SetOnlyPositiveTag(bool value) { fOnlyPositiveTag = value; }
  // "TaalStr.Txt" while no name is set.
  QString TranslationFile() const;
  void SetTranslationFile(const QString& value) { fTranslationFile = value; }
  bool UseAmericanEnglish() const { return fUseAmericanEnglish; }
  void SetUseAmericanEnglish(bool value) { fUseAmericanEnglish = value; }

  TOnFindStringEvent OnFindString;
  TOnTranslateComponentEvent OnTranslateComponent;
  TOnProcessNewComponentEvent OnProcessNewComponent;
  TOnFormTranslated OnFormTranslated;

  // The forms of the screen, in the screen's order (for translating all active forms).
  static void SetScreenForms(std::function<std::vector<ITranslatableForm*>()> provider);
  // Whether the form designer runs; without it design mode is switched off on Execute.
  static void SetDesignerPresent(std::function<bool()> probe);

  // Translates one form; with onlyIfNeeded only when its state differs from the wanted one.
  void TranslateForm(ITranslatableForm& form, bool onlyIfNeeded);
  // Regenerates the owner form's block of the translation file.
  void BuildFormTranslations();

  bool Vertaald() const { return fVertaald; }
  ITranslatableComponent* Owner() const { return fOwner; }

 private:
  QString FullFileName() const { return fPathTaalStr + TranslationFile(); }
  void LoadStringTable();
  void ApplyAmericanEnglish(TVertaling& record) const;
  void ApplyRecord(ITranslatableComponent& target, TVertaling& record);
  void LoadAllTranslations();
  bool ReuseOwnTranslations(TVertaling& record) const;
  bool ReuseTranslationsByText(TVertaling& record) const;
  bool HasExclusionChars(const QString& name) const;
  void WriteControl(TTranslationTextFile& file, ITranslatableComponent& control, TTranslatableClass kind);
  void WriteControlRecords(TTranslationTextFile& file, ITranslatableComponent& control);

  ITranslatableComponent* fOwner;
  bool fDesign = false;
  QString fExclusionChars;
  int fMinLength = 2;
  bool fContainStrings = false;
  bool fOnlyPositiveTag = true;
  QString fTranslationFile;
  bool fUseAmericanEnglish = false;

  std::uint8_t fTaalNummer = 0;
  QString fPathTaalStr;
  bool fVertaald = false;
  TVertalingList Vertalingen;
  TVertalingList AlleVertalingen;
  std::unique_ptr<TVertalingList> StringLijst;
  std::vector<int> StringIndexLijst;
};
