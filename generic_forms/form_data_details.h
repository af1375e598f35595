#pragma once
// The page model of one generic-form template: its pages with their settings and boxes, each box
// with its identity, choice settings, content, rules, placement and XML-output settings, and the
// template's validation rules, after-save event, SQL data sources and page-node order. Loading a
// template first expands every box that covers several lines into one box per line, in the
// document itself, then reads the pages.

#include "generic_forms/box_contents.h"
#include "generic_forms/box_layout.h"
#include "platform/xml_dom.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The rules of a box: the whole Logic element as XML text.
class TFormXMLDataDetailsBoxLogic {
 public:
  void Assign(const TFormXMLDataDetailsBoxLogic& Source) { *this = Source; }
  bool ForceFormattingAfterLogic = false;
  QString Logic;
};

// Where the value of a box goes in an XML output.
class TFormXMLDataDetailsXPath {
 public:
  void Assign(const TFormXMLDataDetailsXPath& Source) { *this = Source; }
  const QString& XPath() const { return xPath_; }
  // Turns every "@" into "/@", then every "//@" into "/@".
  void SetXPath(const QString& Value);
  const QString& NameSpacePath() const { return nameSpacePath_; }
  // Turns every "@" into "$@", then every "$$@" into "$@".
  void SetNameSpacePath(const QString& Value);

  bool Optional = false;
  QString LineRootNode;
  QString ForcedAttribute;
  QString LineRootNodeForcedAttribute;
  int KeepLineRootNotForNumberOfLines = 0;
  int DeleteOptionalParentLevel = 0;
  QString PostProcessorAction;

 private:
  QString xPath_;
  QString nameSpacePath_;
};

// The content kind of a box and its content object (not owned: the box owns it).
class TFormXMLDataDetailsBoxContent {
 public:
  void Assign(const TFormXMLDataDetailsBoxContent& Source) { *this = Source; }
  // The content object of the holder's kind, null when none is set.
  TFormXMLDataDetailsBox* GetFormXMLDataDetailsBox() const;
  // StartLine of the line content; -1 without one.
  int GetStartLine() const;

  TFormBoxContentType FormBoxContentType = fbtUnset;
  TFormXMLDataDetailsBoxContentDatabase* DatabaseContentBox = nullptr;
  TFormXMLDataDetailsBoxContentICListing* ICListingContentBox = nullptr;
  TFormXMLDataDetailsBoxContentLocalListing* LocalListingContentBox = nullptr;
  TFormXMLDataDetailsBoxContentUser* UserContentBox = nullptr;
  TFormXMLDataDetailsBoxContentVATReturn* VATReturnContentBox = nullptr;
  TFormXMLDataDetailsBoxContentFixed* FixedFieldContentBox = nullptr;
  TFormXMLDataDetailsBoxContentRefund* RefundContentBox = nullptr;
  TFormXMLDataDetailsBoxContentOfficialLedger* OfficialLedgerContentBox = nullptr;
  TFormXMLDataDetailsBoxContentSQL* SQLContentBox = nullptr;
  TFormXMLDataDetailsBoxContentExtrastat* ExtrastatContentBox = nullptr;
  TFormXMLDataDetailsBoxContentIntrastat* IntrastatContentBox = nullptr;
};

// One box of a page. It owns its content object, logics, positions, text style and XPath settings.
class TFormXMLDataDetailsBoxObject {
 public:
  TFormXMLDataDetailsBoxObject();
  TFormXMLDataDetailsBoxObject(const TFormXMLDataDetailsBoxObject&) = delete;
  TFormXMLDataDetailsBoxObject& operator=(const TFormXMLDataDetailsBoxObject&) = delete;

  // FriendlyBoxName when it is not blank, else BoxID.
  QString GetFriendlyName() const;
  TFormXMLDataDetailsBox* Get_FormXMLDataDetailsBox() const { return BoxContent.GetFormXMLDataDetailsBox(); }
  // Takes ownership of a content object and records it in the holder under Kind.
  void SetContent(TFormBoxContentType Kind, std::unique_ptr<TFormXMLDataDetailsBox> Content);

  QString BoxID;
  TFormXMLDataDetailsBoxContent BoxContent;
  TFormXMLDataDetailsBoxLogic BoxLogic;
  TFormXMLDataDetailsBoxPositions BoxPositions;
  std::unique_ptr<TFormXMLDataDetailsBoxTextStyle> BoxTextStyle;
  TFormXMLDataDetailsXPath XPathContent;
  QString ChoiceGroup;
  TFormXMLDataDetailsBoxLogic ChoiceLogic;
  QString ParentChoiceNode;
  bool IsHiddenDataField = false;
  QString FriendlyBoxName;

 private:
  std::unique_ptr<TFormXMLDataDetailsBox> content_;
};

class TFormXMLDataDetailsPageObject {
 public:
  void Assign(const TFormXMLDataDetailsPageObject& Source) { *this = Source; }
  int PageNumber = 0;
  TPDFPageOrientation PageOrientation = poPagePortrait;
  TPDFPageSize PageSize = psA4;
  QStringList BackgroundFiles;  // "LANGUAGE=file"
  bool HideWhenEmpty = false;
  QString DocType;
  QString Xsi;
  QString SchemaLocation;
  QString XMLRootNode;
};

