#include "platform/xml_dom.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "platform/outside_file.h"
#include "platform/xml_dom_internal.h"
#include "tests/support/costly_xml.h"
#include "tests/support/parse_work.h"
#include "tests/support/qt_printers.h"
#include "tests/support/special_files.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"
#include "tests/support/xmllint_verdict.h"

namespace {

TEST(XmlDom, LoadDropsWhitespaceOnlyTextButKeepsCDataAndMixedText) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QStringLiteral("<a>\n  <b> x </b>\n  <c><![CDATA[  ]]></c>\n</a>")));
  const TDomNode a = doc.DocumentElement();
  ASSERT_EQ(a.ChildCount(), 2);
  EXPECT_EQ(a.ChildAt(0).Text(), QStringLiteral(" x "));
  ASSERT_EQ(a.ChildAt(1).ChildCount(), 1);
  EXPECT_EQ(a.ChildAt(1).FirstChild().NodeType(), TDomNodeType::CData);
}

TEST(XmlDom, ElementsKnowTheLineTheyBeganOn) {
  TDomDocument doc;
  QString text = QStringLiteral("<a>\n<b/>\n\n<c>x</c>");
  for (int i = 0; i < 70000; ++i) text += u'\n';
  text += QStringLiteral("<d/></a>");
  ASSERT_TRUE(doc.LoadXml(text));
  const TDomNode a = doc.DocumentElement();
  EXPECT_EQ(a.LineNumber(), 1);
  EXPECT_EQ(a.ChildAt(0).LineNumber(), 2);
  EXPECT_EQ(a.ChildAt(1).LineNumber(), 4);
  EXPECT_EQ(a.ChildAt(2).LineNumber(), 0);  // too far down to be known
  EXPECT_EQ(doc.CreateElement(QStringLiteral("e")).LineNumber(), 0);
}

TEST(XmlDom, MalformedTextReportsParseErrorWithoutThrowing) {
  TDomDocument doc;
  EXPECT_FALSE(doc.LoadXml(QStringLiteral("<a><b></a>")));
  EXPECT_NE(doc.ParseError().ErrorCode, 0);
  EXPECT_FALSE(doc.ParseError().Reason.isEmpty());
  EXPECT_TRUE(doc.DocumentElement().IsNull());
  EXPECT_FALSE(doc.Load(QStringLiteral("does-not-exist.xml")));
  EXPECT_NE(doc.ParseError().ErrorCode, 0);
}

// Documents that reach past what a stored document may hold are refused with the engine's own
// message: where the parse stopped and which limit or rule it met.
TEST(XmlDom, HostileDocumentsAreRefusedWithTheirLineAndLimit) {
  QString deep;
  for (int i = 0; i < 300; ++i) deep += QStringLiteral("<a>\n");
  for (int i = 0; i < 300; ++i) deep += QStringLiteral("</a>");
  QString laughs = QStringLiteral("<!DOCTYPE r [\n<!ENTITY l0 \"lol\">");
  for (int i = 1; i < 10; ++i) {
    laughs += QStringLiteral("\n<!ENTITY l%1 \"").arg(i);
    for (int j = 0; j < 10; ++j) laughs += QStringLiteral("&l%1;").arg(i - 1);
    laughs += QStringLiteral("\">");
  }
  laughs += QStringLiteral("]>\n<r>&l9;</r>");
  const struct {
    const char* name;
    QString xml;
    const char* reason;
  } cases[] = {
      {"nested 300 deep", deep, "The document nests its elements deeper than the limit of 257 levels (line 258)."},
      {"entities expanding each other", laughs,
       "The document declares a DTD in its DOCTYPE (line 1); a document with an internal DTD subset is not accepted."},
      {"an entity in a loop", QStringLiteral("<!DOCTYPE r [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><r>&a;</r>"),
       "The document declares a DTD in its DOCTYPE (line 1); a document with an internal DTD subset is not accepted."},
      {"an external entity",
       QStringLiteral(
           "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n\n<!ENTITY x SYSTEM \"file:///etc/hostname\">]><r>&x;</r>"),
       "The document declares a DTD in its DOCTYPE (line 2); a document with an internal DTD subset is not accepted."},
      {"a parameter entity", QStringLiteral("<!DOCTYPE r [<!ENTITY % p \"<!ENTITY q 'x'>\"> %p;]><r>&q;</r>"),
       "The document declares a DTD in its DOCTYPE (line 1); a document with an internal DTD subset is not accepted."},
      {"an unparsed entity",
       QStringLiteral("<!DOCTYPE r [<!NOTATION n SYSTEM \"n\"><!ENTITY u SYSTEM \"u\" NDATA n>]><r/>"),
       "The document declares a DTD in its DOCTYPE (line 1); a document with an internal DTD subset is not accepted."},
      {"an entity of an external DTD", QStringLiteral("<!DOCTYPE r SYSTEM \"r.dtd\">\n<r>&x;</r>"),
       "Entity 'x' not defined"},
      {"a name too long", QStringLiteral("<r>\n<") + QString(50001, QLatin1Char('n')) + QStringLiteral("/></r>"),
       "A name in the document takes more than the limit of 50000 bytes in UTF-8 (line 2)."},
      {"a name of 25,001 two-byte letters", QStringLiteral("<r>\n<") + QString(25001, u'é') + QStringLiteral("/></r>"),
       "A name in the document takes more than the limit of 50000 bytes in UTF-8 (line 2)."},
      {"a text too long", QStringLiteral("<r>\n") + QString(10000001, QLatin1Char('t')) + QStringLiteral("</r>"),
       "A text in the document takes more than the limit of 10000000 bytes in UTF-8 (line 2)."},
      {"a text of 4,000,000 euro signs", QStringLiteral("<r>\n") + QString(4000000, u'€') + QStringLiteral("</r>"),
       "A text in the document takes more than the limit of 10000000 bytes in UTF-8 (line 2)."},
      {"an attribute value too long",
       QStringLiteral("<r a='") + QString(10000001, QLatin1Char('v')) + QStringLiteral("'/>"),
       "An attribute value in the document takes more than the limit of 10000000 bytes in UTF-8 (line 1)."},
      {"a comment too long", QStringLiteral("<r><!--") + QString(10000001, QLatin1Char('c')) + QStringLiteral("--></r>"),
       "A comment in the document takes more than the limit of 10000000 bytes in UTF-8 (line 1)."},
      {"a processing instruction too long",
       QStringLiteral("<r><?p ") + QString(10000001, QLatin1Char('d')) + QStringLiteral("?></r>"),
       "A processing instruction in the document takes more than the limit of 10000000 bytes in UTF-8 (line 1)."},
      {"a CDATA section too long",
       QStringLiteral("<r>\n<![CDATA[") + QString(10000001, QLatin1Char('c')) + QStringLiteral("]]></r>"),
       "A CDATA section in the document takes more than the limit of 10000000 bytes in UTF-8 (line 2)."},
      {"a system identifier too long",
       QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"") + QString(60000, QLatin1Char('s')) +
           QStringLiteral("\">\n<r/>"),
       "A system identifier in the document takes more than the limit of 50000 bytes in UTF-8 (line 2)."},
      {"a public identifier too long",
       QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE r PUBLIC \"") + QString(60000, QLatin1Char('p')) +
           QStringLiteral("\" \"r.dtd\">\n<r/>"),
       "A public identifier in the document takes more than the limit of 50000 bytes in UTF-8 (line 2)."},
      {"a system identifier too long after a public one",
       QStringLiteral("<!DOCTYPE r PUBLIC \"-//R//EN\" '") + QString(30000, u'\u00E9') + QStringLiteral("'>\n<r/>"),
       "A system identifier in the document takes more than the limit of 50000 bytes in UTF-8 (line 1)."},
  };
  for (const auto& c : cases) {
    TDomDocument doc;
    EXPECT_FALSE(doc.LoadXml(c.xml)) << c.name;
    EXPECT_EQ(doc.ParseError().Reason, QString::fromUtf8(c.reason)) << c.name;
    EXPECT_NE(doc.ParseError().ErrorCode, 0) << c.name;
    EXPECT_TRUE(doc.DocumentElement().IsNull()) << c.name;
  }
}

