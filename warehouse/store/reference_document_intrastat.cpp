#include "warehouse/store/reference_document_intrastat.h"

#include "foundation/constants.h"
#include "platform/exception.h"
#include "reporting_document/binding/schema_ordered_update.h"
#include "reporting_document/document/reporting_document.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

// Appends the change when the two values differ without regard to case, or when forced.
void AddReplacedValue(QStringList& Tags, QStringList& Orig, QStringList& New, const QString& Tag,
                      const QString& OrigValue, const QString& NewValue, bool Force = false) {
  if ((OrigValue.toUpper() != NewValue.toUpper() || Force) && Tags.size() == Orig.size() && Orig.size() == New.size()) {
    Tags << Tag;
    Orig << OrigValue;
    New << NewValue;
  }
}

}  // namespace

bool TReferenceDocumentIntrastat::ReplaceIntrastatDataFromReferenceDocument(
    const std::shared_ptr<IXMLIntrastatDetail>& XMLIntrastatDetail, int ReporterID, QString& CountryArrivalISO,
    QString& CountryDispatchISO, QStringList& ReplacedTags, QStringList& ReplacedValuesOrig,
    QStringList& ReplacedValuesNew) {
  ReplacedTags.clear();
  ReplacedValuesOrig.clear();
  ReplacedValuesNew.clear();
  if (!XMLIntrastatDetail) return false;
  const auto& detail = XMLIntrastatDetail;
  const auto reference = detail->FindChildNode(QStringLiteral("DataReferenceDocument"));
  if (!reference || reference->Text().isEmpty()) return false;
  int line = 1;
  if (const auto number = detail->FindChildNode(QStringLiteral("DataReferenceDocumentLine"))) {
    const QString text = number->Text();
    if (!text.isEmpty()) {
      bool ok = false;
      line = text.trimmed().toInt(&ok);
      if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
  }

  const TDatabaseType db = Module.GetDatabaseType();
  // Only the reporter's own documents can be referred to. The invoice number goes in after the
  // dialect's rewrite, so that it keeps its letter case.
  QString statement = TQuery::FormatQuery(
      QStringLiteral(
          "SELECT [Invoice Properties].[Invoice Number], [Intrastat Lines].[Intrastat Code], [Intrastat "
          "Lines].[Additional Description], [Intrastat Lines].[Mode Of Transport], [Intrastat Lines].[Delivery "
          "Condition], [Intrastat Lines].[Region Dispatch], [Intrastat Lines].[Harbour Dispatch], [Intrastat "
          "Lines].[Region Arrival], [Intrastat Lines].[Harbour Arrival], [Intrastat Lines].[Country Origin], "
          "Intrastat.[Country Dispatch], Intrastat.[Country Arrival], [Intrastat Lines].ID FROM (Documents INNER JOIN "
          "(Intrastat INNER JOIN [Intrastat Lines] ON Intrastat.ID = [Intrastat Lines].[Intrastat ID]) ON "
          "Documents.ID = Intrastat.[Document ID]) INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice "
          "Properties].[Document ID] WHERE ((([Invoice Properties].[Invoice Number])=***DocReference***) AND "
          "(Documents.[User ID] = ") +
          QString::number(ReporterID) + QStringLiteral(")) ORDER BY [Intrastat Lines].ID;"),
      db);
  statement.replace(QStringLiteral("***DocReference***"), TQueryField::FormatQueryStringValue(reference->Text(), db),
                    Qt::CaseInsensitive);
  TWarehouseQuery& q = *Module.FindAvailableGenericQuery();
  q.Close();
  q.SetSQL(statement);
  Module.ReattachQueryConnection(&q);
  struct TClose {
    TWarehouseQuery& Query;
    ~TClose() { Query.Close(); }
  } close{q};
  q.Open();
  if (q.RecordCount() < line) return false;
  q.First();
  for (int i = 1; i < line; ++i) q.Next();

  TReportingDocument schemaHolder;
  const TDomDocument& schema = schemaHolder.XMLSchema();
  auto& tags = ReplacedTags;
  auto& orig = ReplacedValuesOrig;
  auto& fresh = ReplacedValuesNew;
  auto text = [&](const char* column) { return q.FieldByName(QString::fromLatin1(column)).AsString(); };

  const QString code = text("Intrastat Code");
  const auto codeElement = detail->FindChildNode(QStringLiteral("IntrastatCode"));
  AddReplacedValue(tags, orig, fresh, QStringLiteral("IntrastatCode"), codeElement ? codeElement->Text() : QString(), code);
  detail->SetIntrastatCode(code);

  struct TTextField {
    const char* Element;
    const char* Column;
    const char* Tag;
    TXMLField Field;
  };
  const TTextField fields[] = {
      {"AdditionalDescription", "Additional Description", "Additional Description", xfAdditionalDescription},
      {"RegionDispatch", "Region Dispatch", "Region Dispatch", xfRegionDispatch},
      {"HarbourDispatch", "Harbour Dispatch", "Harbour Dispatch", xfHarbourDispatch},
      {"RegionArrival", "Region Arrival", "Region Arrival", xfRegionArrival},
      {"HarbourArrival", "Harbour Arrival", "Harbour Arrival", xfHarbourArrival},
      {"CountryOrigin", "Country Origin", "Country Origin", xfCountryOrigin},
  };
  // A missing element is created where the schema places it; one the schema does not place is
  // not written and not listed.
  auto writeMissing = [&](TXMLField field, const QVariant& value) {
    return UpdateXMLFieldValue(field, detail, value, schema);
  };
  for (const TTextField& f : fields) {
    if (f.Field == xfRegionDispatch) {
      // The mode of transport comes between the additional description and the regions.
      const int mode = q.FieldByName(QStringLiteral("Mode Of Transport")).AsInteger();
      if (mode > 0) {
        if (const auto element = detail->FindChildNode(QStringLiteral("ModeOfTransport"))) {
          const QString before = element->Text().isEmpty() ? QString() : QString::number(detail->ModeOfTransport());
          AddReplacedValue(tags, orig, fresh, QStringLiteral("Mode Of Transport"), before, QString::number(mode));
          detail->SetModeOfTransport(mode);
        } else if (writeMissing(xfModeOfTransport, mode)) {
          AddReplacedValue(tags, orig, fresh, QStringLiteral("Mode Of Transport"), QString(), QString::number(mode));
        }
      }
    }
    const QString stored = text(f.Column);
    if (stored.isEmpty()) continue;
    const QString element = QString::fromLatin1(f.Element);
    if (const auto node = detail->FindChildNode(element)) {
      AddReplacedValue(tags, orig, fresh, QString::fromLatin1(f.Tag), node->Text(), stored);
      node->SetText(stored);
    } else if (writeMissing(f.Field, stored)) {
      AddReplacedValue(tags, orig, fresh, QString::fromLatin1(f.Tag), QString(), stored);
    }
  }
  if (tags.isEmpty()) {
    const QString same = QStringLiteral("reference document found, but no values replaced - identical values");
    AddReplacedValue(tags, orig, fresh, QStringLiteral("IntrastatData"), same, same, true);
  }
  CountryArrivalISO = text("Country Arrival");
  CountryDispatchISO = text("Country Dispatch");
  return true;
}
