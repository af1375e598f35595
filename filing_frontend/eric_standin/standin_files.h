#pragma once
// The files the local ERiC stand-in writes (its log, print files, its settings) hold tax data:
// they are created readable by the user only (mode 0600).

#include <string>

namespace eric_standin {

// Appends text to a file; false when it cannot be written.
bool AppendToPrivateFile(const std::string& path, const std::string& text);

// Writes text as the whole content of a file: into a new file beside it, which takes its place
// once every byte is on the disk. Returns 0, or the system's error number when the file cannot be
// written; the file then keeps its former content (or stays absent) and nothing is left beside it.
int WriteWholePrivateFile(const std::string& path, const std::string& text);

}  // namespace eric_standin
