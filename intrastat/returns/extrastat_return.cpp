#include "intrastat/returns/extrastat_return.h"

#include "foundation/log.h"
#include "platform/exception.h"
#include "platform/user_interface.h"
#include "platform/xml_dom.h"

namespace {

Exception UnsupportedKind() { return Exception(QStringLiteral("Extrastattype not supported")); }

}  // namespace

TExtrastatReturn::TExtrastatReturn(TIntrastatDataSourceFactory DataSource) : FDataSource(std::move(DataSource)) {}

TExtrastatLineList& TExtrastatReturn::Lines(TCountry Country, TExtrastatReportType ReturnType) {
  switch (ReturnType) {
    case et_Sales: return ExtrastatLines_Sales[Country];
    case et_Purchase: return ExtrastatLines_Purchases[Country];
    case et_SalesPurchase: return ExtrastatLines_Combined[Country];
  }
  throw UnsupportedKind();
}

const TExtrastatLineList& TExtrastatReturn::Lines(TCountry Country, TExtrastatReportType ReturnType) const {
  return const_cast<TExtrastatReturn*>(this)->Lines(Country, ReturnType);
}

void TExtrastatReturn::CalculateExtrastatReturn(TCountry Country, TExtrastatReportType ExtrastatReportType,
                                                bool ShowInvoiceNumbers, ICalculationProgress* Progress) {
  if (Progress) {
    Progress->SetBarPosition(0);
    ProcessPendingMessages();
    Progress->SetPanelText(QString());
    ProcessPendingMessages();
  }
  const auto source = NewIntrastatDataSource(FDataSource);
  TExtrastatLineList& list = Lines(Country, ExtrastatReportType);
  list.clear();
  LogMessage(QStringLiteral("Retrieve Extrastat lines from database"));
  if (Progress) {
    Progress->SetPanelText(QStringLiteral("Retrieve Extrastat lines from database..."));
    ProcessPendingMessages();
  }
  source->GetExtrastat(UserID(), StartDate(), EndDate(), Country, ExtrastatReportType, list, ShowInvoiceNumbers,
                       Progress);
}

int TExtrastatReturn::GetNumberOfLines(TCountry Country, TExtrastatReportType ReturnType) const {
  return static_cast<int>(Lines(Country, ReturnType).size());
}

TExtrastatLineRecord* TExtrastatReturn::GetLine(TCountry Country, int Index, TExtrastatReportType ReturnType) const {
  const TExtrastatLineList& list = Lines(Country, ReturnType);
  if (Index < 1 || Index > static_cast<int>(list.size()))
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index - 1));
  return list[static_cast<std::size_t>(Index - 1)].get();
}

TExtrastatField TExtrastatReturn::GetField(int FieldNumber) {
  if (FieldNumber < 1 || FieldNumber > kExtrastatFieldCount)
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(FieldNumber - 1));
  return static_cast<TExtrastatField>(FieldNumber - 1);
}

QString TExtrastatReturn::GetExtrastatHistoryXml(TCountry ACountry, TExtrastatReportType aReturnType) const {
  const TExtrastatLineList& list = Lines(ACountry, aReturnType);
  if (list.empty()) return QString();
  QStringList names;
  for (int column = 1; column <= GetNumberOfFields(); ++column)
    names << TExtrastatLineRecord::GetFieldTitle(GetField(column));
  TDomDocument doc;
  TDomNode root = doc.CreateElement(QStringLiteral("ExtrastatHistoryLines"));
  doc.SetDocumentElement(root);
  for (const auto& line : list) {
    TDomNode lineNode = root.AppendChild(doc.CreateElement(QStringLiteral("ExtrastatHistoryLine")));
    for (int f = 0; f < kExtrastatFieldCount; ++f) {
      TDomNode field = lineNode.AppendChild(doc.CreateElement(names.at(f)));
      // The DOM escapes the text once; a reader gets the value back as it is.
      const QString text = line->GetFieldAsText(static_cast<TExtrastatField>(f));
      if (!text.isEmpty()) field.SetText(text);
    }
  }
  return root.Xml();
}
