#include "foundation/currency.h"

#include <array>
#include <cmath>

namespace {

// ISO codes by ordinal (the value name without "cu").
constexpr std::array<const char*, kCurrencyCount> kCurrencyCodes = {
    "EUR", "BEF", "DEM", "ESP", "FRF", "IEP", "ITL", "NLG", "ATS", "PTE",
    "FIM", "USD", "AUD", "GBP", "CAD", "CYP", "DKK", "EEK", "GRD", "HUF",
    "JPY", "NZD", "NOK", "PLN", "SIT", "CZK", "ZAR", "SEK", "CHF", "LVL",
    "LTL", "MTL", "SKK", "NoCurrency", "BGN", "RON", "TWD", "ARS", "BHD", "BRL",
    "CLP", "CNY", "HKD", "ILS", "INR", "ISK", "KRW", "KWD", "MAD", "MKD",
    "MXN", "MYR", "PHP", "QAR", "RUB", "SAR", "SGD", "THB", "TRY", "VEB",
    "RMB", "KZT", "DZD", "AED", "COP", "JOD", "IDR", "PEN", "VEF", "RUR",
    "TRL", "XEU", "EGP", "RSD", "ZMK", "HRK", "BAM", "ANG", "KES", "CurrencyToIgnore",
    "ZMW", "XOF", "ALL", "CDF", "PKR", "XAF", "NGN", "OMR", "TZS",
};

constexpr long double kRoundingTolerance = 1e-7L;

}  // namespace

QString CurrencyToCode(TCurrency currency) {
  if (currency == cuNoCurrency || currency == cuCurrencyToIgnore) return QString();
  if (static_cast<int>(currency) >= kCurrencyCount) return QString();
  return QString::fromLatin1(kCurrencyCodes[currency]);
}

TCurrency CodeToCurrency(const QString& code) {
  const QString upper = code.toUpper();
  for (int i = 0; i < kCurrencyCount; ++i) {
    const auto currency = static_cast<TCurrency>(i);
    if (currency == cuNoCurrency || currency == cuCurrencyToIgnore) continue;
    if (upper == QLatin1String(kCurrencyCodes[currency])) return currency;
  }
  if (upper == u"US15") return cuUSD;
  if (upper == u"PLZ") return cuPLN;
  if (upper.size() == 3 && upper.at(2) == u'X') return cuCurrencyToIgnore;
  return cuNoCurrency;
}

TCurrency GetCountryCurrency(TCountry country, TDateTime atDate) {
  switch (country) {
    case laDK: return cuDKK;
    case laGB: case laJE: return cuGBP;
    case laSE: return cuSEK;
    case laAL: return cuALL;
    case laDZ: return cuDZD;
    case laAR: return cuARS;
    case laAU: return cuAUD;
    case laBH: return cuBHD;
    case laBR: return cuBRL;
    case laBG: return cuBGN;
    case laCA: return cuCAD;
    case laCL: return cuCLP;
    case laCN: return cuCNY;
    case laCO: return cuCOP;
    case laHR: return cuHRK;
    case laCZ: return cuCZK;
    case laEG: return cuEGP;
    case laHK: return cuHKD;
    case laHU: return cuHUF;
    case laIS: return cuISK;
    case laIN: return cuINR;
    case laID: return cuIDR;
    case laIL: return cuILS;
    case laJP: return cuJPY;
    case laJO: return cuJOD;
    case laKZ: return cuKZT;
    case laKE: return cuKES;
    case laKR: return cuKRW;
    case laKW: return cuKWD;
    case laLT: return cuLTL;
    case laMK: return cuMKD;
    case laMY: return cuMYR;
    case laMX: return cuMXN;
    case laMA: return cuMAD;
    case laNO: return cuNOK;
    case laNZ: return cuNZD;
    case laNG: return cuNGN;
    case laOM: return cuOMR;
    case laPK: return cuPKR;
    case laPE: return cuPEN;
    case laPH: return cuPHP;
    case laPL: return cuPLN;
    case laQA: return cuQAR;
    case laRO: return cuRON;
    case laRU: return cuRUB;
    case laSA: return cuSAR;
    case laSG: return cuSGD;
    case laZA: return cuZAR;
    case laCH: return cuCHF;
    case laTW: return cuTWD;
    case laTZ: return cuTZS;
    case laTH: return cuTHB;
    case laTR: return cuTRY;
    case laAE: return cuAED;
    case laUS: return cuUSD;
    case laRS: return cuRSD;
    case laCW: return cuANG;
    case laCD: return cuCDF;
    case laBJ: case laBF: case laCI: case laGW: case laML: case laNE: case laSN: case laTG:
      return cuXOF;
    case laEE: return atDate < EncodeDate(2011, 1, 1) ? cuEEK : cuEUR;
    case laLV: return atDate < EncodeDate(2014, 1, 1) ? cuLVL : cuEUR;
    case laSK: return atDate < EncodeDate(2009, 1, 1) ? cuSKK : cuEUR;
    case laVE: return atDate < EncodeDate(2008, 1, 1) ? cuVEB : cuVEF;
    case laZM: return atDate < EncodeDate(2013, 1, 1) ? cuZMK : cuZMW;
    case laNoCountry: return cuNoCurrency;
    default: return cuEUR;
  }
}

int GetCurrencyDecimals(TCurrency currency) {
  return currency == cuBEF || currency == cuJPY ? 0 : 2;
}

long double RoundAwayFromZero(long double x) {
  const long double whole = std::trunc(x);
  const long double fraction = x - whole;
  return whole + (fraction > 0 ? 1 : (fraction < 0 ? -1 : 0));
}

double RoundUp(double x) {
  const long double value = x;
  const long double fraction = value - std::trunc(value);
  if (fraction == 0) return static_cast<double>(std::trunc(value));
  if (fraction > 0) return static_cast<double>(std::trunc(value - kRoundingTolerance) + 1);
  return static_cast<double>(std::trunc(value + kRoundingTolerance) - 1);
}

double RoundDown(double x) {
  const long double value = x;
  if (value > 0) return static_cast<double>(std::trunc(value + kRoundingTolerance));
  return static_cast<double>(std::trunc(value - kRoundingTolerance)) + 0.0;  // no negative zero
}
