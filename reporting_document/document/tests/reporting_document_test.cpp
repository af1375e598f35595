// The reporting-document object: its loads, the text it keeps, saving, the cached schema and
// the additional document reference set inside a text.

#include "reporting_document/document/reporting_document.h"

#include <gtest/gtest.h>

#include <QFile>

#include "foundation/program_folders.h"
#include "platform/exception.h"
#include "tests/support/costly_xml.h"
#include "tests/support/test_environment.h"

namespace {

QString WriteFile(const QString& name, const QByteArray& bytes) {
  const QString path = dovrin::test::NewTempFolder(QStringLiteral("doc")) + u'/' + name;
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(bytes);
  return path;
}

TEST(ReportingDocument, NewObjectHoldsNothing) {
  TReportingDocument doc;
  EXPECT_EQ(doc.GetInterface(), nullptr);
  EXPECT_EQ(doc.ReportingDocumentType(), rdtUnknown);
  EXPECT_EQ(doc.ReporterID(), 0);
  EXPECT_EQ(doc.ParentFileID(), 0);
  EXPECT_EQ(doc.GetCountryVATNumberUsed(), laBE);
  doc.LoadFromXMLFile(QStringLiteral("/no/such/file.xml"), QStringLiteral("/errors"));
  EXPECT_EQ(doc.GetInterface(), nullptr);
  EXPECT_TRUE(doc.XMLFileName().isEmpty());
  EXPECT_TRUE(doc.XMLErrorFileName().isEmpty());
}

TEST(ReportingDocument, FileLoadKeepsTheFilesTextDecodedAsDeclared) {
  // "Müller" written in ISO-8859-1: the kept text must hold the ü, not a replacement character.
  const QByteArray bytes =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<ReportingDocument><ReporterID>M\xFCller</ReporterID>"
      "</ReportingDocument>\n";
  const QString path = WriteFile(QStringLiteral("latin1.xml"), bytes);
  TReportingDocument doc;
  doc.LoadFromXMLFile(path, QStringLiteral("/errors/latin1.xml"));
  ASSERT_NE(doc.GetInterface(), nullptr);
  EXPECT_EQ(doc.GetInterface()->ReporterID(), QStringLiteral("Müller"));
  EXPECT_EQ(doc.XMLFileName(), path);
  EXPECT_EQ(doc.XMLErrorFileName(), QStringLiteral("/errors/latin1.xml"));
  EXPECT_TRUE(doc.OriginalXMLString().contains(QStringLiteral("<ReporterID>Müller</ReporterID>")));
  // The kept text parses to the same document.
  TReportingDocument again;
  again.LoadFromXMLString(doc.OriginalXMLString());
  EXPECT_EQ(again.GetInterface()->ReporterID(), QStringLiteral("Müller"));
}

// The kept text is the characters the parser read from the file's bytes, read once: as the
// declaration or the byte-order mark says, without the mark, every line end as it stands; a
// first instruction naming an encoding in its data is no declaration.
TEST(ReportingDocument, FileLoadKeepsTheCharactersTheParserRead) {
  using dovrin::test::Converted;
  const QByteArray declared =
      "<?xml version=\"1.0\" encoding=\"%1\"?>\r\n<ReportingDocument>\r\n"
      "<ReporterID>B\u00E4ckerei M\u00FCller \u20AC</ReporterID></ReportingDocument>\n";
  const QByteArray stylesheet =
      "<?xml-stylesheet type=\"text/xsl\" encoding=\"ISO-8859-1\" href=\"a.xsl\"?>\n"
      "<ReportingDocument><ReporterID>B\u00E4ckerei M\u00FCller \u20AC</ReporterID></ReportingDocument>\n";
  const auto in = [&declared](const char* encoding) { return QByteArray(declared).replace("%1", encoding); };
  const struct {
    const char* name;
    QByteArray bytes;
    QByteArray kept;  // in UTF-8
  } cases[] = {
      {"windows-1252", Converted(in("windows-1252"), "windows-1252"), in("windows-1252")},
      {"ISO-8859-15", Converted(in("ISO-8859-15"), "ISO-8859-15"), in("ISO-8859-15")},
      {"UTF-16LE after its mark", QByteArray("\xFF\xFE", 2) + Converted(in("UTF-16"), "UTF-16LE"), in("UTF-16")},
      {"UTF-8 after its mark", "\xEF\xBB\xBF" + in("UTF-8"), in("UTF-8")},
      {"UTF-8 after an instruction naming ISO-8859-1", stylesheet, stylesheet},
  };
  for (const auto& c : cases) {
    const QString path = WriteFile(QStringLiteral("doc.xml"), c.bytes);
    TReportingDocument doc;
    doc.LoadFromXMLFile(path, QString());
    ASSERT_NE(doc.GetInterface(), nullptr) << c.name;
    EXPECT_EQ(doc.GetInterface()->ReporterID(), QStringLiteral("B\u00E4ckerei M\u00FCller \u20AC")) << c.name;
    EXPECT_EQ(doc.OriginalXMLString(), QString::fromUtf8(c.kept)) << c.name;
  }
}

TEST(ReportingDocument, MalformedFileRaisesAndKeepsTheFormerState) {
  TReportingDocument doc;
  doc.LoadFromXMLString(QStringLiteral("<ReportingDocument><ReporterID>A</ReporterID></ReportingDocument>"));
  const QString bad = WriteFile(QStringLiteral("bad.xml"), "<ReportingDocument><ReporterID>");
  EXPECT_THROW(doc.LoadFromXMLFile(bad, QString()), Exception);
  EXPECT_EQ(doc.GetInterface()->ReporterID(), QStringLiteral("A"));
  EXPECT_TRUE(doc.XMLFileName().isEmpty());
}

TEST(ReportingDocument, StringLoads) {
  TReportingDocument doc;
  doc.LoadFromXMLString(QStringLiteral("<ReportingDocument><ReporterID>A</ReporterID></ReportingDocument>"));
  auto before = doc.GetInterface();
  doc.LoadFromXMLString(QString());
  EXPECT_TRUE(doc.OriginalXMLString().isEmpty());
  EXPECT_EQ(doc.GetInterface(), before);

  EXPECT_THROW(doc.LoadFromXMLString(QStringLiteral("<ReportingDocument><a>")), Exception);
  EXPECT_EQ(doc.OriginalXMLString(), QStringLiteral("<ReportingDocument><a>"));
  ASSERT_NE(doc.GetInterface(), nullptr);
  EXPECT_EQ(doc.GetInterface()->NodeName(), QStringLiteral("ReportingDocument"));
  EXPECT_FALSE(doc.GetInterface()->HasChildNodes());
}

TEST(ReportingDocument, DatabaseLoadGivesOneEmptyReporterWhateverTheID) {
  for (int id : {5, -1}) {
    TReportingDocument doc;
    doc.LoadFromDatabase(id);
    ASSERT_NE(doc.GetInterface(), nullptr);
    EXPECT_EQ(doc.GetInterface()->ChildNodeCount(), 1) << id;
    EXPECT_EQ(doc.GetInterface()->ChildNode(0)->NodeName(), QStringLiteral("ReporterID"));
    EXPECT_TRUE(doc.GetInterface()->ChildNode(0)->Text().isEmpty());
  }
}

TEST(ReportingDocument, InterfaceLoadBindsTheSameDocument) {
  auto bound = ReportingDocumentFromXMLText(QStringLiteral("<ReportingDocument><VATCode>X1</VATCode></ReportingDocument>"));
  TReportingDocument doc;
  doc.LoadFromXMLInterface(bound);
  EXPECT_EQ(doc.GetInterface(), bound);
  EXPECT_TRUE(doc.OriginalXMLString().contains(QStringLiteral("<VATCode>X1</VATCode>")));
}

TEST(ReportingDocument, SavedFileEndsLinesWithCrLfAndReadsBackTheSameText) {
  TReportingDocument doc;
  doc.LoadFromXMLString(QStringLiteral(
      "<?xml version=\"1.0\"?>\n<ReportingDocument><ReporterID>Ærø € 1</ReporterID></ReportingDocument>"));
  const QString path = dovrin::test::NewTempFolder(QStringLiteral("save")) + QStringLiteral("/out.xml");
  doc.SaveToXMLFile(path);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.contains("\r\n"));
  EXPECT_FALSE(QByteArray(bytes).replace("\r\n", "").contains('\n'));
  TReportingDocument back;
  back.LoadFromXMLFile(path, QString());
  EXPECT_EQ(back.GetInterface()->ReporterID(), QStringLiteral("Ærø € 1"));
  EXPECT_THROW(doc.SaveToXMLFile(QStringLiteral("/no/such/folder/out.xml")), Exception);
}

