#pragma once
// How grouped listing lines and form boxes round their amounts: to a number of decimals, or to a
// whole number up, down or to the nearest.

#include <cstdint>

enum TRoundingTypes : std::uint8_t { rtNormal, rtRoundUp, rtRoundDown };

// With decimals other than 0: rounded to them, halves to even, whatever the rounding type;
// without: up or down (ignoring an excess or shortfall below 1e-7), or to the nearest whole
// number with halves away from zero.
double RoundValue(double BoxValue, TRoundingTypes RoundingType, int NumberOfDecimals);
