// Formulas and box references of a generic form declaration: the value of VAT-return boxes and
// formula boxes, the answers to the rule interpreter's variable requests and to the warehouse's
// requests for user fields, and the choice logic of choice groups.

#include "foundation/number_text.h"
#include "foundation/number_utils.h"
#include "generic_forms/box_rules.h"
#include "generic_forms/generic_form_declaration.h"
#include "generic_forms/value_formatting.h"
#include "refunds/refund_model.h"


// Returns the compiled form of a formula, compiling each distinct text once and sharing the object
// between callers. The key is the exact text, so two spellings that differ in one space are two
// entries. The entry is stored only after Compile returns. When Compile throws, nothing is cached,
// the exception goes to the caller and the next request compiles again.
std::shared_ptr<TCompiledExpression> TGenericFormDeclaration::CompiledFormula(const QString& Formula) {
  auto it = fFormulas.find(Formula);
  if (it != fFormulas.end()) return it->second;
  auto compiled = std::make_shared<TCompiledExpression>();
  compiled->Compile(Formula, true);
  fFormulas.insert_or_assign(Formula, compiled);
  return compiled;
}

// Every failure ends as 0: no list loaded, or a text that does not convert. A formula that names
// such a box goes on calculating with 0 instead of stopping.
double TGenericFormDeclaration::GetBoxListValue(const QString& BoxName, bool IsVAT) const {
  try {
    const TVATReturnBoxValues* list = IsVAT ? fVATBoxes : fTaxBasisBoxes;
    if (!list) return 0;
    return StrToFloatLenient(list->GetBoxValueAsString(BoxName));
  } catch (const std::exception&) {
    return 0;
  }
}

QString TGenericFormDeclaration::BoxValueText(const QString& Name, bool Raw) {
  TFormXMLDataDetailsBoxObject* box = FindBox(Name);
  bool isNumeric = false, doNotDraw = false;
  QString value;
  GetBoxValue(box, isNumeric, Raw, doNotDraw, value);
  return value;
}

// Leaves two numbers behind for other boxes: the signed result as formula value and the number
// read back from the formatted text as drawn value. Formulas of later boxes pick one of the two by
// their own BoxType. The operands not yet stored are calculated through BoxValueText, which can
// lead back into this method for another box.
void TGenericFormDeclaration::GetVATReturnBoxValue(TFormXMLDataDetailsBoxContentVATReturn* Content, bool& IsNumeric, bool Raw,
                                                   QString& Value) {
  Value.clear();
  Content->IsNumeric = true;
  IsNumeric = true;
  double number = 0;
  if (Content->BoxType == vtTaxableBasis || Content->BoxType == vtVAT) {
    number = GetBoxListValue(Content->BoxName(), Content->BoxType == vtVAT);
  } else if (!Content->BoxName().isEmpty()) {
    std::shared_ptr<TCompiledExpression> formula;
    try {
      formula = CompiledFormula(Content->BoxName());
    } catch (const ESyntaxError& e) {
      // A syntax error leaves the formula pointer null, so the evaluation below is skipped and the
      // box continues with 0.
      const QString message = QStringLiteral("Failed to process formula: ") + Content->BoxName() + QLatin1Char(' ') + e.Message();
      AddFinding(QStringLiteral("Error: box %1: %2").arg(Content->BoxID, message));
      ShowFormulaFailure(message);
    }
    if (formula) {
      try {
        // The values must stand in the order of Variables(), since Evaluate gets only a bare array
        // and matches by position.
        const QStringList& names = formula->Variables();
        std::vector<double> values(static_cast<std::size_t>(names.size()), 0.0);
        for (int i = 0; i < names.size(); ++i) {
          const QString& name = names[i];
          const QString lower = name.toLower();
          QString text;
          if (lower.startsWith(QLatin1String("bas_"))) {
            // The four-character prefix is cut off and selects the list: "bas_03" reads box "03"
            // from the taxable bases, "vat_03" the same box from the VAT amounts.
            text = FormatFixed(GetBoxListValue(name.mid(4), false), 6);
          } else if (lower.startsWith(QLatin1String("vat_"))) {
            text = FormatFixed(GetBoxListValue(name.mid(4), true), 6);
          } else if (Content->BoxType == vtFormula) {
            // Formula boxes calculate with unrounded operands, the other kinds with the operands
            // as drawn. With 10.4 drawn as 10, a vtFormula box gets 10.4 and another box gets 10.
            text = HasFormulaValue(name) ? FormatFixed(GetFormulaValue(name), 6) : BoxValueText(name, true);
          } else {
            text = HasDrawnValue(name) ? FormatFixed(GetDrawnValue(name), 6) : BoxValueText(name, false);
          }
          text.replace(QLatin1Char(','), QLatin1Char('.'));
          // A referenced box that shows nothing takes part as zero.
          if (text.isEmpty()) text = QStringLiteral("0");
          if (!ReadExpressionNumber(text, values[static_cast<std::size_t>(i)])) {
            throw ESyntaxError(QStringLiteral("Error parsing expression:\r(") + text + QLatin1Char(')'));
          }
        }
        number = formula->Evaluate(values.data());
      } catch (const EMathParserError& e) {
        const QString message = QStringLiteral("Failed to process formula: ") + Content->BoxName() + QLatin1Char(' ') + e.Message();
        AddFinding(QStringLiteral("Error: box %1: %2").arg(Content->BoxID, message));
        ShowFormulaFailure(message);
        number = 0;
      } catch (const EMathError& e) {
        const QString message = QStringLiteral("Failed to process formula: ") + Content->BoxName() + QLatin1Char(' ') + e.Message();
        AddFinding(QStringLiteral("Error: box %1: %2").arg(Content->BoxID, message));
        ShowFormulaFailure(message);
        number = 0;
      } catch (const ECircularBoxReference& e) {
        const QString message = QStringLiteral("Failed to process formula: ") + Content->BoxName() + QLatin1Char(' ') + e.Message();
        AddFinding(QStringLiteral("Error: box %1: %2").arg(Content->BoxID, e.Message()));
        ShowFormulaFailure(message);
        number = 0;
      }
    }
  }
  SetFormulaValue(Content->BoxID, ApplySignRules(Content, Raw, number));
  FormatVATBoxValue(Content, Raw, Value, number);
  double drawn = 0;
  if (!Value.isEmpty()) {
    try {
      // Read back from the text so that rounding and sign of the printed value are kept in the
      // drawn value. A text that is no number counts as 0.
      drawn = StrToFloatLenient(Value);
    } catch (const EConvertError&) {
      drawn = 0;
    }
  }
  SetDrawnValue(Content->BoxID, drawn);
}

