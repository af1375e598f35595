/*
 * Exercises writing single fields into bound reporting documents and deriving a relaxed copy of
 * their XML schema. The field tests build a document from literal text, write through
 * SetXMLFieldValue or UpdateXMLFieldValue, and then compare the returned flag with the resulting
 * children, values or XML. The schema passed to those calls decides where a missing element goes,
 * and an empty one stands for having none. The light schema tests write the relaxed file to a
 * temporary folder and validate small documents against it, some against the strict schema as
 * well.
 */
#include "reporting_document/binding/schema_ordered_update.h"

#include "reporting_document/binding/light_schema.h"
#include "reporting_document/binding/reporting_document_binding.h"
#include "foundation/program_folders.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A failed load is recorded but does not stop the test, so the loader's reason is the first
// message to look at when later checks fail too.
TDomDocument LoadSchema() {
  TDomDocument schema;
  EXPECT_TRUE(schema.Load(ProgramFolder() + QStringLiteral("ReportingDocument.xsd"))) << schema.ParseError().Reason.toStdString();
  return schema;
}

// The binding has to be registered before DocumentElement is asked for, because the wrapper class
// is chosen when a node is first wrapped and kept from then on. Callers go on using the result
// after the local document pointer is gone, so the returned handle has to keep the document alive.
// A root of another type gives null.
std::shared_ptr<IXMLReportingDocument> FromText(const QString& xml) {
  auto document = TXMLDocument::Create();
  document->RegisterDocBinding("ReportingDocument", &NewXMLNode<TXMLReportingDocument>);
  document->LoadFromXML(xml);
  return std::dynamic_pointer_cast<IXMLReportingDocument>(document->DocumentElement());
}

// Names come in document order, so comparing the joined list checks position, presence and absence
// of duplicates in one step.
QStringList ChildNames(const std::shared_ptr<IXMLNode>& node) {
  QStringList names;
  for (int i = 0; i < node->ChildNodeCount(); ++i) names << node->ChildNode(i)->NodeName();
  return names;
}

// Parses the text afresh, so it judges the serialized form and not the live tree of a bound
// document. The tests read an ErrorCode of 0 as valid.
TDomParseError Validate(const QString& xml, const QString& schemaFile) {
  TDomSchemaCache cache;
  cache.Add(QString(), schemaFile);
  TDomDocument dom;
  EXPECT_TRUE(dom.LoadXml(xml));
  dom.SetSchemas(cache);
  return dom.Validate();
}

