#pragma once
// Currencies of the engine (TCurrency) with their ISO 4217 codes, the currency of a country at a
// date, the decimals of a currency, and the rounding helpers for amounts and page counts.

#include "foundation/country.h"
#include "foundation/date_time.h"

#include <QString>

#include <cstdint>

// The fixed order is binding (stored and indexed by ordinal). cuNoCurrency (33) means "no
// currency"; cuCurrencyToIgnore (79) marks an amount that is not to be counted.
enum TCurrency : std::uint8_t {
  cuEUR, cuBEF, cuDEM, cuESP, cuFRF, cuIEP, cuITL, cuNLG,
  cuATS, cuPTE, cuFIM, cuUSD, cuAUD, cuGBP, cuCAD, cuCYP,
  cuDKK, cuEEK, cuGRD, cuHUF, cuJPY, cuNZD, cuNOK, cuPLN,
  cuSIT, cuCZK, cuZAR, cuSEK, cuCHF, cuLVL, cuLTL, cuMTL,
  cuSKK, cuNoCurrency, cuBGN, cuRON, cuTWD, cuARS, cuBHD, cuBRL,
  cuCLP, cuCNY, cuHKD, cuILS, cuINR, cuISK, cuKRW, cuKWD,
  cuMAD, cuMKD, cuMXN, cuMYR, cuPHP, cuQAR, cuRUB, cuSAR,
  cuSGD, cuTHB, cuTRY, cuVEB, cuRMB, cuKZT, cuDZD, cuAED,
  cuCOP, cuJOD, cuIDR, cuPEN, cuVEF, cuRUR, cuTRL, cuXEU,
  cuEGP, cuRSD, cuZMK, cuHRK, cuBAM, cuANG, cuKES, cuCurrencyToIgnore,
  cuZMW, cuXOF, cuALL, cuCDF, cuPKR, cuXAF, cuNGN, cuOMR,
  cuTZS
};

inline constexpr int kCurrencyCount = 89;

// The ISO code ("EUR"); empty for cuNoCurrency and cuCurrencyToIgnore.
QString CurrencyToCode(TCurrency currency);
// Upper-cases (no trimming) and reads an ISO code or the aliases "US15" and "PLZ". An unknown code
// gives cuNoCurrency, an unknown three-letter code ending in "X" cuCurrencyToIgnore.
TCurrency CodeToCurrency(const QString& code);
// The currency of transactions of the country dated atDate.
TCurrency GetCountryCurrency(TCountry country, TDateTime atDate);
// 0 for cuBEF and cuJPY, 2 for every other value.
int GetCurrencyDecimals(TCurrency currency);

// The integer part plus the sign of the fractional part (page counts): 2.3 -> 3, -2.3 -> -3.
long double RoundAwayFromZero(long double x);
// Rounds away from zero, ignoring an excess below 1e-7.
double RoundUp(double x);
// Rounds toward zero, ignoring a shortfall below 1e-7.
double RoundDown(double x);
