#include "warehouse/master_data/exchange_rate_store.h"

#include "foundation/log.h"
#include "foundation/number_utils.h"
#include "foundation/reporting_settings.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace master_data;

namespace {

QString Key(const QString& from, const QString& to, int day, const QString& nameSpace) {
  return (from + to + QString::number(day) + nameSpace).toUpper();
}

// The value of the buffer line named Key; false when there is none.
bool FindBufferLine(const QStringList* buffer, const QString& key, QString& value) {
  if (!buffer) return false;
  const QString prefix = key + u'=';
  for (const QString& line : *buffer) {
    if (line.startsWith(prefix, Qt::CaseInsensitive)) {
      value = line.mid(prefix.size());
      return true;
    }
  }
  return false;
}

struct TRateRow {
  int Day;
  double Rate;
};

}  // namespace

double TExchangeRateStore::RateAgeLimitDays() {
  const QString text = ReadGlobalReportingSetting(rsCheckExchangeRatesOlderThanXdays).trimmed();
  if (IsFloatText(text)) return StrToFloatLenient(text);
  return StrToFloatLenient(GetReportingSettingDefault(rsCheckExchangeRatesOlderThanXdays));
}

double TExchangeRateStore::GetExchangeRate(const QString& FromCurrency, const QString& ToCurrency, int ExchangeDate,
                                           QStringList* ExchangeRateBuffer, bool CheckXDays,
                                           const QString& NameSpace) {
  const int E = ExchangeDate;
  const QString key = Key(FromCurrency, ToCurrency, E, NameSpace);
  QString buffered;
  if (FindBufferLine(ExchangeRateBuffer, key, buffered)) {
    bool ok = false;
    const double value = buffered.toDouble(&ok);  // written below with "." and every digit
    return ok ? value : StrToFloatLenient(buffered);
  }

  const TDatabaseType db = fModule.GetDatabaseType();
  std::vector<TRateRow> rows;
  {
    TPooledQuery read(fModule);
    TWarehouseQuery& q = read.Open(
        QStringLiteral("SELECT ExchangeRate, ExchangeDate   FROM [ExchangeRates]  WHERE (([Currency1] = ") +
        Unicode(FromCurrency.toUpper(), db) + QStringLiteral(") AND ") + QStringLiteral("        ([Currency2] = ") +
        Unicode(ToCurrency.toUpper(), db) + QStringLiteral(") AND ") + QStringLiteral("        ([NameSpace] = ") +
        Unicode(NameSpace, db) + QStringLiteral(")) ") + QStringLiteral(" ORDER BY [ExchangeDate] DESC "));
    for (q.First(); !q.Eof(); q.Next())
      rows.push_back({q.FieldByName(QStringLiteral("ExchangeDate")).AsInteger(),
                      q.FieldByName(QStringLiteral("ExchangeRate")).AsFloat()});
  }

  const double X = CheckXDays ? RateAgeLimitDays() : 0;
  double answer = -1;
  int from = 0;   // the day of the rate found
  int until = 0;  // the first day on which it no longer applies
  if (rows.size() == 1) {
    const TRateRow& row = rows.front();
    until = E + 30;
    if (row.Day <= E && !(CheckXDays && E - row.Day >= X)) {
      answer = row.Rate;
      from = row.Day;
    }
  } else if (rows.size() > 1) {
    int P = 0;
    for (const TRateRow& row : rows) {
      if (row.Day <= E && row.Day != P) {
        if (!CheckXDays || E - row.Day < X) {
          answer = row.Rate;
          from = row.Day;
          until = P;
          break;
        }
      } else if (row.Day == P) {
        answer = -2;
      }
      P = row.Day;
    }
  }

  if (ExchangeRateBuffer && answer != -1) {
    if (answer == -2) {
      // Without the age test, -2 means that no stored rate precedes the day, which holds with it
      // too; with it, older rates may have been passed over, so the answer is not kept.
      if (!CheckXDays) ExchangeRateBuffer->append(key + QStringLiteral("=-2"));
    } else {
      // Each day the rate applies to, as long as the rate passes the age test on that day.
      const double limit = RateAgeLimitDays();
      const QString value = QString::number(answer, 'g', std::numeric_limits<double>::max_digits10);
      for (int d = from; d < until && d - from < limit; ++d)
        ExchangeRateBuffer->append(Key(FromCurrency, ToCurrency, d, NameSpace) + u'=' + value);
    }
  }
  return answer;
}

