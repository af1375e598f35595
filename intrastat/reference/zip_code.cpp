#include "intrastat/reference/zip_code.h"

#include "foundation/number_utils.h"
#include "intrastat/reference/intrastat_data_location.h"
#include "platform/ado.h"
#include "platform/exception.h"
#include "sql/query_field.h"

#include <QFileInfo>

namespace {

struct ProvinceRange {
  const char16_t* province;
  int from;
  int to;
};

// Italian provinces by postcode value (the postcode padded to five digits).
constexpr ProvinceRange kItalianProvinces[] = {
    {u"RM", 10, 69}, {u"RM", 118, 119}, {u"RM", 121, 199}, {u"VA", 120, 120}, {u"VA", 21010, 21059},
    {u"VA", 21100, 21100}, {u"VT", 1010, 1039}, {u"VT", 1100, 1100}, {u"RI", 2010, 2049}, {u"RI", 2100, 2100},
    {u"FR", 3010, 3049}, {u"FR", 3100, 3100}, {u"LT", 4010, 4029}, {u"LT", 4100, 4100}, {u"TR", 5010, 5039},
    {u"TR", 5100, 5100}, {u"PG", 6010, 6089}, {u"PG", 6121, 6135}, {u"SS", 7010, 7019}, {u"SS", 7030, 7049},
    {u"SS", 7100, 7100}, {u"OT", 7020, 7029}, {u"OT", 8020, 8020}, {u"OR", 8010, 8010}, {u"OR", 8013, 8013},
    {u"OR", 8019, 8019}, {u"OR", 8034, 8034}, {u"OR", 9070, 9099}, {u"OR", 9170, 9170}, {u"NU", 8011, 8012},
    {u"NU", 8014, 8018}, {u"NU", 8021, 8029}, {u"NU", 8031, 8032}, {u"NU", 8036, 8039}, {u"NU", 8100, 8100},
    {u"CA", 8030, 8030}, {u"CA", 8033, 8033}, {u"CA", 8035, 8035}, {u"CA", 8043, 8043}, {u"CA", 9018, 9019},
    {u"CA", 9023, 9024}, {u"CA", 9026, 9026}, {u"CA", 9028, 9028}, {u"CA", 9032, 9034}, {u"CA", 9040, 9049},
    {u"CA", 9121, 9134}, {u"OG", 8040, 8042}, {u"OG", 8044, 8049}, {u"CI", 9010, 9017}, {u"VS", 9020, 9022},
    {u"VS", 9025, 9025}, {u"VS", 9027, 9027}, {u"VS", 9029, 9031}, {u"VS", 9035, 9039}, {u"TO", 10010, 10099},
    {u"TO", 10121, 10156}, {u"AO", 11010, 11029}, {u"AO", 11100, 11100}, {u"CN", 12010, 12070},
    {u"CN", 12072, 12089}, {u"CN", 12100, 12100}, {u"CN", 18025, 18025}, {u"SV", 12071, 12071},
    {u"SV", 17010, 17058}, {u"SV", 17100, 17100}, {u"VC", 13010, 13060}, {u"VC", 13100, 13100},
    {u"BI", 13811, 13900}, {u"AT", 14010, 14059}, {u"AT", 14100, 14100}, {u"AL", 15010, 15079},
    {u"AL", 15100, 15100}, {u"GE", 16010, 16049}, {u"GE", 16121, 16167}, {u"IM", 18010, 18024},
    {u"IM", 18026, 18039}, {u"IM", 18100, 18100}, {u"SP", 19010, 19038}, {u"SP", 19121, 19137},
    {u"MI", 20010, 20099}, {u"MI", 20121, 20162}, {u"CO", 22010, 22079}, {u"CO", 22100, 22100},
    {u"SO", 23010, 23038}, {u"SO", 23100, 23100}, {u"LC", 23801, 23900}, {u"BG", 24010, 24069},
    {u"BG", 24121, 24129}, {u"BS", 25010, 25089}, {u"BS", 25121, 25136}, {u"CR", 26010, 26049},
    {u"CR", 26100, 26100}, {u"LO", 26811, 26867}, {u"LO", 26900, 26900}, {u"PV", 27010, 27059},
    {u"PV", 27100, 27100}, {u"NO", 28010, 28079}, {u"NO", 28100, 28100}, {u"VB", 28801, 28899},
    {u"VB", 28921, 28925}, {u"PC", 29010, 29029}, {u"PC", 29100, 29100}, {u"VE", 30010, 30039},
    {u"VE", 30121, 30176}, {u"TV", 31010, 31059}, {u"TV", 31100, 31100}, {u"BL", 32010, 32047},
    {u"BL", 32100, 32100}, {u"UD", 33010, 33059}, {u"UD", 33100, 33100}, {u"PN", 33070, 33099},
    {u"PN", 33170, 33170}, {u"TS", 34010, 34018}, {u"TS", 34121, 34151}, {u"GO", 34070, 34079},
    {u"GO", 34170, 34170}, {u"PD", 35010, 35048}, {u"PD", 35121, 35143}, {u"VI", 36010, 36078},
    {u"VI", 36100, 36100}, {u"VR", 37010, 37069}, {u"VR", 37121, 37142}, {u"TN", 38010, 38089},
    {u"TN", 38100, 38100}, {u"BZ", 39010, 39058}, {u"BZ", 39100, 39100}, {u"BO", 40010, 40069},
    {u"BO", 40121, 40141}, {u"MO", 41010, 41059}, {u"MO", 41100, 41100}, {u"RE", 42010, 42049},
    {u"RE", 42100, 42100}, {u"PR", 43010, 43059}, {u"PR", 43100, 43100}, {u"FE", 44010, 44049},
    {u"FE", 44100, 44100}, {u"RO", 45010, 45039}, {u"RO", 45100, 45100}, {u"MN", 46010, 46049},
    {u"MN", 46100, 46100}, {u"FC", 47010, 47043}, {u"FC", 47100, 47100}, {u"RN", 47814, 47855},
    {u"RN", 47900, 47900}, {u"SM", 47890, 47899}, {u"RA", 48010, 48027}, {u"RA", 48100, 48100},
    {u"FI", 50010, 50068}, {u"FI", 50121, 50145}, {u"PT", 51010, 51039}, {u"PT", 51100, 51100},
    {u"AR", 52010, 52048}, {u"AR", 52100, 52100}, {u"SI", 53011, 53049}, {u"SI", 53100, 53100},
    {u"MS", 54010, 54038}, {u"MS", 54100, 54100}, {u"LU", 55010, 55064}, {u"LU", 55100, 55100},
    {u"PI", 56010, 56048}, {u"PI", 56121, 56128}, {u"LI", 57014, 57039}, {u"LI", 57121, 57128},
    {u"GR", 58010, 58055}, {u"GR", 58100, 58100}, {u"PO", 59011, 59026}, {u"PO", 59100, 59100},
    {u"AN", 60010, 60048}, {u"AN", 60121, 60131}, {u"PU", 61010, 61049}, {u"PU", 61121, 61122},
    {u"MC", 62010, 62039}, {u"MC", 62100, 62100}, {u"AP", 63010, 63049}, {u"AP", 63100, 63100},
    {u"TE", 64010, 64049}, {u"TE", 64100, 64100}, {u"PE", 65010, 65029}, {u"PE", 65121, 65129},
    {u"CH", 66010, 66054}, {u"CH", 66100, 66100}, {u"AQ", 67010, 67069}, {u"AQ", 67100, 67100},
    {u"BA", 70010, 70059}, {u"BA", 70121, 70131}, {u"FG", 71010, 71049}, {u"FG", 71100, 71100},
    {u"BR", 72010, 72029}, {u"BR", 72100, 72100}, {u"LE", 73010, 73059}, {u"LE", 73100, 73100},
    {u"TA", 74010, 74028}, {u"TA", 74100, 74100}, {u"MT", 75010, 75029}, {u"MT", 75100, 75100},
    {u"NA", 80010, 80079}, {u"NA", 80121, 80147}, {u"CE", 81010, 81059}, {u"CE", 81100, 81100},
    {u"BN", 82010, 82038}, {u"BN", 82100, 82100}, {u"AV", 83010, 83059}, {u"AV", 83100, 83100},
    {u"SA", 84010, 84099}, {u"SA", 84121, 84135}, {u"PZ", 85010, 85059}, {u"PZ", 85100, 85100},
    {u"CB", 86010, 86049}, {u"CB", 86100, 86100}, {u"IS", 86070, 86097}, {u"IS", 86170, 86170},
    {u"CS", 87010, 87076}, {u"CS", 87100, 87100}, {u"CZ", 88020, 88070}, {u"CZ", 88100, 88100},
    {u"KR", 88811, 88842}, {u"KR", 88900, 88900}, {u"RC", 89010, 89069}, {u"RC", 89121, 89135},
    {u"VV", 89812, 89868}, {u"VV", 89900, 89900}, {u"PA", 90010, 90049}, {u"PA", 90121, 90151},
    {u"TP", 91010, 91029}, {u"TP", 91100, 91100}, {u"AG", 92010, 92029}, {u"AG", 92100, 92100},
    {u"CL", 93010, 93019}, {u"CL", 93100, 93100}, {u"EN", 94010, 94019}, {u"EN", 94100, 94100},
    {u"CT", 95010, 95049}, {u"CT", 95121, 95131}, {u"SR", 96010, 96019}, {u"SR", 96100, 96100},
    {u"RG", 97010, 97019}, {u"RG", 97100, 97100}, {u"ME", 98020, 98079}, {u"ME", 98121, 98168},
};
// German states by the first two digits of the postcode.
constexpr const char16_t* kGermanStates[100] = {
    nullptr, u"14", u"14", u"12", u"14", nullptr, u"15", u"16", u"14", u"14",  // 0-9
    u"11", nullptr, u"11", u"11", u"12", u"12", u"12", u"13", u"13", u"13",    // 10-19
    u"02", u"02", u"02", u"01", u"01", u"01", u"03", u"04", u"04", u"03",      // 20-29
    u"03", u"03", u"05", u"05", u"06", u"06", u"06", u"03", u"03", u"15",      // 30-39
    u"05", u"05", u"05", nullptr, u"05", u"05", u"05", u"05", u"05", u"03",    // 40-49
    u"05", u"05", u"05", u"05", u"07", u"07", u"07", u"05", u"05", u"05",      // 50-59
    u"06", u"06", nullptr, u"09", u"06", u"06", u"10", u"07", u"08", u"08",    // 60-69
    u"08", u"08", u"08", u"08", u"08", u"08", u"08", u"08", u"08", u"08",      // 70-79
    u"09", u"09", u"09", u"09", u"09", u"09", u"09", u"09", u"08", u"08",      // 80-89
    u"09", u"09", u"09", u"09", u"09", u"09", u"09", u"09", u"16", u"16",      // 90-99
};

// Two-digit postcode areas that lie in more than one state (for example 63 holds Hanau in
// Hesse and Aschaffenburg in Bavaria, 89 Ulm and Neu-Ulm, 55 Mainz and the Wiesbaden districts
// Mainz-Kastel and Mainz-Kostheim): a German postcode table that holds the postcode names its
// state; otherwise the state of the first two digits stands.
constexpr int kGermanAreasAcrossStates[] = {1,  4,  6,  7,  12, 14, 17, 19, 21, 22, 23, 27, 28, 29, 34, 36, 37,
                                            38, 48, 49, 53, 55, 57, 63, 65, 66, 68, 69, 76, 88, 89, 96, 97};

bool CrossesGermanStates(int area) {
  for (int a : kGermanAreasAcrossStates)
    if (a == area) return true;
  return false;
}

QString PadLeft(const QString& text, int width) {
  QString padded = text;
  while (padded.size() < width) padded.prepend(u'0');
  return padded;
}

}  // namespace

