#include "generic_forms/generic_form_declaration.h"

#include "foundation/log.h"
#include "foundation/number_text.h"
#include "foundation/number_utils.h"
#include "foundation/silent_mode.h"
#include "foundation/text_utils.h"
#include "generic_forms/value_formatting.h"
#include "platform/user_interface.h"
#include "warehouse/master_data/user_profile_warehouse.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include "platform/map_value.h"

TGenericFormDeclaration::TGenericFormDeclaration(TActualUserProfile* aUser) : faUser(aUser) {}

TGenericFormDeclaration::~TGenericFormDeclaration() {
  try {
    if (TEngineWarehouseDataModule* module = ProfileDataModule()) module->CloseAllGenericSQLQueries();
  } catch (...) {
  }
}

TEngineWarehouseDataModule* TGenericFormDeclaration::ProfileDataModule() const {
  auto* warehouse = faUser ? dynamic_cast<TUserProfileWarehouse*>(faUser->EngineWarehouseDM()) : nullptr;
  return warehouse ? &warehouse->Module() : nullptr;
}

void TGenericFormDeclaration::AddFinding(const QString& Finding) {
  if (!fFillFindings.contains(Finding)) fFillFindings.append(Finding);
}

void TGenericFormDeclaration::SetGenericXMLFormFileName(const QString& Value) {
  fGenericXMLFormFileName = Value;
  if (Value.isEmpty() || !QFileInfo(Value).isFile()) return;
  GenericXML = TDomDocument();
  TDomDocument doc;
  if (!doc.Load(Value)) {
    // A file that is not well-formed leaves an empty document: no header, no pages.
    const TDomParseError e = doc.ParseError();
    AddFinding(QStringLiteral("Error: the template %1 is not well-formed XML (line %2): %3")
                   .arg(Value)
                   .arg(e.Line)
                   .arg(e.Reason.trimmed()));
    doc = TDomDocument();
  }
  GenericXML = doc;
  fBoxesByID.clear();
  fBoxesByContentName.clear();
  fFormulas.clear();
  try {
    FormXMLDetails = ReadFormXMLDetails(GenericXML, Value);
    auto details = std::make_unique<TFormXMLDataDetails>(QFileInfo(Value).absolutePath() + QLatin1Char('/'));
    details->Load(GenericXML);
    FormXMLDataDetails = std::move(details);
  } catch (const std::exception& e) {
    const QString message = QStringLiteral("Error: the template %1 could not be read whole: %2").arg(Value, QString::fromUtf8(e.what()));
    LogMessage(message);
    AddFinding(message);
  }
  BuildBoxIndex();
}

void TGenericFormDeclaration::BuildBoxIndex() {
  fBoxesByID.clear();
  fBoxesByContentName.clear();
  if (!FormXMLDataDetails) return;
  for (int p = 0; p < FormXMLDataDetails->PageCount(); ++p) {
    for (int b = 0; b < FormXMLDataDetails->BoxesOnPageCount(p); ++b) {
      TFormXMLDataDetailsBoxObject* box = FormXMLDataDetails->GetBox(p, b);
      const QString id = box->BoxID.toUpper();
      fBoxesByID.emplace(id, box);
      QString name;
      bool named = true;
      const TFormXMLDataDetailsBoxContent& c = box->BoxContent;
      switch (c.FormBoxContentType) {
        case fbtDatabase: name = c.DatabaseContentBox->FieldName; break;
        case fbtVATBox: name = c.VATReturnContentBox->BoxName(); break;
        case fbtUser: case fbtICBox: case fbtFixed: case fbtRefund: case fbtLocalListing: case fbtOfficialLedger:
          name = c.GetFormXMLDataDetailsBox()->BoxID;
          break;
        default: named = false; break;
      }
      if (named) fBoxesByContentName.emplace(name.toUpper(), box);
    }
  }
}

