#pragma once
// The result codes of the local ERiC stand-in and their German texts.

#include <cstdint>

namespace eric_standin {

enum StandinCode : std::int32_t {
  kOk = 0,
  kInternalError = 610001001,      // a fault inside the stand-in; its text is in eric.log
  kNoPlainText = 610001007,        // no text for this code
  kInvalidParameters = 610001222,  // parameters invalid or incomplete
  kXmlNotWellFormed = 610101001,
  kFrameIncomplete = 610101002,
  kDataKindMismatch = 610101003,
  kUnknownFlags = 610101004,
  kNoTransmission = 610101005,
  kPrintFailed = 610101006,
  kEntitiesDeclared = 610101007,
  kTooManyAttributes = 610101008,
  kDtdDeclared = 610101009,
  kUnreadableEncoding = 610101010,
  kKeystoreUnreadable = 610201001,
  kWrongPin = 610201002,
  kUnknownCertificate = 610201003,
  kInvalidTaxNumber = 610301001,
  kUnknownSetting = 610401001,
  kInvalidSettingValue = 610401002,
};

// The text of a code, or nullptr for a code the stand-in does not know.
const char* StandinCodeText(std::int32_t code);

}  // namespace eric_standin
