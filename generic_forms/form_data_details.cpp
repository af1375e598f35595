#include "generic_forms/form_data_details.h"

#include "foundation/number_utils.h"
#include "foundation/text_utils.h"
#include "generic_forms/form_details.h"
#include "platform/exception.h"

#include <cmath>
#include <stdexcept>

namespace {

const char* const kContentElements[] = {
    "DatabaseContent",          "UserContent",  "VATReturnBoxContent", "ICListingBoxContent",
    "FixedValueBoxContent",     "RefundBoxContent", "LocalListingBoxContent", "OfficialLedgerBoxContent",
    "SQLBoxContent",            "ExtrastatBoxContent", "IntrastatBoxContent"};

bool IsTrueText(const QString& t) { return DelphiTrim(t).toUpper() == QLatin1String("TRUE"); }

// The whole number of an attribute's trimmed text; -1 when absent or not a whole number.
int WholeOrMinusOne(const TDomNode& e, const QString& name) {
  if (!e.HasAttribute(name)) return -1;
  int v = 0;
  return TryStrToInt(DelphiTrim(e.GetAttribute(name)), v) ? v : -1;
}

// The XPath text of a box after the marker rule: the last step loses everything up to its marker,
// and a position suffix "_N" becomes the predicate "[N]".
QString ApplyXPathMarker(const QString& t) {
  static const QString marker = QStringLiteral("_PELMO_");
  const int p = t.indexOf(marker);
  if (p < 0) return t;
  const int s = t.lastIndexOf(QLatin1Char('/'));  // -1 when none
  QString r = t;
  if (p > s) r.remove(s + 1, p + marker.size() - (s + 1));
  const int q = r.lastIndexOf(QLatin1Char('_'));
  if (q > s + 1) {
    QString n = r.mid(q + 1);
    const int at = n.indexOf(QLatin1Char('@'));
    if (at >= 1) n = n.left(at);
    if (IsIntegerText(n)) {
      const int i = r.indexOf(QLatin1Char('_') + n, 0, Qt::CaseInsensitive);
      if (i >= 0) r.replace(i, n.size() + 1, QStringLiteral("[%1]").arg(n));
    }
  }
  return r;
}

}  // namespace

const QStringList& ContentElementNames() {
  static const QStringList names = [] {
    QStringList l;
    for (const char* e : kContentElements) l.append(QLatin1String(e));
    return l;
  }();
  return names;
}

void TFormXMLDataDetailsXPath::SetXPath(const QString& Value) {
  xPath_ = Value;
  xPath_.replace(QLatin1Char('@'), QStringLiteral("/@"));
  xPath_.replace(QStringLiteral("//@"), QStringLiteral("/@"));
}

void TFormXMLDataDetailsXPath::SetNameSpacePath(const QString& Value) {
  nameSpacePath_ = Value;
  nameSpacePath_.replace(QLatin1Char('@'), QStringLiteral("$@"));
  nameSpacePath_.replace(QStringLiteral("$$@"), QStringLiteral("$@"));
}

TFormXMLDataDetailsBox* TFormXMLDataDetailsBoxContent::GetFormXMLDataDetailsBox() const {
  TFormXMLDataDetailsBox* order[] = {SQLContentBox,        OfficialLedgerContentBox, ExtrastatContentBox,
                                     IntrastatContentBox,  LocalListingContentBox,   RefundContentBox,
                                     ICListingContentBox,  VATReturnContentBox,      FixedFieldContentBox,
                                     DatabaseContentBox,   UserContentBox};
  for (TFormXMLDataDetailsBox* b : order) {
    if (b) return b;
  }
  return nullptr;
}

int TFormXMLDataDetailsBoxContent::GetStartLine() const {
  TFormXMLDataDetailsLineBox* order[] = {SQLContentBox,       OfficialLedgerContentBox, ExtrastatContentBox,
                                         IntrastatContentBox, LocalListingContentBox,   RefundContentBox,
                                         ICListingContentBox, VATReturnContentBox};
  for (TFormXMLDataDetailsLineBox* b : order) {
    if (b) return b->StartLine;
  }
  return -1;
}