TEST(SchemaOrderedUpdate, InsertsAMissingFieldAtItsSchemaPosition) {
  // In the first case the record holds IntrastatCountry and CountryDispatch. The schema places
  // TransactionType between them, so it must be inserted before CountryDispatch and not appended.
  const struct {
    const char* name;
    const char* document;  // the record is the element at `record`
    const char* record;
    TXMLField field;
    const char* expected;  // the record's children afterwards
    // The default covers the cases that insert. The last case sets false: BoxType has no place
    // under IntrastatReturn, so the call must report no write and leave the single child as it
    // was.
    bool written = true;
  } cases[] = {
      {"between", "<ReportingDocument><IntrastatReturn><IntrastatCountry>DE</IntrastatCountry><CountryDispatch>AT</CountryDispatch>"
                  "</IntrastatReturn></ReportingDocument>",
       "/ReportingDocument/IntrastatReturn", xfTransactionType, "IntrastatCountry,TransactionType,CountryDispatch"},
      {"after the last", "<ReportingDocument><IntrastatReturn><IntrastatCountry>DE</IntrastatCountry><ReportingType>D</ReportingType>"
                         "</IntrastatReturn></ReportingDocument>",
       "/ReportingDocument/IntrastatReturn", xfCountryArrival, "IntrastatCountry,ReportingType,CountryArrival"},
      {"before the first", "<ReportingDocument><IntrastatReturn><TransactionType>11</TransactionType></IntrastatReturn></ReportingDocument>",
       "/ReportingDocument/IntrastatReturn", xfReportingType, "ReportingType,TransactionType"},
      {"in a named type", "<ReportingDocument><IntrastatReturn><IntrastatDetails><IntrastatCode>1</IntrastatCode><Unit1>kg</Unit1>"
                          "</IntrastatDetails></IntrastatReturn></ReportingDocument>",
       "/ReportingDocument/IntrastatReturn/IntrastatDetails", xfAdditionalDescription, "IntrastatCode,AdditionalDescription,Unit1"},
      {"deep in the invoice", "<ReportingDocument><InvoiceProperties><InvoiceLines><IntrastatData><IntrastatCode>1</IntrastatCode>"
                              "<ModeOfTransport>3</ModeOfTransport></IntrastatData></InvoiceLines></InvoiceProperties></ReportingDocument>",
       "/ReportingDocument/InvoiceProperties/InvoiceLines/IntrastatData", xfUnit1, "IntrastatCode,Unit1,ModeOfTransport"},
      {"extrastat detail", "<ReportingDocument><ExtrastatReturn><ExtrastatDetails><ExtrastatCode>1</ExtrastatCode><Quantity1>2</Quantity1>"
                           "</ExtrastatDetails></ExtrastatReturn></ReportingDocument>",
       "/ReportingDocument/ExtrastatReturn/ExtrastatDetails", xfCountryOrigin, "ExtrastatCode,Quantity1,CountryOrigin"},
      {"unknown below the record", "<ReportingDocument><IntrastatReturn><IntrastatCountry>DE</IntrastatCountry></IntrastatReturn>"
                                   "</ReportingDocument>",
       "/ReportingDocument/IntrastatReturn", xfBoxType, "IntrastatCountry", false},
  };
  const TDomDocument schema = LoadSchema();
  for (const auto& c : cases) {
    auto doc = FromText(QString::fromLatin1(c.document));
    // The record is found by path in the DOM and only then wrapped. NodeFor wraps the ancestors
    // first, so the record gets the class its parent registered for it.
    const TDomNode recordDom = doc->OwnerDocument()->DOMDocument().SelectSingleNode(QString::fromLatin1(c.record));
    // Stops here on a path that matches nothing, since NodeFor reads through the handle at once.
    ASSERT_FALSE(recordDom.IsNull()) << c.name;
    auto record = doc->OwnerDocument()->Handle<IXMLNode>(doc->OwnerDocument()->NodeFor(recordDom.Handle()));
    // The text X is only filler: this test compares the return value and the order of the
    // children, not the content.
    EXPECT_EQ(SetXMLFieldValue(c.field, record, QStringLiteral("X"), schema), c.written) << c.name;
    EXPECT_EQ(ChildNames(record).join(QLatin1Char(',')), QString::fromLatin1(c.expected)) << c.name;
  }
}

TEST(SchemaOrderedUpdate, RecordWithoutChildrenNeedsNoSchemaAndExistingFieldIsOverwritten) {
  // Both writes pass an empty schema. The first works because a record without children leaves no
  // order to decide, the second because BoxType is there by then and only its text changes.
  auto doc = NewReportingDocument();
  auto line = doc->VATReturn()->Add();
  SetXMLFieldValue(xfBoxType, line, QStringLiteral("B"), TDomDocument());
  EXPECT_EQ(line->XML(), QStringLiteral("<VATReturn><BoxType>B</BoxType></VATReturn>"));
  // The numeric overload writes 2.5 with a point and replaces B in the same element instead of
  // adding a second one.
  SetXMLFieldValue(xfBoxType, line, 2.5, TDomDocument());
  EXPECT_EQ(line->XML(), QStringLiteral("<VATReturn><BoxType>2.5</BoxType></VATReturn>"));
}

