/*
 * Pins how the typed reporting-document binding maps properties, lists and attributes onto the XML
 * beneath it. A typical test writes a literal to a temporary file and loads it, or starts from a
 * new document, then runs typed getters and setters and compares the resulting text, child nodes
 * or failure message. Typed reads can change the document, because reading an absent value creates
 * its element or attribute empty, so the order of calls in a test shapes the text it expects. The
 * later tests fill a realistic document, send it through a file and validate the result against
 * the schema in the program folder.
 */
#include "reporting_document/binding/reporting_document_binding.h"

#include "foundation/program_folders.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The QFile is local, so its destructor closes and flushes it before the caller gets the path; a
// load right after the return sees the full bytes. The check is an EXPECT, because the fatal
// ASSERT forms return void and cannot stand in a function that returns a path.
QString WriteFile(const QString& name, const QByteArray& text) {
  const QString path = QDir(dovrin::test::NewTempFolder()).filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  return path;
}

// Goes through a real file, so every test that uses it also runs the file loader. Failures of the
// load are not caught here: they reach the caller, which LoadFailures relies on.
std::shared_ptr<IXMLReportingDocument> Load(const QByteArray& text) {
  return LoadReportingDocument(WriteFile(QStringLiteral("doc.xml"), text));
}

// The document as text without the declaration line.
QString Body(const std::shared_ptr<IXMLNode>& node) {
  // Cuts up to and including the first line break. If there is none, indexOf gives -1 and the cut
  // starts at -1 + 1 = 0, so the whole text is kept. The trim then drops the line break that the
  // writer puts after the root.
  QString xml = node->OwnerDocument()->XML();
  return xml.mid(xml.indexOf(QLatin1Char('\n')) + 1).trimmed();
}

// The text of a document after a parse, for comparing documents regardless of formatting.
QString Canonical(const QString& xml) {
  // Both sides of a comparison pass through this same parse and write, so differences that do not
  // survive a parse vanish. Starting at the document element leaves the declaration out as well.
  TDomDocument doc;
  EXPECT_TRUE(doc.LoadXml(xml)) << doc.ParseError().Reason.toStdString();
  return doc.DocumentElement().Xml();
}

// Turns a throw into a value, so that a test can compare the exact message. Exceptions not derived
// from Exception pass through and fail the test. The fallback text differs from the messages
// expected below, so an action that unexpectedly succeeds shows up as a mismatch.
template <class F>
QString FailureOf(F&& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QStringLiteral("(no failure)");
}

// The message for an absent or empty integer names no element, unlike the one for text that is no
// integer, which ends in the element or attribute concerned.
const QString kIntegerOfNull = QStringLiteral("Could not convert variant of type (Null) into type (Integer)");

TEST(ReportingDocumentBinding, NewDocumentHasVersionOnlyDeclarationAndEmptyRoot) {
  auto doc = NewReportingDocument();
  EXPECT_EQ(doc->OwnerDocument()->XML(), QStringLiteral("<?xml version=\"1.0\"?>\n<ReportingDocument/>\n"));
  // The bytes of the DOM document beneath must equal the text of the wrapper, so neither layer may
  // add an encoding or change the line breaks by itself.
  EXPECT_EQ(doc->OwnerDocument()->DOMDocument().SaveToBytes(), QByteArray("<?xml version=\"1.0\"?>\n<ReportingDocument/>\n"));
  // This getter gives null on a new document. It differs from record getters such as ReporterData,
  // which hand out a node at once.
  EXPECT_EQ(doc->MossReturn(), nullptr);
}

TEST(ReportingDocumentBinding, ReadingCreatesTheElementOnceInItsPlace) {
  auto doc = NewReportingDocument();
  EXPECT_EQ(doc->ReporterID(), QString());
  // The element made by the read is written as a start and end tag, while the untouched root above
  // is self-closed. Tests that compare text depend on this difference.
  EXPECT_EQ(Body(doc), QStringLiteral("<ReportingDocument><ReporterID></ReporterID></ReportingDocument>"));
  // An element that the format puts before those present goes before them.
  auto later = NewReportingDocument();
  // VATCode is written first on purpose: the ReporterID created afterwards then has to go in front
  // of an existing element, where a plain append would put it behind.
  later->SetVATCode(QStringLiteral("V1"));
  EXPECT_EQ(later->ReporterID(), QString());
  // The second read must find the element the first one made. If it created another, the text
  // compared next would hold two of them.
  EXPECT_EQ(later->ReporterID(), QString());
  EXPECT_EQ(Body(later),
            QStringLiteral("<ReportingDocument><ReporterID></ReporterID><VATCode>V1</VATCode></ReportingDocument>"));
  // Element names match exactly, letter case included.
  auto loaded = Load("<ReportingDocument><ZarnUuid>x</ZarnUuid></ReportingDocument>");
  EXPECT_EQ(loaded->ZarnUUID(), QString());
  // Two children: the loaded ZarnUuid, which did not match, and the ZarnUUID that the read has
  // just created.
  EXPECT_EQ(loaded->ChildNodeCount(), 2);
  // Writing "" keeps the element, empty.
  loaded->SetOwnReference(QStringLiteral("r"));
  loaded->SetOwnReference(QString());
  EXPECT_EQ(loaded->FindChildNode(QStringLiteral("OwnReference"))->Text(), QString());
}