// A file larger than the parser reads at once is refused for its size before it is read: a sparse
// file of 2,147,483,648 bytes costs the load less than an eighth of its size in memory.
TEST(XmlDom, AFileOverTheSizeLimitIsRefusedBeforeItIsRead) {
  const QString file = QDir(dovrin::test::NewTempFolder()).filePath(QStringLiteral("large.xml"));
  constexpr qint64 kSize = qint64{1} << 31;
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write("<r>"), 3);
    ASSERT_TRUE(out.resize(kSize)) << out.errorString().toStdString();
  }
  rusage before{};
  ASSERT_EQ(getrusage(RUSAGE_SELF, &before), 0);
  TDomDocument doc;
  EXPECT_FALSE(doc.Load(file));
  rusage after{};
  ASSERT_EQ(getrusage(RUSAGE_SELF, &after), 0);
  EXPECT_EQ(doc.ParseError().Reason, QStringLiteral("The document is larger than the limit of 2147483647 bytes."));
  EXPECT_EQ(doc.ParseError().Url, file);
  EXPECT_TRUE(doc.DocumentElement().IsNull());
  // ru_maxrss counts kilobytes.
  EXPECT_LT((after.ru_maxrss - before.ru_maxrss) * qint64{1024}, kSize / 8);
  QFile::remove(file);
}

// The bound on a document's bytes, lowered for the length of a test so that the bound is tried
// without gigabytes.
class TLoweredDocumentSizeLimit {
 public:
  explicit TLoweredDocumentSizeLimit(qint64 bytes) : former_(dovrin::dom_detail::SetDocumentSizeLimit(bytes)) {}
  ~TLoweredDocumentSizeLimit() { dovrin::dom_detail::SetDocumentSizeLimit(former_); }
  TLoweredDocumentSizeLimit(const TLoweredDocumentSizeLimit&) = delete;
  TLoweredDocumentSizeLimit& operator=(const TLoweredDocumentSizeLimit&) = delete;

 private:
  qint64 former_;
};

// A FIFO that a thread of its own feeds with the document's bytes (without end where it has
// none, repeating its last byte) until the reader closes it, counting what the pipe took. A feed
// without end ends all the same after `most` bytes: a reader without a bound then reads to the
// end instead of running out of memory. The writer is at the pipe before the reader opens it (a
// FIFO without a writer reads as empty): a reader of its own lets it open without waiting for
// the one under test, and is let go once that one is done, so that the writer then learns it has
// gone.
class TFedFifo {
 public:
  TFedFifo(const QString& path, QByteArray bytes, bool endless, qint64 most) : path_(path) {
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << std::strerror(errno);
    keeper_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << std::strerror(errno);
    if (fd < 0) return;
    capacity_ = ::fcntl(fd, F_GETPIPE_SZ);
    writer_ = std::thread([this, fd, bytes = std::move(bytes), endless, most] { Feed(fd, bytes, endless, most); });
  }
  ~TFedFifo() {
    Taken();
    QFile::remove(path_);
  }
  TFedFifo(const TFedFifo&) = delete;
  TFedFifo& operator=(const TFedFifo&) = delete;

  // Once the reader has closed the pipe: what the pipe took, and what it holds at most unread.
  qint64 Taken() {
    if (keeper_ >= 0) ::close(keeper_);
    keeper_ = -1;
    if (writer_.joinable()) writer_.join();
    return taken_;
  }
  qint64 Capacity() const { return capacity_; }

 private:
  void Feed(int fd, const QByteArray& bytes, bool endless, qint64 most) {
    const QByteArray more(1 << 16, bytes.back());
    for (qsizetype at = 0; endless ? taken_ < most : at < bytes.size();) {
      const QByteArray& piece = at < bytes.size() ? bytes : more;
      const qsizetype from = at < bytes.size() ? at : 0;
      const ssize_t written = ::write(fd, piece.constData() + from, static_cast<std::size_t>(piece.size() - from));
      if (written <= 0) break;  // EPIPE: the readers have closed it
      taken_ += written;
      at += written;
    }
    ::close(fd);
  }

  QString path_;
  int keeper_ = -1;
  std::thread writer_;
  qint64 taken_ = 0;
  qint64 capacity_ = 0;
};

// A pipe or a device is read no further than one byte past the bound on a document's bytes, and
// refused with the reason a regular file of that size gets (which is refused by its size before it
// is read), as bytes and a text of that size are: a FIFO with one byte more than the bound, one
// fed without end, and /dev/zero. One of the bound's size is read. What the pipe took is at most
// the bound, one byte and what it holds unread; peak memory grows by a few times the bound.
TEST(XmlDom, APipeOrADeviceIsReadNoFurtherThanOneBytePastTheBound) {
  constexpr qint64 kLimit = 1 << 20;
  const TLoweredDocumentSizeLimit lowered(kLimit);
  const auto previousHandler = ::signal(SIGPIPE, SIG_IGN);
  const QString folder = dovrin::test::NewTempFolder();
  const QString reason = QStringLiteral("The document is larger than the limit of 1048576 bytes.");
  const QByteArray fits = "<r>" + QByteArray(kLimit - 7, 'x') + "</r>";
  ASSERT_EQ(fits.size(), kLimit);
  const QByteArray over = "<r>" + QByteArray(kLimit - 6, 'x') + "</r>";

  const QString file = QDir(folder).filePath(QStringLiteral("over.xml"));
  ASSERT_TRUE(dovrin::test::WriteFileBytes(file, over));
  TDomDocument regular;
  EXPECT_FALSE(regular.Load(file));
  EXPECT_EQ(regular.ParseError().Reason, reason);
  TDomDocument bytes;
  EXPECT_FALSE(bytes.LoadXmlBytes(over));
  EXPECT_EQ(bytes.ParseError().Reason, reason);
  TDomDocument text;
  EXPECT_FALSE(text.LoadXml(QString::fromLatin1(over)));
  EXPECT_EQ(text.ParseError().Reason, reason);

  const struct {
    const char* name;
    QByteArray xml;
    bool endless;
  } fed[] = {{"the bound's size", fits, false}, {"one byte over the bound", over, false}, {"without end", "<r>", true}};
  for (const auto& c : fed) {
    const QString fifo = QDir(folder).filePath(QStringLiteral("fifo"));
    TFedFifo pipe(fifo, c.xml, c.endless, 64 * kLimit);
    rusage before{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &before), 0);
    TDomDocument doc;
    QString characters;
    const bool loaded = doc.Load(fifo, characters);
    rusage after{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &after), 0);
    const qint64 taken = pipe.Taken();
    if (c.xml.size() <= kLimit && !c.endless) {
      EXPECT_TRUE(loaded) << c.name << ": " << doc.ParseError().Reason.toStdString();
      EXPECT_EQ(doc.DocumentElement().Text().size(), kLimit - 7) << c.name;
      EXPECT_EQ(characters, QString::fromLatin1(c.xml)) << c.name;
    } else {
      EXPECT_FALSE(loaded) << c.name;
      EXPECT_EQ(doc.ParseError().Reason, reason) << c.name;
      EXPECT_EQ(doc.ParseError().Url, fifo) << c.name;
      EXPECT_TRUE(characters.isEmpty()) << c.name;
      EXPECT_LE(taken, kLimit + 1 + pipe.Capacity()) << c.name;
    }
    EXPECT_LT((after.ru_maxrss - before.ru_maxrss) * qint64{1024}, 32 * kLimit) << c.name;
  }

  TDomDocument zero;
  EXPECT_FALSE(zero.Load(QStringLiteral("/dev/zero")));
  EXPECT_EQ(zero.ParseError().Reason, reason);
  ::signal(SIGPIPE, previousHandler);
}