TEST(SchemaOrderedUpdate, UpdateComparesWithoutCaseAndKeepsAnAdditionalDescription) {
  const TDomDocument schema = LoadSchema();
  auto doc = FromText(QStringLiteral(
      "<ReportingDocument><IntrastatReturn><IntrastatCountry>BE</IntrastatCountry>"
      "<IntrastatDetails><IntrastatCode>1</IntrastatCode><AdditionalDescription>kept</AdditionalDescription></IntrastatDetails>"
      "<IntrastatDetails><IntrastatCode>2</IntrastatCode></IntrastatDetails></IntrastatReturn></ReportingDocument>"));
  auto line = doc->IntrastatReturn()->Items(0);
  // "be" equals the stored BE apart from case, so nothing is written and the old spelling stays.
  // NL differs and replaces it.
  EXPECT_FALSE(UpdateXMLFieldValue(xfIntrastatCountry, line, QStringLiteral("be"), schema));
  EXPECT_EQ(line->IntrastatCountry(), QStringLiteral("BE"));
  EXPECT_TRUE(UpdateXMLFieldValue(xfIntrastatCountry, line, QStringLiteral("NL"), schema));
  EXPECT_EQ(line->IntrastatCountry(), QStringLiteral("NL"));
  // TransactionType is missing here and has to be created among existing children. Its position is
  // checked by the validation at the end.
  EXPECT_TRUE(UpdateXMLFieldValue(xfTransactionType, line, QStringLiteral("11"), schema));

  auto withText = line->IntrastatDetails()->Items(0);
  // For this field the presence of a text decides, not a difference: "new" does not replace
  // "kept", and the result is false.
  EXPECT_FALSE(UpdateXMLFieldValue(xfAdditionalDescription, withText, QStringLiteral("new"), schema));
  EXPECT_EQ(withText->AdditionalDescription(), QStringLiteral("kept"));
  // The second detail has no description yet, so the same call creates one after IntrastatCode and
  // reports a change.
  auto without = line->IntrastatDetails()->Items(1);
  EXPECT_TRUE(UpdateXMLFieldValue(xfAdditionalDescription, without, QStringLiteral("new"), schema));
  EXPECT_EQ(ChildNames(without).join(QLatin1Char(',')), QStringLiteral("IntrastatCode,AdditionalDescription"));

  // Validating the whole document proves that both created elements stand where the strict schema
  // allows them.
  const TDomParseError result = Validate(doc->OwnerDocument()->XML(), ProgramFolder() + QStringLiteral("ReportingDocument.xsd"));
  EXPECT_EQ(result.ErrorCode, 0) << result.Reason.toStdString();
}

// Without a schema that places it, a missing element is not created, and the update says so:
// its callers report and log a change only when it was written.
TEST(SchemaOrderedUpdate, AFieldThatCannotBeCreatedIsNoChange) {
  const TDomDocument none;
  auto doc = FromText(QStringLiteral(
      "<ReportingDocument><IntrastatReturn><IntrastatCountry>FR</IntrastatCountry>"
      "<IntrastatDetails><IntrastatCode>1</IntrastatCode></IntrastatDetails></IntrastatReturn></ReportingDocument>"));
  auto header = doc->IntrastatReturn()->Items(0);
  // The complete XML is kept for comparison, so even an empty element left behind by a refused
  // write would fail the test.
  const QString before = doc->OwnerDocument()->XML();
  // The header and the detail both have children, so the exception for an empty record does not
  // apply and a new element would need a schema to place it.
  EXPECT_FALSE(UpdateXMLFieldValue(xfAdditionalTransactionType, header, QStringLiteral("21"), none));
  EXPECT_FALSE(UpdateXMLFieldValue(xfAdditionalDescription, header->IntrastatDetails()->Items(0), QStringLiteral("d"), none));
  EXPECT_FALSE(SetXMLFieldValue(xfTransactionType, header, QStringLiteral("11"), none));
  EXPECT_EQ(doc->OwnerDocument()->XML(), before);
  // An element that is there needs no schema.
  EXPECT_TRUE(UpdateXMLFieldValue(xfIntrastatCountry, header, QStringLiteral("BE"), none));
  EXPECT_EQ(header->IntrastatCountry(), QStringLiteral("BE"));
}