TFormXMLDataDetailsBoxObject* TGenericFormDeclaration::FindBox(const QString& Name) const {
  const QString key = Name.toUpper();
  if (TFormXMLDataDetailsBoxObject* b = MapValue(fBoxesByID, key, nullptr)) return b;
  return MapValue(fBoxesByContentName, key, nullptr);
}

void TGenericFormDeclaration::ClearSources() {
  fTaxBasisBoxes = nullptr;
  fVATBoxes = nullptr;
  fICListing = nullptr;
  fRefundListing = nullptr;
  fLocalListing = nullptr;
  fLocalListingReverseCharge = nullptr;
  fIntrastatReturn = nullptr;
  fExtrastatReturn = nullptr;
  XMLOfficialLedgerDomDocument.reset();
}

void TGenericFormDeclaration::SetTaxBasisBoxes(TVATReturnBoxValues* Value) {
  TVATReturnBoxValues* vat = fVATBoxes;
  ClearSources();
  fVATBoxes = vat;
  fTaxBasisBoxes = Value;
}

void TGenericFormDeclaration::SetVATBoxes(TVATReturnBoxValues* Value) {
  TVATReturnBoxValues* basis = fTaxBasisBoxes;
  ClearSources();
  fTaxBasisBoxes = basis;
  fVATBoxes = Value;
}

void TGenericFormDeclaration::SetRefundListing(TRefundListing* Value) {
  ClearSources();
  fRefundListing = Value;
}
void TGenericFormDeclaration::SetICListing(TECListing* Value) {
  ClearSources();
  fICListing = Value;
  ApplyGeneralRounding();
}
void TGenericFormDeclaration::SetLocalListing(TLocalListing* Value) {
  ClearSources();
  fLocalListing = Value;
}
void TGenericFormDeclaration::SetLocalListingReverseCharge(TReverseChargeListing* Value) {
  ClearSources();
  fLocalListingReverseCharge = Value;
}
void TGenericFormDeclaration::SetIntrastatReturn(TIntrastatReturn* Value) {
  ClearSources();
  fIntrastatReturn = Value;
}
void TGenericFormDeclaration::SetExtrastatReturn(TExtrastatReturn* Value) {
  ClearSources();
  fExtrastatReturn = Value;
}

void TGenericFormDeclaration::SetOfficialLedgerXML(const QString& Value) {
  TReverseChargeListing* reverse = fLocalListingReverseCharge;
  ClearSources();
  fLocalListingReverseCharge = reverse;
  XMLOfficialLedgerDomDocument = std::make_unique<TDomDocument>();
  XMLOfficialLedgerDomDocument->LoadXml(Value);
}

int TGenericFormDeclaration::PageCount() const { return FormXMLDataDetails ? FormXMLDataDetails->PageCount() : 0; }
int TGenericFormDeclaration::BoxesOnPageCount(int pageNr) const { return FormXMLDataDetails->BoxesOnPageCount(pageNr); }
TFormXMLDataDetailsPageObject& TGenericFormDeclaration::GetPage(int pageNr) const { return FormXMLDataDetails->GetPage(pageNr); }
TFormXMLDataDetailsBoxObject* TGenericFormDeclaration::GetBox(int pageNr, int BoxNr) const {
  return FormXMLDataDetails->GetBox(pageNr, BoxNr);
}

namespace {

template <typename F>
void ForEachBox(const TFormXMLDataDetails* d, F f) {
  if (!d) return;
  for (int p = 0; p < d->PageCount(); ++p) {
    for (int b = 0; b < d->BoxesOnPageCount(p); ++b) {
      if (!f(d->GetBox(p, b))) return;
    }
  }
}

bool IsPageCounterField(TFormBoxFixedField t) { return t == fbdbfForm_PageNumber || t == fbdbfForm_TotalNumberOfPages; }

}  // namespace

int TGenericFormDeclaration::GetNonReportingBoxesCount(TVATBoxType BoxType) const {
  int n = 0;
  ForEachBox(FormXMLDataDetails.get(), [&](TFormXMLDataDetailsBoxObject* b) {
    const auto* c = b->BoxContent.VATReturnContentBox;
    if (b->BoxContent.FormBoxContentType == fbtVATBox && c->BoxType == BoxType && c->UserDefined) ++n;
    return true;
  });
  return n;
}

