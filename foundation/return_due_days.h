#pragma once
// The statutory due days of returns per country: for each kind of return, the day and the period
// after the end of the return's own period in which that day falls. The warehouse fills its table
// of due dates per VAT number from it.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"

// One row of the warehouse table "VATNumberDueDates".
class TVATNumbersDueDate {
 public:
  TReturnType ReturnType() const { return fReturnType; }
  void SetReturnType(TReturnType value) { fReturnType = value; }
  int VATNumberID() const { return fVATNumberID; }
  void SetVATNumberID(int value) { fVATNumberID = value; }
  TReturnPeriod ReturnPeriod() const { return fReturnPeriod; }
  void SetReturnPeriod(TReturnPeriod value) { fReturnPeriod = value; }
  int ReturnDay() const { return fReturnDay; }
  void SetReturnDay(int value) { fReturnDay = value; }

  void Assign(const TVATNumbersDueDate& source);

 private:
  TReturnType fReturnType = rtpVAT;
  int fVATNumberID = 0;
  TReturnPeriod fReturnPeriod = rpNextMonth;
  int fReturnDay = 0;
};

// The due day and period of a kind of return in a country. The date matters only for the Slovak
// EC sales listing. Regions have no days of their own, except lrGREZ.
void GetReturnDueDay(TCountry country, TReturnType returnType, int& returnDay, TReturnPeriod& returnPeriod,
                     TDateTime date);