// A schema that cannot be loaded is an error naming the file, and is looked for again on the next
// call; once it loads it is cached.
TEST(ReportingDocument, SchemaIsLookedForUntilItLoadsAndThenCached) {
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("program"));
  SetProgramFolder(folder);
  const QString file = folder + QStringLiteral("/ReportingDocument.xsd");
  auto write = [&](const QByteArray& text) {
    QFile xsd(file);
    ASSERT_TRUE(xsd.open(QIODevice::WriteOnly | QIODevice::Truncate));
    xsd.write(text);
  };
  auto problem = [](TReportingDocument& doc) {
    try {
      doc.XMLSchema();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  };
  const QString named = QStringLiteral("The reporting-document schema \"%1\"").arg(file);
  TReportingDocument doc;
  EXPECT_EQ(problem(doc), named + QStringLiteral(" does not exist"));
  EXPECT_EQ(ReportingDocumentSchemaProblem(), named + QStringLiteral(" does not exist"));
  write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">");
  EXPECT_TRUE(problem(doc).startsWith(named + QStringLiteral(" cannot be loaded: "))) << problem(doc).toStdString();
  write("<schema/>");
  EXPECT_EQ(problem(doc), named + QStringLiteral(" holds no XML schema"));
  write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>");
  EXPECT_EQ(ReportingDocumentSchemaProblem(), QString());
  const TDomDocument& schema = doc.XMLSchema();
  EXPECT_EQ(schema.DocumentElement().LocalName(), QStringLiteral("schema"));
  QFile::remove(file);
  EXPECT_EQ(&doc.XMLSchema(), &schema);
  SetProgramFolder(QString());
}