TFormXMLDataDetailsBoxObject::TFormXMLDataDetailsBoxObject() = default;

QString TFormXMLDataDetailsBoxObject::GetFriendlyName() const {
  return DelphiTrim(FriendlyBoxName).isEmpty() ? BoxID : FriendlyBoxName;
}

void TFormXMLDataDetailsBoxObject::SetContent(TFormBoxContentType Kind, std::unique_ptr<TFormXMLDataDetailsBox> Content) {
  BoxContent = TFormXMLDataDetailsBoxContent();
  BoxContent.FormBoxContentType = Kind;
  TFormXMLDataDetailsBox* c = Content.get();
  switch (Kind) {
    case fbtDatabase: BoxContent.DatabaseContentBox = static_cast<TFormXMLDataDetailsBoxContentDatabase*>(c); break;
    case fbtUser: BoxContent.UserContentBox = static_cast<TFormXMLDataDetailsBoxContentUser*>(c); break;
    case fbtVATBox: BoxContent.VATReturnContentBox = static_cast<TFormXMLDataDetailsBoxContentVATReturn*>(c); break;
    case fbtICBox: BoxContent.ICListingContentBox = static_cast<TFormXMLDataDetailsBoxContentICListing*>(c); break;
    case fbtFixed: BoxContent.FixedFieldContentBox = static_cast<TFormXMLDataDetailsBoxContentFixed*>(c); break;
    case fbtRefund: BoxContent.RefundContentBox = static_cast<TFormXMLDataDetailsBoxContentRefund*>(c); break;
    case fbtLocalListing:
      BoxContent.LocalListingContentBox = static_cast<TFormXMLDataDetailsBoxContentLocalListing*>(c);
      break;
    case fbtOfficialLedger:
      BoxContent.OfficialLedgerContentBox = static_cast<TFormXMLDataDetailsBoxContentOfficialLedger*>(c);
      break;
    case fbtSQL: BoxContent.SQLContentBox = static_cast<TFormXMLDataDetailsBoxContentSQL*>(c); break;
    case fbtExtrastat: BoxContent.ExtrastatContentBox = static_cast<TFormXMLDataDetailsBoxContentExtrastat*>(c); break;
    case fbtIntrastat: BoxContent.IntrastatContentBox = static_cast<TFormXMLDataDetailsBoxContentIntrastat*>(c); break;
    case fbtUnset: break;
  }
  content_ = std::move(Content);
}

void TFormXMLDataDetailsObject::SetFormXMLDataDetailsBoxObjects(TFormXMLDataDetailsBoxObjects Boxes) {
  boxes_ = std::move(Boxes);
  coordinates_.clear();
  for (const auto& b : boxes_) {
    for (const auto& p : b->BoxPositions) coordinates_.push_back(p.get());
  }
}

TFormXMLDataDetails::TFormXMLDataDetails(QString aRootDir) : rootDir_(std::move(aRootDir)) { Clear(); }

TFormXMLDataDetails::TFormXMLDataDetails(QString aRootDir, const TDomDocument& xmlDoc)
    : TFormXMLDataDetails(std::move(aRootDir)) {
  Load(xmlDoc);
}

void TFormXMLDataDetails::Clear() {
  DeclarationOutputType = gfotNone;
  pages_.clear();
  validationRules_.clear();
  pageNodeOrder_.reset();
}

QString TFormXMLDataDetails::NormalizeBoxID(QString Text) {
  Text.replace(QLatin1Char('.'), QLatin1Char('_'));
  Text.replace(QLatin1Char('/'), QLatin1Char('_'));
  return Text;
}

TFormXMLDataDetailsPageObject& TFormXMLDataDetails::GetPage(int Index) const {
  return PageEntry(Index).FormXMLDataDetailsPageObject();
}

