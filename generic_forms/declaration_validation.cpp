// Validation rules and the after-save event of a generic form declaration.

#include "foundation/number_utils.h"
#include "foundation/silent_mode.h"
#include "generic_forms/box_rules.h"
#include "generic_forms/generic_form_declaration.h"
#include "generic_forms/value_formatting.h"
#include "platform/shell_open.h"
#include "platform/user_interface.h"

#include <QUrl>
#include <unordered_map>
#include "platform/map_value.h"

namespace {

// The ampersand must be replaced first. In a later step it would also hit the entities just
// inserted and turn "&lt;" into "&amp;lt;".
QString XmlEscaped(QString text) {
  text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  text.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
  text.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
  return text;
}

// Returns the result of the dialog, which AfterSave compares with mrYes. The list of captions is
// taken by value and moved into the request.
int Message(const QString& text, const QString& caption, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn def,
            std::vector<QString> captions) {
  TMessageDialogRequest request;
  request.Caption = caption;
  request.Text = text;
  request.DlgType = type;
  request.Buttons = buttons;
  request.DefaultButton = def;
  request.ButtonCaptions = std::move(captions);
  return ShowMessageDialog(request);
}

}  // namespace

// The variable name is ignored: whatever a rule assigns, to any variable, becomes one line in the
// list of validation messages.
void TGenericFormDeclaration::ValidationSetVariableValue(const QString& /*VariabelName*/, const QString& VariableValue) {
  FValidationExceptionsList.append(VariableValue);
}

// Collects messages in a fixed order: the form's own rules, the built-in rules, then the findings
// made while filling. The list is emptied first, so a second call does not repeat old messages.
// The event is raised only when there is something to report; a listener hears nothing after a run
// without messages.
void TGenericFormDeclaration::Validate() {
  FValidationExceptionsList.clear();
  if (FormXMLDataDetails) {
    int index = 0;
    for (const auto& rule : FormXMLDataDetails->ValidationRules()) {
      ++index;
      // Tags are replaced before the XML is parsed, so box values become part of the markup and
      // depend on the escaping done there.
      const QString text = ReplaceSpecialTagsInValidationErrorMessage(rule->FXML);
      TDomDocument doc;
      if (!doc.LoadXml(text)) {
        FValidationExceptionsList.append(QStringLiteral("Error: validation rule %1 cannot be read: %2")
                                             .arg(index)
                                             .arg(doc.ParseError().Reason.trimmed()));
        // An unreadable rule is reported by its position, counted from 1, and the remaining rules
        // still run.
        continue;
      }
      TRules rules(doc);
      // Both handlers must be in place before AnalyseRules, which reads box values through the
      // first and delivers messages through the second. They capture this, which is fine as rules
      // ends with the loop pass.
      rules.OnGetVariableValue = [this](const QString& n, QString& v, bool t) { GetRuleVariableValue(n, v, t); };
      rules.OnSetVariableValue = [this](const QString& n, const QString& v) { ValidationSetVariableValue(n, v); };
      rules.AnalyseRules();
    }
  }
  Validate_Default_Rules();
  for (const QString& f : fFillFindings) FValidationExceptionsList.append(f);
  if (!FValidationExceptionsList.isEmpty() && FOnValidationErrors) FOnValidationErrors(FValidationExceptionsList);
}

// Applies only to VAT returns with country laBE. The test is strictly below zero, so -0.01 gives a
// warning and 0 does not. A box list that is null is skipped.
void TGenericFormDeclaration::Validate_Default_Rules() {
  if (!FormXMLDetails || FormXMLDetails->DeclarationCountry != laBE || !FormXMLDetails->DeclarationTypes.Contains(gfdtVATReturn)) {
    return;
  }
  if (fTaxBasisBoxes) {
    for (int i = 0; i < fTaxBasisBoxes->BoxCount(); ++i) {
      if (fTaxBasisBoxes->GetBox(i)->bvBoxValue < 0) {
        FValidationExceptionsList.append(
            QStringLiteral("Warning: The value of taxable basis box %1 is negative.").arg(fTaxBasisBoxes->GetBox(i)->bvBoxName));
      }
    }
  }
  if (fVATBoxes) {
    for (int i = 0; i < fVATBoxes->BoxCount(); ++i) {
      if (fVATBoxes->GetBox(i)->bvBoxValue < 0) {
        FValidationExceptionsList.append(QStringLiteral("Warning: The value of tax box %1 is negative.").arg(fVATBoxes->GetBox(i)->bvBoxName));
      }
    }
  }
}