TEST(ReportingDocumentBinding, NumberReadsEitherSeparatorAndEmptyAsZero) {
  // With both separators present, the last one is the decimal point and the other groups
  // thousands, so "1.234,56" and "1,234.56" both give 1234.56. A lone comma is decimal: "1234,50"
  // gives 1234.5. A trailing minus negates, and "12a" reads as 0 without a throw.
  const struct {
    const char* text;
    double value;
  } cases[] = {{".5", 0.5}, {",5", 0.5}, {"", 0}, {"1.234,56", 1234.56}, {"1,234.56", 1234.56},
               {"1234,50", 1234.5}, {"100-", -100}, {"12a", 0}, {"1E-6", 1e-6}};
  for (const auto& c : cases) {
    auto doc = Load(QByteArray("<ReportingDocument><VATReturn><BoxValue>") + c.text + "</BoxValue></VATReturn></ReportingDocument>");
    EXPECT_DOUBLE_EQ(doc->VATReturn()->Items(0)->BoxValue(), c.value) << c.text;
  }
  auto absent = NewReportingDocument();
  // The list item is added without any children, so the 0 comes from an absent element; the next
  // line shows the empty BoxValue that the read left in the record.
  EXPECT_EQ(absent->VATReturn()->Add()->BoxValue(), 0);
  EXPECT_EQ(Body(absent), QStringLiteral("<ReportingDocument><VATReturn><BoxValue></BoxValue></VATReturn></ReportingDocument>"));
  // Two commas and no point fit neither role, grouping nor decimal, so this text raises an
  // exception where "12a" gives 0.
  auto bad = Load("<ReportingDocument><VATReturn><BoxValue>1,5,6</BoxValue></VATReturn></ReportingDocument>");
  EXPECT_THROW(bad->VATReturn()->Items(0)->BoxValue(), Exception);
}

TEST(ReportingDocumentBinding, NumberWritesPointWhateverTheLocale) {
  // A default-constructed QLocale holds the current default. It has to be taken before the next
  // line replaces that default, which is shared by the whole process, and is put back at the end
  // so that later tests do not run under German conventions.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // The rows fix where the notation changes: 0.00001 is written out while 0.000001 becomes 1E-6,
  // and 1e20 becomes 1E20 with neither a plus sign nor padding. One third shows the limit of
  // fifteen significant digits, and 123456789012345 is a whole number that just fits it.
  const struct {
    double value;
    const char* text;
  } cases[] = {{1234.5, "1234.5"}, {0.000001, "1E-6"}, {3, "3"},       {0.1, "0.1"},
               {100, "100"},       {0.5, "0.5"},      {-2.25, "-2.25"}, {0.00001, "0.00001"},
               {1e20, "1E20"},     {123456789012345.0, "123456789012345"}, {1.0 / 3, "0.333333333333333"}};
  auto doc = NewReportingDocument();
  auto refund = doc->RefundReturn()->Add();
  for (const auto& c : cases) {
    // The same element is overwritten on each pass, so a longer former text such as
    // "123456789012345" must be replaced completely by the next value.
    refund->SetProRata(c.value);
    EXPECT_EQ(refund->FindChildNode(QStringLiteral("ProRata"))->Text(), QString::fromLatin1(c.text)) << c.value;
  }
  QLocale::setDefault(previous);
  // The same value converted again under the restored locale gives the text it gave under the
  // German one.
  EXPECT_EQ(FloatToXMLText(1234.5), QStringLiteral("1234.5"));
}

