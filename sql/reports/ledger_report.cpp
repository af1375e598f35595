#include "sql/reports/ledger_report.h"

#include <vector>

#include "foundation/engine_registry.h"
#include "foundation/reporting_settings.h"
#include "foundation/xml_text.h"
#include "platform/exception.h"

TLedger::TLedger(std::shared_ptr<ILedgerDataRequest> LedgerDataRequest, TActualUserProfile* ActualUser,
                 const QStringList* Filter)
    : TXMLReport(ActualUser, Filter),
      FLedgerDataRequest(std::move(LedgerDataRequest)),
      DatabaseType(ReadDatabaseTypeSetting()) {}

TLedger::~TLedger() {
  CompanyCodesCache.clear();
  if (FDataSet) FDataSet->Close();
}

void TLedger::Open() {
  SetReadLevel(2);
  if (!FDataSet) {
    const QString sql = GetLedgerSQL();
    if (!sql.isEmpty() && FLedgerDataRequest) {
      FDataSet = FLedgerDataRequest->GetLedgerDataSet(sql);
      if (FDataSet) {
        FDataSet->Close();
        FDataSet->Open();
      }
    }
  }
  AfterDataSetOpened();
}

QString TLedger::GetLedgerDateField(TCountry aCountry) {
  if (aCountry == laBG || aCountry == laSI || ReadGlobalReportingSetting(rsLedgerBasedUponDate) == QLatin1String("1"))
    return QStringLiteral("Documents.[Transaction Date]");
  return QStringLiteral("[Invoice Properties].[Invoice Date]");
}

QString TLedger::LineXML(const std::vector<QVariant>& Values) {
  QString xml = QStringLiteral("<Lines>");
  for (int c = 1; c <= static_cast<int>(Values.size()); ++c) {
    const QVariant& v = Values[c - 1];
    xml += QStringLiteral("<Value ColumnID=\"") + GetColumnID(c) + QStringLiteral("\">");
    if (v.isValid() && !v.isNull()) {
      switch (GetColumnType(c)) {
        case ctText:
          xml += EscapeXMLText(v.toString());
          break;
        case ctDate:
          xml += SerialToDate(ADOValueToDateTime(v)).toString(QStringLiteral("yyyy-MM-dd"));
          break;
        case ctNumber:
          xml += QString::asprintf("%.6f", v.toDouble());
          break;
        case ctInteger:
          xml += QString::number(v.toLongLong());
          break;
        default:
          break;
      }
    }
    xml += QStringLiteral("</Value>");
  }
  return xml + QStringLiteral("</Lines>");
}

QString TLedger::GetLineDataXML() {
  if (!FDataSet) throw Exception(QStringLiteral("The ledger has no data set"));
  const int columns = GetColumnCount();
  std::vector<QVariant> values(columns);
  QString xml = QStringLiteral("<LineData>");
  SetReadLevel(2);
  FDataSet->First();
  const int count = FDataSet->RecordCount();
  QString previousID;
  const auto isNull = [](const QVariant& v) { return !v.isValid() || v.isNull(); };
  for (int i = 1; i <= count; ++i) {
    ActiveRecordIndex = i;
    const QString documentID = GetColumnValue(GetDocumentIDColumnIndex()).toString();
    if (documentID != previousID) {
      if (!previousID.isEmpty()) xml += LineXML(values);
      SetReadLevel(1);
      for (int c = 1; c <= columns; ++c) {
        QVariant v = GetColumnValue(c);
        if (GetColumnType(c) == ctDate && !isNull(v) && ADOValueToDateTime(v) == 0) v = QVariant();
        values[c - 1] = v;
      }
      previousID = GetColumnValue(GetDocumentIDColumnIndex()).toString();
    } else {
      for (int c = 1; c <= columns; ++c) {
        const QVariant v = GetColumnValue(c);
        if (isNull(v) || !IsTotalledColumn(c)) continue;
        QVariant& sum = values[c - 1];
        const int type = GetColumnType(c);
        if (type == ctNumber) {
          sum = isNull(sum) ? QVariant(v.toDouble()) : QVariant(sum.toDouble() + v.toDouble());
        } else if (type == ctInteger) {
          sum = isNull(sum) ? QVariant(v.toLongLong()) : QVariant(sum.toLongLong() + v.toLongLong());
        }
      }
    }
    if (i == count) xml += LineXML(values);
    FDataSet->Next();
  }
  return xml + QStringLiteral("</LineData>");
}