// What is no document file is refused at once, with the system's reason as xmllint gives it (a
// folder, a socket), the system's reason for a name where nothing is (also a symbolic link that
// leads nowhere), without being read where it is a terminal, and as the empty document libxml2
// names it where it is a FIFO that no process writes to.
TEST(XmlDom, WhatIsNoDocumentFileIsRefusedAtOnceWithTheSystemsReason) {
  const QString folder = dovrin::test::NewTempFolder();
  const QString socketPath = QDir(folder).filePath(QStringLiteral("socket"));
  const dovrin::test::TBoundSocket listening(socketPath);
  const QString fifo = QDir(folder).filePath(QStringLiteral("fifo"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << std::strerror(errno);
  const QString dangling = QDir(folder).filePath(QStringLiteral("dangling"));
  ASSERT_TRUE(QFile::link(QDir(folder).filePath(QStringLiteral("gone.xml")), dangling));
  const dovrin::test::TPseudoTerminal terminal;
  const int isADirectory = dovrin::test::XmllintIoError(folder);
  const int noSuchDevice = dovrin::test::XmllintIoError(socketPath);
  ASSERT_NE(isADirectory, 0);
  ASSERT_NE(noSuchDevice, 0);
  const QString missing = QString::fromLocal8Bit(std::strerror(ENOENT));
  const struct {
    const char* name;
    QString path;
    QString reason;
  } cases[] = {
      {"a folder", folder, QString::fromLocal8Bit(std::strerror(isADirectory))},
      {"a socket", socketPath, QString::fromLocal8Bit(std::strerror(noSuchDevice))},
      {"nothing", QDir(folder).filePath(QStringLiteral("none.xml")), missing},
      {"a symbolic link that leads nowhere", dangling, missing},
      {"a terminal", terminal.Path(),
       QStringLiteral("The file is a terminal; a document is not read from a terminal.")},
      {"a FIFO that no process writes to", fifo, dovrin::test::XmllintVerdict(QByteArray()).FirstError},
  };
  for (const auto& c : cases) {
    if (c.path.isEmpty()) continue;  // no terminal on this system (said above)
    for (const bool withText : {false, true}) {
      TDomDocument doc;
      QString text;
      EXPECT_FALSE(withText ? doc.Load(c.path, text) : doc.Load(c.path)) << c.name;
      EXPECT_EQ(doc.ParseError().Reason, c.reason) << c.name;
      EXPECT_EQ(doc.ParseError().Url, c.path) << c.name;
      EXPECT_TRUE(doc.DocumentElement().IsNull()) << c.name;
    }
  }
}

// A read that waits for a pipe's writer (it has read what the pipe held, and the writer keeps it
// open) waits for the rest of the document, and no longer once the program is to end: where the
// descriptor of the end of waits becomes readable, the read stops and the document is refused.
TEST(XmlDom, AReadThatWaitsForAPipeEndsWhenTheProgramEnds) {
  const QString fifo = QDir(dovrin::test::NewTempFolder()).filePath(QStringLiteral("fifo"));
  const int end = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  ASSERT_GE(end, 0) << std::strerror(errno);
  SetEndOfWaits(end);
  for (const bool programEnds : {false, true}) {
    const char* name = programEnds ? "the program ends" : "the writer ends the document";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << std::strerror(errno);
    // Open for writing, with a reader of its own so that the open does not wait for one.
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0) << std::strerror(errno);
    ASSERT_EQ(::write(writer, "<r>", 3), 3);
    TDomDocument doc;
    bool loaded = true;
    std::thread read([&] { loaded = doc.Load(fifo); });
    int unread = 1;
    EXPECT_TRUE(dovrin::test::LookUntil([&] { return ::ioctl(writer, FIONREAD, &unread) != 0 || unread == 0; }))
        << name;
    if (programEnds) {
      // The writer stays open until the read has ended: its end alone would end the document too.
      ASSERT_EQ(::eventfd_write(end, 1), 0);
      read.join();
      ::close(writer);
    } else {
      ASSERT_EQ(::write(writer, "x</r>", 5), 5);
      // The read has the whole document once the pipe is empty again; then the writer's end is
      // the document's.
      EXPECT_TRUE(dovrin::test::LookUntil([&] { return ::ioctl(writer, FIONREAD, &unread) != 0 || unread == 0; }))
          << name;
      ::close(writer);
      read.join();
    }
    EXPECT_EQ(loaded, !programEnds) << name << ": " << doc.ParseError().Reason.toStdString();
    if (programEnds) {
      EXPECT_EQ(doc.ParseError().Reason,
                QStringLiteral("The read was stopped before the document's end: the program ends."));
    } else {
      EXPECT_EQ(doc.DocumentElement().Text(), QStringLiteral("x")) << name;
    }
    QFile::remove(fifo);
  }
  SetEndOfWaits(-1);
  ::close(end);
}

// An element's attributes are counted before the parser sees the document; only real attributes
// count, and a document within the bound loads as before.
TEST(XmlDom, AnElementWithTooManyAttributesIsRefusedBeforeParsing) {
  auto element = [](int attributes, const QString& value = QStringLiteral("v")) {
    QString e = QStringLiteral("<e");
    for (int i = 0; i < attributes; ++i) e += QStringLiteral(" a%1=\"%2\"").arg(i).arg(value);
    return e + QStringLiteral("/>");
  };
  const QString refused =
      QStringLiteral("An element of the document has more attributes than the limit of 256 (line %1).");
  const struct {
    const char* name;
    QString xml;
    QString reason;  // empty: loads
  } cases[] = {
      {"257 attributes", QStringLiteral("<r>\n") + element(257) + QStringLiteral("</r>"), refused.arg(2)},
      {"200,000 attributes", QStringLiteral("<r>\n\n") + element(200000) + QStringLiteral("</r>"), refused.arg(3)},
      {"256 attributes", QStringLiteral("<r>") + element(256) + QStringLiteral("</r>"), QString()},
      {"values, comments, text and CDATA full of =",
       QStringLiteral("<?xml version=\"1.0\"?><!-- ") + QString(1000, u'=') + QStringLiteral(" --><r>") +
           element(10, QString(1000, u'=')) + QString(1000, u'=') + QStringLiteral("<![CDATA[") + QString(1000, u'=') +
           QStringLiteral("]]></r>"),
       QString()},
      {"a DOCTYPE whose identifier holds a quote",
       QStringLiteral("<!DOCTYPE r SYSTEM \"don't.dtd\">\n<r>") + element(300) + QStringLiteral("</r>"),
       refused.arg(2)},
  };
  for (const auto& c : cases) {
    TDomDocument doc;
    bool loaded = false;
    // A document refused here never reaches the parser.
    const TXmlParseTally work = dovrin::test::ParseWorkOf([&] { loaded = doc.LoadXml(c.xml); });
    EXPECT_EQ(work.Parses, c.reason.isEmpty() ? 1 : 0) << c.name;
    EXPECT_EQ(loaded, c.reason.isEmpty()) << c.name;
    EXPECT_EQ(doc.ParseError().Reason, c.reason) << c.name;
  }
  // The same bound for a document given as UTF-16 bytes.
  const QString crowded = QStringLiteral("<r>") + element(300) + QStringLiteral("</r>");
  QByteArray utf16("\xFF\xFE", 2);
  utf16.append(reinterpret_cast<const char*>(crowded.utf16()), crowded.size() * 2);
  TDomDocument doc;
  EXPECT_FALSE(doc.LoadXmlBytes(utf16));
  EXPECT_EQ(doc.ParseError().Reason, refused.arg(1));
}

// Refused before the parser reads them, where it would take tens of seconds or minutes: an internal DTD
// subset (its attribute defaults are added to every element of their name) that the parser
// reaches; an encoding in which the checks cannot read the document as the parser will (UCS-4
// with its mark as without it), and a declared one that the bytes are not written in.
TEST(XmlDom, ADtdOrAnEncodingTheChecksCannotReadIsRefusedBeforeParsing) {
  using dovrin::test::Converted;
  using dovrin::test::InEncoding;
  const QString dtd = QStringLiteral(
      "The document declares a DTD in its DOCTYPE (line %1); a document with an internal DTD subset is not accepted.");
  const QString encoding = QStringLiteral(
      "The document is in the encoding \"%1\", which is not accepted; a document is read in UTF-8, UTF-16, "
      "ISO-8859-x or Windows-125x.");
  const QString disagreeing = QStringLiteral(
      "The document declares the encoding \"%1\", but its bytes are written in %2; a document whose declaration "
      "and bytes disagree is not accepted.");
  const QByteArray crowded = "<r><e" + dovrin::test::ManyAttributes(100000) + "/></r>\n";
  const QByteArray attlist = "[<!ATTLIST r a CDATA \"x\">]><r/>";
  const QByteArray koi8r = "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>";
  const struct {
    const char* name;
    QByteArray xml;
    QString reason;
  } cases[] = {
      {"200,000 attribute defaults",
       "<?xml version=\"1.0\"?>\n" + dovrin::test::DoctypeWithAttributeDefaults("r", "r", 200000) + "\n<r/>",
       dtd.arg(2)},
      {"an empty subset", "<!DOCTYPE r []><r/>", dtd.arg(1)},
      {"a subset after the DOCTYPE's end", "<!DOCTYPE r>" + attlist, dtd.arg(1)},
      {"no blank before the name", "<!DOCTYPEr" + attlist, dtd.arg(1)},
      {"no blank before the subset", "<!DOCTYPE r PUBLIC \"p\" \"s.dtd\"" + attlist, dtd.arg(1)},
      {"in UTF-16", QByteArray("\xFF\xFE", 2) + Converted("<!DOCTYPE r " + attlist, "UTF-16LE"), dtd.arg(1)},
      {"UTF-7", InEncoding(crowded, "UTF-7", true), encoding.arg(QStringLiteral("UTF-7"))},
      {"EBCDIC", InEncoding(crowded, "IBM037"), encoding.arg(QStringLiteral("IBM037"))},
      {"UTF-32BE", InEncoding(crowded, "UTF-32BE"), encoding.arg(QStringLiteral("UTF-32BE"))},
      {"UTF-32LE, undeclared", Converted(crowded, "UTF-32LE"), encoding.arg(QStringLiteral("UTF-32LE"))},
      {"UTF-32LE after its mark", QByteArray("\xFF\xFE\0\0", 4) + Converted(crowded, "UTF-32LE"),
       encoding.arg(QStringLiteral("UTF-32LE"))},
      {"UTF-32BE after its mark", QByteArray("\0\0\xFE\xFF", 4) + Converted(crowded, "UTF-32BE"),
       encoding.arg(QStringLiteral("UTF-32BE"))},
      {"UTF-32BE after its mark, declared", QByteArray("\0\0\xFE\xFF", 4) + InEncoding(crowded, "UTF-32BE"),
       encoding.arg(QStringLiteral("UTF-32BE"))},
      {"UCS-4 in the order 2143 after its mark", QByteArray("\0\0\xFF\xFE", 4) + Converted("<r/>", "UTF-32LE"),
       encoding.arg(QStringLiteral("UCS-4"))},
      // A declaration naming an encoding of another kind does not make the bytes that encoding.
      {"UTF-32LE after its mark, declared UTF-8",
       QByteArray("\xFF\xFE\0\0", 4) + Converted("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + crowded, "UTF-32LE"),
       encoding.arg(QStringLiteral("UTF-32LE"))},
      {"UTF-32BE after its mark, declared ISO-8859-1",
       QByteArray("\0\0\xFE\xFF", 4) +
           Converted("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + crowded, "UTF-32BE"),
       encoding.arg(QStringLiteral("UTF-32BE"))},
      {"UTF-32LE, declared UTF-16", Converted("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + crowded, "UTF-32LE"),
       encoding.arg(QStringLiteral("UTF-32LE"))},
      {"UTF-32LE after its mark, declared UCS-4",
       QByteArray("\xFF\xFE\0\0", 4) + Converted("<?xml version=\"1.0\" encoding=\"ISO-10646-UCS-4\"?><r/>", "UTF-32LE"),
       encoding.arg(QStringLiteral("ISO-10646-UCS-4"))},
      {"EBCDIC, declared UTF-8",
       Converted("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + crowded, "IBM037"),
       encoding.arg(QStringLiteral("EBCDIC"))},
      // A declared encoding that the checks do not read is named only where the bytes do not tell
      // another: EBCDIC bytes, a mark of UTF-8 or UTF-16 and bytes of UTF-16 tell what they are.
      {"EBCDIC, declared KOI8-R", Converted(koi8r + crowded, "IBM037"), encoding.arg(QStringLiteral("EBCDIC"))},
      {"KOI8-R declared after a mark of UTF-8", "\xEF\xBB\xBF" + koi8r + crowded,
       disagreeing.arg(QStringLiteral("KOI8-R"), QStringLiteral("UTF-8"))},
      {"KOI8-R declared after a mark of UTF-16LE", QByteArray("\xFF\xFE", 2) + Converted(koi8r + crowded, "UTF-16LE"),
       disagreeing.arg(QStringLiteral("KOI8-R"), QStringLiteral("UTF-16LE"))},
      {"KOI8-R declared in UTF-16BE without a mark", Converted(koi8r + crowded, "UTF-16BE"),
       disagreeing.arg(QStringLiteral("KOI8-R"), QStringLiteral("UTF-16BE"))},
      {"KOI8-R declared in bytes that KOI8-R reads", koi8r + crowded, encoding.arg(QStringLiteral("KOI8-R"))},
      {"ISO-2022-JP", InEncoding(crowded, "ISO-2022-JP"), encoding.arg(QStringLiteral("ISO-2022-JP"))},
      {"UTF-16 declared in a document of bytes",
       "<?xml version=\"1.0\" encoding=\"UTF-16LE\"?>" + Converted(crowded, "UTF-16LE"),
       disagreeing.arg(QStringLiteral("UTF-16LE"), QStringLiteral("UTF-8 or a single-byte encoding"))},
      {"UTF-16 declared in the other byte order",
       QByteArray("\xFF\xFE", 2) + Converted("<?xml version=\"1.0\" encoding=\"UTF-16BE\"?>", "UTF-16LE") +
           Converted(crowded, "UTF-16BE"),
       disagreeing.arg(QStringLiteral("UTF-16BE"), QStringLiteral("UTF-16LE"))},
      {"a single-byte encoding declared in UTF-16",
       QByteArray("\xFF\xFE", 2) + Converted("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + crowded, "UTF-16LE"),
       disagreeing.arg(QStringLiteral("ISO-8859-1"), QStringLiteral("UTF-16LE"))},
  };
  for (const auto& c : cases) {
    TDomDocument doc;
    bool loaded = true;
    const TXmlParseTally work = dovrin::test::ParseWorkOf([&] { loaded = doc.LoadXmlBytes(c.xml); });
    EXPECT_EQ(work.Parses, 0) << c.name;
    EXPECT_FALSE(loaded) << c.name;
    EXPECT_EQ(doc.ParseError().Reason, c.reason) << c.name;
    EXPECT_TRUE(doc.DocumentElement().IsNull()) << c.name;
  }
}

// A document in UTF-16 that ends in the middle of a character (an odd number of bytes, or the
// first half of a surrogate pair without its second) is malformed in its encoding, a fatal error in
// XML 1.0: refused where it ends, from its bytes, from a file and with its text, where the same
// document whole loads.
TEST(XmlDom, ADocumentInUtf16ThatEndsInTheMiddleOfACharacterIsRefused) {
  using dovrin::test::Converted;
  const QString cut =
      QStringLiteral("The document ends in the middle of a character: its last bytes are no whole character in %1.");
  const struct {
    const char* name;
    QByteArray whole;
    QByteArray end;
    const char* encoding;
    int line;  // of the end
  } cases[] = {
      {"UTF-16LE after its mark, an odd byte", QByteArray("\xFF\xFE", 2) + Converted("<r>\u00E4</r>\n", "UTF-16LE"),
       QByteArray("\x20", 1), "UTF-16LE", 2},
      {"UTF-16BE after its mark, an odd byte", QByteArray("\xFE\xFF", 2) + Converted("<r/>", "UTF-16BE"),
       QByteArray("\0", 1), "UTF-16BE", 1},
      {"UTF-16LE, the first half of a pair", QByteArray("\xFF\xFE", 2) + Converted("<r/>\n\n", "UTF-16LE"),
       QByteArray("\x3D\xD8", 2), "UTF-16LE", 3},
      {"UTF-16BE declared without a mark, a pair cut in its second half",
       Converted("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>", "UTF-16BE"), QByteArray("\xD8\x3D\xDE", 3),
       "UTF-16BE", 1},
  };
  const QString file = QDir(dovrin::test::NewTempFolder()).filePath(QStringLiteral("cut.xml"));
  for (const auto& c : cases) {
    TDomDocument whole;
    EXPECT_TRUE(whole.LoadXmlBytes(c.whole)) << c.name << ": " << whole.ParseError().Reason.toStdString();
    const QByteArray bytes = c.whole + c.end;
    ASSERT_TRUE(dovrin::test::WriteFileBytes(file, bytes));
    for (const char* route : {"from bytes", "from the file", "from the file with its text"}) {
      TDomDocument doc;
      QString text;
      const bool loaded = std::strcmp(route, "from bytes") == 0      ? doc.LoadXmlBytes(bytes)
                          : std::strcmp(route, "from the file") == 0 ? doc.Load(file)
                                                                     : doc.Load(file, text);
      EXPECT_FALSE(loaded) << c.name << ", " << route;
      EXPECT_EQ(doc.ParseError().Reason, cut.arg(QLatin1String(c.encoding))) << c.name << ", " << route;
      EXPECT_EQ(doc.ParseError().Line, c.line) << c.name << ", " << route;
      EXPECT_TRUE(text.isEmpty()) << c.name << ", " << route;
      EXPECT_TRUE(doc.DocumentElement().IsNull()) << c.name << ", " << route;
    }
  }
}

// A DOCTYPE whose declaration holds a fault before any internal subset (a faulty literal, no name,
// a missing blank or literal, anything else where "[" or ">" belongs) has no subset that the
// parser reaches: the parse ends at that fault, also where a subset follows it, and the document
// is refused with its first fault and line as xmllint names them, in every encoding, from bytes,
// from a file and as a text.
TEST(XmlDom, ADoctypeWhoseFaultComesBeforeAnySubsetIsRefusedAtThatFault) {
  using dovrin::test::Converted;
  QByteArray defaults = "[<!ATTLIST r";
  for (int i = 0; i < 200000; ++i) defaults += " a" + QByteArray::number(i) + " CDATA \"x\"";
  defaults += ">]>";
  const struct {
    const char* name;
    QByteArray xml;
  } cases[] = {
      {"a public identifier holding a character it may not", "<!DOCTYPE r PUBLIC \"a{\" \"s.dtd\"><r/>"},
      {"the same before 200,000 attribute defaults", "<!DOCTYPE r PUBLIC \"a{\" \"s.dtd\" " + defaults + "<r/>"},
      {"a public identifier the parser ends early", "<!DOCTYPE r PUBLIC 'a\">\"[<!ATTLIST r a CDATA \"x\">]><r/>"},
      {"a control character in the system identifier", "<!DOCTYPE r SYSTEM \"a\x01\" []><r/>"},
      {"a name the parser ends early", "<!DOCTYPE r x[<!ATTLIST r a CDATA \"x\">]><r/>"},
      {"no name", "<!DOCTYPE 1r []><r/>"},
      {"no blank after SYSTEM", "<!DOCTYPE r SYSTEM\"s.dtd\"[]><r/>"},
      {"a system identifier without quotes", "<!DOCTYPE r SYSTEM s.dtd []><r/>"},
      {"no blank after the public identifier", "<!DOCTYPE r PUBLIC \"p\"\"s.dtd\"[]><r/>"},
      {"no system identifier after the public one", "<!DOCTYPE r PUBLIC \"p\" []><r/>"},
      {"something else before the subset", "<!DOCTYPE r SYSTEM \"s.dtd\" x []><r/>"},
      {"on the third line", "<?xml version=\"1.0\"?>\n<!-- a -->\n<!DOCTYPE r PUBLIC \"a{\" \"s.dtd\"><r/>"},
      {"in ISO-8859-1", dovrin::test::InEncoding("<!DOCTYPE r PUBLIC \"\u00E4\" \"s.dtd\"><r/>", "ISO-8859-1")},
      {"in UTF-16", QByteArray("\xFF\xFE", 2) + Converted("<!DOCTYPE r PUBLIC \"a{\" \"s.dtd\" []><r/>", "UTF-16LE")},
  };
  const QString folder = dovrin::test::NewTempFolder();
  for (const auto& c : cases) {
    const dovrin::test::TXmllintVerdict lint = dovrin::test::XmllintVerdict(c.xml);
    ASSERT_FALSE(lint.WellFormed) << c.name;
    const QString file = QDir(folder).filePath(QStringLiteral("doctype.xml"));
    ASSERT_TRUE(dovrin::test::WriteFileBytes(file, c.xml));
    // A text only where the bytes are UTF-8 that names no other encoding.
    const bool text = c.xml.startsWith('<') && !c.xml.contains("encoding");
    for (const char* route : {"from bytes", "from the file", "from a text"}) {
      if (!text && std::strcmp(route, "from a text") == 0) continue;
      TDomDocument doc;
      const bool loaded = std::strcmp(route, "from bytes") == 0    ? doc.LoadXmlBytes(c.xml)
                          : std::strcmp(route, "from a text") == 0 ? doc.LoadXml(QString::fromUtf8(c.xml))
                                                                   : doc.Load(file);
      EXPECT_FALSE(loaded) << c.name << ", " << route;
      EXPECT_EQ(doc.ParseError().Reason, lint.FirstError) << c.name << ", " << route;
      EXPECT_EQ(doc.ParseError().Line, lint.Line) << c.name << ", " << route;
    }
  }
}

// The parser reads on after a fault, through markup that the checks before parsing read as the
// grammar does: the parse ends at the fault, before it reaches an element of 200,000 attributes
// or a DTD of 200,000 attribute defaults hidden behind it (libxml2 alone spends 17 s on the one
// and a minute on the other here).
TEST(XmlDom, MarkupTheChecksReadOtherwiseEndsTheParseAtItsFault) {
  const QByteArray dtd = dovrin::test::DoctypeWithAttributeDefaults("r", "r", 200000) + "<r/>";
  struct Case {
    std::string name;
    QByteArray xml;
    QString reason;
    int line;
  };
  std::vector<Case> cases = {
      {"a broken declaration before a DTD", "<?xml version=\"1.0\" >\n" + dtd + "?>",
       QStringLiteral("parsing XML declaration: '?>' expected"), 1},
      {"a processing instruction without a target before a DTD", "<?\n\n" + dtd,
       QStringLiteral("xmlParsePI : no target name"), 1},
  };
  for (const auto& form : dovrin::test::MarkupHiding("<y" + dovrin::test::ManyAttributes(200000) + "/>"))
    cases.push_back({form.name, "<r>\n" + form.xml + "\n</r>", QString::fromUtf8(form.fault), 2});
  for (const auto& c : cases) {
    TDomDocument doc;
    bool loaded = true;
    const TXmlParseTally work = dovrin::test::ParseWorkOf([&] { loaded = doc.LoadXmlBytes(c.xml); });
    EXPECT_FALSE(loaded) << c.name;
    // The few names up to the fault, and none of the 200,000 behind it.
    EXPECT_EQ(work.NamesAfterStop, 0) << c.name;
    EXPECT_LE(work.Names, 8) << c.name;
    EXPECT_EQ(doc.ParseError().Reason, c.reason) << c.name;
    EXPECT_EQ(doc.ParseError().Line, c.line) << c.name;
  }
}

// A fault late in a document, after a line of more than 128 kB, is refused with its first fault as
// libxml2 names it and its line, from bytes and from a text, for every kind of fatal error the
// parser raises; the parser reads nothing after the halt of a parse, so that none of this takes
// it into freed memory (the test command runs these tests once more with every allocation a
// mapping of its own, where such a read faults).
TEST(XmlDom, ALateFaultIsRefusedWithItsFirstFaultFromBytesAndFromAText) {
  std::vector<dovrin::test::TLateFault> faults = dovrin::test::LateFaults();
  for (auto& c : dovrin::test::LateFaults(5000000)) {
    c.name = nullptr;  // after 5 MB
    faults.push_back(std::move(c));
  }
  for (const auto& c : faults) {
    const std::string name = std::string(c.kind) + ": " + (c.name != nullptr ? c.name : "the same after 5 MB");
    TDomDocument doc;
    EXPECT_FALSE(doc.LoadXmlBytes(c.xml)) << name;
    EXPECT_EQ(doc.ParseError().Reason, c.fault) << name;
    EXPECT_EQ(doc.ParseError().Line, c.line) << name;
    EXPECT_TRUE(doc.DocumentElement().IsNull()) << name;
    if (!c.text) continue;
    TDomDocument text;
    EXPECT_FALSE(text.LoadXml(QString::fromUtf8(c.xml))) << name;
    EXPECT_EQ(text.ParseError().Reason, c.fault) << name;
    EXPECT_EQ(text.ParseError().Line, c.line) << name;
  }
}

// Well-formed documents of 12, 30 and 50 MB load, from bytes in UTF-8, ISO-8859-1 and UTF-16 and
// from a text, with every line and its text; also where the document ends in an element whose
// attributes the parser reads near the document's end (libxml2's own read from memory refuses a
// document of more than 10,000,000 bytes ending so, as if it were read from a file in pieces).
TEST(XmlDom, LargeDocumentsLoadFromBytesAndFromAText) {
  const QByteArray lastElement = "<x a='" + QByteArray(600, 'v') + "' b='w'/>\n</r>\n";
  for (const auto& [megabytes, after] :
       {std::pair{12, QByteArray("</r>\n")}, std::pair{30, QByteArray("</r>\n")}, std::pair{50, QByteArray("</r>\n")},
        std::pair{12, lastElement}}) {
    for (const char* encoding : {"UTF-8", "ISO-8859-1", "UTF-16"}) {
      const std::string name = std::to_string(megabytes) + " MB in " + encoding + " ending in " + after.toStdString();
      const dovrin::test::TLargeDocument large = dovrin::test::LargeDocument(megabytes, encoding, "<r>\n", after);
      ASSERT_GE(large.xml.size(), megabytes * 1000000) << name;
      const auto check = [&](TDomDocument& doc, const std::string& route) {
        const TDomNode root = doc.DocumentElement();
        ASSERT_FALSE(root.IsNull()) << name << route;
        EXPECT_EQ(root.ChildCount(), large.lines + (after == lastElement ? 1 : 0)) << name << route;
        EXPECT_EQ(root.FirstChild().Text(), large.firstText) << name << route;
        EXPECT_EQ(root.ChildAt(large.lines - 1).Text(), large.text) << name << route;
      };
      TDomDocument doc;
      ASSERT_TRUE(doc.LoadXmlBytes(large.xml)) << name << ": " << doc.ParseError().Reason.toStdString();
      check(doc, "");
      // The same characters as a text, whatever encoding its declaration names.
      const QString characters = std::strcmp(encoding, "UTF-8") == 0 ? QString::fromUtf8(large.xml)
                                 : std::strcmp(encoding, "ISO-8859-1") == 0
                                     ? QString::fromLatin1(large.xml)
                                     : QString::fromUtf16(reinterpret_cast<const char16_t*>(large.xml.constData() + 2),
                                                          (large.xml.size() - 2) / 2);
      TDomDocument text;
      ASSERT_TRUE(text.LoadXml(characters))
          << name << ", as a text: " << text.ParseError().Reason.toStdString();
      check(text, ", as a text");
    }
  }
}

// What the parser reads as well-formed without a DTD loads: a "<!DOCTYPE" that is only text in a
// comment, a processing instruction or a CDATA section, before the document element or inside it
// (as in the conformance suite's oasis/p15pass1, p16pass1 and p18pass1); an external DOCTYPE with
// a name beyond ASCII (japanese/weekly-utf-8); ISO-8859-1 by its other names.
TEST(XmlDom, WhatTheParserReadsAsWellFormedWithoutADtdLoads) {
  using dovrin::test::Converted;
  const QByteArray weekly = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE 週報 SYSTEM \"weekly-utf-8.dtd\">\n"
                            "<週報><年月週><年度>1997</年度></年月週></週報>\n";
  const struct {
    const char* name;
    QByteArray xml;
    QString root;
    QString text;
  } cases[] = {
      {"a DOCTYPE in a comment before the document element",
       "<!--a <!DOCTYPE <?- ]]>-<[ CDATA [ \"- -'- -<doc>--><!---->\n<doc/>", QStringLiteral("doc"), QString()},
      {"a DOCTYPE in a processing instruction", "<?pi some data ? > <!DOCTYPE doc [ <?" "?>\n<doc/>",
       QStringLiteral("doc"), QString()},
      {"a DOCTYPE in a CDATA section",
       "<doc><![CDATA[<foo><!DOCTYPE doc [<!ATTLIST doc a CDATA \"x\">]>]]></doc>", QStringLiteral("doc"),
       QStringLiteral("<foo><!DOCTYPE doc [<!ATTLIST doc a CDATA \"x\">]>")},
      {"a DOCTYPE in a comment inside the document element",
       "<Elster><!-- <!DOCTYPE Elster [<!ATTLIST Elster a CDATA \"x\">]> -->x</Elster>", QStringLiteral("Elster"),
       QStringLiteral("x")},
      {"an external DOCTYPE named beyond ASCII", "<!DOCTYPE é SYSTEM \"x.dtd\"><é>e</é>", QStringLiteral("é"),
       QStringLiteral("e")},
      {"a Japanese document with its external DOCTYPE", weekly, QStringLiteral("週報"), QStringLiteral("1997")},
      {"the same in UTF-16",
       QByteArray("\xFF\xFE", 2) + Converted(QByteArray(weekly).replace("UTF-8", "UTF-16"), "UTF-16LE"),
       QStringLiteral("週報"), QStringLiteral("1997")},
      {"ISO-8859-1 named L1", dovrin::test::InEncoding("<r>Größe</r>", "L1"), QStringLiteral("r"),
       QStringLiteral("Größe")},
      {"ISO-8859-1 named IBM819", dovrin::test::InEncoding("<r>Größe</r>", "IBM819"), QStringLiteral("r"),
       QStringLiteral("Größe")},
  };
  for (const auto& c : cases) {
    TDomDocument doc;
    const bool loaded = doc.LoadXmlBytes(c.xml);
    EXPECT_TRUE(loaded) << c.name << ": " << doc.ParseError().Reason.toStdString();
    if (!loaded) continue;
    EXPECT_EQ(doc.DocumentElement().NodeName(), c.root) << c.name;
    EXPECT_EQ(doc.DocumentElement().Text(), c.text) << c.name;
  }
}

// The reason is the parser's error, not a warning it gave before (conformance suite's ibm02n58:
// an XML 1.1 document with a byte that is not UTF-8).
TEST(XmlDom, TheReasonIsTheParsersErrorRatherThanAnEarlierWarning) {
  TDomDocument doc;
  EXPECT_FALSE(doc.LoadXmlBytes("<?xml version=\"1.1\"?>\n<r>\x85</r>"));
  EXPECT_TRUE(doc.ParseError().Reason.startsWith(QStringLiteral("Input is not proper UTF-8")))
      << doc.ParseError().Reason.toStdString();
  EXPECT_EQ(doc.ParseError().Line, 2);
}

// Documents in the encodings that reporting documents and ELSTER files come in load as before, and
// the attributes of their elements are counted as the parser reads them. A text given as
// characters loads whatever encoding its declaration names.
TEST(XmlDom, DocumentsInTheAcceptedEncodingsLoadWithTheirAttributesCounted) {
  using dovrin::test::Converted;
  using dovrin::test::InEncoding;
  const auto element = [](const QString& text, int attributes) {
    return "<r t=\"" + text.toUtf8() + "\"" + dovrin::test::ManyAttributes(attributes - 1) + ">" + text.toUtf8() +
           "</r>";
  };
  const QByteArray mark16le("\xFF\xFE", 2);
  const QByteArray mark16be("\xFE\xFF", 2);
  const QString refused =
      QStringLiteral("An element of the document has more attributes than the limit of 256 (line %1).");
  const struct {
    const char* name;
    std::function<QByteArray(const QByteArray&)> write;
    QString text;
    int line;  // of the element
  } cases[] = {
      {"UTF-8, undeclared", [](const QByteArray& e) { return e; }, QStringLiteral("Größe €"), 1},
      {"UTF-8 with its byte-order mark", [](const QByteArray& e) { return "\xEF\xBB\xBF" + InEncoding(e, "UTF-8"); },
       QStringLiteral("Größe €"), 2},
      {"UTF-16LE with its byte-order mark",
       [&](const QByteArray& e) {
         return mark16le + Converted("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + e, "UTF-16LE");
       },
       QStringLiteral("Größe €"), 2},
      {"UTF-16BE with its byte-order mark",
       [&](const QByteArray& e) {
         return mark16be + Converted("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + e, "UTF-16BE");
       },
       QStringLiteral("Größe €"), 2},
      {"UTF-16LE with its declaration alone", [](const QByteArray& e) { return InEncoding(e, "UTF-16LE"); },
       QStringLiteral("Größe €"), 2},
      {"ISO-8859-1", [](const QByteArray& e) { return InEncoding(e, "ISO-8859-1"); }, QStringLiteral("Größe"), 2},
      {"ISO-8859-15", [](const QByteArray& e) { return InEncoding(e, "ISO-8859-15"); }, QStringLiteral("Größe €"), 2},
      {"windows-1252", [](const QByteArray& e) { return InEncoding(e, "windows-1252"); }, QStringLiteral("Größe €"), 2},
      {"WINDOWS-1250", [](const QByteArray& e) { return InEncoding(e, "WINDOWS-1250"); }, QStringLiteral("Łódź €"), 2},
      {"ISO-8859-13", [](const QByteArray& e) { return InEncoding(e, "ISO-8859-13"); }, QStringLiteral("Šiauliai"), 2},
  };
  for (const auto& c : cases) {
    TDomDocument doc;
    ASSERT_TRUE(doc.LoadXmlBytes(c.write(element(c.text, 256))))
        << c.name << ": " << doc.ParseError().Reason.toStdString();
    EXPECT_EQ(doc.DocumentElement().Text(), c.text) << c.name;
    EXPECT_EQ(doc.DocumentElement().GetAttribute(QStringLiteral("t")), c.text) << c.name;
    EXPECT_EQ(doc.DocumentElement().Attributes().size(), 256u) << c.name;
    EXPECT_FALSE(doc.LoadXmlBytes(c.write(element(c.text, 257)))) << c.name;
    EXPECT_EQ(doc.ParseError().Reason, refused.arg(c.line)) << c.name;
  }
  for (const char* declared : {"UTF-16", "UTF-7", "IBM037"}) {
    TDomDocument doc;
    EXPECT_TRUE(
        doc.LoadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><r>Größe</r>").arg(QLatin1String(declared))))
        << declared << ": " << doc.ParseError().Reason.toStdString();
    EXPECT_EQ(doc.DocumentElement().Text(), QStringLiteral("Größe")) << declared;
  }
}

TEST(XmlDom, NothingOfADoctypeIsKeptOrWritten) {
  const QString file = QDir(dovrin::test::NewTempFolder()).filePath(QStringLiteral("doctype.xml"));
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("<?xml version=\"1.0\"?>\n<!DOCTYPE r PUBLIC \"-//Example//DTD R 1.0//EN\" \"r.dtd\">\n<r>a &amp; b</r>\n");
  out.close();
  TDomDocument doc;
  ASSERT_TRUE(doc.Load(file)) << doc.ParseError().Reason.toStdString();
  EXPECT_EQ(doc.DocumentElement().Text(), QStringLiteral("a & b"));
  EXPECT_EQ(doc.SaveToBytes(), QByteArray("<?xml version=\"1.0\"?>\n<r>a &amp; b</r>\n"));
  EXPECT_EQ(doc.Xml(), QStringLiteral("<?xml version=\"1.0\"?>\n<r>a &amp; b</r>\n"));
}

TEST(XmlDom, TextNodesAreNotMergedAndRemovedNodesStayUsable) {
  TDomDocument doc;
  TDomNode root = doc.CreateElement(QStringLiteral("r"));
  doc.SetDocumentElement(root);
  root.AppendChild(doc.CreateTextNode(QStringLiteral("a")));
  root.AppendChild(doc.CreateTextNode(QStringLiteral("b")));
  EXPECT_EQ(root.ChildCount(), 2);
  TDomNode first = root.FirstChild();
  root.RemoveChild(first);
  EXPECT_EQ(first.Text(), QStringLiteral("a"));
  root.InsertBefore(first, root.FirstChild());
  EXPECT_EQ(root.Text(), QStringLiteral("ab"));
  EXPECT_EQ(doc.Xml(), QStringLiteral("<?xml version=\"1.0\"?>\n<r>ab</r>\n"));
}

TEST(XmlDom, AttributesXPathAndNamespaces) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QStringLiteral(
      "<r xmlns:p='urn:p'><i k='1'>x</i><i k='2'>y</i><p:j p:k='3'/></r>")));
  EXPECT_EQ(doc.SelectNodes(QStringLiteral("/r/i")).size(), 2u);
  EXPECT_EQ(doc.SelectSingleNode(QStringLiteral("/r/i[@k='2']")).Text(), QStringLiteral("y"));
  doc.SetSelectionNamespaces(QStringLiteral("xmlns:q='urn:p'"));
  const TDomNode j = doc.SelectSingleNode(QStringLiteral("//q:j"));
  ASSERT_FALSE(j.IsNull());
  EXPECT_EQ(j.NodeName(), QStringLiteral("p:j"));
  EXPECT_EQ(j.GetAttribute(QStringLiteral("p:k")), QStringLiteral("3"));
  EXPECT_FALSE(j.HasAttribute(QStringLiteral("k")));
  EXPECT_THROW(doc.SelectNodes(QStringLiteral("/r/[")), EDomError);
  TDomNode i = doc.DocumentElement().FirstChildElement(QStringLiteral("i"));
  i.SetAttribute(QStringLiteral("k"), QStringLiteral("a<&\""));
  EXPECT_EQ(i.Xml(), QStringLiteral("<i k=\"a&lt;&amp;&quot;\">x</i>"));
}

// Selections of one document share their XPath context: each still sees the namespaces set
// last, the tree loaded last, and the node it starts from, also a node of a former tree.
TEST(XmlDom, SelectionsFollowNamespacesReloadsAndTheirContextNode) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QStringLiteral("<r xmlns:p='urn:p'><i>1</i><i>2</i><p:j/></r>")));
  doc.SetSelectionNamespaces(QStringLiteral("xmlns:q='urn:p'"));
  EXPECT_EQ(doc.SelectNodes(QStringLiteral("//q:j")).size(), 1u);
  doc.SetSelectionNamespaces(QStringLiteral("xmlns:q='urn:other' xmlns:s='urn:p'"));
  EXPECT_TRUE(doc.SelectNodes(QStringLiteral("//q:j")).empty());
  EXPECT_EQ(doc.SelectNodes(QStringLiteral("//s:j")).size(), 1u);
  doc.SetSelectionNamespaces(QString());
  EXPECT_THROW(doc.SelectNodes(QStringLiteral("//s:j")), EDomError);

  const TDomNode first = doc.SelectSingleNode(QStringLiteral("/r/i[1]"));
  EXPECT_EQ(first.SelectSingleNode(QStringLiteral("following-sibling::i[1]")).Text(), QStringLiteral("2"));
  EXPECT_EQ(first.SelectNodes(QStringLiteral("..//i[position() = last()]")).front().Text(), QStringLiteral("2"));

  ASSERT_TRUE(doc.LoadXml(QStringLiteral("<r><i>3</i></r>")));
  EXPECT_EQ(doc.SelectNodes(QStringLiteral("//i")).size(), 1u);
  EXPECT_EQ(doc.SelectSingleNode(QStringLiteral("/r/i")).Text(), QStringLiteral("3"));
  EXPECT_EQ(first.SelectNodes(QStringLiteral("../i")).size(), 2u) << "the former tree's node selects in its own tree";
}

// "//name" from any node answers the first element of that name without a namespace in the
// whole tree of the node, in document order: the deepest-first walk must not change the answer.
TEST(XmlDom, FirstDescendantByNameIsTheFirstInDocumentOrder) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QStringLiteral(
      "<r xmlns:p='urn:p'><a><b><n>deep</n></b></a><n>second</n><p:n>prefixed</p:n>"
      "<d xmlns='urn:d'><m>defaulted</m></d><m>plain</m><!--c--><?pi x?></r>")));
  const TDomNode last = doc.SelectSingleNode(QStringLiteral("/r/m"));
  ASSERT_FALSE(last.IsNull());
  struct TCase {
    const char* XPath;
    const char* Text;  // null: no element
  };
  for (const TCase& c : {TCase{"//n", "deep"}, TCase{"//m", "plain"}, TCase{"//r", "deepsecondprefixeddefaultedplain"},
                         TCase{"//x", nullptr}, TCase{"//p:n", nullptr}}) {
    SCOPED_TRACE(c.XPath);
    const QString xpath = QString::fromLatin1(c.XPath);
    if (xpath.contains(u':')) {
      EXPECT_THROW(last.SelectSingleNode(xpath), EDomError) << "a prefix without a selection namespace";
      continue;
    }
    for (const TDomNode& from : {doc.AsNode(), last}) {
      const TDomNode found = from.SelectSingleNode(xpath);
      EXPECT_EQ(found.IsNull(), c.Text == nullptr);
      if (c.Text) {
        EXPECT_EQ(found.Text(), QString::fromLatin1(c.Text));
      }
      const std::vector<TDomNode> all = from.SelectNodes(xpath);
      EXPECT_EQ(all.empty() ? TDomNode() : all.front(), found);
    }
  }
  // A node taken out of the tree still selects in its document; a node of a former tree in that tree.
  TDomNode n = doc.SelectSingleNode(QStringLiteral("/r/n"));
  n.ParentNode().RemoveChild(n);
  EXPECT_EQ(n.SelectSingleNode(QStringLiteral("//n")).Text(), QStringLiteral("deep"));
  doc.SelectSingleNode(QStringLiteral("//b")).RemoveChild(doc.SelectSingleNode(QStringLiteral("//b/n")));
  EXPECT_TRUE(doc.SelectSingleNode(QStringLiteral("//n")).IsNull());
  doc.DocumentElement().AppendChild(doc.CreateElement(QStringLiteral("n"))).SetText(QStringLiteral("added"));
  EXPECT_EQ(doc.SelectSingleNode(QStringLiteral("//n")).Text(), QStringLiteral("added"));
  ASSERT_TRUE(doc.LoadXml(QStringLiteral("<r><m>new</m></r>")));
  EXPECT_EQ(doc.SelectSingleNode(QStringLiteral("//m")).Text(), QStringLiteral("new"));
  EXPECT_EQ(last.SelectSingleNode(QStringLiteral("//m")).Text(), QStringLiteral("plain"));
}

