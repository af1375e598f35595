#pragma once
// Countries and VAT regions of the engine (TCountry) and the conversions between them and the
// codes found in input data, reporting documents, the warehouse and output files. Pure functions.

#include <QString>

#include <cstdint>

// The fixed order is binding: tables elsewhere are indexed by the ordinal, and ordinals 0..14 are
// the fifteen member states of the EU before 2004. laNoCountry (236) means "no country".
enum TCountry : std::uint16_t {
  laBE, laDK, laNL, laFR, laLU, laIT, laIE, laFI,
  laAT, laGB, laPT, laES, laGR, laDE, laSE, laAF,
  laAL, laDZ, laAS, laAD, laAO, laAI, laAQ, laAG,
  laAR, laAM, laAW, laAU, laAZ, laBS, laBH, laBD,
  laBB, laBY, laBZ, laBJ, laBM, laBT, laBO, laBA,
  laBW, laBV, laBR, laIO, laBN, laBG, laBF, laBI,
  laKH, laCM, laCA, laCV, laKY, laCF, laTD, laCL,
  laCN, laCX, laCC, laCO, laKM, laCG, laCK, laCR,
  laCI, laHR, laCU, laCY, laCZ, laDJ, laDM, laDO,
  laTP, laEC, laEG, laSV, laGQ, laER, laEE, laET,
  laFO, laFK, laFJ, laGF, laPF, laTF, laGA, laGM,
  laGE, laGH, laGI, laGL, laGD, laGP, laGU, laGT,
  laGN, laGW, laGY, laHT, laHM, laHN, laHK, laHU,
  laIS, laIN, laID, laIR, laIQ, laIL, laJM, laJP,
  laJO, laKZ, laKE, laKI, laKP, laKR, laKW, laKG,
  laLA, laLV, laLB, laLS, laLR, laLY, laLI, laLT,
  laMO, laMK, laMG, laMW, laMY, laMV, laML, laMT,
  laMH, laMQ, laMR, laMU, laMX, laFM, laMD, laMC,
  laMN, laMS, laMA, laMZ, laMM, laNA, laNR, laNP,
  laNO, laAN, laNC, laNZ, laNI, laNE, laNG, laNU,
  laNF, laMP, laOM, laPK, laPW, laPA, laPG, laPY,
  laPE, laPH, laPN, laPL, laPR, laQA, laRE, laRO,
  laRU, laRW, laSH, laKN, laLC, laPM, laVC, laWS,
  laSM, laST, laSA, laSN, laSC, laSL, laSG, laSK,
  laSI, laSB, laSO, laZA, laLK, laSD, laSR, laSJ,
  laSZ, laCH, laSY, laTW, laTJ, laTZ, laTH, laTG,
  laTK, laTO, laTT, laTN, laTR, laTM, laTC, laTV,
  laUG, laUA, laAE, laUS, laUM, laUY, laUZ, laVU,
  laVA, laVE, laVN, laVG, laVI, laWF, laEH, laYE,
  laYU, laZR, laZM, laZW, laNoCountry, lrESGC, lrESAN, lrESCM,
  lrFRMO, lrFRCO, lrFRDO, lrGRAT, lrPTMA, lrPTAZ, lrGREZ, laCS,
  lrATJU, laYT, laGS, laPS, lrESNV, laRS, laME, laCW,
  laAX, laCD, laTL, lrESVZ, lrESGP, lrESLV, laJE, laGG
};

inline constexpr int kCountryCount = 264;
inline constexpr TCountry kFirstCountry = laBE;
inline constexpr TCountry kLastCountry = laGG;

// Reads any code form that input may carry: the ISO code, a reporting code ("EL", "UK", "E1", ...),
// an alpha-3 code or a four-letter region code. "EX" gives exCountry. Unknown codes give laNoCountry.
TCountry CodeToCountry(const QString& code, TCountry exCountry = laNoCountry);

// A four-letter region code ("FRDO") to its value, or laNoCountry. The code is taken as given.
TCountry RegionCodeToCountry(const QString& code);

// The ISO code: two letters for a country, four for a region, empty for laNoCountry.
QString CountryToCode(TCountry country);

// The two-character code that documents and the warehouse carry ("E1" for lrESGC, "E?" for lrATJU).
QString CountryToReportingCode(TCountry country);

// An ISO 3166-1 alpha-3 code to its value, or laNoCountry.
TCountry Alpha3CodeToCountry(const QString& code);

// The three-digit state code of Italian forms, or an empty text.
QString CountryToItalianStateCode(TCountry country);
QString CodeToItalianStateCode(const QString& code);