TEST(ReportingDocumentBinding, IntegerAndBooleanConversions) {
  auto doc = Load(
      "<ReportingDocument><QuarterlySalesListing><Triangulation>true</Triangulation><ListingType>2</ListingType>"
      "<ListingLineType>A</ListingLineType></QuarterlySalesListing>"
      "<QuarterlySalesListing><Triangulation/></QuarterlySalesListing></ReportingDocument>");
  // The first listing starts with three children: Triangulation, ListingType and ListingLineType.
  // The count checked further down builds on that number.
  auto first = doc->QuarterlySalesListing()->Items(0);
  EXPECT_TRUE(first->Triangulation());
  EXPECT_EQ(first->ListingType(), 2);
  EXPECT_EQ(FailureOf([&] { first->ListingLineType(); }),
            QStringLiteral("Could not convert variant of type (OleStr) into type (Integer) (element \"ListingLineType\")"));
  // An absent integer fails, leaving the empty element; a second read adds no other.
  EXPECT_EQ(FailureOf([&] { first->ProducedByInvoiceItem(); }), kIntegerOfNull);
  EXPECT_EQ(FailureOf([&] { first->ProducedByInvoiceItem(); }), kIntegerOfNull);
  // Three loaded children plus the one ProducedByInvoiceItem left by the first failing read make
  // 4; a second creation would make 5.
  EXPECT_EQ(first->ChildNodeCount(), 4);
  first->SetListingType(-1);
  // Fills the empty element that the failed reads left behind, after which the same getter
  // succeeds.
  first->SetProducedByInvoiceItem(3);
  EXPECT_EQ(first->FindChildNode(QStringLiteral("ListingType"))->Text(), QStringLiteral("-1"));
  EXPECT_EQ(first->ProducedByInvoiceItem(), 3);
  auto second = doc->QuarterlySalesListing()->Items(1);
  // A present but empty boolean fails just as an absent integer does. It does not fall back to
  // false, so a caller has to expect the exception.
  EXPECT_EQ(FailureOf([&] { second->Triangulation(); }),
            QStringLiteral("Could not convert variant of type (Null) into type (Boolean)"));
  second->SetTriangulation(false);
  EXPECT_EQ(second->FindChildNode(QStringLiteral("Triangulation"))->Text(), QStringLiteral("false"));

  // Decimal digits with one optional sign; anything else is the conversion error, naming the
  // element.
  static constexpr const char* kBadProducedBy =
      "Could not convert variant of type (OleStr) into type (Integer) (element \"ProducedByInvoiceItem\")";
  // The texts lie on and just beyond the limits of a 32-bit integer: 2147483647 is read,
  // 2147483648 is refused. "+7" is expected as "7" because the value read is printed again, and
  // "1.0" is refused although its value is whole.
  const struct {
    const char* text;
    const char* result;
  } integers[] = {{"+7", "7"}, {"-7", "-7"}, {"2147483647", "2147483647"},
                  {"+-5", kBadProducedBy}, {"--5", kBadProducedBy}, {"1.0", kBadProducedBy},
                  {"2147483648", kBadProducedBy}, {"-2147483649", kBadProducedBy}};
  for (const auto& i : integers) {
    // The document and list pointers are temporaries that end with this statement. The item alone
    // must keep the nodes beneath it alive for the read that follows.
    auto line = Load(QByteArray("<ReportingDocument><VATReturn><ProducedByInvoiceItem>") + i.text +
                     "</ProducedByInvoiceItem></VATReturn></ReportingDocument>")
                    ->VATReturn()
                    ->Items(0);
    QString result;
    const QString failure = FailureOf([&] { result = QString::number(line->ProducedByInvoiceItem()); });
    // The result stays empty when the read throws, since a printed integer has at least one digit.
    // One comparison can therefore serve both the rows that succeed and the rows that fail.
    EXPECT_EQ(result.isEmpty() ? failure : result, QString::fromLatin1(i.result)) << i.text;
  }

  // Words match regardless of letter case, and a number is true unless it is zero, so "-2" gives
  // true.
  const struct {
    const char* text;
    bool value;
  } booleans[] = {{"true", true}, {"FALSE", false}, {"0", false}, {"1", true}, {"-2", true}};
  for (const auto& b : booleans) {
    auto ex = Load(QByteArray("<ReportingDocument><ExtrastatReturn><ExtrastatDetails><Container>") + b.text +
                   "</Container></ExtrastatDetails></ExtrastatReturn></ReportingDocument>");
    EXPECT_EQ(ex->ExtrastatReturn()->Items(0)->ExtrastatDetails()->Items(0)->Container(), b.value) << b.text;
  }
}

TEST(ReportingDocumentBinding, AttributePropertiesCreateTheAttributeEmpty) {
  auto doc = Load(
      "<ReportingDocument><TransactionDate AdditionalTransactionDate=\"1\">2024-03-31</TransactionDate>"
      "<InvoiceProperties><AdditionalDocumentReference ClearingDocumentAmount=\",5\" TaxCountry=\"DE\">ref"
      "</AdditionalDocumentReference></InvoiceProperties></ReportingDocument>");
  auto date = doc->TransactionDate();
  EXPECT_EQ(date->Text(), QStringLiteral("2024-03-31"));
  // This value is in the loaded file, so reading it adds nothing. The two reads after it each
  // create an attribute, the integer one even though it throws.
  EXPECT_EQ(date->AdditionalTransactionDate(), 1);
  EXPECT_EQ(date->OriginalTransactionDate(), QString());
  EXPECT_EQ(FailureOf([&] { date->CorrectionDocumentType(); }), kIntegerOfNull);
  // The loaded attribute comes first and the created ones follow in the order of the reads above;
  // swapping those reads would change the expected text.
  EXPECT_EQ(date->XML(), QStringLiteral("<TransactionDate AdditionalTransactionDate=\"1\" OriginalTransactionDate=\"\" "
                                        "CorrectionDocumentType=\"\">2024-03-31</TransactionDate>"));
  auto reference = doc->InvoiceProperties()->AdditionalDocumentReference()->Items(0);
  EXPECT_DOUBLE_EQ(reference->ClearingDocumentAmount(), 0.5);
  // The loaded ",5" is read leniently as 0.5, but a write uses the point: 12.5 becomes "12.5". The
  // element's own text must not be touched by it.
  reference->SetClearingDocumentAmount(12.5);
  EXPECT_EQ(reference->GetAttribute(QStringLiteral("ClearingDocumentAmount")), QStringLiteral("12.5"));
  EXPECT_EQ(reference->Text(), QStringLiteral("ref"));
  // Asks the DOM document directly by XPath, past the binding, to show that the neighbouring
  // attribute survived the write.
  EXPECT_EQ(doc->OwnerDocument()->DOMDocument().SelectSingleNode(
                QStringLiteral("/ReportingDocument/InvoiceProperties/AdditionalDocumentReference/@TaxCountry")).Text(),
            QStringLiteral("DE"));
}

