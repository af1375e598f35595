#pragma once
// The few reporting enumerations that the combination engine's records use. Their ordinals are
// stored in the warehouse and written to exports, so the order of the values never changes.

// Periodicity of a return or box; the period digit of a box code is its ordinal.
enum TVATReturnPeriodTimeType {
  vrpttNoPeriod,
  vrpttMonthly,
  vrpttQuarterly,
  vrpttYearly,
  vrpttYearly2,
  vrpttYearlyDynamic,
  vrpttYearlyDynamic2,
  vrpttNoFiling,
  vrpttBiMonthly
};

// Kind of EC-sales-listing line.
enum TICListingLineType {
  iclltNone,
  iclltNormal,
  iclltTriangulation,
  iclltService,
  iclltServiceReversed,
  iclltTransfers,
  iclltTransfersAfterExemptedImport,
  iclltIncludeICGoodsAfterExemptedImport,
  iclltTriangulationPurchaseEndCustomer
};

// Which date of a document counts for clearing.
enum TClearingDateTypes { cdTransactionDate, cdClearingDate, cdInvoiceDate, cdVATDate };

// One-stop-shop flag.
enum TMOSS { tmNo, tmYes };
