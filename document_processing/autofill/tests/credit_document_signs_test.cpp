// Credit documents turned negative, the amounts of one line negated, and the sign check of
// statistical details.

#include "document_processing/autofill/credit_document_signs.h"

#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"

#include <gtest/gtest.h>

namespace {

// Tests ReverseSignsOfCreditDocument, NegateLineAmounts and CheckDetailSigns on documents written
// as XML text. For the first two, the tests read amounts back as text, so that the form tells what
// happened: a rewritten amount has six decimals, while an untouched one keeps its original
// spelling. This helper asks the document for its interface at each call and searches the whole
// tree behind it, so it sees the content bound at that moment, also after the document was bound
// again. CheckDetailSigns is judged by its result code alone.
QStringList Texts(const TReportingDocument& document, const char* xpath) {
  QStringList texts;
  for (const TDomNode& node : document.GetInterface()->DOMNode().OwnerDocument().SelectNodes(QLatin1String(xpath)))
    texts << node.Text();
  return texts;
}

// A null type leaves the DocumentType element out altogether, which is how the document without a
// type is made; any other string is written as the element's text.
QString Document(const QString& type) {
  return QStringLiteral(
             "<ReportingDocument><InvoiceProperties>%1<InvoiceValues><TotalValueExclVAT>100</TotalValueExclVAT>"
             "<TotalValueVAT>21</TotalValueVAT><TotalValue>121</TotalValue></InvoiceValues>"
             "<InvoiceLines><ValueExclVAT>100</ValueExclVAT><ValueVAT>21</ValueVAT><ValueVAT>0</ValueVAT>"
             "<IntrastatData><Quantity1>5</Quantity1><Quantity2>2</Quantity2><DetailValues><CommercialValue>100"
             "</CommercialValue><StatisticalValue>110</StatisticalValue></DetailValues></IntrastatData></InvoiceLines>"
             "</InvoiceProperties></ReportingDocument>")
      .arg(type.isNull() ? QString() : QStringLiteral("<DocumentType>%1</DocumentType>").arg(type));
}

TEST(CreditDocumentSigns, ACreditDocumentIsBoundAgainWithItsAmountsNegated) {
  TReportingDocument document;
  document.LoadFromXMLString(Document("3"));
  EXPECT_EQ(ReverseSignsOfCreditDocument(document), 1);
  EXPECT_EQ(Texts(document, "//TotalValueExclVAT"), QStringList{"-100.000000"});
  EXPECT_EQ(Texts(document, "//TotalValue"), QStringList{"-121.000000"});
  // The VAT total of the header is the exception: it keeps both its sign and its spelling, while
  // the two other totals are negated.
  EXPECT_EQ(Texts(document, "//TotalValueVAT"), QStringList{"21"});
  EXPECT_EQ(Texts(document, "//InvoiceLines/ValueExclVAT"), QStringList{"-100.000000"});
  // A zero amount is rewritten as well, but must come out without a minus sign.
  EXPECT_EQ(Texts(document, "//InvoiceLines/ValueVAT"), (QStringList{"-21.000000", "0.000000"}));
  EXPECT_EQ(Texts(document, "//IntrastatData/Quantity1 | //IntrastatData/Quantity2"),
            (QStringList{"-5.000000", "-2.000000"}));
  EXPECT_EQ(Texts(document, "//DetailValues/*"), (QStringList{"-100.000000", "-110.000000"}));
}

TEST(CreditDocumentSigns, OtherDocumentsAreLeftAsTheyWere) {
  for (const QString& type : {QStringLiteral("0"), QStringLiteral("1"), QString()}) {
    TReportingDocument document;
    document.LoadFromXMLString(Document(type));
    // Kept to show that a document which is no credit is not even bound again: the interface
    // afterwards is the same one.
    const auto before = document.GetInterface();
    EXPECT_EQ(ReverseSignsOfCreditDocument(document), 1);
    EXPECT_EQ(document.GetInterface(), before);
    EXPECT_EQ(Texts(document, "//TotalValue"), QStringList{"121"});
  }
  TReportingDocument broken;
  // A type that is not a number raises an exception rather than passing for an ordinary document.
  broken.LoadFromXMLString(Document("credit"));
  EXPECT_THROW(ReverseSignsOfCreditDocument(broken), Exception);
}

// The type is the first DocumentType the selection "./ReportingDocument/InvoiceProperties/
// DocumentType" gives, names without namespace: the selection itself tells what each document
// must give.
TEST(CreditDocumentSigns, TheTypeIsReadWhereTheSelectionFindsIt) {
  const QString values = QStringLiteral("<InvoiceValues><TotalValue>121</TotalValue></InvoiceValues>");
  // Among the texts are blanks around the number, namespaces on the root or on the type itself,
  // and two InvoiceProperties, where the 0 of the first counts and the 2 of the second does not.
  const QStringList texts = {
      QStringLiteral("<ReportingDocument><InvoiceProperties><DocumentType> 2 </DocumentType>%1</InvoiceProperties>"
                     "</ReportingDocument>"),
      QStringLiteral("<ReportingDocument xmlns=\"urn:d\"><InvoiceProperties><DocumentType>3</DocumentType>%1"
                     "</InvoiceProperties></ReportingDocument>"),
      QStringLiteral("<ReportingDocument xmlns:p=\"urn:p\"><InvoiceProperties><p:DocumentType>0</p:DocumentType>"
                     "<DocumentType>3</DocumentType>%1</InvoiceProperties></ReportingDocument>"),
      QStringLiteral("<ReportingDocument><InvoiceProperties><DocumentType>0</DocumentType>%1</InvoiceProperties>"
                     "<InvoiceProperties><DocumentType>2</DocumentType></InvoiceProperties></ReportingDocument>"),
      QStringLiteral("<ReportingDocument><InvoiceProperties><DocumentType xmlns=\"urn:d\">2</DocumentType>"
                     "<DocumentType>0</DocumentType>%1</InvoiceProperties></ReportingDocument>"),
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    // The expected type comes from a separate parse of the same text, so the function under test
    // has no part in its own expectation.
    TDomDocument oracle;
    ASSERT_TRUE(oracle.LoadXml(text.arg(values)));
    const TDomNode type = oracle.SelectSingleNode(QStringLiteral("./ReportingDocument/InvoiceProperties/DocumentType"));
    bool number = false;
    // Trimmed first, so " 2 " counts as 2. A missing node gives an empty text, which toInt
    // refuses, and number becomes false.
    const int expected = (type.IsNull() ? QString() : type.Text()).trimmed().toInt(&number);
    TReportingDocument document;
    document.LoadFromXMLString(text.arg(values));
    if (!number) {
      EXPECT_THROW(ReverseSignsOfCreditDocument(document), EConvertError);
      continue;
    }
    EXPECT_EQ(ReverseSignsOfCreditDocument(document), 1);
    const bool credit = expected == 2 || expected == 3;
    // TotalValue is the only amount in these documents, so finding -121.000000 in the written XML
    // is enough to tell that the signs were turned. Types 2 and 3 are the credits.
    EXPECT_EQ(document.GetInterface()->OwnerDocument()->XML().contains(QLatin1String("-121.000000")), credit);
  }
}

TEST(CreditDocumentSigns, NegatingALineLeavesItsQuantitiesUnlessAsked) {
  for (const bool quantities : {false, true}) {
    TDomDocument dom;
    ASSERT_TRUE(dom.LoadXml(QStringLiteral(
        "<InvoiceLines><ValueExclVAT>100</ValueExclVAT><ValueExclVAT>-50</ValueExclVAT><VATReversed>4</VATReversed>"
        "<LineAmount>7</LineAmount><IntrastatData><Quantity1>5</Quantity1><DetailValues><CommercialValue>10"
        "</CommercialValue><StatisticalValue>11</StatisticalValue></DetailValues></IntrastatData></InvoiceLines>")));
    // The flag decides on the quantities only; the commercial and statistical values are negated
    // either way.
    NegateLineAmounts(dom.DocumentElement(), quantities);
    QStringList texts;
    // The texts are gathered in the order of these paths, not in document order, and the expected
    // list follows it.
    for (const char* path : {"//ValueExclVAT", "//VATReversed", "//LineAmount", "//Quantity1", "//CommercialValue",
                             "//StatisticalValue"})
      for (const TDomNode& node : dom.SelectNodes(QLatin1String(path))) texts << node.Text();
    // Negating flips the sign instead of forcing a minus, so -50 becomes 50. LineAmount is not
    // among the negated amounts and stays 7.
    EXPECT_EQ(texts, (QStringList{"-100.000000", "50.000000", "-4.000000", "7", quantities ? "-5.000000" : "5",
                                  "-10.000000", "-11.000000"}));
  }
}

TEST(CreditDocumentSigns, ADetailMixesSignsOnlyInItsNonZeroAmounts) {
  struct Case {
    const char* name;
    const char* q1;
    const char* q2;
    const char* values;  // CommercialValue/StatisticalValue pairs, in detail-values elements
    // Result by kind of conflict: -1 for quantities of both signs, -2 for values of both signs, -3
    // for quantities against values, 0 for none. In the first case the 0 is ignored, 5 is positive
    // and -10 and -20 are negative, which gives -3.
    int expected;
  };
  const Case cases[] = {
      {"zero quantity, negative values", "0", "5", "-10/-20", -3},
      {"quantities of both signs", "5", "-5", "10/20", -1},
      {"values of both signs", "5", "3", "10/-3", -2},
      {"values over two sets", "5", "3", "10/0,-1/0", -2},
      {"all zero", "0", "0", "0/0", 0},
      {"all negative", "-1", "-2", "-3/-4", 0},
  };
  for (const char* kind : {"Intrastat", "Extrastat"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << kind << ": " << c.name);
      const bool intrastat = QLatin1String(kind) == QLatin1String("Intrastat");
      const QString setName = intrastat ? QStringLiteral("DetailValues") : QStringLiteral("ExtrastatDetailValues");
      QString sets;
      // Commas part the sets and a slash parts the two values: "10/0,-1/0" makes two sets, and 10
      // in one against -1 in the other gives -2. Every pair needs its slash, as amounts[1] is read
      // without a check.
      for (const QString& pair : QString::fromLatin1(c.values).split(u',')) {
        const QStringList amounts = pair.split(u'/');
        sets += QStringLiteral("<%1><CommercialValue>%2</CommercialValue><StatisticalValue>%3</StatisticalValue></%1>")
                    .arg(setName, amounts[0], amounts[1]);
      }
      const QString detail = QStringLiteral("<Quantity1>%1</Quantity1><Quantity2>%2</Quantity2>%3")
                                 .arg(QLatin1String(c.q1), QLatin1String(c.q2), sets);
      TReportingDocument document;
      document.LoadFromXMLString(
          intrastat ? QStringLiteral("<ReportingDocument><IntrastatReturn><IntrastatDetails>%1</IntrastatDetails>"
                                     "</IntrastatReturn></ReportingDocument>")
                          .arg(detail)
                    : QStringLiteral("<ReportingDocument><ExtrastatReturn><ExtrastatDetails>%1</ExtrastatDetails>"
                                     "</ExtrastatReturn></ReportingDocument>")
                          .arg(detail));
      const auto root = document.GetInterface();
      // The check takes a detail of either kind, with null for the other; both kinds must give the
      // same code for the same amounts.
      const int result = intrastat
                             ? CheckDetailSigns(root->IntrastatReturn()->Items(0)->IntrastatDetails()->Items(0), nullptr)
                             : CheckDetailSigns(nullptr, root->ExtrastatReturn()->Items(0)->ExtrastatDetails()->Items(0));
      EXPECT_EQ(result, c.expected);
    }
  }
  // With no detail at all there is nothing to conflict, so the result is 0.
  EXPECT_EQ(CheckDetailSigns(nullptr, nullptr), 0);
}

}  // namespace