// Supplies a variable to the rule interpreter. Stored values are preferred over a new calculation,
// and ForceText matters only for SQL, Extrastat and Intrastat boxes.
void TGenericFormDeclaration::GetRuleVariableValue(const QString& VariabelName, QString& VariableValue, bool ForceText) {
  VariableValue.clear();
  QString name = VariabelName.compare(QLatin1String("self"), Qt::CaseInsensitive) == 0 ? fLogicResultName : VariabelName;
  if (name.toUpper().startsWith(QLatin1String("REF_"))) {
    // "REF_Amount" is looked up as "fbRefAmount" and answered through a temporary refund box. An
    // unknown field name leaves the variable empty.
    const int field = LookupValueName(RefundListingFieldNames(), QStringLiteral("fbRef") + name.mid(4));
    if (field < 0) return;
    TFormXMLDataDetailsBoxObject temp;
    auto content = std::make_unique<TFormXMLDataDetailsBoxContentRefund>(GetDeclarationOutputType());
    content->IncludeInvoices = true;
    content->BoxType = static_cast<TFormBoxRefundListingField>(field);
    temp.SetContent(fbtRefund, std::move(content));
    bool isNumeric = false, doNotDraw = false;
    GetBoxValue(&temp, isNumeric, false, doNotDraw, VariableValue);
    return;
  }
  TFormXMLDataDetailsBoxObject* box = FindBox(name);
  // The name is tried with its brackets first, so a box whose own name has them wins over the bare
  // name.
  if (!box && name.size() >= 2 && name.startsWith(QLatin1Char('(')) && name.endsWith(QLatin1Char(')'))) {
    name = name.mid(1, name.size() - 2);
    box = FindBox(name);
  }
  const bool raw = !box || !box->BoxLogic.ForceFormattingAfterLogic;
  bool isNumeric = false, doNotDraw = false;
  const TFormBoxContentType kind = box ? box->BoxContent.FormBoxContentType : fbtUnset;
  if (box && (kind == fbtVATBox || (kind == fbtUser && box->BoxContent.UserContentBox->FieldType == fbftNumber)) &&
      HasFormulaValue(name)) {
    VariableValue = FormatFixed(GetFormulaValue(name), 6);
  } else if (!box || (kind != fbtSQL && kind != fbtExtrastat && kind != fbtIntrastat)) {
    GetBoxValue(box, isNumeric, raw, doNotDraw, VariableValue);
  } else if (HasFormulaValue(name) && !ForceText) {
    // These boxes can hold both a number and a text. ForceText skips the number, which keeps a
    // code with leading zeros as it was written.
    VariableValue = FormatFixed(GetFormulaValue(name), 6);
  } else if (HasTextValue(name)) {
    GetTextValue(name, VariableValue);
  } else {
    GetBoxValue(box, isNumeric, raw, doNotDraw, VariableValue);
  }
}

// Answers only for user boxes. An unknown name, another kind of box or a failure gives an empty
// text, and no standard exception reaches the requester.
void TGenericFormDeclaration::GetUserFieldValue(const QString& FieldName, QString& Value) {
  Value.clear();
  try {
    TFormXMLDataDetailsBoxObject* box = FindBox(FieldName);
    if (!box || box->BoxContent.FormBoxContentType != fbtUser) return;
    bool isNumeric = false;
    GetUserBoxValue(box->BoxContent.UserContentBox, isNumeric, Value, false);
  } catch (const std::exception&) {
    Value.clear();
  }
}

// Runs the box's rule document with this declaration as its variable store: reads go through
// GetRuleVariableValue, writes through ChoiceLogicSetVariableValue. A document that cannot be
// parsed gives a finding and no rule runs.
void TGenericFormDeclaration::RunChoiceLogic(TFormXMLDataDetailsBoxObject* Box) {
  if (!Box || Box->ChoiceLogic.Logic.isEmpty()) return;
  TDomDocument doc;
  if (!doc.LoadXml(Box->ChoiceLogic.Logic)) {
    AddFinding(QStringLiteral("Error: the choice logic of box %1 cannot be read: %2").arg(Box->BoxID, doc.ParseError().Reason.trimmed()));
    return;
  }
  TRules rules(doc);
  rules.OnGetVariableValue = [this](const QString& n, QString& v, bool t) { GetRuleVariableValue(n, v, t); };
  rules.OnSetVariableValue = [this](const QString& n, const QString& v) { ChoiceLogicSetVariableValue(n, v); };
  rules.AnalyseRules();
}