TEST(ReportingDocumentBinding, TextOfAnElementWithChildrenFails) {
  auto doc = Load("<ReportingDocument><InvoiceProperties><InvoiceNumber>1</InvoiceNumber></InvoiceProperties>"
                  "<VATReturn><BoxValue><x/></BoxValue></VATReturn></ReportingDocument>");
  // The generic text read and the typed number read fail with the same wording, each naming its
  // own element. A number whose element holds a child does not count as empty and is not read as
  // 0.
  EXPECT_EQ(FailureOf([&] { doc->InvoiceProperties()->Text(); }),
            QStringLiteral("Element \"InvoiceProperties\" does not contain a single text node"));
  EXPECT_EQ(FailureOf([&] { doc->VATReturn()->Items(0)->BoxValue(); }),
            QStringLiteral("Element \"BoxValue\" does not contain a single text node"));
}

TEST(ReportingDocumentBinding, PropertiesReachOnlyTheFirstElementOfTheirName) {
  auto doc = Load("<ReportingDocument><VATCode>a</VATCode><VATCode>b</VATCode></ReportingDocument>");
  EXPECT_EQ(doc->VATCode(), QStringLiteral("a"));
  // Must change the first element in place. The second VATCode stays as loaded, reachable through
  // the generic node interface but not through the property.
  doc->SetVATCode(QStringLiteral("c"));
  EXPECT_EQ(Body(doc), QStringLiteral("<ReportingDocument><VATCode>c</VATCode><VATCode>b</VATCode></ReportingDocument>"));
}

TEST(ReportingDocumentBinding, ListInsertPositions) {
  // The children stand at A = 0, VATReturn = 1, B = 2, VATReturn = 3. The foreign elements between
  // the list items make a position among the children differ from a position in the list.
  const QByteArray text = "<ReportingDocument><A/><VATReturn><BoxName>1</BoxName></VATReturn><B/>"
                          "<VATReturn><BoxName>2</BoxName></VATReturn></ReportingDocument>";
  // The index counts children of the parent, not list items: 1 puts the new item between A and the
  // first VATReturn, at child 1 but list position 0. An index beyond the end, such as 9, and -1
  // both append, at child 4 after the four present.
  const struct {
    int index;
    int listPosition;
    int childPosition;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {3, 2, 3}, {4, 2, 4}, {9, 2, 4}, {-1, 2, 4}};
  for (const auto& c : cases) {
    auto doc = Load(text);
    auto list = doc->VATReturn();
    // Fatal, because the positions checked afterwards mean nothing unless the list starts with two
    // items.
    ASSERT_EQ(list->Count(), 2);
    auto inserted = list->Insert(c.index);
    inserted->SetBoxName(QStringLiteral("new"));
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Items(c.listPosition)->BoxName(), QStringLiteral("new")) << c.index;
    EXPECT_EQ(doc->ChildNode(c.childPosition)->XML(), inserted->XML()) << c.index;
  }
  auto doc = Load(text);
  // Two items give the valid positions 0 and 1. Unlike Insert, these calls do not take a negative
  // or too large index as the end: they throw and name it.
  EXPECT_EQ(FailureOf([&] { doc->VATReturn()->Items(2); }), QStringLiteral("List index out of bounds (2)"));
  EXPECT_EQ(FailureOf([&] { doc->VATReturn()->Delete(-1); }), QStringLiteral("List index out of bounds (-1)"));
}

