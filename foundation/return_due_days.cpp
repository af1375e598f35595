#include "foundation/return_due_days.h"

void TVATNumbersDueDate::Assign(const TVATNumbersDueDate& source) {
  fReturnType = source.fReturnType;
  fVATNumberID = source.fVATNumberID;
  fReturnPeriod = source.fReturnPeriod;
  fReturnDay = source.fReturnDay;
}

namespace {

void Set(int& returnDay, TReturnPeriod& returnPeriod, int day, TReturnPeriod period) {
  returnDay = day;
  returnPeriod = period;
}

void VATReturnDay(TCountry country, int& d, TReturnPeriod& p) {
  switch (country) {
    case laBE: case laES: case laEE: case laHU: Set(d, p, 20, rpNextMonth); break;
    case laDK: case laCZ: case laLT: case laPL: case laSK: Set(d, p, 25, rpNextMonth); break;
    case laNL: Set(d, p, 28, rpSecondNextMonth); break;
    case laFR: Set(d, p, 16, rpNextMonth); break;
    case laLU: case laBG: Set(d, p, 14, rpNextMonth); break;
    case laIT: Set(d, p, 28, rpNextQuarter); break;
    case laIE: Set(d, p, 19, rpNextMonth); break;
    case laFI: case laLV: case laMT: Set(d, p, 15, rpNextMonth); break;
    case laAT: Set(d, p, 45, rpNextMonth); break;
    case laGB: case laSI: Set(d, p, 28, rpNextMonth); break;
    case laPT: case laDE: Set(d, p, 10, rpNextMonth); break;
    case laGR: case laRO: case lrGREZ: Set(d, p, 26, rpNextMonth); break;
    case laSE: Set(d, p, 12, rpNextMonth); break;
    case laCY: Set(d, p, 10, rpNextQuarter); break;
    default: Set(d, p, 1, rpNextMonth); break;
  }
}

int IntrastatDay(TCountry country) {
  switch (country) {
    case laDK: case laNL: case laFR: case laIE: case laFI: case laAT: case laPT: case laDE:
    case laSE: case laBG: case laCY: case laLV: case laLT: case laMT: case laPL:
      return 10;
    case laLU: return 6;
    case laIT: return 25;
    case laGB: return 28;
    case laES: case laCZ: return 12;
    case laGR: case lrGREZ: return 26;
    case laEE: return 14;
    case laHU: case laRO: case laSK: case laSI: return 15;
    default: return 1;
  }
}

void ECListingDay(TCountry country, TDateTime date, int& d, TReturnPeriod& p) {
  switch (country) {
    case laDK: case laFI: case laES: case laSE: case laEE: case laHU: case laSI: Set(d, p, 20, rpNextMonth); break;
    case laNL: case laAT: Set(d, p, 28, rpNextMonth); break;
    case laFR: case laPT: Set(d, p, 10, rpNextMonth); break;
    case laLU: case laLV: case laMT: case laPL: Set(d, p, 15, rpNextMonth); break;
    case laIT: case laDE: case laCZ: case laLT: Set(d, p, 25, rpNextMonth); break;
    case laIE: Set(d, p, 23, rpNextMonth); break;
    case laGB: case laBG: Set(d, p, 14, rpNextMonth); break;
    case laGR: case lrGREZ: Set(d, p, 26, rpNextMonth); break;
    case laCY: Set(d, p, 10, rpSecondNextMonth); break;
    case laRO: Set(d, p, 16, rpNextMonth); break;
    case laSK: Set(d, p, date < EncodeDate(2014, 1, 1) ? 20 : 25, rpNextMonth); break;
    case laCH: Set(d, p, 1, rpNextMonth); break;
    default: Set(d, p, 1, rpNextQuarter); break;
  }
}

}  // namespace

void GetReturnDueDay(TCountry country, TReturnType returnType, int& returnDay, TReturnPeriod& returnPeriod,
                     TDateTime date) {
  switch (returnType) {
    case rtpVAT:
      VATReturnDay(country, returnDay, returnPeriod);
      break;
    case rtpIntrastat:
      Set(returnDay, returnPeriod, IntrastatDay(country), rpNextMonth);
      break;
    case rtpICListing:
      ECListingDay(country, date, returnDay, returnPeriod);
      break;
    case rtpLocalListing:
      if (country == laES) {
        Set(returnDay, returnPeriod, 20, rpNextMonth);
      } else {
        Set(returnDay, returnPeriod, 1, rpNextQuarter);
      }
      break;
    default:  // refunds, reverse-charge listings, Extrastat
      Set(returnDay, returnPeriod, 1, rpNextMonth);
      break;
  }
}