TEST(ReportingDocument, AdditionalDocumentReferenceIsReplacedOrAppended) {
  const QString xml = QStringLiteral(
      "<ReportingDocument><InvoiceProperties><AdditionalDocumentReference ReferenceType=\"SOURCE\" Extra=\"k\">old"
      "</AdditionalDocumentReference><InvoiceLines/></InvoiceProperties></ReportingDocument>");
  auto refs = [](const QString& text) {
    TDomDocument dom;
    dom.LoadXml(text);
    return dom.SelectNodes(QStringLiteral("/ReportingDocument/InvoiceProperties/AdditionalDocumentReference"));
  };
  const auto replaced = refs(TReportingDocument::AddAdditionalDocumentReference(xml, QStringLiteral("SOURCE"), QStringLiteral("new")));
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0].Text(), QStringLiteral("new"));
  EXPECT_EQ(replaced[0].GetAttribute(QStringLiteral("Extra")), QStringLiteral("k"));

  // A name with quotes is a value like any other: it neither breaks nor widens the search.
  const QString quoted = QStringLiteral("a' or '1'='1");
  TDomDocument dom;
  dom.LoadXml(TReportingDocument::AddAdditionalDocumentReference(xml, quoted, QStringLiteral("v")));
  const TDomNode last = dom.SelectSingleNode(QStringLiteral("/ReportingDocument/InvoiceProperties")).LastChild();
  EXPECT_EQ(last.NodeName(), QStringLiteral("AdditionalDocumentReference"));
  EXPECT_EQ(last.GetAttribute(QStringLiteral("ReferenceType")), quoted);
  EXPECT_EQ(last.Text(), QStringLiteral("v"));
  EXPECT_EQ(refs(dom.Xml())[0].Text(), QStringLiteral("old"));

  EXPECT_TRUE(TReportingDocument::AddAdditionalDocumentReference(QStringLiteral("<ReportingDocument/>"), QStringLiteral("S"),
                                                                 QStringLiteral("v"))
                  .isEmpty());
  EXPECT_TRUE(TReportingDocument::AddAdditionalDocumentReference(QStringLiteral("<broken"), QStringLiteral("S"),
                                                                 QStringLiteral("v"))
                  .isEmpty());
}

TEST(ReportingDocument, AutoFillOperationsNeedAnInstalledAutoFill) {
  TReportingDocument doc;
  doc.LoadFromXMLString(QStringLiteral("<ReportingDocument/>"));
  try {
    doc.GetZarnUUID();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Auto-fill is not available"));
  }
}

}  // namespace

// Binding a DOM itself gives what binding its text gives: the same text, the same refusals; the
// DOM and the binding hold one tree where it is taken.
TEST(ReportingDocument, ADOMIsBoundAsItsTextWouldBe) {
  struct TCase {
    const char* Name;
    QString Text;
    QString NoteText;  // set as the Note's text before binding
  };
  const QString base = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ReportingDocument xmlns:n=\"urn:n\"><!-- c -->"
      "<InvoiceProperties><Note/><Name><![CDATA[A & B]]></Name><DocumentType>2</DocumentType></InvoiceProperties>"
      "</ReportingDocument>");
  const std::vector<TCase> cases = {
      {"plain", base, QStringLiteral("caf\xC3\xA9 &")},
      {"empty text", base, QString()},
      {"a character XML does not allow", base, QStringLiteral("a\x02z")},
      {"another root", QStringLiteral("<Other><Note/></Other>"), QStringLiteral("x")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDomDocument dom;
    ASSERT_TRUE(dom.LoadXml(c.Text));
    dom.SelectSingleNode(QStringLiteral("//Note")).SetText(c.NoteText);
    QString expected, got;
    try {
      expected = ReportingDocumentFromXMLText(dom.Xml())->OwnerDocument()->XML();
    } catch (const Exception& e) {
      expected = QStringLiteral("refused: ") + e.Message();
    }
    try {
      const auto bound = ReportingDocumentFromDOM(dom);
      got = bound->OwnerDocument()->XML();
      bound->InvoiceProperties()->DocumentType();
      EXPECT_EQ(bound->OwnerDocument()->DOMDocument() == dom, c.NoteText != QStringLiteral("a\x02z"));
    } catch (const Exception& e) {
      got = QStringLiteral("refused: ") + e.Message();
    }
    EXPECT_EQ(got.toStdString(), expected.toStdString());
  }
}