TEST(ReportingDocumentBinding, ListsFollowChangesAndKeepDocumentOrder) {
  auto doc = Load(
      "<ReportingDocument><RefundReturn><RefundCountry>AT</RefundCountry></RefundReturn><OwnReference/>"
      "<RefundReturn><RefundCountry>BE</RefundCountry></RefundReturn>"
      "<CustomerListing/><CutomerListing/></ReportingDocument>");
  auto refunds = doc->RefundReturn();
  EXPECT_EQ(refunds->Count(), 2);
  EXPECT_EQ(refunds->Items(1)->RefundCountry(), QStringLiteral("BE"));
  // The two spellings are separate elements. The list counts the one whose name matches it
  // exactly, so the CustomerListing beside it does not make this 2.
  EXPECT_EQ(doc->CutomerListing()->Count(), 1);
  // Asking again gives the same list object, so a list kept by a caller stays the live one through
  // the changes below.
  EXPECT_EQ(doc->RefundReturn(), refunds);
  // Changes through the generic node interface reach the list.
  auto added = doc->AddChild(QStringLiteral("RefundReturn"), 1);
  // The node went in at child position 1, right behind the AT record, so the list must show it at
  // position 1, ahead of BE.
  EXPECT_EQ(refunds->Count(), 3);
  EXPECT_EQ(refunds->Nodes(1)->XML(), added->XML());
  doc->RemoveChild(refunds->Nodes(0));
  EXPECT_EQ(refunds->Count(), 2);
  // After the removal of the AT record the list holds the added item and BE. Remove gives back the
  // position the item had, here 1.
  EXPECT_EQ(refunds->Remove(refunds->Nodes(1)), 1);
  // Takes out the remaining RefundReturn elements and leaves their siblings in place, as the text
  // below shows.
  refunds->Clear();
  EXPECT_EQ(refunds->Count(), 0);
  EXPECT_EQ(Body(doc), QStringLiteral("<ReportingDocument><OwnReference/><CustomerListing/><CutomerListing/></ReportingDocument>"));
}

TEST(ReportingDocumentBinding, ListMembershipGoesByItemTagOnly) {
  auto doc = Load(
      "<ReportingDocument><ReporterData><VATNumber><VATNumber>DE1</VATNumber></VATNumber>"
      "<VATNumber><VATNumber>AT2</VATNumber></VATNumber></ReporterData>"
      "<InvoiceProperties><InvoiceValues/><InvoiceLines><ValueExclVAT>100</ValueExclVAT><ValueVAT>21</ValueVAT>"
      "<ValueExclVAT>50</ValueExclVAT><ExtraDocumentData><Any/></ExtraDocumentData></InvoiceLines><InvoiceValues/>"
      "<InvoiceValues/></InvoiceProperties>"
      "<IntrastatReturn><IntrastatData/><IntrastatDetails/><IntrastatDetails/></IntrastatReturn></ReportingDocument>");
  // Each record holds a child with the record's own name. The list takes direct children of
  // ReporterData, which gives 2; a search through all descendants would give 4.
  auto vatNumbers = doc->ReporterData()->VATNumber();
  ASSERT_EQ(vatNumbers->Count(), 2);
  EXPECT_EQ(vatNumbers->Items(1)->VATNumber(), QStringLiteral("AT2"));
  auto properties = doc->InvoiceProperties();
  // The three InvoiceValues are separated by an InvoiceLines element, so a list must not stop at
  // the first foreign sibling.
  EXPECT_EQ(properties->InvoiceValues()->Count(), 3);
  EXPECT_EQ(properties->InvoiceLines()->Count(), 1);
  auto line = properties->InvoiceLines()->Items(0);
  ASSERT_EQ(line->ValueExclVAT()->Count(), 2);
  EXPECT_EQ(line->ValueExclVAT()->Items(1), 50);
  EXPECT_EQ(line->ValueVAT()->Count(), 1);
  // A new item follows the list's last one, ahead of the later ExtraDocumentData, even though
  // that item stands after a ValueVAT here.
  line->ValueExclVAT()->Add(12.5);
  // The line had four children, the last ValueExclVAT at position 2. The new one takes position 3
  // and pushes ExtraDocumentData from 3 to 4.
  EXPECT_EQ(line->ChildNode(3)->XML(), QStringLiteral("<ValueExclVAT>12.5</ValueExclVAT>"));
  EXPECT_EQ(line->ChildNode(4)->NodeName(), QStringLiteral("ExtraDocumentData"));
  EXPECT_EQ(line->ValueExclVAT()->Items(2), 12.5);
  auto intrastat = doc->IntrastatReturn()->Items(0);
  EXPECT_EQ(intrastat->IntrastatDetails()->Count(), 2);
  intrastat->IntrastatDetails()->Add();
  // IntrastatData stands at 0 and the two details at 1 and 2, so the added detail lands at 3.
  // IntrastatData itself is no member of the list, despite the similar name.
  EXPECT_EQ(intrastat->ChildNode(3)->NodeName(), QStringLiteral("IntrastatDetails"));
  EXPECT_EQ(intrastat->IntrastatDetails()->Count(), 3);
}