void PostcodeRowStatement(TCountry Country, const QString& ZipCode, TDatabaseType DatabaseType, QString& First,
                          QString& Second) {
  const QString head = QStringLiteral("Select * From [ZIP Codes ") + CountryToCode(Country) + u']';
  const auto quoted = [DatabaseType](const QString& value) {
    return TQueryField::FormatQueryStringValue(value, DatabaseType);
  };
  Second.clear();
  if (Country != laPT) {
    First = head + QStringLiteral(" Where [ZIP Code] = ") + quoted(ZipCode);
    return;
  }
  First = head + QStringLiteral(" Where ([ZIP Code] = ") + quoted(QString::number(StrToInt(ZipCode.left(4)))) + u')';
  if (ZipCode.size() > 4)
    Second = QStringLiteral(" and ([ZIP Code 2] = ") + quoted(QString::number(StrToInt(ZipCode.mid(5)))) + u')';
}

QString BelgianIntrastatRegion(const QString& TableRegion) {
  if (TableRegion == QLatin1String("2")) return QStringLiteral("3");
  if (TableRegion == QLatin1String("3")) return QStringLiteral("2");
  return TableRegion;
}

TZIPCode::TZIPCode(TCountry Country, const QString& ZipCode) {
  ADOConnectionString = ConfiguredIntrastatConnectionString(QString());
  if (ADOConnectionString.isEmpty())
    ADOConnectionString = QStringLiteral("provider=Microsoft.jet.oledb.4.0;Data Source=") + DefaultIntrastatDataFile() +
                          QStringLiteral(";Persist Security Info=False");
  if (ADOConnectionString.contains(QLatin1String("jet.oledb"), Qt::CaseInsensitive) &&
      !QFileInfo(IntrastatJetFile(ADOConnectionString)).isFile())
    throw Exception(QStringLiteral("Source file with ZIP codes doesn't exist."));
  SetCountry(Country);
  SetZipCode(ZipCode);
}