bool TExchangeRateStore::CheckExchangeRateDate(const QString& FromCurrency, const QString& ToCurrency,
                                               TDateTime ExchangeDate, QStringList* ExchangeDateBuffer,
                                               const QString& NameSpace) {
  const QString key = Key(FromCurrency, ToCurrency, static_cast<int>(std::trunc(ExchangeDate)), NameSpace);
  QString buffered;
  if (FindBufferLine(ExchangeDateBuffer, key, buffered)) return buffered.trimmed() != QLatin1String("0");

  const TDatabaseType db = fModule.GetDatabaseType();
  bool answer = false;
  {
    TPooledQuery read(fModule);
    TWarehouseQuery& q = read.Open(
        QStringLiteral(" SELECT ExchangeDate    FROM ExchangeRates   WHERE (((Currency1)=") +
        Unicode(FromCurrency.toUpper(), db) + QStringLiteral(") AND ") + QStringLiteral("         ((Currency2)=") +
        Unicode(ToCurrency.toUpper(), db) + QStringLiteral(") AND ") + QStringLiteral("         ((NameSpace)=") +
        Unicode(NameSpace, db) + QStringLiteral(")) ") + QStringLiteral("  ORDER BY ExchangeDate DESC"));
    for (q.First(); !q.Eof(); q.Next()) {
      const int D = q.Fields(0).AsInteger();
      if (D <= ExchangeDate) {
        answer = D + RateAgeLimitDays() > ExchangeDate;
        break;
      }
    }
  }
  if (ExchangeDateBuffer) ExchangeDateBuffer->append(key + u'=' + (answer ? QStringLiteral("-1") : QStringLiteral("0")));
  return answer;
}

bool TExchangeRateStore::CheckExchangeRateDate(TCurrency FromCurrency, TCurrency ToCurrency, TDateTime ExchangeDate,
                                               QStringList* ExchangeDateBuffer, const QString& NameSpace) {
  return CheckExchangeRateDate(CurrencyToCode(FromCurrency), CurrencyToCode(ToCurrency), ExchangeDate,
                               ExchangeDateBuffer, NameSpace);
}

void TExchangeRateStore::GetExchangeRates(TExchangeRatesList& ExchangeRatesObjectList, bool flgFilters,
                                          const QString& Currency1, const QString& Currency2,
                                          TDateTime ExchangeDate, const QString& NameSpace) {
  const TDatabaseType db = fModule.GetDatabaseType();
  QString text = QStringLiteral("SELECT * FROM ExchangeRates  WHERE ExchangeRate <> ") + Int(-1);
  if (flgFilters) {
    if (!Currency1.isEmpty()) text += QStringLiteral("   AND Currency1 = ") + Unicode(Currency1, db);
    if (!Currency2.isEmpty()) text += QStringLiteral("   AND Currency2 = ") + Unicode(Currency2, db);
    text += QStringLiteral("   AND ExchangeDate >= ") + Int(static_cast<int>(std::lround(ExchangeDate)));
    text += QStringLiteral("   AND NameSpace = ") + Unicode(NameSpace, db);
  }
  text += QStringLiteral(" ORDER BY Currency1, Currency2, ExchangeDate, NameSpace ASC");
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(text);
  ExchangeRatesObjectList.clear();
  for (q.First(); !q.Eof(); q.Next()) {
    auto rate = std::make_unique<TExchangeRates>();
    AddDataSetFieldsToTExchangeRate(q, *rate);
    ExchangeRatesObjectList.push_back(std::move(rate));
  }
}

void TExchangeRateStore::GetExchangeRateFromID(int ID, TExchangeRatesList& ExchangeRatesObjectList) {
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT * FROM ExchangeRates WHERE ID = ") + Int(ID));
  for (q.First(); !q.Eof(); q.Next()) {
    auto rate = std::make_unique<TExchangeRates>();
    AddDataSetFieldsToTExchangeRate(q, *rate);
    ExchangeRatesObjectList.push_back(std::move(rate));
  }
}

