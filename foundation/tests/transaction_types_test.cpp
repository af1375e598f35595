#include "foundation/transaction_types.h"

#include "foundation/reporting_settings.h"
#include "foundation/tests/fake_settings_warehouse.h"

#include <gtest/gtest.h>

namespace {

struct ReadCase {
  const char* name;
  const char* text;
  int format;
  TTransactionType expected;
};

TEST(TransactionTypes, ReadsEveryFormat) {
  const ReadCase cases[] = {
      {"product_format", "ZARN3", 1, tt31},   {"product_nine", "zarn9", 1, ttOtherTransferWithoutOwnerChange},
      {"four_char_ug", "PCUG", 1, tt11},      {"four_char_rd", "TSRD", 1, tt21},
      {"two_char_single", "7", 1, tt70},      {"two_char_leading_zero", "07", 1, tt70},
      {"two_char_05", "05", 1, tt50},         {"two_char_1", "1", 1, tt10},
      {"two_char_bonus", "bo", 0, ttBonus},   {"two_char_99", "99", 0, tt99},
      {"unknown_prefix_in_given_format", "PXUG", 2, tt11},
  };
  for (const ReadCase& c : cases)
    EXPECT_EQ(StrToTransactionType(QString::fromLatin1(c.text), c.format, true), c.expected) << c.name;
}

TEST(TransactionTypes, RejectsBadCodesWithTheirText) {
  struct Bad { const char* text; int format; const char* message; } cases[] = {
      {"00", 1, "00"}, {"PXUG", 1, "PXUG"}, {"PCXX", 1, "XX"}, {"ZARN7", 1, "7"}, {"xyz", 5, "xyz"}};
  for (const Bad& c : cases) {
    try {
      StrToTransactionType(QString::fromLatin1(c.text), c.format, true);
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const EInvalidTransactionType& e) {
      EXPECT_EQ(e.Message(), QString::fromLatin1(c.message)) << c.text;
    }
  }
  // ZARN alone is read in the format of the argument: the product format needs an integer.
  EXPECT_THROW(StrToTransactionType(QStringLiteral("ZARN"), 0, true), EConvertError);
  for (const char* text : {"ZARNX", "ZARN1 ", "1.0"})
    EXPECT_THROW(StrToTransactionType(QString::fromLatin1(text), 0, true), EConvertError) << text;
}

TEST(TransactionTypes, CorrectionRemapFollowsTheSettings) {
  dovrin::test::InstallFakeSettingsWarehouse();
  TReportingSettings settings;
  SetGlobalReportingSettings(&settings);
  settings.SetReportingSetting(rsCorrectionTransactions, QStringLiteral("BO; CO"));
  settings.SetReportingSetting(rsHandleCorrectionsAsStandardTransactionOfType, QStringLiteral("11"));
  settings.SetReportingSetting(rsCorrectionTransactionTransformation, QString());
  EXPECT_TRUE(IsCorrectionTransactionType(ttCorrection));
  EXPECT_FALSE(IsCorrectionTransactionType(ttCorrectionAnnulation));
  EXPECT_EQ(StrToTransactionType(QStringLiteral("CO"), 1, false), tt11);
  EXPECT_EQ(StrToTransactionType(QStringLiteral("CO"), 1, true), ttCorrection);
  settings.SetReportingSetting(rsCorrectionTransactionTransformation, QStringLiteral("BO=;CO=21"));
  EXPECT_EQ(StrToTransactionType(QStringLiteral("CO"), 1, false), tt21);
  // A type outside the correction set is never remapped.
  EXPECT_EQ(StrToTransactionType(QStringLiteral("CA"), 1, false), ttCorrectionAnnulation);
  SetGlobalReportingSettings(nullptr);
  FreeGlobalWarehouseDataModule();
}

TEST(TransactionTypes, AllowedSiblingsAndNatureOfTransaction) {
  EXPECT_EQ(GetAllowedTransactionType(laBE, tt11), tt10);
  EXPECT_EQ(GetAllowedTransactionType(laDK, tt10), tt11);
  EXPECT_EQ(GetAllowedTransactionType(laBE, tt12), tt12);
  EXPECT_EQ(GetAllowedTransactionType(laDE, ttBonus), ttBonus);
  EXPECT_FALSE(IsTransactionTypeAllowed(laDE, ttBonus));
  EXPECT_FALSE(IsTransactionTypeAllowed(lrESGC, tt11));
  EXPECT_EQ(GetNatureOfTransactionA(tt11, laBE), QStringLiteral("1"));
  EXPECT_EQ(GetNatureOfTransactionA(ttBonus, laPL), QStringLiteral("11"));
  EXPECT_EQ(GetNatureOfTransactionA(tt99, laGB), QStringLiteral("90"));
  EXPECT_EQ(GetNatureOfTransactionA(tt21, laDE), QStringLiteral("21"));
}

TEST(TransactionTypes, WritesTheCodesOfEachKind) {
  struct Case { TTransactionType type; int kind; TIntrastatReportType report; const char* code; } cases[] = {
      {tt11, 0, it_Sales, "ZARN1"},    {tt41, 0, it_Sales, ""},        {ttCorrection, 1, it_Sales, "CO"},
      {ttOtherTransferWithoutOwnerChange, 1, it_Sales, "90"},          {tt34, 1, it_Sales, "34"},
      {tt41, 2, it_Sales, "10431"},    {tt12, 2, it_Purchase, "43000"}, {tt12, 2, it_Sales, "10000"},
      {tt31, 3, it_Sales, "30"},       {tt12, 3, it_Sales, "00"},       {tt31, 4, it_Sales, "34"},
      {tt90, 4, it_Sales, "91"},       {ttBonus, 5, it_Sales, "BO"},    {tt99, 5, it_Sales, ""},
      {tt11, 9, it_Sales, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(TransactionTypeToCode(c.type, c.kind, c.report), QString::fromLatin1(c.code))
        << c.type << " kind " << c.kind;
  EXPECT_THROW(TransactionTypeToCode(tt12, 4, it_Sales), Exception);
}

TEST(TransactionTypes, OtherCodes) {
  EXPECT_THROW(DigitToModeOfTransport(6), Exception);
  EXPECT_EQ(ModeOfTransportToCode(mtOwnMeans, laNL), QStringLiteral("3"));
  EXPECT_EQ(ModeOfTransportToCode(mtOwnMeans, laBE), QStringLiteral("9"));
  EXPECT_EQ(ModeOfTransportToCodeNLFR(mtOwnMeans, laNL), QStringLiteral("9"));
  EXPECT_EQ(ModeOfTransportToCodeNLFR(mtOwnMeans, laDE), QString());
  EXPECT_EQ(ModeOfTransportToDigit(mtOwnMeans, laBE), QString());
  EXPECT_EQ(GetTermsOfDeliveryCode(itDAP, laCZ, EncodeDate(2008, 12, 31)), QStringLiteral("DAP"));
  EXPECT_EQ(GetTermsOfDeliveryCode(itDAP, laCZ, EncodeDate(2009, 1, 1)), QStringLiteral("M"));
  EXPECT_EQ(StrToIncoterm(QStringLiteral("fob")), itFOB);
  EXPECT_THROW(StrToIncoterm(QStringLiteral(" FOB")), EConversionException);
  EXPECT_EQ(StrToIntrastatReportType(QStringLiteral("D")), it_Sales);
  EXPECT_THROW(StrToIntrastatReportType(QStringLiteral("d")), EConversionException);
  EXPECT_THROW(StrToLedgerReportType(QString()), EConversionException);
  EXPECT_THROW(StrToModeOfTransport(QStringLiteral("x")), EConversionException);
  EXPECT_EQ(GetNatureOfTransactionB(tt11, itFOB, laIT), QStringLiteral("F"));
  EXPECT_EQ(GetNatureOfTransactionB(tt11, itXXX, laIT), QString());
  EXPECT_EQ(GetIntrastatProcedureCode(tt50, it_Purchase, laAT), QStringLiteral("61215"));
  EXPECT_EQ(RemovePeriodicitySuffix(QStringLiteral("Box 01 (q)")), QStringLiteral("Box01"));
}

}  // namespace