QString TGenericFormDeclaration::GetNonReportingBoxName(TVATBoxType BoxType, int ItemIndex) const {
  QString name;
  int n = 0;
  ForEachBox(FormXMLDataDetails.get(), [&](TFormXMLDataDetailsBoxObject* b) {
    const auto* c = b->BoxContent.VATReturnContentBox;
    if (b->BoxContent.FormBoxContentType == fbtVATBox && c->BoxType == BoxType && c->UserDefined && n++ == ItemIndex) {
      name = c->BoxName();
      RemoveChar(name, QLatin1Char(' '));
      return false;
    }
    return true;
  });
  return name;
}

int TGenericFormDeclaration::GetFieldCount(TFormBoxContentType FormFieldType) const {
  int n = 0;
  QStringList keys;
  ForEachBox(FormXMLDataDetails.get(), [&](TFormXMLDataDetailsBoxObject* b) {
    const TFormXMLDataDetailsBoxContent& c = b->BoxContent;
    if (c.FormBoxContentType != FormFieldType) return true;
    if (FormFieldType == fbtDatabase) {
      if (IsPageCounterField(c.DatabaseContentBox->FieldType)) return true;
      const QString key = c.DatabaseContentBox->GetFieldName2();
      if (!keys.contains(key, Qt::CaseInsensitive)) keys.append(key);
    } else if (FormFieldType == fbtUser) {
      ++n;
    } else if (FormFieldType == fbtVATBox) {
      if (!c.VATReturnContentBox->LabelForSeperateDisplay.isEmpty()) ++n;
    }
    return true;
  });
  return FormFieldType == fbtDatabase ? static_cast<int>(keys.size()) : n;
}

TFormXMLDataDetailsBoxContentDatabase* TGenericFormDeclaration::GetDatabaseBoxDetails(int index) const {
  TFormXMLDataDetailsBoxContentDatabase* found = nullptr;
  QStringList keys;
  ForEachBox(FormXMLDataDetails.get(), [&](TFormXMLDataDetailsBoxObject* b) {
    auto* c = b->BoxContent.DatabaseContentBox;
    if (b->BoxContent.FormBoxContentType != fbtDatabase || IsPageCounterField(c->FieldType)) return true;
    const QString key = c->GetFieldName2();
    if (keys.contains(key, Qt::CaseInsensitive)) return true;
    keys.append(key);
    if (keys.size() == index + 1) {
      found = c;
      return false;
    }
    return true;
  });
  return found;
}

TFormXMLDataDetailsBoxContentUser* TGenericFormDeclaration::GetUserBoxDetails(int index) const {
  TFormXMLDataDetailsBoxContentUser* found = nullptr;
  int n = 0;
  ForEachBox(FormXMLDataDetails.get(), [&](TFormXMLDataDetailsBoxObject* b) {
    if (b->BoxContent.FormBoxContentType == fbtUser && n++ == index) {
      found = b->BoxContent.UserContentBox;
      return false;
    }
    return true;
  });
  return found;
}

TFormXMLDataDetailsBoxContentVATReturn* TGenericFormDeclaration::GetVATReturnBoxDetails(int index) const {
  TFormXMLDataDetailsBoxContentVATReturn* found = nullptr;
  int n = 0;
  ForEachBox(FormXMLDataDetails.get(), [&](TFormXMLDataDetailsBoxObject* b) {
    if (b->BoxContent.FormBoxContentType == fbtVATBox && !b->BoxContent.VATReturnContentBox->LabelForSeperateDisplay.isEmpty() &&
        n++ == index) {
      found = b->BoxContent.VATReturnContentBox;
      return false;
    }
    return true;
  });
  return found;
}

QString TGenericFormDeclaration::GetHelpFile() const {
  const TDomNode n = GenericXML.SelectSingleNode(QStringLiteral("./Declaration/@HelpFile"));
  return n.IsNull() ? QString() : n.Text();
}

