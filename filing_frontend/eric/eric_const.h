#pragma once
// The two parameter records of ERiC's processing call and the pointer-width handle types.
// Plain C layout: both records are handed to the library by address.

#include <cstdint>

extern "C" {

// A handle of ERiC (certificate, transfer): an unsigned value of pointer width.
typedef std::uintptr_t TEricHandle;
// A return buffer of ERiC: an unsigned value of pointer width.
typedef std::uintptr_t TEricBufferHandle;

// Print parameters.
typedef struct {
  std::int32_t vorschau;    // preview flag
  std::int32_t ersteSeite;  // first page
  const char* pdfName;      // name of the PDF file the library writes
  const char* fussText;     // footer text
} eric_druck_parameter_t;

// Crypto parameters.
typedef struct {
  TEricHandle zertifikatHandle;  // from EricGetHandleToCertificate
  const char* pin;               // the certificate's PIN
  const char* abrufCode;         // retrieval code
} eric_verschluesselungs_parameter_t;

}  // extern "C"

// Processing flags of EricBearbeiteVorgang.
constexpr std::int32_t ERIC_VALIDIERE = 2;
constexpr std::int32_t ERIC_SENDE = 4;
