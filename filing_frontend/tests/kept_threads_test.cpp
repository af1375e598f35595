// The threads a run keeps: those of Qt's pool are made at once and kept, so that Qt's drawing
// never has to make one; one that cannot be made is named, and nothing waits for it.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QThreadPool>

#include <cerrno>
#include <cstring>
#include <string>

#include "filing_frontend/kept_threads.h"
#include "tests/support/address_limit.h"

namespace {

qsizetype ThreadsOfThisProcess() {
  return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// Work that Qt's drawing splits over the threads of its pool and waits for: wide fills, a smooth
// scaling and conversions of a large picture.
void DrawLargePictures() {
  QImage picture(2400, 1800, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 2400, 1800);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, QColor(255, 255, 255, 90));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QPen(Qt::black, 9));
    for (int y = 0; y < 1800; y += 40) painter.drawLine(0, y, 2400, 1800 - y);
  }
  const QImage scaled = picture.scaled(3000, 2200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage converted = scaled.convertToFormat(QImage::Format_RGB888).convertToFormat(QImage::Format_RGBA64);
  ASSERT_FALSE(converted.isNull());
}

TEST(KeptThreads, QtsDrawingMakesNoThreadOnceThePoolsThreadsAreKept) {
  QThreadPool& pool = *QThreadPool::globalInstance();
  ASSERT_EQ(KeepPoolThreads(pool), QString());
  const qsizetype kept = ThreadsOfThisProcess();
  EXPECT_GE(kept, pool.maxThreadCount());
  for (int round = 0; round < 3; ++round) ASSERT_NO_FATAL_FAILURE(DrawLargePictures());
  EXPECT_EQ(ThreadsOfThisProcess(), kept);
}

// With room for a few stacks only, the pool's making stops at the first thread that cannot be made,
// with the system's reason, and returns: it waits for no thread.
TEST(KeptThreads, AThreadThatFindsNoRoomIsNamedAndNotWaitedFor) {
  const dovrin::test::TChildOutcome outcome = dovrin::test::RunWithRoomToGrow(6 * kDrawingThreadStack, [] {
    // Left to the end of the child: a pool that holds a piece no thread runs waits for it as it goes.
    auto* pool = new QThreadPool;
    pool->setMaxThreadCount(64);
    return KeepPoolThreads(*pool).toStdString();
  });
  ASSERT_TRUE(outcome.Ended) << outcome.HowItEnded;
  EXPECT_EQ(outcome.Text, std::strerror(EAGAIN));
}

}  // namespace