bool TGenericFormDeclaration::IsManualProgrammed() const { return FormXMLDetails && FormXMLDetails->ManualProgramming; }
QString TGenericFormDeclaration::Get_Default_Filename() const {
  return FormXMLDetails ? FormXMLDetails->Default_File_Name : QString();
}

QString TGenericFormDeclaration::Get_Default_SaveType(TPelmoSaveType aSaveType) const {
  if (FormXMLDetails && !FormXMLDetails->Default_File_Extension.isEmpty()) return FormXMLDetails->Default_File_Extension;
  if (aSaveType == vstXML || aSaveType == vstFormXML) return QStringLiteral("xml");
  if (aSaveType == vstFixedFormat) return QStringLiteral("txt");
  return QStringLiteral("pdf");
}

const QStringList& TGenericFormDeclaration::Get_Available_Languages() const {
  static const QStringList none;
  return FormXMLDetails ? FormXMLDetails->BackgroundImageLanguages : none;
}

bool TGenericFormDeclaration::Has_Reference_Boxes() const {
  return FormXMLDataDetails && FormXMLDataDetails->Has_Reference_Boxes();
}

TGenericFormOutputType TGenericFormDeclaration::GetDeclarationOutputType() const {
  return FormXMLDetails ? FormXMLDetails->DeclarationOutputType : gfotNone;
}

bool TGenericFormDeclaration::DrawDeclaration(const QString& /*SaveAsFilename*/) { return false; }

void TGenericFormDeclaration::ClearCache() {
  fFormulaValuesCache.clear();
  fDrawnValuesCache.clear();
  fTextValuesCache.clear();
}

double TGenericFormDeclaration::RoundValue(double BoxValue, TRoundingTypes RoundingType, int NumberOfDecimals) {
  return ::RoundValue(BoxValue, RoundingType, NumberOfDecimals);
}

// ---- caches

void TGenericFormDeclaration::SetFormulaValue(const QString& BoxID, double Value) {
  fFormulaValuesCache.insert_or_assign(BoxID.toUpper(), FormatFixed(Value, 6));
}
void TGenericFormDeclaration::SetDrawnValue(const QString& BoxID, double Value) {
  fDrawnValuesCache.insert_or_assign(BoxID.toUpper(), FormatFixed(Value, 6));
}
void TGenericFormDeclaration::SetTextValue(const QString& BoxID, const QString& Text) {
  fTextValuesCache.insert_or_assign(BoxID.toUpper(), Text);
}
double TGenericFormDeclaration::GetFormulaValue(const QString& Name) const {
  return StrToFloatLenient(MapValue(fFormulaValuesCache, Name.toUpper()));
}
bool TGenericFormDeclaration::HasFormulaValue(const QString& Name) const { return fFormulaValuesCache.contains(Name.toUpper()); }
double TGenericFormDeclaration::GetDrawnValue(const QString& BoxID) const {
  return StrToFloatLenient(MapValue(fDrawnValuesCache, BoxID.toUpper()));
}
bool TGenericFormDeclaration::HasDrawnValue(const QString& BoxID) const { return fDrawnValuesCache.contains(BoxID.toUpper()); }
void TGenericFormDeclaration::GetTextValue(const QString& Name, QString& Text) const {
  Text = MapValue(fTextValuesCache, Name.toUpper());
}
bool TGenericFormDeclaration::HasTextValue(const QString& Name) const { return fTextValuesCache.contains(Name.toUpper()); }

void TGenericFormDeclaration::GetGenericFormDataValue(const QString& Name, QString& Value) const {
  Value.clear();
  if (!fGenericFormData) return;
  const QString key = DelphiTrim(Name);
  for (const QString& line : *fGenericFormData) {
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq >= 0 && line.left(eq).compare(key, Qt::CaseInsensitive) == 0) {
      Value = line.mid(eq + 1);
      return;
    }
  }
}

