#pragma once
// Where a box of a generic-form template is placed (one position per language of the form) and
// in which font and shape its text is written, with the readers of the Position and TextStyle
// elements of a FormBox.

#include "generic_forms/generic_form_types.h"
#include "platform/xml_dom.h"

#include <QString>

#include <memory>
#include <vector>

class TFormXMLDataDetailsBoxPosition {
 public:
  void Assign(const TFormXMLDataDetailsBoxPosition& Source);
  const QString& PositionLanguage() const { return positionLanguage_; }
  // Stores the trimmed, upper-cased text.
  void SetPositionLanguage(const QString& Value);

  int PositionY = 0;
  int PositionHeight = 0;
  int PositionWidth = 0;
  int PositionX = 0;
  TPositionType PositionType = tptUnset;

 private:
  QString positionLanguage_;
};

class TFormXMLDataDetailsBoxTextStyle {
 public:
  void Assign(const TFormXMLDataDetailsBoxTextStyle& Source) { *this = Source; }

  int AlignOverFixedCharacters = 0;
  int FontSize = 10;
  int FontOrientation = 0;
  int FontColor = 0;  // red in the low byte, then green, then blue
  TFontStyles FontStyle = 0;
  int MaximumCharacters = 0;
  QString FontName = QStringLiteral("Arial");
  TTrimPosition Trim = tpNone;
  int TrimNumberOfCharacters = 0;
  int GapWidth = 0;
  int GapPos = 0;
  TCaseFormating CaseFormating = cfNone;
  bool WordWrapping = false;
  TTrimPosition MaximumCharactersTrim = tpNone;
  QString PaddingCharacter;
  QString ReplaceCharacters;
};

using TFormXMLDataDetailsBoxPositions = std::vector<std::unique_ptr<TFormXMLDataDetailsBoxPosition>>;

// Empties Positions, then one position per Position child of the FormBox node.
void ReadBoxPositions(const TDomNode& FormBox, TFormXMLDataDetailsBoxPositions& Positions);
// The text style of the FormBox's first TextStyle child, or the defaults.
std::unique_ptr<TFormXMLDataDetailsBoxTextStyle> ReadTextStyle(const TDomNode& FormBox);
