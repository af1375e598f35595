#include "foundation/translation_file.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

QString WriteFile(const QString& folder, const QByteArray& content, const QString& name = "TaalStr.Txt") {
  const QString path = folder + u'/' + name;
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
  return path;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

const QByteArray kTwelve = "nl\tfr\ten\tes\tde\tpt\tit\tgr\tda\tfi\tse\tlast";

TEST(TranslationFileTest, ReadsCompleteRecordsWithBarOrTab) {
  const QString folder = dovrin::test::NewTempFolder();
  const QString path = WriteFile(folder, "Form1|Label1\tCaption\t" + kTwelve + "\r\nForm1\tLabel2\tHint\t" + kTwelve + "\r");
  TTranslationTextFile file(path);
  file.Reset();
  for (const char* component : {"Label1", "Label2"}) {
    bool complete = false;
    auto record = ReadTranslationRecord(file, complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(record->NaamForm, "Form1");
    EXPECT_EQ(record->NaamComponent, component);
    EXPECT_EQ(record->Vertaling(1), "nl");
    EXPECT_EQ(record->Vertaling(3), "en");
    EXPECT_EQ(record->Vertaling(12), "last");
  }
  EXPECT_TRUE(file.Eof());
}

TEST(TranslationFileTest, QuoteAndStarRules) {
  const QString folder = dovrin::test::NewTempFolder();
  const QString path = WriteFile(
      folder, "F|C\tCaption\t\"say \"\"hi\"\"\"\t*\ta\"\"\"\"b\t4\t5\t6\t7\t8\t9\t10\t11\t\"q \"\"x\"\"\"\r");
  TTranslationTextFile file(path);
  file.Reset();
  bool complete = false;
  auto record = ReadTranslationRecord(file, complete);
  ASSERT_TRUE(complete);
  EXPECT_EQ(record->Vertaling(1), "say \"hi\"");
  EXPECT_TRUE(record->Vertaling(2).isEmpty());
  EXPECT_EQ(record->Vertaling(3), "a\"b");
  EXPECT_EQ(record->Vertaling(12), "\"q \"\"x\"\"\"");
}

TEST(TranslationFileTest, IncompleteLines) {
  const QString folder = dovrin::test::NewTempFolder();
  const QString path = WriteFile(folder, "\r\njust a line of text\r\nF|C\tCaption\tone\ttwo\r\n");
  TTranslationTextFile file(path);
  file.Reset();
  bool complete = true;
  auto blank = ReadTranslationRecord(file, complete);
  EXPECT_FALSE(complete);
  EXPECT_TRUE(blank->NaamForm.isEmpty());
  auto text = ReadTranslationRecord(file, complete);
  EXPECT_FALSE(complete);
  EXPECT_EQ(text->NaamForm, "just a line of text");
  auto partial = ReadTranslationRecord(file, complete);
  EXPECT_FALSE(complete);
  EXPECT_EQ(partial->NaamComponent, "C");
  EXPECT_EQ(partial->Vertaling(2), "two");
  EXPECT_TRUE(partial->Vertaling(3).isEmpty());
  EXPECT_TRUE(file.Eof());
}

TEST(TranslationFileTest, WritesFullAndSparseForms) {
  const QString folder = dovrin::test::NewTempFolder();
  TTranslationTextFile file(folder + "/out.txt");
  file.Rewrite();
  TVertaling record;
  record.NaamForm = "Form1";
  record.NaamComponent = "Btn";
  record.TypeVertaling = "Caption";
  record.SetVertaling(1, "Opslaan");
  record.SetVertaling(3, "Save");
  WriteTranslationRecord(file, record, true);
  WriteTranslationRecord(file, TVertaling(), false);
  WriteTranslationRecord(file, record, false);
  file.Close();
  EXPECT_EQ(ReadAll(folder + "/out.txt"),
            "Form1|Btn\tCaption\tOpslaan\t*\tSave\t*\t*\t*\t*\t*\t*\t*\t*\t*\r"
            "\t\r"
            "Form1\tBtn\tCaption\tOpslaan\tSave\t\r");

  file.Reset();
  bool complete = false;
  auto back = ReadTranslationRecord(file, complete);
  EXPECT_TRUE(complete);
  EXPECT_EQ(back->Vertalingen, record.Vertalingen);
}

TEST(TranslationFileTest, FindFormBlock) {
  const QString folder = dovrin::test::NewTempFolder();
  const QString path = WriteFile(folder,
                                 "A|\t\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\r\n"
                                 "A|x\tCaption\t" + kTwelve + "\r\n"
                                 "B|\t\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\r\n"
                                 "B|y\tCaption\t" + kTwelve + "\r\n");
  TTranslationTextFile file(path);
  EXPECT_TRUE(FindFormBlock(file, 3, "B"));
  EXPECT_EQ(ReadTranslationRecordPlain(file)->NaamComponent, "y");
  // A line number that points at another form's record falls back to the scan.
  EXPECT_TRUE(FindFormBlock(file, 1, "B"));
  EXPECT_EQ(ReadTranslationRecordPlain(file)->NaamComponent, "y");
  EXPECT_FALSE(FindFormBlock(file, -1, "C"));
}

TEST(TranslationFileTest, CopyWithoutOneForm) {
  const QString folder = dovrin::test::NewTempFolder();
  const QByteArray headerA = "A|\t\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\r";
  const QByteArray lineA = "A|x\tCaption\tnl\t*\ten\t*\t*\t*\t*\t*\t*\t*\t*\t*\r";
  const QByteArray lineB = "B|y\tCaption\tnl\t*\ten\t*\t*\t*\t*\t*\t*\t*\t*\t*\r";
  const QString path = WriteFile(folder, headerA + "\n" + lineA + "\n\r\n" +
                                             "B|\t\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\r\n" + lineB + "\n" + lineA);
  TVertalingList list;
  CopyTranslationFileExceptForm(path, list, "B");
  EXPECT_EQ(ReadAll(folder + "/TaalStr.TMP"), headerA + lineA + "\t\r" + lineA);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Item(0)->NaamComponent, "y");

  TVertalingList none;
  CopyTranslationFileExceptForm(folder + "/missing.txt", none, "B");
  EXPECT_EQ(none.Count(), 0);
}

TEST(TranslationFileTest, OwningListRemovesByItem) {
  TVertalingList list;
  for (int i = 0; i < 3; ++i) {
    auto record = std::make_unique<TVertaling>();
    record->NaamComponent = QString::number(i);
    list.Add(std::move(record));
  }
  EXPECT_EQ(list.RemoveItem(list.Item(1)), 1);
  EXPECT_EQ(list.Item(1)->NaamComponent, "2");
  TVertaling stranger;
  EXPECT_EQ(list.RemoveItem(&stranger), -1);
  list.RemoveAllItems();
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
