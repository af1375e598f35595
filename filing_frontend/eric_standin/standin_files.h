#pragma once
// The files the local ERiC stand-in writes (its log, print files, its settings) hold tax data:
// they are created readable by the user only (mode 0600).

#include <string>

namespace eric_standin {

// Writes text to a file, appending or replacing its contents; false when it cannot be written.
bool WritePrivateFile(const std::string& path, const std::string& text, bool append);

}  // namespace eric_standin