TEST(XmlDom, TextGivenAsCharactersIgnoresDeclaredEncodingAndSaveKeepsIt) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Größe</a>")));
  EXPECT_EQ(doc.DocumentElement().Text(), QStringLiteral("Größe"));
  const QString file = QDir(dovrin::test::NewTempFolder()).filePath(QStringLiteral("latin1.xml"));
  TDomDocument latin;
  ASSERT_TRUE(latin.LoadXmlBytes(QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Gr\xf6\xdf""e</a>")));
  latin.Save(file);
  TDomDocument again;
  ASSERT_TRUE(again.Load(file));
  EXPECT_EQ(again.DocumentElement().Text(), QStringLiteral("Größe"));
  EXPECT_EQ(again.Encoding().toUpper(), QStringLiteral("ISO-8859-1"));
}

// A document that cannot be saved names the file and the system's reason.
TEST(XmlDom, SaveThatFailsSaysWhichFileAndWhy) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QStringLiteral("<a/>")));
  const QString folder = dovrin::test::NewTempFolder();
  const struct {
    QString file;
    int error;
  } cases[] = {{folder + QStringLiteral("/no folder/out.xml"), ENOENT},
               // One byte longer than a folder takes.
               {folder + u'/' + QString(252, u'n') + QStringLiteral(".xml"), ENAMETOOLONG}};
  for (const auto& c : cases) {
    try {
      doc.Save(c.file);
      ADD_FAILURE() << "saved";
    } catch (const EDomError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Cannot write the file \"%1\": %2")
                                 .arg(c.file, QString::fromLocal8Bit(std::strerror(c.error))));
    }
  }
}