TZIPCode::~TZIPCode() = default;

void TZIPCode::ClearCache() {
  FIntrastatRegion.clear();
  FCityList.clear();
}

void TZIPCode::SetCountry(TCountry Value) {
  if (Value == FCountry) return;
  FCountry = Value;
  ClearCache();
}

void TZIPCode::SetZipCode(const QString& Value) {
  QString stored = Value.trimmed();
  if (FCountry == laBE) {
    QString digits;
    for (QChar c : stored)
      if (c >= u'0' && c <= u'9') digits += c;
    stored = digits;
  }
  if (stored == FZIPCode) return;
  FZIPCode = stored;
  ClearCache();
}

void TZIPCode::PadZipCode() { FZIPCode = PadLeft(FZIPCode, 5); }

TADOQuery& TZIPCode::OwnQuery() {
  if (!qry) {
    connection_ = std::make_unique<TADOConnection>(ADOConnectionString);
    qry = std::make_unique<TADOQuery>(connection_.get());
  }
  return *qry;
}

QString TZIPCode::RegionFromTable() {
  if (FZIPDataModule) return FZIPDataModule->GetIntrastatRegion(FZIPCode, FCountry);
  QString first;
  QString second;
  PostcodeRowStatement(FCountry, FZIPCode, dt_Access, first, second);
  TADOQuery& query = OwnQuery();
  QString region;
  struct Closer {
    TADOQuery& q;
    ~Closer() { q.Close(); }
  } closer{query};
  query.Close();
  query.SetSQL(first + second);
  query.Open();
  if (!query.IsEmpty()) {
    region = query.FieldByName(QStringLiteral("Region")).AsString();
  } else if (FCountry == laPT && !second.isEmpty()) {
    query.Close();
    query.SetSQL(first);
    query.Open();
    if (!query.IsEmpty()) region = query.FieldByName(QStringLiteral("Region")).AsString();
  }
  // The tables number the Belgian regions otherwise than the declarations, on every path.
  return FCountry == laBE ? BelgianIntrastatRegion(region) : region;
}