TEST(ReportingDocumentBinding, ChildNodesTakeTheirRegisteredTypes) {
  auto doc = NewReportingDocument();
  auto reporter = doc->ReporterData();
  EXPECT_EQ(reporter->VATNumber()->Count(), 0);
  // Looks at the class of the object, not its interface: the node made for ReporterData must be an
  // instance of the class registered for it.
  EXPECT_NE(dynamic_cast<TXMLCompanyData*>(reporter.get()), nullptr);
  auto properties = doc->InvoiceProperties();
  properties->SupplierData();
  properties->CustomerData();
  auto line = properties->InvoiceLines()->Add();
  line->SetItemType(QStringLiteral("A"));
  EXPECT_EQ(line->ItemType(), QStringLiteral("A"));
  // ItemType is text on the invoice line but an integer below IntrastatData, so the type depends
  // on the parent as well as the name. The integer setter creates the element, and the generic
  // node then puts in a letter that this setter could not take.
  line->IntrastatData()->SetItemType(0);
  line->IntrastatData()->ChildNodeByName(QStringLiteral("ItemType"))->SetText(QStringLiteral("A"));
  EXPECT_EQ(FailureOf([&] { line->IntrastatData()->ItemType(); }),
            QStringLiteral("Could not convert variant of type (OleStr) into type (Integer) (element \"ItemType\")"));
  // Asking for a list creates no element: DetailValues is missing from the text compared at the
  // end, while the ECommerceCountry read below does appear there.
  EXPECT_EQ(line->IntrastatData()->DetailValues()->Count(), 0);
  auto ledger = doc->Ledger()->Add();
  EXPECT_EQ(ledger->ECommerceData()->ECommerceCountry(), QString());
  EXPECT_EQ(Body(doc),
            QStringLiteral("<ReportingDocument><ReporterData/><InvoiceProperties><SupplierData/><CustomerData/>"
                           "<InvoiceLines><ItemType>A</ItemType><IntrastatData><ItemType>A</ItemType></IntrastatData>"
                           "</InvoiceLines></InvoiceProperties><Ledger><ECommerceData><ECommerceCountry></ECommerceCountry>"
                           "</ECommerceData></Ledger></ReportingDocument>"));
}

TEST(ReportingDocumentBinding, LoadFailures) {
  // A missing file raises the same exception type as malformed markup, so callers can catch both
  // alike. A well-formed document with another root fails differently, with an interface message.
  EXPECT_THROW(LoadReportingDocument(QStringLiteral("missing.xml")), EDOMParseError);
  EXPECT_THROW(Load("<ReportingDocument><a></ReportingDocument>"), EDOMParseError);
  EXPECT_EQ(FailureOf([&] { Load("<CompanyData><Name>x</Name></CompanyData>"); }), QStringLiteral("Interface not supported"));
  // A reference element with far more attributes than the schema gives any element.
  QByteArray crowded = "<ReportingDocument><InvoiceProperties>\n<AdditionalDocumentReference";
  for (int i = 0; i < 50000; ++i) crowded += " TaxCountry" + QByteArray::number(i) + "=\"DE\"";
  crowded += "/></InvoiceProperties></ReportingDocument>";
  EXPECT_EQ(FailureOf([&] { Load(crowded); }),
            QStringLiteral("An element of the document has more attributes than the limit of 256 (line 2)."));
  // Any namespace: the local name decides.
  auto ns = Load("<r:ReportingDocument xmlns:r=\"urn:x\"><r:VATCode>1</r:VATCode></r:ReportingDocument>");
  EXPECT_EQ(ns->VATCode(), QStringLiteral("1"));
  // The first read creates the element and the second must find it again within a prefixed
  // document. Together with the loaded VATCode that makes the two children counted below.
  EXPECT_EQ(ns->ReporterID(), QString());
  EXPECT_EQ(ns->ReporterID(), QString());
  EXPECT_EQ(ns->ChildNodeCount(), 2);
}