using TFormXMLDataDetailsBoxObjects = std::vector<std::unique_ptr<TFormXMLDataDetailsBoxObject>>;

// One page entry: the page settings, the boxes in reading order, and every position of every box.
class TFormXMLDataDetailsObject {
 public:
  TFormXMLDataDetailsPageObject& FormXMLDataDetailsPageObject() { return page_; }
  const TFormXMLDataDetailsPageObject& FormXMLDataDetailsPageObject() const { return page_; }
  TFormXMLDataDetailsBoxObjects& FormXMLDataDetailsBoxObjects() { return boxes_; }
  const TFormXMLDataDetailsBoxObjects& FormXMLDataDetailsBoxObjects() const { return boxes_; }
  // Replaces the box list and rebuilds BoxCoordinatesList.
  void SetFormXMLDataDetailsBoxObjects(TFormXMLDataDetailsBoxObjects Boxes);
  const std::vector<TFormXMLDataDetailsBoxPosition*>& BoxCoordinatesList() const { return coordinates_; }
  int BoxesOnPageCount() const { return static_cast<int>(boxes_.size()); }

 private:
  TFormXMLDataDetailsPageObject page_;
  TFormXMLDataDetailsBoxObjects boxes_;
  std::vector<TFormXMLDataDetailsBoxPosition*> coordinates_;
};

// One validation rule: the XML text of the first child of a ValidationRules/Rule element.
class TFormXMLValidationRule {
 public:
  explicit TFormXMLValidationRule(QString XML) : FXML(std::move(XML)) {}
  QString FXML;
};

class TGenericFormAfterSaveEvent {
 public:
  void Init() {
    AfterSaveParameter.clear();
    AfterSaveEvent = gfasNone;
  }
  QString AfterSaveParameter;
  TGenericFormAfterSaveEventType AfterSaveEvent = gfasNone;
};

class TFormXMLDataDetails {
 public:
  explicit TFormXMLDataDetails(QString aRootDir);
  // The first form, then Load; a failure of Load fails the construction.
  TFormXMLDataDetails(QString aRootDir, const TDomDocument& xmlDoc);
  TFormXMLDataDetails(const TFormXMLDataDetails&) = delete;
  TFormXMLDataDetails& operator=(const TFormXMLDataDetails&) = delete;

  // Replaces the model by the template in xmlDoc (which the expansion of line boxes changes).
  void Load(const TDomDocument& xmlDoc);
  void Clear();
  void SortBoxes(int pageNr);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  // Page and box indexes from 0; an index outside the lists raises std::out_of_range.
  TFormXMLDataDetailsPageObject& GetPage(int Index) const;
  int BoxesOnPageCount(int Index) const;
  TFormXMLDataDetailsBoxObject* GetBox(int Index, int BoxIndex) const;
  TFormXMLDataDetailsObject& PageEntry(int Index) const { return *pages_.at(static_cast<std::size_t>(Index)); }

  const std::vector<std::unique_ptr<TFormXMLValidationRule>>& ValidationRules() const { return validationRules_; }
  const TGenericFormAfterSaveEvent& AfterSaveEvent() const { return afterSaveEvent_; }
  const TDomDocument* PageNodeOrder() const { return pageNodeOrder_.get(); }
  const QStringList& DataSources() const { return dataSources_; }
  void SetDataSources(QStringList Value) { dataSources_ = std::move(Value); }
  bool Has_Reference_Boxes() const { return hasReferenceBoxes_; }
  bool HasFieldTriggers() const { return hasFieldTriggers_; }
  TGenericFormOutputType DeclarationOutputType = gfotNone;
  const QString& RootDir() const { return rootDir_; }

  // The readers, public because the expansion and the declaration use them too.
  std::unique_ptr<TFormXMLDataDetailsBoxObject> ReadFormBox(const TDomNode& FormBox);
  static QString NormalizeBoxID(QString Text);
  void LoadValidationRules();
  void LoadAfterSaveEvent();
  void LoadDataSources();

 private:
  void ExpandLineBoxes();
  TFormXMLDataDetailsPageObject ReadFormPage(int Index) const;
  TFormXMLDataDetailsBoxObjects ReadPageBoxes(int Index);
  void ReadPageNodeOrder();
  std::vector<TDomNode> FormPageNodes() const;
  std::unique_ptr<TFormXMLDataDetailsBox> ReadContent(TFormBoxContentType Kind, const TDomNode& Element);

  std::vector<std::unique_ptr<TFormXMLDataDetailsObject>> pages_;
  std::vector<std::unique_ptr<TFormXMLValidationRule>> validationRules_;
  TDomDocument xmlDoc_;
  std::unique_ptr<TDomDocument> pageNodeOrder_;
  TGenericFormAfterSaveEvent afterSaveEvent_;
  QString rootDir_;
  QStringList dataSources_;
  bool hasReferenceBoxes_ = false;
  bool hasFieldTriggers_ = false;
};

// The content element names in the order in which the box reader looks for them.
const QStringList& ContentElementNames();
