#include "generic_forms/box_layout.h"

#include "foundation/number_utils.h"
#include "foundation/text_utils.h"
#include "platform/exception.h"

namespace {

void ReadWhole(const TDomNode& e, const char* name, int& field, bool upper = false) {
  if (!e.HasAttribute(QLatin1String(name))) return;
  QString t = DelphiTrim(e.GetAttribute(QLatin1String(name)));
  if (upper) t = t.toUpper();
  int v = 0;
  if (TryStrToInt(t, v)) field = v;
}

template <typename E>
void ReadEnum(const TDomNode& e, const char* name, const char* prefix, const QStringList& names, E& field) {
  if (!e.HasAttribute(QLatin1String(name))) return;
  const int i = LookupValueName(names, QLatin1String(prefix) + DelphiTrim(e.GetAttribute(QLatin1String(name))).toUpper());
  if (i >= 0) field = static_cast<E>(i);
}

}  // namespace

void TFormXMLDataDetailsBoxPosition::Assign(const TFormXMLDataDetailsBoxPosition& Source) {
  PositionType = Source.PositionType;
  PositionX = Source.PositionX;
  PositionY = Source.PositionY;
  PositionWidth = Source.PositionWidth;
  PositionHeight = Source.PositionHeight;
  positionLanguage_ = Source.positionLanguage_;
}

void TFormXMLDataDetailsBoxPosition::SetPositionLanguage(const QString& Value) {
  positionLanguage_ = DelphiTrim(Value).toUpper();
}

void ReadBoxPositions(const TDomNode& FormBox, TFormXMLDataDetailsBoxPositions& Positions) {
  Positions.clear();
  for (const TDomNode& p : FormBox.ChildNodes()) {
    if (!p.IsElement() || p.NodeName() != QLatin1String("Position")) continue;
    auto pos = std::make_unique<TFormXMLDataDetailsBoxPosition>();
    pos->SetPositionLanguage(p.HasAttribute(QStringLiteral("Language")) ? p.GetAttribute(QStringLiteral("Language"))
                                                                         : QStringLiteral("DEFAULT"));
    pos->PositionType = tptPixels;
    ReadEnum(p, "Unit", "tpt", PositionTypeNames(), pos->PositionType);
    ReadWhole(p, "X", pos->PositionX, true);
    ReadWhole(p, "Y", pos->PositionY, true);
    ReadWhole(p, "Width", pos->PositionWidth, true);
    ReadWhole(p, "Height", pos->PositionHeight, true);
    Positions.push_back(std::move(pos));
  }
}

std::unique_ptr<TFormXMLDataDetailsBoxTextStyle> ReadTextStyle(const TDomNode& FormBox) {
  auto style = std::make_unique<TFormXMLDataDetailsBoxTextStyle>();
  const TDomNode t = FormBox.FirstChildElement(QStringLiteral("TextStyle"));
  if (t.IsNull()) return style;
  ReadWhole(t, "FontSize", style->FontSize);
  if (t.HasAttribute(QStringLiteral("FontName"))) style->FontName = DelphiTrim(t.GetAttribute(QStringLiteral("FontName")));
  ReadWhole(t, "FontOrientation", style->FontOrientation);
  if (t.HasAttribute(QStringLiteral("FontColor"))) {
    try {
      style->FontColor = HTMLColorToColor(t.GetAttribute(QStringLiteral("FontColor")));
    } catch (const EConvertError&) {
      style->FontColor = 0;
    }
  }
  if (t.HasAttribute(QStringLiteral("FontStyle"))) {
    QStringList pieces;
    SplitText(DelphiTrim(t.GetAttribute(QStringLiteral("FontStyle"))).toUpper(), QLatin1Char(','), &pieces, true, false);
    style->FontStyle = 0;
    for (const QString& piece : pieces) {
      const int i = LookupValueName(FontStyleNames(), QStringLiteral("fs") + piece);
      if (i >= 0) style->FontStyle |= static_cast<TFontStyles>(1u << i);
    }
  }
  ReadWhole(t, "AlignOverFixedCharacters", style->AlignOverFixedCharacters);
  ReadWhole(t, "GapWidth", style->GapWidth);
  ReadWhole(t, "GapPos", style->GapPos);
  ReadWhole(t, "MaximumCharacters", style->MaximumCharacters);
  ReadEnum(t, "MaximumCharactersTrimType", "tp", TrimPositionNames(), style->MaximumCharactersTrim);
  ReadEnum(t, "Trim", "tp", TrimPositionNames(), style->Trim);
  ReadWhole(t, "TrimNumberOfCharacters", style->TrimNumberOfCharacters);
  ReadEnum(t, "CaseFormating", "cf", CaseFormatingNames(), style->CaseFormating);
  if (t.HasAttribute(QStringLiteral("WordWrap"))) {
    style->WordWrapping = DelphiTrim(t.GetAttribute(QStringLiteral("WordWrap"))).toUpper() == QLatin1String("TRUE");
  }
  if (t.HasAttribute(QStringLiteral("PaddingCharacter"))) {
    const QString p = t.GetAttribute(QStringLiteral("PaddingCharacter"));
    style->PaddingCharacter = p == QLatin1String("[SPACE]") ? QStringLiteral(" ") : p;
  }
  if (t.HasAttribute(QStringLiteral("ReplaceCharacters"))) {
    style->ReplaceCharacters = DelphiTrim(t.GetAttribute(QStringLiteral("ReplaceCharacters")));
  }
  return style;
}
