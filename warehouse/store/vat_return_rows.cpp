#include "warehouse/store/vat_return_rows.h"

#include "foundation/country.h"
#include "foundation/text_utils.h"
#include "foundation/transaction_types.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/stored_document_rows.h"


namespace {

// The line flow types of self-invoiced lines (Italian auto-fatture).
bool IsSelfInvoiceFlowType(const QString& FlowType) {
  static const QStringList kTypes = [] {
    QStringList types{"ICO", "ICS", "PRC", "REM", "SSU", "TRA", "TRC", "CRC"};
    for (int n = 3; n <= 19; ++n) types << QStringLiteral("DRC%1").arg(n, 2, 10, QLatin1Char('0'));
    return types;
  }();
  return kTypes.contains(FlowType, Qt::CaseInsensitive);
}

}  // namespace

void WriteVATReturnRows(TStoredDocumentRows& Rows) {
  if (!Rows.Root || !Rows.Root->FindChildNode(QStringLiteral("VATReturn"))) return;
  const TDatabaseType db = Rows.Module.GetDatabaseType();
  const auto list = Rows.Root->VATReturn();
  for (int i = 0; i < list->Count(); ++i) {
    const auto box = list->Items(i);
    const QString countryText = ChildElementText(box, QStringLiteral("VATReturnCountry"));
    if (CodeToCountry(countryText, laNoCountry) == laNoCountry) continue;
    QString boxName = ChildElementText(box, QStringLiteral("BoxName"));
    RemoveChar(boxName, u' ');
    if (boxName.isEmpty() || boxName == QLatin1String("??"))
      Rows.Refuse(QStringLiteral("Invalid VAT Box data"), QStringLiteral("BoxName"), boxName);
    TInsertQuery insert(QStringLiteral("VAT Returns"), db);
    insert.AddIntegerField(QStringLiteral("Document ID"), Rows.DocumentID);
    insert.AddUnicodeStringField(QStringLiteral("Country"), countryText);
    insert.AddUnicodeStringField(QStringLiteral("Box Name"), boxName);
    insert.AddDoubleField(QStringLiteral("Box Value"), box->BoxValue(), 4);
    const QString boxType = ChildElementText(box, QStringLiteral("BoxType"));
    const QChar first = boxType.isEmpty() ? QChar() : boxType[0];
    if (first == u'1' || first == u'B') {
      insert.AddIntegerField(QStringLiteral("Box Type"), 0);
    } else if (first == u'2' || first == u'V') {
      insert.AddIntegerField(QStringLiteral("Box Type"), 1);
    } else {
      Rows.Refuse(QStringLiteral("Invalid Box type"), QStringLiteral("BoxType"), boxType.left(1));
    }
    bool ok = false;
    const int declaration = ChildElementText(box, QStringLiteral("DeclarationType")).trimmed().toInt(&ok);
    insert.AddIntegerField(QStringLiteral("DeclarationType"), ok ? declaration : 1);
    insert.AddUnicodeStringField(QStringLiteral("ProducedByVATCode"), ChildElementText(box, QStringLiteral("ProducedByVATCode")));
    insert.AddIntegerField(QStringLiteral("ProducedByInvoiceLineID"),
                           Rows.ProducingLineID([&] { return box->ProducedByInvoiceItem(); }));
    Rows.Insert(insert, Rows.Module.GenericEngineWarehouseUpdate());
  }
}

void WriteLedgerRows(TStoredDocumentRows& Rows) {
  if (!Rows.Root || !Rows.Root->FindChildNode(QStringLiteral("Ledger"))) return;
  const TDatabaseType db = Rows.Module.GetDatabaseType();
  const auto ledgers = Rows.Root->Ledger();
  const auto properties = ChildElementAs<IXMLReportingDocument_InvoiceProperties>(Rows.Root, QStringLiteral("InvoiceProperties"));
  const bool hasLines = properties && properties->FindChildNode(QStringLiteral("InvoiceLines"));
  // The Italian ledgers of the document, counted once: a self-invoiced sales ledger asks for them.
  std::optional<int> italianLedgers;
  for (int i = 0; i < ledgers->Count(); ++i) {
    const auto ledger = ledgers->Items(i);
    const QString countryText = ChildElementText(ledger, QStringLiteral("LedgerCountry"));
    const TCountry country = CodeToCountry(countryText, laNoCountry);
    if (country == laNoCountry) continue;
    const TLedgerReportType type = StrToLedgerReportType(ChildElementText(ledger, QStringLiteral("LedgerType")));

    bool selfInvoice = false;
    QString selfInvoiceNumber;
    if (hasLines && country == laIT) {
      const auto line = properties->InvoiceLines()->Items(ledger->ProducedByInvoiceItem() - 1);
      if (IsSelfInvoiceFlowType(ChildElementText(line, QStringLiteral("LineFlowType")).toUpper())) {
        selfInvoice = true;
        if (ledgers->Count() >= 2 && type == lt_Sales) {
          if (!italianLedgers) {
            italianLedgers = 0;
            for (int j = 0; j < ledgers->Count(); ++j)
              if (ChildElementText(ledgers->Items(j), QStringLiteral("LedgerCountry")) == QLatin1String("IT")) ++*italianLedgers;
          }
          if (*italianLedgers % 2 == 0) {
            const QString autoFattura = Rows.HeaderText(QStringLiteral("AutoFatturaNumber"));
            selfInvoiceNumber =
                !autoFattura.isEmpty() ? autoFattura : Rows.HeaderText(QStringLiteral("InvoiceNumber")) + QStringLiteral("A");
          }
        }
      }
    }

    TInsertQuery insert(QStringLiteral("Ledgers"), db);
    insert.AddIntegerField(QStringLiteral("Document ID"), Rows.DocumentID);
    insert.AddUnicodeStringField(QStringLiteral("Country"), countryText);
    insert.AddIntegerField(QStringLiteral("Ledger Type"), static_cast<int>(type) + 1);
    insert.AddIntegerField(QStringLiteral("Document Number"), 0);
    if (const auto commerce = ledger->FindChildNode(QStringLiteral("ECommerceData"))) {
      if (commerce->FindChildNode(QStringLiteral("ECommerceCountry")))
        insert.AddUnicodeStringField(QStringLiteral("ECommerce Country"), ChildElementText(commerce, QStringLiteral("ECommerceCountry")));
    }
    const QString sequence = ChildElementText(ledger, QStringLiteral("SequenceNumberToUse"));
    if (!sequence.isEmpty()) insert.AddStringField(QStringLiteral("SequenceNumberToUse"), sequence);
    const QString extra = ChildElementText(ledger, QStringLiteral("VATCodeExtraDescription"));
    if (!extra.isEmpty()) insert.AddUnicodeStringField(QStringLiteral("VATCodeExtraDescription"), extra);
    insert.AddIntegerField(QStringLiteral("ProducedByInvoiceLineID"),
                           Rows.ProducingLineID([&] { return ledger->ProducedByInvoiceItem(); }));
    if (selfInvoice && !selfInvoiceNumber.isEmpty())
      insert.AddUnicodeStringField(QStringLiteral("InvoiceNumberForAutoDocument"), selfInvoiceNumber);
    Rows.Insert(insert, Rows.Module.GenericEngineWarehouseUpdate());
  }
}
