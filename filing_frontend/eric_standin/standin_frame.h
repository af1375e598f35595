#pragma once
// The local stand-in's check of an ELSTER document's frame: well-formed XML with the root
// "Elster", a "TransferHeader" that names the procedure, data kind, operation and maker (the test
// marker is optional), followed by the "DatenTeil"; and the declaration's data fields found there.

#include "filing_frontend/eric_standin/standin_codes.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace eric_standin {

struct ElsterFrame {
  bool WellFormed = false;
  // A document the stand-in refuses to parse (kUnreadableEncoding, kDtdDeclared,
  // kEntitiesDeclared, kTooManyAttributes); its reason is in Errors. kOk otherwise.
  StandinCode Refused = kOk;
  std::vector<std::string> Errors;            // empty when the frame is complete
  std::map<std::string, std::string> Header;  // TransferHeader child elements found, trimmed text
  // The "Kz" fields of the data part ("Kz81", "Kz83", ...) in document order, with their text.
  std::vector<std::pair<std::string, std::string>> DataFields;
  bool Complete() const { return WellFormed && Errors.empty(); }
};

// The header elements the frame requires, in order.
extern const char* const RequiredHeaderElements[4];

// Parses the document (no network, no entity expansion) and checks its frame. Refused: a document
// in an encoding the checks before parsing cannot read or one its declaration disagrees with, one
// with an internal DTD subset, one that declares entities, and one whose element has more
// attributes than any ELSTER document has (kXmlMaxAttributesPerElement). One that refers to an
// entity nothing read here declares is not well-formed here, as in the DOM.
ElsterFrame CheckElsterFrame(const char* data, std::size_t length);

}  // namespace eric_standin