TEST(XmlDom, SchemaCacheValidates) {
  const QByteArray xsd =
      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
      "<xs:element name='r'><xs:complexType><xs:sequence>"
      "<xs:element name='n' type='xs:int'/>"
      "</xs:sequence></xs:complexType></xs:element></xs:schema>";
  TDomSchemaCache cache;
  cache.AddFromText(QString(), xsd);
  EXPECT_EQ(cache.Length(), 1);
  TDomDocument good;
  ASSERT_TRUE(good.LoadXml(QStringLiteral("<r><n>5</n></r>")));
  good.SetSchemas(cache);
  EXPECT_EQ(good.Validate().ErrorCode, 0);
  TDomDocument bad;
  ASSERT_TRUE(bad.LoadXml(QStringLiteral("<r><n>five</n></r>")));
  bad.SetSchemas(cache);
  const TDomParseError error = bad.Validate();
  EXPECT_NE(error.ErrorCode, 0);
  EXPECT_TRUE(error.Reason.contains(QStringLiteral("five")) || error.Reason.contains(QStringLiteral("int"))) << error.Reason.toStdString();
  EXPECT_THROW(cache.AddFromText(QString(), QByteArray("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:bogus/></xs:schema>")), EDomError);
}

TEST(XmlDom, SavedWithoutEmptyTagsInTheDeclaredEncodingAfterItsDocumentType) {
  TDomDocument doc;
  doc.SetEncoding(QStringLiteral("ISO-8859-1"));
  doc.SetDocumentType(QStringLiteral("r"), QString(), QStringLiteral("r.dtd"));
  TDomNode root = doc.CreateElement(QStringLiteral("r"));
  doc.SetDocumentElement(root);
  root.AppendChild(doc.CreateElement(QStringLiteral("empty")));
  TDomNode text = root.AppendChild(doc.CreateElement(QStringLiteral("t")));
  text.SetText(QStringLiteral("Ł&é"));
  EXPECT_EQ(doc.SaveToBytesWithoutEmptyTags(true),
            QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE r SYSTEM \"r.dtd\">\n<r>\n  <empty></empty>\n"
                       "  <t>&#321;&amp;\xE9</t>\n</r>\n"));
}

}  // namespace
