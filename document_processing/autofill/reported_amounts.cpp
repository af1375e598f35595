/*
 * Gives listing and refund lines their signed amounts and their currency factor, for which
 * LineCountryCurrencyRate packs the line's data and leaves the rate to CheckCountryCurrencyRate.
 */
#include "document_processing/autofill/reported_amounts.h"

#include <cmath>

double ReportedAmount(int DocumentType, int Sign, double Value) {
  // The sign of Value itself is dropped: with Sign 1, -50 gives 50 for document type 0 and -50 for
  // type 2.
  const double amount = Sign * std::abs(Value);
  return DocumentType == 0 || DocumentType == 1 ? amount : -amount;
}

QString LineFirstCurrency(TAutoFillPass& Pass, const TAutoFillLine& Line) {
  if (!Line.FirstCurrency.isEmpty()) return Line.FirstCurrency;
  return NodeText(Pass.Places.Find(QStringLiteral("./ReportingDocument/InvoiceProperties/InvoiceValues/Currency")));
}

TCountryCurrencyRateLine CountryCurrencyRateLineOf(TAutoFillPass& Pass, const TAutoFillLine& Line,
                                                   TCurrency FirstCurrency) {
  TCountryCurrencyRateLine rateLine;
  // Document and Places are pointers to the pass's objects, so the result must not outlive them.
  rateLine.Document = &Pass.Document;
  rateLine.Log = Pass.Log;
  rateLine.DataModule = Pass.DataModule;
  rateLine.XMLDoc = Pass.WorkingDOM;
  rateLine.Places = &Pass.Places;
  rateLine.Line = Line.LineNode;
  rateLine.LineNumber = Line.LineNumber;
  rateLine.TransactionDate = Pass.TransactionDate;
  rateLine.ExchangeRateDate = Line.ExchangeRateDate;
  rateLine.FirstCurrency = FirstCurrency;
  return rateLine;
}

double LineCountryCurrencyRate(TAutoFillPass& Pass, TAutoFillLine& Line, TCountry Country) {
  // Starts at 1, the factor returned when the check sets no other.
  double rate = 1;
  QString message;
  CheckCountryCurrencyRate(CountryCurrencyRateLineOf(Pass, Line, CodeToCurrency(LineFirstCurrency(Pass, Line))),
                           Country, rate, message);
  return rate;
}
