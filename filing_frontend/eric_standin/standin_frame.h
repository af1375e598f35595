#pragma once
// The local stand-in's check of an ELSTER document's frame: well-formed XML with the root
// "Elster", a "TransferHeader" that names the procedure, data kind, operation, test marker
// and maker, followed by the "DatenTeil".

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace eric_standin {

struct ElsterFrame {
  bool WellFormed = false;
  std::vector<std::string> Errors;            // empty when the frame is complete
  std::map<std::string, std::string> Header;  // TransferHeader child elements found, trimmed text
  bool Complete() const { return WellFormed && Errors.empty(); }
};

// The header elements the frame requires, in order.
extern const char* const RequiredHeaderElements[5];

// Parses the document (no network, no entity expansion) and checks its frame.
ElsterFrame CheckElsterFrame(const char* data, std::size_t length);

}  // namespace eric_standin
