#pragma once
// What the Intrastat lines and writers ask of the Intrastat reference database: the region of a
// line as the national files carry it, and the official description of a goods code. Each call
// that needs them makes its own instance through the installed factory and frees it at its end.

#include "foundation/country.h"
#include "foundation/language.h"

#include <QString>

#include <functional>
#include <memory>

class IIntrastatReferenceData {
 public:
  virtual ~IIntrastatReferenceData() = default;
  // The region of the country (a region code or a "ZIP_" postcode) converted and checked as the
  // national files write it; empty when it is not valid.
  virtual QString GetRegionIDEPValue(TCountry Country, const QString& Region) = 0;
  // The official description of the goods code in the language for the year; empty when none.
  virtual QString GetOfficialDescription(const QString& IntrastatCode, TTaal Language, int aYear) = 0;
};

using TIntrastatReferenceDataFactory = std::function<std::unique_ptr<IIntrastatReferenceData>()>;

// Replaces the factory of the reference data; an empty factory brings back the default, which
// answers from the global Intrastat data module (made on first use).
void SetIntrastatReferenceDataFactory(TIntrastatReferenceDataFactory Factory);
// A new instance for one call; a factory that gives none raises "Intrastat Data Module should be
// assigned - " followed by Caller.
std::unique_ptr<IIntrastatReferenceData> NewIntrastatReferenceData(const QString& Caller);