int TFormXMLDataDetails::BoxesOnPageCount(int Index) const { return PageEntry(Index).BoxesOnPageCount(); }

TFormXMLDataDetailsBoxObject* TFormXMLDataDetails::GetBox(int Index, int BoxIndex) const {
  return PageEntry(Index).FormXMLDataDetailsBoxObjects().at(static_cast<std::size_t>(BoxIndex)).get();
}

std::vector<TDomNode> TFormXMLDataDetails::FormPageNodes() const {
  return xmlDoc_.SelectNodes(QStringLiteral("./Declaration/FormPage"));
}

void TFormXMLDataDetails::Load(const TDomDocument& xmlDoc) {
  Clear();
  xmlDoc_ = xmlDoc;
  DeclarationOutputType = ReadDeclarationOutputType(xmlDoc_);
  ExpandLineBoxes();
  const int pages = static_cast<int>(FormPageNodes().size());
  for (int i = 0; i < pages; ++i) {
    auto entry = std::make_unique<TFormXMLDataDetailsObject>();
    entry->FormXMLDataDetailsPageObject() = ReadFormPage(i);
    entry->SetFormXMLDataDetailsBoxObjects(ReadPageBoxes(i));
    pages_.push_back(std::move(entry));
  }
  LoadValidationRules();
  LoadAfterSaveEvent();
  ReadPageNodeOrder();
  LoadDataSources();
}

TFormXMLDataDetailsPageObject TFormXMLDataDetails::ReadFormPage(int Index) const {
  TFormXMLDataDetailsPageObject page;
  const std::vector<TDomNode> pages = FormPageNodes();
  if (Index < 0 || Index >= static_cast<int>(pages.size())) return page;
  const TDomNode p = pages[static_cast<std::size_t>(Index)];
  const TDomNode declaration = p.ParentNode();
  if (p.HasAttribute(QStringLiteral("Orientation"))) {
    const int i = LookupValueName(PageOrientationNames(),
                                  QStringLiteral("poPage") + DelphiTrim(p.GetAttribute(QStringLiteral("Orientation"))).toUpper());
    if (i >= 0) page.PageOrientation = static_cast<TPDFPageOrientation>(i);
  }
  if (p.HasAttribute(QStringLiteral("PageSize"))) {
    const int i = LookupValueName(PageSizeNames(), QStringLiteral("ps") + DelphiTrim(p.GetAttribute(QStringLiteral("PageSize"))).toUpper());
    if (i >= 0) page.PageSize = static_cast<TPDFPageSize>(i);
  }
  if (p.HasAttribute(QStringLiteral("PageNumber"))) {
    int v = 0;
    page.PageNumber = TryStrToInt(DelphiTrim(p.GetAttribute(QStringLiteral("PageNumber"))), v) ? v : 0;
  }
  for (const TDomNode& f : p.SelectNodes(QStringLiteral("BackgroundFile/FileName"))) {
    const QString language = f.HasAttribute(QStringLiteral("Language"))
                                 ? DelphiTrim(f.GetAttribute(QStringLiteral("Language"))).toUpper()
                                 : QStringLiteral("DEFAULT");
    page.BackgroundFiles.append(QStringLiteral("%1=%2").arg(language, DelphiTrim(f.Text())));
  }
  if (p.HasAttribute(QStringLiteral("HideWhenEmpty"))) page.HideWhenEmpty = IsTrueText(p.GetAttribute(QStringLiteral("HideWhenEmpty")));
  auto inherited = [&](const char* name, QString& field) {
    const QString n = QLatin1String(name);
    if (p.HasAttribute(n)) {
      field = DelphiTrim(p.GetAttribute(n));
    } else if (declaration.HasAttribute(n)) {
      field = DelphiTrim(declaration.GetAttribute(n));
    }
  };
  inherited("DocType", page.DocType);
  inherited("Xsi", page.Xsi);
  inherited("SchemaLocation", page.SchemaLocation);
  inherited("XMLRootNode", page.XMLRootNode);
  return page;
}