// In "Total @/X\@!" the tag starts at 6 and its end mark at 9, so the name is "X" and the search
// resumes at 11; with the value 7 the result is "Total 7!". A tag without an end mark stops the
// loop and is copied unchanged with the rest of the text.
QString TGenericFormDeclaration::ReplaceSpecialTagsInValidationErrorMessage(const QString& aErrorMessage) {
  // One pass from left to right: every tag @/Name\@ is replaced by the box value, written in the
  // box's number format when it is a number and escaped for the XML of the rule. Inserted values
  // are not searched again.
  QString result;
  std::unordered_map<QString, QString> values;
  int pos = 0;
  for (;;) {
    const int a = aErrorMessage.indexOf(QLatin1String("@/"), pos);
    if (a < 0) break;
    const int b = aErrorMessage.indexOf(QLatin1String("\\@"), a + 2);
    if (b < 0) break;
    const QString name = aErrorMessage.mid(a + 2, b - a - 2);
    const QString key = name.toUpper();
    // Each name is looked up once per message, regardless of case, so repeated tags show the same
    // value.
    if (!values.contains(key)) {
      QString value;
      GetRuleVariableValue(name, value, true);
      if (IsNumericText(value)) {
        // A number whose name belongs to no box keeps the text that GetRuleVariableValue gave.
        if (TFormXMLDataDetailsBoxObject* box = FindBox(name)) FormatNumberText(box->Get_FormXMLDataDetailsBox(), value, value);
      }
      values.insert_or_assign(key, XmlEscaped(value));
    }
    result += aErrorMessage.mid(pos, a - pos) + MapValue(values, key);
    pos = b + 2;
  }
  return result + aErrorMessage.mid(pos);
}

// Returns true only when the user agreed and the address was handed to the desktop. Other events,
// an empty or refused address and the answer No all return false.
bool TGenericFormDeclaration::AfterSave(const QString& /*aFileName*/) {
  if (!FormXMLDataDetails) return false;
  const TGenericFormAfterSaveEvent& event = FormXMLDataDetails->AfterSaveEvent();
  if (event.AfterSaveEvent == gfasBapi) {
    Message(QStringLiteral("BAPI is no longer supported bij the NL authorities."), QStringLiteral("BAPI"), mtInformation,
            ButtonSet({mbOK}), mbOK, {QStringLiteral("&OK")});
    return false;
  }
  if (event.AfterSaveEvent != gfasURL) return false;
  const QString address = event.AfterSaveParameter.trimmed();
  if (address.isEmpty()) return false;
  // Only web addresses are opened: the template's text never reaches the shell as a command,
  // a file or another kind of link.
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // A host is required as well, since text such as "http:page" has an accepted scheme but names no
  // site.
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
    Message(QStringLiteral("The form names \"%1\" as the website to send the return, but only http and https addresses "
                           "are opened.")
                .arg(address),
            QStringLiteral("Send return"), mtWarning, ButtonSet({mbOK}), mbOK, {QStringLiteral("&OK")});
    return false;
  }
  // No is the default button, so confirming the dialog without choosing does not open the site.
  const int answer = Message(QStringLiteral("Would you like to go to the website to send the return?"), QStringLiteral("Send return"),
                             mtConfirmation, ButtonSet({mbYes, mbNo}), mbNo, {QStringLiteral("&Yes"), QStringLiteral("&No")});
  if (answer != mrYes) return false;
  // Also when the desktop's opener finds no program for the address once it runs.
  ShellOpenReporting(url.toString(QUrl::FullyEncoded), QString(), false, [](int result) {
    Message(QStringLiteral("The website could not be opened : %1").arg(result), QString(), mtError, ButtonSet({mbOK}), mbOK, {});
  });
  return true;
}