QString TZIPCode::GermanRegion() {
  int area = 0;
  if (!TryStrToInt(FZIPCode.left(2), area) || area < 0 || area > 99) return QString();
  if (CrossesGermanStates(area)) {
    // A reference database without a German postcode table, or one without the postcode, leaves
    // the state of the area.
    try {
      FIntrastatRegion = RegionFromTable();
    } catch (const Exception&) {
      FIntrastatRegion.clear();
    }
    if (!FIntrastatRegion.isEmpty()) return FIntrastatRegion;
  }
  const char16_t* state = kGermanStates[area];
  return state ? QString::fromUtf16(state) : QString();
}

QString TZIPCode::GetIntrastatRegion() {
  if (!FIntrastatRegion.isEmpty()) return FIntrastatRegion;
  switch (FCountry) {
    case laFR:
    case laES:
      PadZipCode();
      return FZIPCode.left(2);
    case laIT: {
      PadZipCode();
      const int value = StrToInt(FZIPCode);
      for (const ProvinceRange& range : kItalianProvinces)
        if (value >= range.from && value <= range.to) return QString::fromUtf16(range.province);
      return QString();
    }
    case laDE:
      return GermanRegion();
    default:
      FIntrastatRegion = RegionFromTable();
      return FIntrastatRegion;
  }
}