TFormXMLDataDetailsBoxObjects TFormXMLDataDetails::ReadPageBoxes(int Index) {
  TFormXMLDataDetailsBoxObjects boxes;
  const TDomNode page = FormPageNodes().at(static_cast<std::size_t>(Index));
  for (const TDomNode& node : page.ChildNodes()) {
    if (!node.IsElement() || node.NodeName() != QLatin1String("FormBox")) continue;
    std::unique_ptr<TFormXMLDataDetailsBoxObject> box = ReadFormBox(node);
    auto where = boxes.end();
    if (!box->ChoiceGroup.isEmpty()) {
      for (auto it = boxes.begin(); it != boxes.end(); ++it) {
        if ((*it)->ParentChoiceNode == box->BoxID) {
          where = it;
          break;
        }
      }
    }
    boxes.insert(where, std::move(box));
  }
  return boxes;
}

std::unique_ptr<TFormXMLDataDetailsBoxObject> TFormXMLDataDetails::ReadFormBox(const TDomNode& FormBox) {
  if (FormBox.IsNull()) return nullptr;
  hasFieldTriggers_ = false;
  auto box = std::make_unique<TFormXMLDataDetailsBoxObject>();
  box->BoxID = NormalizeBoxID(DelphiTrim(FormBox.GetAttribute(QStringLiteral("ID"))));
  box->FriendlyBoxName = DelphiTrim(FormBox.GetAttribute(QStringLiteral("FriendlyBoxName")));
  box->IsHiddenDataField = FormBox.GetAttribute(QStringLiteral("IsHiddenDataField")).toUpper() == QLatin1String("TRUE");
  box->ChoiceGroup = DelphiTrim(FormBox.GetAttribute(QStringLiteral("ChoiceGroup")));
  box->ParentChoiceNode = DelphiTrim(FormBox.GetAttribute(QStringLiteral("ParentChoiceNode")));
  ReadBoxPositions(FormBox, box->BoxPositions);
  bool found = false;
  for (int k = 0; k < ContentElementNames().size(); ++k) {
    const TDomNode e = FormBox.FirstChildElement(ContentElementNames()[k]);
    if (e.IsNull()) continue;
    const auto kind = static_cast<TFormBoxContentType>(k);
    box->SetContent(kind, ReadContent(kind, e));
    if (kind == fbtSQL && box->BoxContent.SQLContentBox->FieldTrigger) hasFieldTriggers_ = true;
    found = true;
    break;
  }
  if (!found) throw Exception(QStringLiteral("Generic forms, unknown box type found!"));
  box->BoxTextStyle = ReadTextStyle(FormBox);
  if (const TDomNode logic = FormBox.FirstChildElement(QStringLiteral("Logic")); !logic.IsNull()) {
    box->BoxLogic.Logic = logic.Xml();
    if (logic.HasAttribute(QStringLiteral("ForceFormattingAfterLogic"))) {
      box->BoxLogic.ForceFormattingAfterLogic = IsTrueText(logic.GetAttribute(QStringLiteral("ForceFormattingAfterLogic")));
    }
  }
  if (const TDomNode choice = FormBox.SelectSingleNode(QStringLiteral("ChoiceLogic/Logic")); !choice.IsNull()) {
    box->ChoiceLogic.Logic = choice.Xml();
  }
  if (const TDomNode x = FormBox.FirstChildElement(QStringLiteral("XPath")); !x.IsNull()) {
    TFormXMLDataDetailsXPath& xp = box->XPathContent;
    xp.SetXPath(ApplyXPathMarker(DelphiTrim(x.Text())));
    if (x.HasAttribute(QStringLiteral("Optional"))) xp.Optional = IsTrueText(x.GetAttribute(QStringLiteral("Optional")));
    if (x.HasAttribute(QStringLiteral("LineRootNode"))) xp.LineRootNode = DelphiTrim(x.GetAttribute(QStringLiteral("LineRootNode")));
    xp.ForcedAttribute.clear();
    xp.DeleteOptionalParentLevel = 0;
    xp.PostProcessorAction.clear();
    xp.LineRootNodeForcedAttribute.clear();
    xp.KeepLineRootNotForNumberOfLines = 0;
    if (x.HasAttribute(QStringLiteral("ForcedAttribute"))) xp.ForcedAttribute = DelphiTrim(x.GetAttribute(QStringLiteral("ForcedAttribute")));
    if (x.HasAttribute(QStringLiteral("DeleteOptionalParentLevel"))) {
      xp.DeleteOptionalParentLevel = StrToInt(DelphiTrim(x.GetAttribute(QStringLiteral("DeleteOptionalParentLevel"))));
    }
    if (x.HasAttribute(QStringLiteral("PostProcessorAction"))) {
      xp.PostProcessorAction = DelphiTrim(x.GetAttribute(QStringLiteral("PostProcessorAction")));
    }
    if (x.HasAttribute(QStringLiteral("LineRootNodeForcedAttribute"))) {
      xp.LineRootNodeForcedAttribute = DelphiTrim(x.GetAttribute(QStringLiteral("LineRootNodeForcedAttribute")));
    }
    if (x.HasAttribute(QStringLiteral("KeepLineRootNotForNumberOfLines"))) {
      xp.KeepLineRootNotForNumberOfLines = StrToInt(x.GetAttribute(QStringLiteral("KeepLineRootNotForNumberOfLines")));
    }
    if (x.HasAttribute(QStringLiteral("NameSpacePath"))) {
      xp.SetNameSpacePath(DelphiTrim(x.GetAttribute(QStringLiteral("NameSpacePath"))));
      QString plain = xp.NameSpacePath();
      plain.remove(QLatin1Char('@'));
      xp.SetNameSpacePath(plain);
    }
  }
  return box;
}

