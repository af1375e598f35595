#include "foundation/rounding_types.h"

#include "foundation/currency.h"
#include "foundation/number_text.h"
#include "foundation/number_utils.h"

double RoundValue(double BoxValue, TRoundingTypes RoundingType, int NumberOfDecimals) {
  if (NumberOfDecimals != 0) return RoundToDecimals(BoxValue, NumberOfDecimals);
  if (RoundingType == rtRoundUp) return RoundUp(BoxValue);
  if (RoundingType == rtRoundDown) return RoundDown(BoxValue);
  return StrToFloatLenient(FormatFixed(BoxValue, 0));
}