namespace {

struct CodeRange {
  const char16_t* code;
  int from;
  int to;
};

// Portuguese harbours and airports by postcode value; a later match replaces an earlier one.
constexpr CodeRange kPortugueseHarbours[] = {
    {u"PCA", 3800, 3810}, {u"PCA", 3080, 3090}, {u"PCL", 1300, 1399}, {u"PCN", 7500, 7599},
    {u"PCR", 8000, 8099}, {u"PCP", 8500, 8599}, {u"PCS", 2900, 2999}, {u"PCV", 4900, 4999},
    {u"PCX", 4400, 4499}, {u"PMF", 9000, 9099}, {u"PMS", 9400, 9499}, {u"PZA", 9700, 9749},
    {u"PZH", 9900, 9999}, {u"PZP", 9500, 9599}, {u"PZV", 9750, 9799}, {u"PZS", 4550, 4899}};
constexpr CodeRange kPortugueseAirports[] = {
    {u"ACF", 8000, 8099}, {u"ACL", 1700, 1799}, {u"ACP", 4400, 4499}, {u"AMF", 9000, 9099},
    {u"AMS", 9400, 9499}, {u"AZH", 9900, 9999}, {u"AZP", 9500, 9549}, {u"AZS", 9550, 9599}};

template <std::size_t N>
QString PortugueseCode(int value, const CodeRange (&ranges)[N], const char16_t* fallback) {
  const char16_t* code = fallback;
  for (const CodeRange& range : ranges)
    if (value >= range.from && value <= range.to) code = range.code;
  return QString::fromUtf16(code);
}

constexpr int kSpanishPortProvinces[] = {1,  3,  7,  8,  11, 12, 15, 17, 18, 20, 21, 27,
                                         28, 29, 30, 33, 36, 39, 41, 43, 46, 47, 48, 50};

bool HasSpanishPorts(int province) {
  for (int p : kSpanishPortProvinces)
    if (p == province) return true;
  return false;
}

// The two-digit number of a Spanish harbour (airport when harbour is false) in its province.
const char* SpanishNumber(int province, int n, bool harbour) {
  const auto in = [n](int from, int to) { return n >= from && n <= to; };
  switch (province) {
    case 7:
      if (harbour) return in(7000, 7099) ? "11" : in(7400, 7499) ? "17" : in(7800, 7899) ? "21" : "31";
      return in(7100, 7299) ? "01" : in(7800, 7899) ? "07" : "08";
    case 11:
      if (harbour) return in(11000, 11099) ? "11" : in(11500, 11599) ? "21" : "31";
      return "01";
    case 15:
      if (harbour) return in(15000, 15099) ? "11" : "21";
      return in(15100, 15199) ? "01" : "07";
    case 33:
      if (harbour) return in(33200, 33299) ? "11" : "31";
      return "01";
    case 43:
      return in(43000, 43010) ? "11" : "21";
    case 46:
      return in(46000, 46099) ? "11" : in(46500, 46599) ? "21" : "31";
    default:
      return harbour ? "11" : "01";
  }
}

}  // namespace

QString TZIPCode::PortCode(bool harbour) {
  if (FCountry == laPT)
    return harbour ? PortugueseCode(StrToInt(FZIPCode), kPortugueseHarbours, u"PCO")
                   : PortugueseCode(StrToInt(FZIPCode), kPortugueseAirports, u"ACO");
  if (FCountry != laES) return QString();
  PadZipCode();
  const QString p = FZIPCode.left(2);
  const int n = StrToInt(FZIPCode);
  int province = 0;
  // A province without harbours: the harbour is the province alone (which fails its check),
  // the airport empty.
  if (!TryStrToInt(p, province) || !HasSpanishPorts(province)) return harbour ? p : QString();
  return p + QLatin1String(SpanishNumber(province, n, harbour));
}

QString TZIPCode::GetIntrastatHarbour() { return PortCode(true); }

QString TZIPCode::GetIntrastatAirport() { return PortCode(false); }

void TZIPCode::GetCityList(QStringList* Cities) {
  if (!Cities) return;
  TADOQuery& query = OwnQuery();
  struct Closer {
    TADOQuery& q;
    ~Closer() { q.Close(); }
  } closer{query};
  query.Close();
  query.SetSQL(QStringLiteral("Select * From [ZIP Codes BE] Where [ZIP Code] = ") +
               TQueryField::FormatQueryStringValue(FZIPCode, dt_Access));
  query.Open();
  for (; !query.Eof(); query.Next()) Cities->append(query.Fields(1).AsString());
}
