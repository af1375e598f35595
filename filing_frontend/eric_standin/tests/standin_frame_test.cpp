// The stand-in's frame check on documents given as bytes: a late fault in any encoding.
#include "filing_frontend/eric_standin/standin_frame.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "tests/support/costly_xml.h"

namespace {

// A fault late in a document, after a line of more than 128 kB, is refused with its first fault as
// libxml2 names it and its line, for every kind of fatal error the parser raises.
TEST(StandinFrame, ALateFaultIsRefusedWithItsFirstFault) {
  for (const auto& c : dovrin::test::LateFaults()) {
    const std::string name = std::string(c.kind) + ": " + c.name;
    const eric_standin::ElsterFrame frame =
        eric_standin::CheckElsterFrame(c.xml.constData(), static_cast<std::size_t>(c.xml.size()));
    EXPECT_FALSE(frame.WellFormed) << name;
    EXPECT_EQ(frame.Refused, eric_standin::kOk) << name;
    ASSERT_EQ(frame.Errors.size(), 1u) << name;
    EXPECT_EQ(frame.Errors[0], "Der Datensatz ist kein wohlgeformtes XML (Zeile " + std::to_string(c.line) +
                                   "): " + c.fault.toStdString())
        << name;
  }
}

}  // namespace
