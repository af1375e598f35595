// A read that runs out of memory is refused with a reason naming the cause, in libxml2's words
// ("Memory allocation failed : ..."), and never ends the program: the file reader on a regular
// file, a pipe and a device, and every route of the DOM at every room between too little and
// enough. Each read runs in a child process whose address space is bounded to what it has mapped
// and a room; the files are sparse and the pipes fed by a writer, so that the disk holds nothing.

#include <gtest/gtest.h>
#include <libxml/xmlerror.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "tests/support/address_limit.h"
#include "tests/support/test_environment.h"

namespace {

constexpr long long kMiB = 1 << 20;
const QString kReadingTheFile = QStringLiteral("Memory allocation failed : reading the file");

// What one load in the child gave: "loaded <length>" or "refused <code> <reason>".
std::string Outcome(const TDomDocument& doc, bool loaded, long long length = 0) {
  if (loaded) return "loaded " + std::to_string(length);
  return "refused " + std::to_string(doc.ParseError().ErrorCode) + " " + doc.ParseError().Reason.toStdString();
}

std::string Refused(const QString& reason) { return "refused " + std::to_string(XML_ERR_NO_MEMORY) + " " + reason.toStdString(); }

// A writer process at the pipe that writes head, then `total` bytes in all (of head and filler),
// or without end where total is negative. It is at the pipe before the reader opens it (a FIFO
// without a writer reads as empty): the pipe is opened for writing here, with a reader of this
// process's own (the keeper) so that the open does not wait for the reader under test. It ends
// when it has written them, or once the readers have gone (SIGPIPE).
struct TFeed {
  pid_t writer = 0;
  int keeper = -1;
};

TFeed FeedPipe(const QString& path, const QByteArray& head, const QByteArray& filler, long long total) {
  const QByteArray name = QFile::encodeName(path);
  TFeed feed;
  feed.keeper = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
  if (feed.keeper < 0 || fd < 0) {
    ADD_FAILURE() << "the pipe cannot be opened: " << std::strerror(errno);
    return feed;
  }
  feed.writer = fork();
  if (feed.writer != 0) {
    ::close(fd);
    return feed;
  }
  ::close(feed.keeper);
  signal(SIGPIPE, SIG_DFL);
  long long left = total;
  const auto put = [&](const char* data, long long size) {
    while (size > 0) {
      const ssize_t n = ::write(fd, data, static_cast<std::size_t>(size));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) _exit(3);
      data += n;
      size -= n;
    }
  };
  put(head.constData(), head.size());
  left -= head.size();
  while (total < 0 || left > 0) {
    const long long piece = total < 0 ? filler.size() : std::min<long long>(left, filler.size());
    put(filler.constData(), piece);
    left -= piece;
  }
  ::close(fd);
  _exit(0);
}

// The writer gone: ended by itself, or once the keeper has let go of the pipe (or killed where it
// still waits).
void Reap(TFeed& feed) {
  if (feed.keeper >= 0) ::close(feed.keeper);
  feed.keeper = -1;
  if (feed.writer <= 0) return;
  int status = 0;
  if (waitpid(feed.writer, &status, WNOHANG) == 0) {
    kill(feed.writer, SIGKILL);
    waitpid(feed.writer, &status, 0);
  }
}