void TExchangeRateStore::AddDataSetFieldsToTExchangeRate(TADOQuery& dataSetToUse, TExchangeRates& ExchRa) {
  ExchRa.ID = dataSetToUse.FieldByName(QStringLiteral("ID")).AsInteger();
  ExchRa.FromCurrency = CodeToCurrency(dataSetToUse.FieldByName(QStringLiteral("Currency1")).AsString());
  ExchRa.ToCurrency = CodeToCurrency(dataSetToUse.FieldByName(QStringLiteral("Currency2")).AsString());
  ExchRa.ExchangeValue = dataSetToUse.FieldByName(QStringLiteral("ExchangeRate")).AsFloat();
  const TADOField day = dataSetToUse.FindField(QStringLiteral("ExchangeDate"));
  ExchRa.ExchangeDate = day.IsValid() ? day.AsFloat() : dataSetToUse.FieldByName(QStringLiteral("StartDate")).AsFloat();
  ExchRa.NameSpace = StartDatabaseVersion >= 408 ? dataSetToUse.FieldByName(QStringLiteral("NameSpace")).AsString()
                                                 : QString();
}

bool TExchangeRateStore::ExchangeRateExists(int& ID, const TExchangeRates& ExchangeRate) {
  const TDatabaseType db = fModule.GetDatabaseType();
  ID = -1;
  QString text = QStringLiteral("SELECT TOP 1 ID FROM ExchangeRates WHERE Currency1 = ") +
                 Unicode(CurrencyToCode(ExchangeRate.FromCurrency).toUpper(), db) + QStringLiteral(" AND ") +
                 QStringLiteral("      Currency2 = ") + Unicode(CurrencyToCode(ExchangeRate.ToCurrency).toUpper(), db) +
                 QStringLiteral(" AND ") + QStringLiteral("      ExchangeDate = ") +
                 Int(static_cast<int>(std::trunc(ExchangeRate.ExchangeDate)));
  if (StartDatabaseVersion >= 408) text += QStringLiteral(" AND NameSpace = ") + Unicode(ExchangeRate.NameSpace, db);
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(text);
  if (q.IsEmpty()) return false;
  ID = q.Fields(0).AsInteger();
  return true;
}

bool TExchangeRateStore::SaveExchangeRate(const TExchangeRates& ExchangeRateObject, int IDtoUse) {
  const QString from = CurrencyToCode(ExchangeRateObject.FromCurrency).toUpper();
  const QString to = CurrencyToCode(ExchangeRateObject.ToCurrency).toUpper();
  if (from.isEmpty() || to.isEmpty()) return false;
  if (IDtoUse == -1) ExchangeRateExists(IDtoUse, ExchangeRateObject);

  const TDatabaseType db = fModule.GetDatabaseType();
  const int day = static_cast<int>(std::trunc(ExchangeRateObject.ExchangeDate));
  // The rate is bound as a parameter, so that it keeps every digit the float column holds.
  QString text;
  auto fill = [&](auto& builder) {
    builder.AddUnicodeStringField(QStringLiteral("Currency1"), from);
    builder.AddUnicodeStringField(QStringLiteral("Currency2"), to);
    builder.AddQueryParameterField(QStringLiteral("ExchangeRate"), QStringLiteral("ExchangeRate"));
    builder.AddIntegerField(QStringLiteral("ExchangeDate"), day);
    if (StartDatabaseVersion >= 408) builder.AddUnicodeStringField(QStringLiteral("NameSpace"), ExchangeRateObject.NameSpace);
  };
  if (IDtoUse == -1) {
    TInsertQuery insert(QStringLiteral("ExchangeRates"), db);
    fill(insert);
    text = insert.GetQueryText();
  } else {
    TUpdateQuery update(QStringLiteral("ExchangeRates"), db);
    fill(update);
    update.AddIntegerCondition(QStringLiteral("ID"), IDtoUse);
    text = update.GetQueryText();
  }
  TADOParameters parameters;
  parameters.SetValue(QStringLiteral("ExchangeRate"), ExchangeRateObject.ExchangeValue);
  try {
    ExecuteOnUpdateQuery(fModule, text, &parameters);
    return true;
  } catch (const Exception&) {
    LogMessage(QStringLiteral(" =E- Error while saving new exchange rate (Query: ") + text + QStringLiteral(")"));
    return false;
  }
}

bool TExchangeRateStore::DeleteExchangeRate(int IDToDelete) {
  try {
    TPooledQuery(fModule).Execute(QStringLiteral("DELETE FROM ExchangeRates WHERE ID = ") + Int(IDToDelete));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TExchangeRateStore::DeleteExchangeRates() {
  try {
    TPooledQuery(fModule).Execute(QStringLiteral("DELETE FROM ExchangeRates "));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

TDateTime TExchangeRateStore::GetLatestExchangeRateDate() {
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT MAX(ExchangeDate) FROM ExchangeRates"));
  return q.IsEmpty() ? 0 : q.Fields(0).AsFloat();  // NULL for an empty table reads as 0
}
