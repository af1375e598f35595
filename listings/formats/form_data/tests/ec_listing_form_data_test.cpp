#include "listings/formats/form_data/ec_listing_form_data.h"

#include "listings/tests/listing_test_support.h"
#include "platform/xml_dom.h"
#include "tests/support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FormData, TheXFDFFileAndTheDumpOfTheSmallListingAreTheReviewedFiles) {
  TECListing listing;
  FillSmallListing(listing, laDE);
  const QString folder = NewTempFolder(QStringLiteral("xfdf"));
  SaveAsXFDF(listing, laDE, folder + QStringLiteral("/listing.xfdf"));
  ExpectMatchesGolden(FileBytes(folder + QStringLiteral("/listing.xfdf")), QStringLiteral("formats/form_data/tests/data/de.xfdf"));
  ASSERT_TRUE(SaveDebugECListing(listing, laDE, folder + QStringLiteral("/dump.txt")));
  ExpectMatchesGolden(FileBytes(folder + QStringLiteral("/dump.txt")), QStringLiteral("formats/form_data/tests/data/de_dump.txt"));
}

TEST(FormData, AValueThatWouldEndTheScriptStringOrTheXMLIsEscapedForBoth) {
  TECListing listing;
  AddListingLine(listing, laDE, QStringLiteral("AT\"); app.alert(1); (\"</value>&\\"), 2.5);
  const QString path = NewTempFolder(QStringLiteral("xfdf")) + QStringLiteral("/listing.xfdf");
  SaveAsXFDF(listing, laDE, path);
  TDomDocument document;
  ASSERT_TRUE(document.LoadXmlBytes(FileBytes(path)));
  const QString script = document.DocumentElement().Text();
  EXPECT_TRUE(script.contains(QStringLiteral("ustarr[1] = new Array(\"AT\",\"\\\"); APP.ALERT(1); (\\\"</VALUE>&\\\\\",\"3\",\"off\",\"ok\") ;")))
      << script.toStdString();
}

TEST(FormData, AnEmptyCountryGivesTheFixedLinesAndAMissingFolderFailsTheDump) {
  TECListing listing;
  const QString folder = NewTempFolder(QStringLiteral("xfdf"));
  EXPECT_TRUE(SaveDebugECListing(listing, laDE, folder + QStringLiteral("/dump.txt")));
  EXPECT_EQ(FileBytes(folder + QStringLiteral("/dump.txt")), QByteArray("EC Listing debug v.0\r\n"));
  EXPECT_FALSE(SaveDebugECListing(listing, laDE, folder + QStringLiteral("/none/dump.txt")));
}

}  // namespace