QString NewPipe(const QString& name) {
  const QString path = QDir(dovrin::test::NewTempFolder()).filePath(name);
  return mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

QString SparseFile(long long size) {
  const QString path = QDir(dovrin::test::NewTempFolder()).filePath(QStringLiteral("sparse.xml"));
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.resize(size) ? path : QString();
}

// A read that cannot have what it needs is refused by the reader, whatever it reads: a regular
// file larger than the room (by both file routes), a pipe carrying as many bytes, an endless pipe
// and an endless device.
TEST(XmlOutOfMemory, AReadLargerThanTheRoomIsRefusedByTheReader) {
  constexpr long long kSize = 512 * kMiB;
  constexpr long long kRoom = 256 * kMiB;
  const QString file = SparseFile(kSize);
  ASSERT_FALSE(file.isEmpty());
  const auto load = [](const QString& path, bool withText) {
    return [path, withText] {
      TDomDocument doc;
      QString text;
      const bool loaded = withText ? doc.Load(path, text) : doc.Load(path);
      return Outcome(doc, loaded, text.size());
    };
  };
  struct TCase {
    const char* name;
    QString path;
    long long fed;  // the bytes a writer feeds the pipe (negative: without end); 0: no writer
    bool withText;
  };
  const std::vector<TCase> cases = {
      {"a regular file", file, 0, false},
      {"a regular file with its text", file, 0, true},
      {"a pipe carrying as many bytes", NewPipe(QStringLiteral("carrying")), kSize, false},
      {"an endless pipe", NewPipe(QStringLiteral("endless")), -1, true},
      {"/dev/zero", QStringLiteral("/dev/zero"), 0, false},
  };
  for (const TCase& c : cases) {
    ASSERT_FALSE(c.path.isEmpty()) << c.name;
    TFeed writer = c.fed != 0 ? FeedPipe(c.path, QByteArray("<r>"), QByteArray(64 * 1024, 'x'), c.fed) : TFeed();
    const dovrin::test::TChildOutcome outcome = dovrin::test::RunWithRoomToGrow(kRoom, load(c.path, c.withText));
    Reap(writer);
    EXPECT_TRUE(outcome.Ended) << c.name << ": " << outcome.HowItEnded;
    EXPECT_EQ(outcome.Text, Refused(kReadingTheFile)) << c.name;
  }
  QFile::remove(file);
}

// The reader holds no more than what it has read and one piece: a regular file, and a pipe
// carrying as many bytes, read with room for their size and a few pieces more, are read whole
// (the parse may run out of room after them, and is refused then with its own reason).
TEST(XmlOutOfMemory, TheReaderTakesWhatItReadsAndOnePiece) {
  constexpr long long kSize = 512 * kMiB;
  constexpr long long kRoom = kSize + 24 * kMiB;
  const QString file = SparseFile(kSize);
  ASSERT_FALSE(file.isEmpty());
  for (const bool pipe : {false, true}) {
    const QString path = pipe ? NewPipe(QStringLiteral("pipe")) : file;
    ASSERT_FALSE(path.isEmpty());
    TFeed writer = pipe ? FeedPipe(path, QByteArray(), QByteArray(64 * 1024, '\0'), kSize) : TFeed();
    const dovrin::test::TChildOutcome outcome = dovrin::test::RunWithRoomToGrow(kRoom, [&path] {
      TDomDocument doc;
      return Outcome(doc, doc.Load(path));
    });
    Reap(writer);
    const char* name = pipe ? "a pipe" : "a regular file";
    EXPECT_TRUE(outcome.Ended) << name << ": " << outcome.HowItEnded;
    EXPECT_EQ(outcome.Text.rfind("refused ", 0), 0u) << name << ": " << outcome.Text;
    EXPECT_NE(outcome.Text, Refused(kReadingTheFile)) << name;
  }
  QFile::remove(file);
}

// A well-formed document of 48 MiB, at every room from a quarter of its size to many times it, on
// every route (the file with and without its text, the bytes, the characters as a text): each
// read is the document loaded whole or refused for memory with the reason, never a crash; with
// room enough every route loads it. Where it runs out shows on which the reason names (the file,
// the parse, the characters).
TEST(XmlOutOfMemory, EveryRouteAtEveryRoomLoadsOrRefusesForMemory) {
  const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n";
  const QByteArray line = "<l a=\"1\">" + QByteArray(4000, 'x') + "</l>\n";
  constexpr long long kLines = 48 * kMiB / 4016;
  QByteArray document = head;
  document.reserve(head.size() + kLines * line.size() + 5);
  for (long long i = 0; i < kLines; ++i) document += line;
  document += "</r>\n";
  const QString characters = QString::fromUtf8(document);
  const long long size = document.size();
  const std::string whole = "loaded " + std::to_string(size);

  const std::vector<double> rooms = {0.25, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 24};
  enum TRoute { FromPipe, FromPipeWithText, FromBytes, FromText };
  const char* names[] = {"the file", "the file with its text", "the bytes", "the characters as a text"};
  for (const TRoute route : {FromPipe, FromPipeWithText, FromBytes, FromText}) {
    std::vector<std::string> reasons;
    for (const double room : rooms) {
      const QString pipe = route <= FromPipeWithText ? NewPipe(QStringLiteral("document")) : QString();
      TFeed writer = pipe.isEmpty() ? TFeed() : FeedPipe(pipe, document, QByteArray(), size);
      const auto outcome = dovrin::test::RunWithRoomToGrow(static_cast<long long>(room * size), [&] {
        TDomDocument doc;
        QString text;
        switch (route) {
          case FromPipe: return Outcome(doc, doc.Load(pipe), size);
          case FromPipeWithText: {
            const bool loaded = doc.Load(pipe, text);
            return Outcome(doc, loaded, text.size());
          }
          case FromBytes: return Outcome(doc, doc.LoadXmlBytes(document), size);
          default: return Outcome(doc, doc.LoadXml(characters), size);
        }
      });
      Reap(writer);
      const std::string name = std::string(names[route]) + " with room for " + std::to_string(room) + " times it";
      EXPECT_TRUE(outcome.Ended) << name << ": " << outcome.HowItEnded;
      const std::string refusal = "refused " + std::to_string(XML_ERR_NO_MEMORY) + " Memory allocation failed : ";
      if (outcome.Text != whole) {
        EXPECT_EQ(outcome.Text.rfind(refusal, 0), 0u) << name << ": " << outcome.Text.substr(0, 300);
        reasons.push_back(outcome.Text);
      }
      if (room == rooms.back()) {
        EXPECT_EQ(outcome.Text, whole) << name << ": " << outcome.Text.substr(0, 300);
      }
    }
    EXPECT_FALSE(reasons.empty()) << names[route] << ": the least room was enough";
  }
}

// The characters of a text, read in UTF-8, are decoded by the parser as one piece, with room for
// what libxml2 2.9.14 holds to decode them or a little less: its copy of the bytes, which takes up
// to twice them (this document is just over what a copy of half of it holds), and the decoded
// document, twice the bytes, beside the text's bytes in UTF-8 (their conversion keeps room for
// three bytes a character). Between six and seven times the bytes the parse once began and
// libxml2 read a null buffer; now the parse is refused for memory there, never a crash.
TEST(XmlOutOfMemory, ATextWithJustTooLittleRoomToDecodeIsRefused) {
  constexpr long long kSize = 8193LL * 2048 + 64 * 1024;
  QByteArray bytes = "<r>\n";
  const QByteArray line = "<l a=\"1\">" + QByteArray(2000, 'x') + "</l>\n";
  while (bytes.size() + line.size() + 5 <= kSize) bytes += line;
  bytes += QByteArray(kSize - 5 - bytes.size(), ' ') + "</r>\n";
  const QString characters = QString::fromUtf8(bytes);
  const std::string refusal = "refused " + std::to_string(XML_ERR_NO_MEMORY) + " Memory allocation failed : ";
  for (const double room : {6.2, 6.5, 6.8}) {
    const auto outcome = dovrin::test::RunWithRoomToGrow(static_cast<long long>(room * kSize), [&] {
      TDomDocument doc;
      return Outcome(doc, doc.LoadXml(characters), kSize);
    });
    const std::string name = "with room for " + std::to_string(room) + " times the bytes";
    EXPECT_TRUE(outcome.Ended) << name << ": " << outcome.HowItEnded;
    if (outcome.Text != "loaded " + std::to_string(kSize)) {
      EXPECT_EQ(outcome.Text.rfind(refusal, 0), 0u) << name << ": " << outcome.Text.substr(0, 300);
    }
  }
}

// A loaded document written where the room runs out: every writing is refused for want of memory,
// in the words of every such refusal, rather than give a text or bytes that lack what found no room.
TEST(XmlOutOfMemory, AWritingThatFindsNoRoomRaisesRatherThanGivingLess) {
  QByteArray bytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r>\n";
  const QByteArray line = "<l a=\"1\">" + QByteArray(4000, 'x') + "\xE4</l>\n";
  while (bytes.size() < 16 * kMiB) bytes += line;
  bytes += "</r>\n";
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXmlBytes(bytes)) << doc.ParseError().Reason.toStdString();
  const auto outcome = [](const auto& write) {
    try {
      return "wrote " + std::to_string(write());
    } catch (const Exception& e) {
      return std::string(e.ResourceFailure() ? "refused: " : "failed: ") + e.Message().toStdString();
    }
  };
  struct TCase {
    const char* name;
    std::function<std::string()> write;
  };
  const std::vector<TCase> cases = {
      {"Xml", [&] { return outcome([&] { return doc.Xml().size(); }); }},
      {"SaveToBytes", [&] { return outcome([&] { return doc.SaveToBytes().size(); }); }},
      {"SaveToBytesWithoutEmptyTags", [&] { return outcome([&] { return doc.SaveToBytesWithoutEmptyTags(true).size(); }); }},
  };
  for (const TCase& c : cases) {
    for (const long long room : {4 * kMiB, 12 * kMiB}) {
      const auto result = dovrin::test::RunWithRoomToGrow(room, c.write);
      EXPECT_TRUE(result.Ended) << c.name << ": " << result.HowItEnded;
      EXPECT_EQ(result.Text, "refused: Memory allocation failed : writing the document's text")
          << c.name << " with room for " << room / kMiB << " MiB";
    }
  }
}

}  // namespace
