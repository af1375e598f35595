#pragma once
// Languages of the engine (TTaal) with their codes, the language invoices of a country are written
// in, country names in the user's language through the global translator, and a few small text
// helpers.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/translator.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

enum TTaal : std::uint8_t {
  taNederlands, taFrans, taEngels, taSpaans, taDuits, taPortugees, taItaliaans, taGrieks,
  taDeens, taFins, taZweeds, taBulgaars, taEsts, taHongaars, taLets, taLitouws,
  taPools, taRoemeens, taSlovaaks, taSloveens, taTsjechisch, taMaltees, taTurks
};

inline constexpr int kLanguageCount = 23;

// The two-letter code ("NL", "DA", "CS"); empty for a value outside the enumeration.
QString LanguageToCode(TTaal language);
// Upper-cases and reads a code, also "DK", "SU" and "CZ"; anything else gives taEngels.
TTaal CodeToLanguage(const QString& code);

// The language invoices of the country are written in. Belgium and Luxembourg read it from the
// machine-wide invoice-language settings.
TTaal GetInvoiceLanguage(TCountry country);

// The country's name in a language column of the translation file; -1 means the global
// translator's current column.
void GetCountryName(TCountry country, int languageNumber, QString& name);
QString GetCountryName(TCountry country, int languageNumber = -1);
// The code of the country whose name (in any of the columns 1 to 10) equals the name without
// regard to case; "EX" for a country outside the EU today when onlyEUMembers is set; empty when
// no name matches.
QString CountryNameToCode(const QString& name, bool onlyEUMembers);
TCountry CountryNameToCountry(const QString& name);

// One line of a country list: the name and the TCountry ordinal.
struct TCountryListLine {
  QString Name;
  int Country = laNoCountry;
};
// Empties the list and adds every EU member at the date, by name in the current language.
void FillCountryList(QList<TCountryListLine>& list, TDateTime atDate);

// The global translator of the numbered texts ("TaalStrShared.Txt" in the program folder).
TTaalBox* GetTranslator();

// Adds the pieces of text between occurrences of the delimiter to list (a new one when null) and
// returns the list. Empty pieces are kept. An empty delimiter raises an Exception.
QStringList SplitToStringList(const QString& text, const QString& delimiter, QStringList* list = nullptr);
// Removes blanks and the separators . / , : - _ ; then pads with leading zeros and keeps eight.
QString NormalizeGoodsCode(const QString& code);
QString RemoveSemicolons(const QString& text);