TEST(LightSchema, DropsLengthFacetsAndTheExchangeRateDateType) {
  const QString folder = dovrin::test::NewTempFolder();
  QString light;
  WriteLightSchema(ProgramFolder() + QStringLiteral("ReportingDocument.xsd"), light, folder);
  // The path comes back through the second argument: the source's base name with Light added, in
  // the temp folder below the given one.
  EXPECT_EQ(light, QDir(folder).filePath(QStringLiteral("temp/ReportingDocumentLight.xsd")));
  const QString tooLong = QStringLiteral("<ReportingDocument><VATReturn><VATReturnCountry>GERMANY</VATReturnCountry></VATReturn></ReportingDocument>");
  // Only ExchangeRateDate is out of form. InvoiceDate keeps the year-month-day form of an XML
  // Schema date, so it cannot be the cause of the strict failure.
  const QString notADate = QStringLiteral(
      "<ReportingDocument><InvoiceProperties><InvoiceDate>2024-03-31</InvoiceDate><ExchangeRateDate>31.03.2024</ExchangeRateDate>"
      "</InvoiceProperties></ReportingDocument>");
  const QString badInteger = QStringLiteral("<ReportingDocument><VATReturn><ProducedByInvoiceItem>x</ProducedByInvoiceItem></VATReturn></ReportingDocument>");
  for (const QString& xml : {tooLong, notADate}) {
    // The strict schema must reject the text first, otherwise passing the light one would prove
    // nothing.
    EXPECT_NE(Validate(xml, ProgramFolder() + QStringLiteral("ReportingDocument.xsd")).ErrorCode, 0);
    const TDomParseError relaxed = Validate(xml, light);
    EXPECT_EQ(relaxed.ErrorCode, 0) << relaxed.Reason.toStdString();
  }
  // Relaxing goes no further than the title says: text in an integer field is still rejected.
  EXPECT_NE(Validate(badInteger, light).ErrorCode, 0);
}

TEST(LightSchema, NamedSimpleTypesDoNotShiftThePairing) {
  // The named type Code stands before the two anonymous ones. Code that matched simple types to
  // elements by position would be off by one if it counted Code, and would then loosen the wrong
  // element.
  const QByteArray xsd =
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
      "<xs:simpleType name=\"Code\"><xs:restriction base=\"xs:string\"><xs:maxLength value=\"2\"/></xs:restriction></xs:simpleType>"
      "<xs:element name=\"r\"><xs:complexType><xs:sequence>"
      "<xs:element name=\"a\" type=\"Code\"/>"
      "<xs:element name=\"b\"><xs:simpleType><xs:restriction base=\"xs:string\"><xs:pattern value=\"[0-9]+\"/></xs:restriction></xs:simpleType></xs:element>"
      "<xs:element name=\"c\"><xs:simpleType><xs:restriction base=\"xs:string\"><xs:maxLength value=\"1\"/></xs:restriction></xs:simpleType></xs:element>"
      "</xs:sequence></xs:complexType></xs:element></xs:schema>";
  const QString folder = dovrin::test::NewTempFolder();
  const QString source = QDir(folder).filePath(QStringLiteral("s.xsd"));
  QFile file(source);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(xsd);
  // Closed before the schema is read back, so that buffered bytes are in the file.
  file.close();
  QString light;
  WriteLightSchema(source, light, folder);
  // The named type stays strict, the pattern stays, the anonymous length facet goes.
  EXPECT_NE(Validate(QStringLiteral("<r><a>abc</a><b>1</b><c>x</c></r>"), light).ErrorCode, 0);
  // Here ab fits the two characters of Code, so the failure can come only from b, where x does not
  // match the digits pattern.
  EXPECT_NE(Validate(QStringLiteral("<r><a>ab</a><b>x</b><c>x</c></r>"), light).ErrorCode, 0);
  // The value "long" has four characters against a source limit of one, so it passes only when
  // that facet is gone.
  EXPECT_EQ(Validate(QStringLiteral("<r><a>ab</a><b>1</b><c>long</c></r>"), light).ErrorCode, 0);
}

}  // namespace