int TGenericFormDeclaration::IndexOfGenericFormData(const QString& Name) const {
  if (!fGenericFormData) return -1;
  for (int i = 0; i < fGenericFormData->size(); ++i) {
    const QString& line = (*fGenericFormData)[i];
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq >= 0 && line.left(eq).compare(Name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

// ---- the value of one box

void TGenericFormDeclaration::GetChoiceGroupBoxes(const QString& ChoiceGroup, std::vector<TFormXMLDataDetailsBoxObject*>* List) const {
  if (!List) return;
  List->clear();
  ForEachBox(FormXMLDataDetails.get(), [&](TFormXMLDataDetailsBoxObject* b) {
    if (b->ChoiceGroup.compare(ChoiceGroup, Qt::CaseInsensitive) == 0) List->push_back(b);
    return true;
  });
}

namespace {
TFormXMLDataDetailsLineBox* RangedContent(const TFormXMLDataDetailsBoxContent& c) {
  switch (c.FormBoxContentType) {
    case fbtICBox: return c.ICListingContentBox;
    case fbtRefund: return c.RefundContentBox;
    case fbtLocalListing: return c.LocalListingContentBox;
    case fbtOfficialLedger: return c.OfficialLedgerContentBox;
    default: return nullptr;
  }
}
}  // namespace

void TGenericFormDeclaration::GetContentLineRange(const TFormXMLDataDetailsBoxContent& Content, int& StartLine, int& EndLine) const {
  if (TFormXMLDataDetailsLineBox* l = RangedContent(Content)) {
    StartLine = l->StartLine;
    EndLine = l->EndLine;
  } else {
    StartLine = 1;
    EndLine = 1;
  }
}

void TGenericFormDeclaration::SetContentLineRange(TFormXMLDataDetailsBoxContent& Content, int StartLine, int EndLine) {
  if (TFormXMLDataDetailsLineBox* l = RangedContent(Content)) {
    l->StartLine = StartLine;
    l->EndLine = EndLine;
  }
}

void TGenericFormDeclaration::ChoiceLogicSetVariableValue(const QString& /*VariabelName*/, const QString& VariableValue) {
  fChoiceLogicResultValue = VariableValue;
}

void TGenericFormDeclaration::GetBoxValue(TFormXMLDataDetailsBoxObject* Box, bool& IsNumeric, bool Raw, bool& DoNotDraw,
                                          QString& Value) {
  Value.clear();
  DoNotDraw = false;
  if (!Box || Raw || (Box->ParentChoiceNode.isEmpty() && Box->ChoiceGroup.isEmpty())) {
    GetBoxContentValue(Box, IsNumeric, Raw, Value);
  } else if (!Box->ParentChoiceNode.isEmpty()) {
    DoNotDraw = true;
    for (TFormXMLDataDetailsBoxObject* shown : DisplayedChoiceBoxes) {
      if (shown->BoxID == Box->ParentChoiceNode) {
        GetBoxContentValue(Box, IsNumeric, Raw, Value);
        DoNotDraw = false;
        break;
      }
    }
  } else {
    int startLine = 1, endLine = 1;
    GetContentLineRange(Box->BoxContent, startLine, endLine);
    std::vector<TFormXMLDataDetailsBoxObject*> members;
    GetChoiceGroupBoxes(Box->ChoiceGroup, &members);
    TFormXMLDataDetailsBoxObject* chosen = nullptr;
    for (TFormXMLDataDetailsBoxObject* m : members) {
      SetContentLineRange(m->BoxContent, startLine, endLine);
      if (!m->ChoiceLogic.Logic.isEmpty()) {
        RunChoiceLogic(m);
        if (fChoiceLogicResultValue == QLatin1String("1")) {
          GetBoxContentValue(m, IsNumeric, Raw, Value);
          chosen = m;
        }
      } else {
        GetBoxContentValue(m, IsNumeric, Raw, Value);
        if (!Value.isEmpty()) chosen = m;
      }
      if (chosen) break;
    }
    if (chosen && chosen->BoxID == Box->BoxID) {
      DisplayedChoiceBoxes.push_back(Box);
    } else {
      Value.clear();
      DoNotDraw = true;
    }
  }
  if (Box && Box->IsHiddenDataField) DoNotDraw = true;
  StoreVATBoxValue(Box, Value);
}

void TGenericFormDeclaration::GetBoxContentValue(TFormXMLDataDetailsBoxObject* Box, bool& IsNumeric, bool Raw, QString& Value) {
  Value.clear();
  IsNumeric = false;
  if (!Box) return;
  const auto onStack = std::find(fEvaluating.begin(), fEvaluating.end(), Box);
  if (onStack != fEvaluating.end()) {
    QStringList cycle;
    for (auto it = onStack; it != fEvaluating.end(); ++it) cycle.append((*it)->BoxID);
    cycle.append(Box->BoxID);
    throw ECircularBoxReference(QStringLiteral("Circular box reference: ") + cycle.join(QStringLiteral(" -> ")));
  }
  fEvaluating.push_back(Box);
  struct TPop {
    std::vector<TFormXMLDataDetailsBoxObject*>& Stack;
    ~TPop() { Stack.pop_back(); }
  } pop{fEvaluating};
  TFormXMLDataDetailsBoxContent& c = Box->BoxContent;
  switch (c.FormBoxContentType) {
    case fbtDatabase: GetDatabaseBoxValue(c.DatabaseContentBox, IsNumeric, Value, Raw); break;
    case fbtUser: GetUserBoxValue(c.UserContentBox, IsNumeric, Value, Raw); break;
    case fbtVATBox: GetVATReturnBoxValue(c.VATReturnContentBox, IsNumeric, Raw, Value); break;
    case fbtFixed: GetFixedBoxValue(c.FixedFieldContentBox, IsNumeric, Value); break;
    case fbtRefund: GetRefundBoxValue(c.RefundContentBox, IsNumeric, Value); break;
    case fbtOfficialLedger: GetOfficialLedgerBoxValue(c.OfficialLedgerContentBox, IsNumeric, Value, Raw); break;
    case fbtSQL: GetSQLBoxValue(c.SQLContentBox, IsNumeric, Value, Raw); break;
    case fbtICBox: GetICListingBoxValue(c.ICListingContentBox, IsNumeric, Value); break;
    case fbtLocalListing: GetLocalListingBoxValue(c.LocalListingContentBox, IsNumeric, Value); break;
    case fbtExtrastat: GetExtrastatBoxValue(c.ExtrastatContentBox, IsNumeric, Value); break;
    case fbtIntrastat: GetIntrastatBoxValue(c.IntrastatContentBox, IsNumeric, Value); break;
    case fbtUnset: break;
  }
}

void TGenericFormDeclaration::StoreVATBoxValue(TFormXMLDataDetailsBoxObject* Box, const QString& Value) {
  if (!Box || Box->BoxContent.FormBoxContentType != fbtVATBox || Value.isEmpty() || !fVATBoxes) return;
  const TFormXMLDataDetailsBoxContentVATReturn* c = Box->BoxContent.VATReturnContentBox;
  if (c->BoxType == vtTaxableBasis) return;
  QString name = Box->FriendlyBoxName;
  if (name.isEmpty()) name = c->BoxType == vtVAT ? c->BoxName() : Box->BoxID;
  if (fVATBoxes->HasValue(name)) return;
  double number = 0;
  try {
    number = StrToFloatLenient(Value);
  } catch (const EConvertError&) {
    return;
  }
  // A written value without its separator holds the box's decimals as its last digits.
  number = c->HideDecimalSeparator ? number / std::pow(10.0, c->NumberOfDecimals) : number * c->DivideBy;
  fVATBoxes->SetBoxValue(name, number, false, c->ContainsVATToPay, c->ContainsVATToReceive);
}

void TGenericFormDeclaration::ShowFormulaFailure(const QString& Message) {
  LogMessage(Message);
  if (SilentMode()) return;
  TMessageDialogRequest request;
  request.Text = Message;
  request.DlgType = mtError;
  ShowMessageDialog(request);
}