void TFormXMLDataDetails::ExpandLineBoxes() {
  TGenericFormDeclarationTypeCollection types;
  const TDomNode declaration = xmlDoc_.SelectSingleNode(QStringLiteral("./Declaration"));
  if (declaration.IsNull()) return;
  types.AddTypes(declaration.GetAttributeNode(QStringLiteral("Type")));
  QString e;
  if (types.Contains(gfdtVATReturn)) {
    e = QStringLiteral("VATReturnBoxContent");
  } else if (types.Contains(gfdtICListing) || types.Contains(gfdtICListingCorrection)) {
    e = QStringLiteral("ICListingBoxContent");
  } else if (types.Contains(gfdtLocalListing) || types.Contains(gfdtLocalListingReverseCharge)) {
    e = QStringLiteral("LocalListingBoxContent");
  } else if (types.Contains(gfdtOfficialLedger)) {
    e = QStringLiteral("OfficialLedgerBoxContent");
  } else if (types.Contains(gfdtExtrastatFull)) {
    e = QStringLiteral("ExtrastatBoxContent");
  } else if (types.Contains(gfdtRefund) || types.Contains(gfdtRefund13)) {
    e = QStringLiteral("RefundBoxContent");
  } else if (types.Contains(gfdtIntrastatFull)) {
    e = QStringLiteral("IntrastatBoxContent");
  } else {
    return;
  }
  const QString startLine = QStringLiteral("StartLine");
  const QString endLine = QStringLiteral("EndLine");
  const QString jump = QStringLiteral("LinesToJumpOnPageTrigger");
  const QString trigger = QStringLiteral("TriggersNewPage");
  for (const TDomNode& page : FormPageNodes()) {
    if (!page.SelectSingleNode(QStringLiteral("FormBox/SQLBoxContent")).IsNull()) e = QStringLiteral("SQLBoxContent");
    const std::vector<TDomNode> list = page.SelectNodes(QStringLiteral("FormBox/") + e);
    bool openEnd = false;
    for (const TDomNode& c : list) {
      if (IsTrueText(c.GetAttribute(QStringLiteral("OnlyShowSum"))) || IsTrueText(c.GetAttribute(QStringLiteral("OnlyShowCount")))) {
        continue;
      }
      if (c.HasAttribute(startLine)) StrToInt(c.GetAttribute(startLine));
      if (c.HasAttribute(endLine)) {
        if (c.GetAttribute(endLine).toUpper() == QLatin1String("MAX")) {
          openEnd = true;
        } else {
          StrToInt(c.GetAttribute(endLine));
        }
      }
    }
    for (TDomNode c : list) {
      TDomNode f = c.ParentNode();
      int g = 0;
      bool sumOrCount = false;
      {
        std::unique_ptr<TFormXMLDataDetailsBoxObject> temp = ReadFormBox(f);
        const TFormXMLDataDetailsBoxContent& h = temp->BoxContent;
        auto range = [&g](const TFormXMLDataDetailsLineBox* b) { g = b->EndLine - b->StartLine + 1; };
        switch (h.FormBoxContentType) {
          case fbtICBox: range(h.ICListingContentBox); sumOrCount = h.ICListingContentBox->OnlyShowSum || h.ICListingContentBox->OnlyShowCount; break;
          case fbtLocalListing: range(h.LocalListingContentBox); sumOrCount = h.LocalListingContentBox->OnlyShowSum || h.LocalListingContentBox->OnlyShowCount; break;
          case fbtRefund: range(h.RefundContentBox); sumOrCount = h.RefundContentBox->OnlyShowSum || h.RefundContentBox->OnlyShowCount; break;
          case fbtExtrastat: range(h.ExtrastatContentBox); sumOrCount = h.ExtrastatContentBox->OnlyShowSum || h.ExtrastatContentBox->OnlyShowCount; break;
          case fbtIntrastat: range(h.IntrastatContentBox); sumOrCount = h.IntrastatContentBox->OnlyShowSum || h.IntrastatContentBox->OnlyShowCount; break;
          case fbtOfficialLedger: range(h.OfficialLedgerContentBox); sumOrCount = h.OfficialLedgerContentBox->OnlyShowSum; break;
          case fbtSQL: range(h.SQLContentBox); break;
          case fbtVATBox: g = 0; break;
          default: g = 0; break;
        }
        if (g <= 1) continue;
        if (sumOrCount) {
          const int s = WholeOrMinusOne(c, startLine);
          const int z = WholeOrMinusOne(c, endLine);
          if (s != -1 && z != -1 && !c.HasAttribute(jump)) {
            c.SetAttribute(jump, openEnd ? QStringLiteral("0") : QString::number(z - s + 1));
          }
          continue;
        }
        if (temp->BoxPositions.empty()) continue;
        std::vector<int> ys;
        std::vector<double> rowHeights;
        for (const auto& p : temp->BoxPositions) {
          ys.push_back(p->PositionY);
          rowHeights.push_back(static_cast<double>(p->PositionHeight) / g);
        }
        const QString id = DelphiTrim(f.GetAttribute(QStringLiteral("ID")));
        const int s = WholeOrMinusOne(c, startLine);
        const int z = WholeOrMinusOne(c, endLine);
        const bool triggers = c.HasAttribute(trigger) && c.GetAttribute(trigger).toUpper() == QLatin1String("TRUE");
        TDomNode parent = f.ParentNode();
        for (int i = 0; i < g; ++i) {
          TDomNode k = f.CloneNode(true);
          k.SetAttribute(QStringLiteral("ID"), DelphiTrim(QStringLiteral("%1_%2").arg(id).arg(i + 1)));
          TDomNode kc = k.FirstChildElement(e);
          kc.SetAttribute(startLine, QString::number(StrToInt(DelphiTrim(kc.GetAttribute(startLine))) + i));
          int j = 0;
          for (const TDomNode& pos : k.ChildNodes()) {
            if (!pos.IsElement() || pos.NodeName() != QLatin1String("Position")) continue;
            if (j < static_cast<int>(ys.size())) {
              TDomNode p = pos;
              if (p.HasAttribute(QStringLiteral("Height"))) {
                p.SetAttribute(QStringLiteral("Height"), QString::number(static_cast<int>(std::trunc(rowHeights[j]))));
              }
              if (p.HasAttribute(QStringLiteral("Y"))) {
                p.SetAttribute(QStringLiteral("Y"), QString::number(static_cast<int>(std::trunc(ys[j] + i * rowHeights[j]))));
              }
            }
            ++j;
          }
          parent.InsertBefore(k, f);
          if (s != -1 && z != -1 && !kc.HasAttribute(jump)) kc.SetAttribute(jump, QString::number(z - s + 1));
          if (triggers) {
            kc.SetAttribute(trigger, i == g - 1 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
          } else if (kc.HasAttribute(trigger)) {
            kc.SetAttribute(trigger, QStringLiteral("FALSE"));
          }
        }
        parent.RemoveChild(f);
      }
    }
  }
}

void TFormXMLDataDetails::SortBoxes(int pageNr) {
  TFormXMLDataDetailsObject& entry = PageEntry(pageNr);
  TFormXMLDataDetailsBoxObjects boxes = std::move(entry.FormXMLDataDetailsBoxObjects());
  if (boxes.size() >= 2) {
    bool changed = true;
    while (changed) {
      changed = false;
      for (std::size_t i = 1; i < boxes.size(); ++i) {
        if (boxes[i]->BoxContent.GetStartLine() < boxes[i - 1]->BoxContent.GetStartLine()) {
          std::swap(boxes[i], boxes[i - 1]);
          changed = true;
        }
      }
    }
  }
  entry.SetFormXMLDataDetailsBoxObjects(std::move(boxes));
}

void TFormXMLDataDetails::LoadValidationRules() {
  validationRules_.clear();
  for (const TDomNode& rule : xmlDoc_.SelectNodes(QStringLiteral("./Declaration/ValidationRules/Rule"))) {
    const TDomNode first = rule.FirstChild();
    if (first.IsNull()) continue;
    validationRules_.push_back(std::make_unique<TFormXMLValidationRule>(first.Xml()));
  }
}

void TFormXMLDataDetails::LoadAfterSaveEvent() {
  afterSaveEvent_.Init();
  if (const TDomNode ev = xmlDoc_.SelectSingleNode(QStringLiteral("./Declaration/AfterSaveEvent/Event")); !ev.IsNull()) {
    const int i = LookupValueName(AfterSaveEventNames(), QStringLiteral("gfas") + DelphiTrim(ev.Text()));
    afterSaveEvent_.AfterSaveEvent = i < 0 ? gfasNone : static_cast<TGenericFormAfterSaveEventType>(i);
  }
  if (const TDomNode p = xmlDoc_.SelectSingleNode(QStringLiteral("./Declaration/AfterSaveEvent/EventParameter")); !p.IsNull()) {
    afterSaveEvent_.AfterSaveParameter = DelphiTrim(p.Text());
  }
}

void TFormXMLDataDetails::ReadPageNodeOrder() {
  pageNodeOrder_.reset();
  const TDomNode order = xmlDoc_.SelectSingleNode(QStringLiteral("./Declaration/PageNodeOrder"));
  if (order.IsNull()) return;
  pageNodeOrder_ = std::make_unique<TDomDocument>();
  pageNodeOrder_->LoadXml(order.Xml());
}

void TFormXMLDataDetails::LoadDataSources() {
  dataSources_.clear();
  for (const TDomNode& sql : xmlDoc_.SelectNodes(QStringLiteral("./Declaration/Datasources/Datasource/SQL"))) {
    dataSources_.append(sql.Text());
  }
}