// The child elements in document order, all or by qualified name, as the node objects that
// FindChildNode gives (of their registered classes); comments, text and instructions are passed.
TEST(ReportingDocumentBinding, ChildElementsAreTheElementsInTheirOrder) {
  auto doc = Load("<ReportingDocument><!--c--><VATCode>1</VATCode>t<?pi x?><p:VATCode xmlns:p=\"urn:p\">2</p:VATCode>"
                  "<InvoiceProperties/><VATCode>3</VATCode><!--d--></ReportingDocument>");
  QStringList all;
  // The name is the qualified one, prefix included, so the element bound to urn:p appears as
  // p:VATCode and is not selected by the plain name further down.
  for (const auto& child : doc->ChildElements()) all << child->NodeName() + QLatin1Char('=') + child->Text();
  EXPECT_EQ(all, (QStringList{QStringLiteral("VATCode=1"), QStringLiteral("p:VATCode=2"), QStringLiteral("InvoiceProperties="),
                              QStringLiteral("VATCode=3")}));
  QStringList named;
  for (const auto& child : doc->ChildElements(QStringLiteral("VATCode"))) named << child->Text();
  EXPECT_EQ(named, (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
  ASSERT_EQ(doc->ChildElements(QStringLiteral("p:VATCode")).size(), 1u);
  EXPECT_EQ(doc->ChildElements(QStringLiteral("p:VATCode"))[0]->Text(), QStringLiteral("2"));
  EXPECT_TRUE(doc->ChildElements(QStringLiteral("vatcode")).empty());
  const auto properties = doc->ChildElements(QStringLiteral("InvoiceProperties"));
  ASSERT_EQ(properties.size(), 1u);
  // Compares pointers: both lookups must give one and the same node object, so state kept in it is
  // seen from either side.
  EXPECT_EQ(properties[0], doc->FindChildNode(QStringLiteral("InvoiceProperties")));
  EXPECT_NE(std::dynamic_pointer_cast<IXMLReportingDocument_InvoiceProperties>(properties[0]), nullptr);
  EXPECT_TRUE(doc->ChildNode(0)->ChildElements().empty()) << "a comment";
}

// A realistic document: header, parties, two invoice lines, VAT-return boxes, an Intrastat line
// with a detail, a listing line.
void FillDocument(IXMLReportingDocument& doc) {
  // The ampersand and the umlaut in the name below make escaping and encoding part of the round
  // trip, and the quantity 0.000001 brings in the exponent form.
  doc.SetAction(QStringLiteral("Insert"));
  doc.SetReporterID(QStringLiteral("R1"));
  auto reporter = doc.ReporterData();
  reporter->SetName(QStringLiteral("Muster & Söhne GmbH"));
  reporter->SetCountry(QStringLiteral("DE"));
  auto vat = reporter->VATNumber()->Add();
  vat->SetVATNumber(QStringLiteral("DE123456789"));
  vat->SetVATNumberCountry(QStringLiteral("DE"));
  doc.SetCountryVATNumberUsedByReporter(QStringLiteral("DE"));
  doc.TransactionDate()->SetText(QStringLiteral("2024-03-31"));
  auto properties = doc.InvoiceProperties();
  properties->SetInvoiceNumber(QStringLiteral("INV-1"));
  properties->SetInvoiceDate(QStringLiteral("2024-03-31"));
  properties->SetDocumentType(1);
  auto totals = properties->InvoiceValues()->Add();
  totals->SetCurrency(QStringLiteral("EUR"));
  totals->SetTotalValueExclVAT(1500);
  totals->SetTotalValueVAT(285);
  properties->SetDocumentCurrency(QStringLiteral("EUR"));
  // The two lines add up to the totals above: 1000 + 500 = 1500 and 190 + 95 = 285, which is 19
  // percent of 1500.
  for (int i = 0; i < 2; ++i) {
    auto line = properties->InvoiceLines()->Add();
    line->SetDescription(QStringLiteral("Line %1").arg(i + 1));
    line->ValueExclVAT()->Add(i == 0 ? 1000 : 500);
    line->ValueVAT()->Add(i == 0 ? 190 : 95);
    line->SetAppliedVATRate(19);
    line->SetAppliedVATCode(QStringLiteral("S"));
    auto intrastat = line->IntrastatData();
    intrastat->SetIntrastatCode(QStringLiteral("84713000"));
    intrastat->SetQuantity1(2.5);
    intrastat->DetailValues()->Add()->SetStatisticalValue(1000.25);
    intrastat->SetModeOfTransport(3);
    line->SetTransactionID(7 + i);
  }
  // Two boxes that differ in their name alone. The round-trip test later deletes the first and
  // edits the second, so their order and their equal values matter there.
  for (const char* box : {"81", "86"}) {
    auto r = doc.VATReturn()->Add();
    r->SetVATReturnCountry(QStringLiteral("DE"));
    r->SetBoxName(QString::fromLatin1(box));
    r->SetBoxValue(1234.5);
    r->SetBoxType(QStringLiteral("B"));
    r->SetProducedByInvoiceItem(1);
  }
  auto intrastat = doc.IntrastatReturn()->Add();
  intrastat->SetIntrastatCountry(QStringLiteral("DE"));
  intrastat->SetReportingType(QStringLiteral("D"));
  intrastat->SetCountryArrival(QStringLiteral("AT"));
  auto detail = intrastat->IntrastatDetails()->Add();
  detail->SetIntrastatCode(QStringLiteral("84713000"));
  detail->SetQuantity1(0.000001);
  intrastat->SetProducedByInvoiceItem(1);
  auto listing = doc.QuarterlySalesListing()->Add();
  listing->SetQuarterlySalesListingCountry(QStringLiteral("DE"));
  listing->SetVATNumber(QStringLiteral("ATU12345678"));
  listing->SetTriangulation(false);
  listing->SetAmount(-1500.75);
  listing->SetProducedByInvoiceItem(2);
  doc.SetOwnReference(QStringLiteral("own"));
}

// Parses the text anew and validates that copy, so the document under test is not touched. An
// ErrorCode of 0 means valid. The schema file must lie in the program folder for this to work.
TDomParseError ValidateAgainstSchema(const QString& xml) {
  TDomSchemaCache schemas;
  schemas.Add(QString(), ProgramFolder() + QStringLiteral("ReportingDocument.xsd"));
  TDomDocument dom;
  EXPECT_TRUE(dom.LoadXml(xml));
  dom.SetSchemas(schemas);
  return dom.Validate();
}

TEST(ReportingDocumentBinding, RealisticDocumentRoundTripsAndValidates) {
  auto doc = NewReportingDocument();
  FillDocument(*doc);
  const QString written = doc->OwnerDocument()->XML();
  const TDomParseError valid = ValidateAgainstSchema(written);
  EXPECT_EQ(valid.ErrorCode, 0) << valid.Reason.toStdString();

  const QString file = QDir(dovrin::test::NewTempFolder()).filePath(QStringLiteral("doc.xml"));
  doc->OwnerDocument()->SaveToFile(file, true);
  auto loaded = LoadReportingDocument(file);
  EXPECT_EQ(Canonical(loaded->OwnerDocument()->XML()), Canonical(written));

  // Typed reads of the loaded copy, then edits, then the text they leave.
  EXPECT_EQ(loaded->ReporterData()->Name(), QStringLiteral("Muster & Söhne GmbH"));
  auto lines = loaded->InvoiceProperties()->InvoiceLines();
  ASSERT_EQ(lines->Count(), 2);
  EXPECT_EQ(lines->Items(1)->ValueExclVAT()->Items(0), 500);
  EXPECT_EQ(lines->Items(0)->IntrastatData()->DetailValues()->Items(0)->StatisticalValue(), 1000.25);
  EXPECT_EQ(loaded->IntrastatReturn()->Items(0)->IntrastatDetails()->Items(0)->Quantity1(), 0.000001);
  EXPECT_EQ(loaded->QuarterlySalesListing()->Items(0)->Amount(), -1500.75);
  // The edit must come before the deletion: once item 0 is gone, the box with the name 86 moves
  // from position 1 to 0.
  loaded->VATReturn()->Items(1)->SetBoxValue(99.9);
  loaded->VATReturn()->Delete(0);
  lines->Items(0)->SetDescription(QStringLiteral("Changed"));
  const QString edited = loaded->OwnerDocument()->XML();
  // The expected text is made from the first document by plain string edits, independent of the
  // binding, so a wrong edit by the binding cannot hide in both sides.
  QString expected = written;
  expected.replace(QStringLiteral("<Description>Line 1</Description>"), QStringLiteral("<Description>Changed</Description>"));
  const QString firstBox = QStringLiteral(
      "<VATReturn><VATReturnCountry>DE</VATReturnCountry><BoxName>81</BoxName><BoxValue>1234.5</BoxValue>"
      "<BoxType>B</BoxType><ProducedByInvoiceItem>1</ProducedByInvoiceItem></VATReturn>");
  // Fatal, because without a match the search below would give -1 and the removal would not take
  // out the intended record.
  ASSERT_TRUE(expected.contains(firstBox));
  expected.remove(expected.indexOf(firstBox), firstBox.size());
  // Both boxes hold 1234.5, so the name 86 is part of the searched text to tell them apart.
  expected.replace(QStringLiteral("<BoxName>86</BoxName><BoxValue>1234.5</BoxValue>"),
                   QStringLiteral("<BoxName>86</BoxName><BoxValue>99.9</BoxValue>"));
  EXPECT_EQ(Canonical(edited), Canonical(expected));
  EXPECT_EQ(ValidateAgainstSchema(edited).ErrorCode, 0);
}

TEST(ReportingDocumentBinding, SchemaRejectsOutOfOrderAndBadValues) {
  // Loading keeps the order of the file. Building this record through the setters would put
  // VATReturnCountry in front, and the schema would have nothing to refuse.
  auto outOfOrder = Load(
      "<ReportingDocument><VATReturn><BoxName>81</BoxName><VATReturnCountry>DE</VATReturnCountry>"
      "</VATReturn></ReportingDocument>");
  EXPECT_NE(ValidateAgainstSchema(outOfOrder->OwnerDocument()->XML()).ErrorCode, 0);

  auto tooLong = NewReportingDocument();
  // The binding writes the seven letters without complaint; the restriction on country codes lies
  // in the schema alone.
  tooLong->VATReturn()->Add()->SetVATReturnCountry(QStringLiteral("GERMANY"));
  EXPECT_NE(ValidateAgainstSchema(tooLong->OwnerDocument()->XML()).ErrorCode, 0);

  // Country fields take every code form the engine reads: reporting codes, ISO alpha-3 and the
  // four-letter region codes.
  for (const char* code : {"F2", "FRA", "FRMO"}) {
    // Sets the code in a party, a VAT return and a refund, so that one validation covers country
    // fields of three different records.
    auto region = NewReportingDocument();
    region->ReporterData()->SetCountry(QString::fromLatin1(code));
    region->VATReturn()->Add()->SetVATReturnCountry(QString::fromLatin1(code));
    region->RefundReturn()->Add()->SetRefundingCountry(QString::fromLatin1(code));
    const TDomParseError result = ValidateAgainstSchema(region->OwnerDocument()->XML());
    EXPECT_EQ(result.ErrorCode, 0) << code << ": " << result.Reason.toStdString();
  }

  // The extra data holds an attribute, loose text and nested elements of arbitrary names, and the
  // schema must accept this mixture.
  auto free = Load("<ReportingDocument><InvoiceProperties><ExtraDocumentData a=\"1\">t<X><Y/></X></ExtraDocumentData>"
                   "</InvoiceProperties></ReportingDocument>");
  EXPECT_EQ(ValidateAgainstSchema(free->OwnerDocument()->XML()).ErrorCode, 0);
}

}  // namespace
