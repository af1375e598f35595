#pragma once
// The print file of the local ERiC stand-in: a small one-page PDF summary written by hand
// (Helvetica, WinAnsi text), so that the print button has a real document to open.

#include <string>
#include <vector>

namespace eric_standin {

// The complete PDF file for a title, the summary lines and a footer. Texts are UTF-8;
// characters outside Latin-1 become "?". Long lines are wrapped, lines beyond one page dropped.
std::string BuildSummaryPdf(const std::string& title, const std::vector<std::string>& lines, const std::string& footer);

// Writes BuildSummaryPdf to a file whole; 0, or the system's error number when the file cannot be
// written (it then keeps its former content).
int WriteSummaryPdf(const std::string& path, const std::string& title, const std::vector<std::string>& lines,
                    const std::string& footer);

}  // namespace eric_standin
