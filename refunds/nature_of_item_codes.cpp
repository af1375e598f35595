/*
 * Answers whether an expense code may be used in a refund claim to a given country, and how much
 * of its VAT is deductible there. The constant text tables list codes, country rules and special
 * notes; the first lookup parses them once into arrays indexed by code row and country, and later
 * lookups read those arrays. Each code and country pair ends up in one of three states: not
 * usable, usable with a fixed percentage, or usable with an explanatory text in place of a
 * percentage. The public methods turn the given code into a row, check the state of the pair and
 * only then read the percentage or the text, so the state check also guards the array access. The
 * validity check takes the code as written apart from surrounding blanks, while the other lookups
 * first pad short codes with zeros.
 */
#include "refunds/nature_of_item_codes.h"

#include "foundation/language.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace {

// A row's position in the code table is its identity everywhere else: the index, the state and
// percentage arrays and the note keys all use it. Ranges in the country rules are walked by
// position too, so a new code has to go in at its sorted place, or ranges would take in or miss
// the wrong codes.
struct TCodeRow {
  const char* Code;
  // UTF-8 text, since one description contains a letter outside ASCII (Öresund). The leading blank
  // is part of the text and is returned to callers of the description lookup.
  const char* Description;
};

// The 209 codes in ascending order with their English descriptions.
const TCodeRow kCodes[] = {
    {"010000", " Fuel"},
    {"010100", " Fuel for means of transport with a mass greater than 3.500kg, other than means of transport for paying passengers"},
    {"010101", " Petrol"},
    {"010102", " Diesel"},
    {"010103", " LPG"},
    {"010104", " Natural Gas"},
    {"010105", " Bio fuel"},
    {"010200", " Fuel for means of transport with a mass not exceeding 3.500kg, other than means of transport for paying passengers"},
    {"010201", " Petrol"},
    {"010202", " Diesel"},
    {"010203", " LPG"},
    {"010204", " Natural Gas"},
    {"010205", " Bio fuel"},
    {"010206", " PKW"},
    {"010207", " LKW"},
    {"010300", " Fuel for means of transport for paying passengers"},
    {"010301", " Petrol"},
    {"010302", " Diesel"},
    {"010303", " LPG"},
    {"010304", " Natural Gas"},
    {"010305", " Bio fuel"},
    {"010400", " Fuel for means of transport used for driving tuition"},
    {"010500", " Fuel for means of transport used for hire"},
    {"010600", " Fuel for means of transport used for resale"},
    {"010700", " Fuel for means of transport used as taxis"},
    {"010800", " Fuel for means of transport used for business purposes"},
    {"010801", " Used exclusively for business purposes"},
    {"010802", " Used for the carriage of goods"},
    {"010803", " Used partly for other than 1.8.2 purposes"},
    {"010900", " Fuel for machines and agricultural tractors"},
    {"010901", " Used exclusively for business purposes"},
    {"010902", " Used partly for private purposes"},
    {"011000", " Fuel for means of transport used for the carriage of goods"},
    {"011001", " Petrol"},
    {"011002", " Diesel"},
    {"011003", " LPG"},
    {"011004", " Natural Gas"},
    {"011005", " Bio fuel"},
    {"011100", " Fuel for means of transport used for the carriage of passengers"},
    {"011101", " Petrol"},
    {"011102", " Diesel"},
    {"011103", " LPG"},
    {"011104", " Natural Gas"},
    {"011105", " Bio fuel"},
    {"011200", " Fuel for boats"},
    {"011300", " Fuel for aircraft"},
    {"011400", " Fuel for means of transport, limited deduction"},
    {"020000", " Hiring of means of transport"},
    {"020100", " Hiring of means of transport with a mass greater than 3.500kg, other than means of transport for paying passengers"},
    {"020200", " Hiring of means of transport with a mass not exceeding 3.500kg, other than means of transport for paying passengers"},
    {"020201", " Hiring for a continuous period of not more than 30 days"},
    {"020202", " Hiring for a continuous period of more than 30 days"},
    {"020203", " PKW"},
    {"020204", " LKW"},
    {"020300", " Hiring of means of transport for paying passengers"},
    {"020301", " Hiring for a continuous period of not more than 30 days"},
    {"020302", " Hiring for a continuous period of more than 30 days"},
    {"020400", " Hiring of means of transport used for driving tuition"},
    {"020500", " Hiring of means of transport used for sub-hire"},
    {"020501", " Hiring of passenger cars"},
    {"020502", " Hiring of vans"},
    {"020503", " Hiring of other means of transport"},
    {"020600", " Hiring of means of transport used as taxis"},
    {"020601", " Used exclusively as taxis"},
    {"020602", " Used partly as taxis"},
    {"020700", " Hiring of means of transport used for the carriage of goods"},
    {"020800", " Hiring of boats"},
    {"020900", " Hiring of means of transport used for business purposes"},
    {"020901", " Used exclusively for business purposes"},
    {"020902", " Used partly for private purposes"},
    {"021000", " Hiring of aircraft"},
    {"021100", " Hiring of means of transport, limited deduction"},
    {"021200", " Hiring of machines and agricultural tractors"},
    {"030000", " Expenditure relating to means of transport (other than goods and services referred to under codes 1 and 2)"},
    {"030100", " Expenditure relating to means of transport with a mass greater than 3.500kg, other than means of transport for paying passengers"},
    {"030101", " Goods and services for maintenance and repair"},
    {"030102", " Spare parts and accessories"},
    {"030103", " Parking"},
    {"030104", " Washing and cleaning"},
    {"030105", " Other expenditure"},
    {"030200", " Expenditure relating to means of transport with a mass not exceeding 3.500kg, other than means of transport for paying passengers"},
    {"030201", " Goods and services for maintenance and repair"},
    {"030202", " Spare parts and accessories"},
    {"030203", " Parking"},
    {"030204", " Washing and cleaning"},
    {"030205", " Other expenditure"},
    {"030206", " PKW"},
    {"030207", " LKW"},
    {"030300", " Expenditure relating to means of transport for paying passengers"},
    {"030301", " Goods and services for maintenance and repair"},
    {"030302", " Spare parts and accessories"},
    {"030303", " Parking"},
    {"030304", " Washing and cleaning"},
    {"030305", " Other expenditure"},
    {"030400", " Expenditure relating to means of transport used for driving tuition"},
    {"030401", " Goods and services for maintenance and repair"},
    {"030402", " Spare parts and accessories"},
    {"030403", " Parking"},
    {"030404", " Washing and cleaning"},
    {"030500", " Expenditure relating to means of transport used for hire"},
    {"030501", " Goods and services for maintenance and repair"},
    {"030502", " Spare parts and accessories"},
    {"030503", " Parking"},
    {"030600", " Expenditure relating to means of transport used as taxis"},
    {"030601", " Goods and services for maintenance and repair"},
    {"030602", " Spare parts and accessories"},
    {"030700", " Expenditure relating to means of transport used for resale"},
    {"030701", " Goods and services for maintenance and repair"},
    {"030702", " Spare parts and accessories"},
    {"030703", " Parking"},
    {"030800", " Expenditure relating to means of transport used for business purposes"},
    {"030801", " Goods and services for maintenance and repair"},
    {"030802", " Spare parts and accessories"},
    {"030900", " Expenditure relating to boats"},
    {"031000", " Expenditure relating to aircraft"},
    {"031100", " Purchase of means of transport"},
    {"031200", " Expenditure relating to means of passenger transport with less than 9 places used for commercial operations "},
    {"031300", " Expenditure relating to means of transport, limited deduction"},
    {"031400", " Expenditure relating to means of transport, partly limited deduction"},
    {"031500", " Leasing of means of transport"},
    {"031600", " Insurance of means of transport"},
    {"031700", " Other expenditure relating to means of transport"},
    {"040000", " Road tolls and road user charge"},
    {"040100", " Road tolls for means of transport with a mass greater than 3.500kg"},
    {"040200", " Road tolls for means of transport with a mass not exceeding 3.500kg"},
    {"040201", " PKW"},
    {"040202", " LKW"},
    {"040300", " Road tolls for means of transport for paying passengers"},
    {"040400", " Road tolls for any means of transport across the Great Belt Bridge"},
    {"040500", " Road tolls for any means of transport across the Öresund Bridge"},
    {"040600", " Road tolls for means of transport used for driving tuition"},
    {"040700", " Road tolls for means of transport used for hire"},
    {"040800", " Road tolls for means of transport used for business purposes"},
    {"040801", " Used exclusively for business purposes"},
    {"040802", " Used partly for private purposes"},
    {"050000", " Travel expenses, such as taxi fares, public transport fares"},
    {"050100", " Travel expenses of the taxable person"},
    {"050200", " Travel expenses of staff"},
    {"050300", " Travel expenses of other persons"},
    {"050301", " Used exclusively for business purposes"},
    {"050302", " Used partly for private purposes"},
    {"060000", " Accommodation"},
    {"060100", " Accommodation expenses of the taxable person"},
    {"060200", " Accommodation expenses of staff"},
    {"060300", " Accommodation expenses of other persons"},
    {"060400", " Accommodation for seminars or conferences"},
    {"060401", " Used exclusively for business purposes"},
    {"060402", " Used partly for private purposes"},
    {"060500", " Accommodation for resale"},
    {"060600", " Accommodation for the purpose of a trade fair or exhibition"},
    {"060700", " Accommodation, limited deduction"},
    {"070000", " Food, drink and restaurant services"},
    {"070100", " Food, drink and restaurant services for the taxable person"},
    {"070101", " Used exclusively for business purposes"},
    {"070102", " Used partly for private purposes"},
    {"070200", " Food, drink and restaurant services for staff"},
    {"070201", " Used exclusively for business purposes"},
    {"070202", " Used partly for private purposes"},
    {"070300", " Food, drink and restaurant services for resale"},
    {"070400", " Food, drink and restaurant services for business entertainment"},
    {"070500", " Food, drink and restaurant services, limited deduction"},
    {"080000", " Admissions to fairs and exhibitions"},
    {"080100", " Admissions to fairs and exhibitions for the taxable person and staff"},
    {"080200", " Admissions to fairs and exhibitions for other persons"},
    {"090000", " Expenditure on luxuries, amusements and entertainment"},
    {"090100", " Expenditure on luxuries"},
    {"090200", " Expenditure on amusements"},
    {"090300", " Expenditure on entertainment"},
    {"090301", " Entertainment of customers"},
    {"090302", " Entertainment of staff"},
    {"090400", " Gifts"},
    {"090500", " Expenditure on sports and recreation"},
    {"090600", " Expenditure on works of art and antiques"},
    {"090700", " Expenditure on luxuries, amusements and entertainment, limited deduction"},
    {"100000", " Other"},
    {"100100", " Telecommunication services"},
    {"100200", " Postal services"},
    {"100300", " Office supplies"},
    {"100400", " Services of lawyers, accountants and other advisers"},
    {"100401", " Services of lawyers"},
    {"100402", " Services of tax advisers"},
    {"100403", " Services of accountants"},
    {"100500", " Training and seminars"},
    {"100501", " Training of staff"},
    {"100502", " Seminars and conferences"},
    {"100503", " Training of other persons"},
    {"100504", " Training materials"},
    {"100600", " Advertising"},
    {"100700", " Transport and freight services"},
    {"100800", " Storage and warehousing"},
    {"100900", " Repair and maintenance of goods"},
    {"100901", " Repair and maintenance of machines"},
    {"100902", " Repair and maintenance of buildings"},
    {"100903", " Repair and maintenance of equipment"},
    {"100904", " Repair and maintenance of other goods"},
    {"101000", " Purchase of goods for resale"},
    {"101100", " Purchase of capital goods"},
    {"101200", " Purchase of other goods"},
    {"101300", " Rent of premises"},
    {"101400", " Utilities"},
    {"101500", " Banking and insurance services"},
    {"101600", " Other services"},
    {"101601", " Services relating to real estate"},
    {"101602", " Services relating to cultural events"},
    {"101603", " Services relating to sports events"},
    {"101604", " Other services"},
    {"101700", " Work on goods"},
    {"101701", " Work on movable property"},
    {"101702", " Work on immovable property"},
};
// Taken from the array itself, so the lookup arrays grow along with the code table when a row is
// added.
constexpr int kCodeCount = static_cast<int>(sizeof kCodes / sizeof kCodes[0]);

// One row holds all the rules for one country as text that is parsed when the lookup tables are
// built. A country without a row here has no usable codes, because its pairs keep the initial
// state.
struct TCountryRules {
  TCountry Country;
  // Naming a heading does not bring in its subcodes. The Netherlands list 010000 but not 010100,
  // so 010100 is not valid there. Codes must exist in the code table, as they become array
  // positions without a further check.
  const char* Valid;       // codes and ranges a-b over the code table
  // The wording selects how the text is read, so the two "all valid codes" phrases must be spelled
  // exactly like this; other text is parsed as a list of codes. Valid codes that end up outside
  // the fixed set get an explanatory text instead of a percentage.
  const char* Fixed;       // "all valid codes", "all valid codes except ..." or a list
  // Groups are separated by semicolons, and each needs the word "for" with a blank on both sides
  // between the rate and its codes. A fixed code that is not named here has a rate of 100. A rate
  // given for a code that is not fixed has no effect on the results.
  const char* Percentages; // "0 for ...; 50 for ..."
};

// The refunding countries: which codes they accept, which rates they fix, and the fixed rates
// other than 100.
const TCountryRules kCountries[] = {
    {laBE, "010600, 011300, 011400, 021000, 021100, 031300, 031400, 040000, 050000, 060500-060700, 070200, 070300-080000, 090100, 090200, 090302, 090700, 100200, 100401-100403, 100600-100800, 100901-100904, 101400, 101500", "all valid codes except 011300, 021000, 031300, 070200, 070300, 100700", "0 for 060700, 070500, 090100, 090200, 090302, 090700, 100402; 50 for 011400, 021100, 031400"},
    {laDK, "010100, 010200, 010300, 020100, 020201, 020202, 020301, 020302, 030201, 040400, 040500, 050100, 050200, 060100, 060200, 070101, 070102, 080000, 090300, 100000", "all valid codes except 010200, 020201, 020301, 030201, 060200, 070102", "0 for 020202, 020302, 040400, 060100, 070101, 090300"},
    {laNL, "010000, 020000, 030000, 040000, 050000, 060000, 070000, 080000, 090000, 100000", "all valid codes except 060000, 070000", "0 for 090000"},
    {laFR, "010101-010105, 010201-010205, 010301-010500, 010700, 011000, 020100, 020200, 020300, 020400, 020500, 030100, 030200, 030300, 030400, 030500, 030700, 040000, 050100, 050200, 060100, 060200, 070101, 070102, 080000, 090300, 090400, 090500, 100000", "all valid codes except 010500, 040000, 050100, 060100, 070101", "0 for 010201, 020200, 020500, 030200, 030500, 030700, 050200, 090300, 090400, 090500; 50 for 010204; 80 for 010202, 010205"},
    {laLU, "010000, 020000, 030000, 040000, 050000, 060000, 070000, 080000, 090000, 100000", "all valid codes except 070000", "0 for 090000"},
    {laIT, "010101-010105, 010201-010205, 010301-010305, 020100, 020200, 020300, 030101, 030201, 030301, 040000, 050000, 060100, 060200, 070101, 070102, 080000, 090000, 100000", "all valid codes except 060100, 060200, 070101, 070102, 100000", "0 for 090000; 40 for 010201-010205, 020200, 030201"},
    {laIE, "010102-010105, 010202-010207, 010302-010500, 010700, 010801-010803, 011002-011005, 011102-011400, 020100, 020501-020503, 020601-020700, 030102-030105, 030402-030404, 030702, 030801, 031500, 040100, 040300, 040600, 040801, 040802, 050302, 060300, 060402, 060600, 060700, 070400, 080100, 080200, 090301, 090302, 100100, 100200, 100401, 100403, 100501, 100504, 100700, 100901, 100902, 101000, 101200-101400, 101602-101604, 101702", "all valid codes except 010202-010207, 010302-010500, 010801-010803, 011102-011400, 060300, 060402, 090301, 100401, 100501, 100700, 101000, 101602, 101702", "0 for 020501, 020503, 020602, 020700, 040802, 050302, 060700, 090302, 101300, 101603"},
    {laFI, "010400, 010600, 010700, 010801-010803, 010901, 010902, 011200, 020400, 020501-020503, 020601, 020602, 021200, 030401-030404, 030501-030503, 030601, 030602, 030701-030703, 030801, 030802, 031500-040000, 050100, 050200, 060100, 060200, 060600, 070101, 070102, 070400, 080100, 080200, 090301, 090302, 090500, 100200, 100300, 100401-100403, 100501-100504, 100800, 100901-100904, 101100-101500, 101601-101604, 101701, 101702", "all valid codes except 010700, 010902, 011200, 020400, 020502, 020503, 020601, 020602, 021200, 030401-030404, 030503, 030602, 030703, 030802, 031500-040000, 050100, 060100, 100501, 101200, 101602, 101702", "0 for 010803, 070101, 090302, 090500, 100401, 100402, 100502, 100503, 101100, 101300, 101601, 101603, 101701"},
    {laAT, "010100, 010206-010300, 010500, 010600, 010900, 011000, 011100, 020100, 020203-020300, 030101-030105, 030201-030207, 030301-030305, 030401, 030402, 040100, 040200, 040300, 050100, 050200, 060100, 060200, 070101, 070102, 070202, 080100, 080200, 090300, 090500, 100901, 100902", "all valid codes except 010206, 010207, 010500, 011100, 020203, 020204, 030201, 030204-030207, 040200, 050100, 050200, 060100, 060200, 070101, 070102, 070202", "0 for 010900, 030202, 030203, 090300, 090500"},
    {laGB, "010000, 010600, 020200, 020400, 020501-020503, 020601-020700, 020901, 020902, 030201-030203, 030401, 030402, 030501, 030502, 030601, 030602, 030701, 030702, 030801-031000, 031200, 040000, 050100, 050200, 050301, 050302, 060100, 060200, 060401, 060402, 060600, 070101, 070102, 070201, 070202, 070400, 080100, 080200, 090301-090700, 100100-100300, 100401-100403, 100501-100800, 100901-101500, 101601-101604, 101701, 101702", "all valid codes except 010000, 020200, 020503, 020700, 020902, 030201-030203, 030900, 031000, 050100, 060100, 070101, 080100", "0 for 050200, 060200, 060600, 070102, 080200, 090302-090700, 100402, 100502, 100503, 101300, 101601, 101603, 101701"},
    {laPT, "010101-010105, 010201-010205, 010301-010305, 011002-011005, 011102-011105, 020400, 020600, 020800, 020901, 020902, 030600, 030800, 031100, 031200, 040100, 040200, 040600, 040700, 040801, 040802, 050301, 050302, 060401, 060402, 070201, 070202, 080000, 090000, 100000", "all valid codes", "0 for 020600, 020902, 030600, 030800, 040200, 040700, 090000; 25 for 040802, 050302, 060402, 070202; 50 for 010201, 010203-010205, 010301, 010303-010305, 011103-011105, 040801, 050301, 060401, 070201"},
    {laES, "010300, 011400, 020300, 021100, 030300, 031400, 040000, 050000, 060000, 070000, 080000, 090000, 100200-100502, 100504, 100700, 101300", "010300, 020300, 030300, 080000, 090000, 100200-100502, 100504, 100700, 101300", "0 for 090000, 100400-100402, 100500-100502, 100700, 101300"},
    {laGR, "010102, 010104, 010105, 010202, 010204, 010205, 010500, 020100, 020200, 030102-030105, 030202-030205, 040100, 040200, 050000, 060000, 070000, 080000, 090000, 100200, 100901, 100902", "all valid codes except 010202, 010204, 010205, 010500, 020200, 030202-030205, 040200", "0 for 060000, 070000, 090000"},
    {laDE, "010000, 020000, 030000, 040000, 050000, 060000, 070000, 080000, 090000, 100000", "080000, 100000", ""},
    {laSE, "010000, 020100, 020200, 020300, 030101, 030201, 030301, 040500, 050000, 060000, 070000, 080000, 090300, 100401, 100402, 100502, 101300", "all valid codes except 030201, 060000, 070000, 101300", "0 for 090300, 100401, 100402, 100502; 50 for 020200, 020300"},
    {laBG, "010101-010105, 010201-010207, 010301-010700, 010801-010803, 010901, 010902, 011001-011005, 011101-011400, 020100, 020201-020204, 020301-020400, 020501-020503, 020601-020800, 020901-021200, 030101-030105, 030201-030207, 030301-030305, 030401-030404, 030501-030503, 030601, 030602, 030701-030703, 030801-031700, 040100, 040201-040700, 040801, 040802, 050100, 050200, 050301, 050302, 060100-060300, 060401-070000, 070101, 070102, 070201-080200, 090100, 090200, 090301-090700, 100100-100300, 100401-100403, 100501-100800, 100901-101500, 101601-101604, 101701, 101702", "010600, 010700, 010901, 010902, 011001-011005, 020601, 020602, 020800, 021200, 030101-030105, 030401-030404, 030601, 030602, 040100, 040201-040500, 040801, 040802, 050100, 050200, 080000, 090100, 090200, 090301-090700, 100100-100300, 100401-100403, 100501-100800, 100901-101500, 101601-101604, 101701, 101702", "0 for 010901, 010902, 020601, 020602, 030601, 030602, 040300-040500, 040801, 040802, 050100, 050200, 090100, 090200, 090301-090700, 100700, 101300"},
    {laHR, "010101-010105, 010201-010207, 010301-010700, 010801-010803, 010901, 010902, 011001-011005, 011101-011400, 020100, 020201-020204, 020301-020400, 020501-020503, 020601, 020602, 020800, 020901-021200, 030101-030105, 030201-030207, 030301-030305, 030401-030404, 030501-030503, 030700, 031000-031300, 031500, 031600, 040000, 040100, 040201, 040202, 040500-040700, 040801, 040802, 050100, 050200, 050301, 050302, 060100-060300, 060401, 060402, 070500, 080000, 090700, 100200, 100300, 100401-100403, 100501-100800, 100901-100904, 101300, 101601-101604, 101701, 101702", "all valid codes except 010101-010105, 010201-010207, 010801, 010803, 011101-011400, 020501-020503, 020800, 020901, 020902, 030101-030105, 030201-030207, 030501, 030700, 040600, 040700, 040801, 040802, 050301, 050302, 060300, 060402, 070500, 080000", "0 for 020602, 021100, 030502, 030503, 031000, 031500, 031600, 040000, 040100, 040500, 050100, 050200, 060200, 090700, 100700, 101601, 101602, 101701"},
    {laCY, "010000, 020000, 030000, 040000, 050000, 060000, 070000, 080000, 090000, 100000", "all valid codes except 030000, 060000, 090000", ""},
    {laCZ, "010000, 020000, 030000, 040000, 050000, 060000, 070000, 080000, 090000, 100000", "all valid codes except 010000, 070000, 090000", ""},
    {laEE, "010000, 020000, 030000, 040000, 050000, 060100-060300, 070101, 070102, 080000-080200, 090300, 100000", "all valid codes except 060100, 070101", "0 for 060200, 070102, 090300"},
    {laHU, "010101-010105, 010201-010207, 010301-010305, 010500-010700, 010801-010803, 010901, 010902, 011001-011005, 011101-020100, 020203-020300, 020400, 020500, 020600, 020800, 020900, 021000-030000, 030101-030105, 030201-030207, 030301-030305, 030401-030500, 030600, 030700, 030800, 031100-040200, 040600, 040700, 060000, 070000, 070400, 080000, 090000, 090300, 100401-100403, 100501-100504, 101200-101400, 101601-101604, 101701, 101702", "all valid codes except 010101-010105, 010201-010207, 010301-010305, 010500-010700, 010801-010803, 010901, 010902, 011001-011005, 011101-020100, 020900, 030303-030305, 040700, 060000, 100403, 100504", "0 for 020204, 020500, 020600, 030201-030205, 030600, 030800, 031400, 031600-040000, 040200, 070000, 070400, 090000, 090300, 100502, 100503, 101300, 101601, 101603, 101604, 101701, 101702; 50 for 030500; 70 for 101200"},
    {laLV, "010000, 020100, 020200, 020300, 030101-030105, 030201-030205, 030301-030305, 040000, 050100-050300, 060100-060400, 070100, 070200, 080100-090000, 100100-100300, 100401-100403, 100501-100503, 100600-100904, 101100-101300, 101601-101604, 101701, 101702", "all valid codes except 010000, 020200, 030201-030205, 070100, 100401, 100501, 101602, 101604, 101702", "0 for 050100, 050200, 060100, 060200, 090000, 100402, 100502, 100503, 100700, 101300, 101601, 101603, 101701; 60 for 050300, 060300, 060400, 070200, 080100, 080200"},
    {laLT, "010000, 020000, 020800, 020900, 030000, 031100, 031200, 040000, 050000-050200, 060100-060300, 060401-070000, 070101, 070102, 070201-070500, 080100-100000", "010000, 020800, 020900, 030000, 031100, 031200, 040000, 050000-050200, 080100, 080200, 100000", "0 for 020900, 050000-050200, 080200"},
    {laMT, "010100, 010200, 010300, 010700, 010800, 010900, 011100, 011200, 020100, 020200, 020300, 020400, 020500, 020601, 020602, 020800, 020901, 020902, 030101-030105, 030201-030205, 030301-030400, 030501-030503, 030601, 030602, 030701-030800, 031200, 040000, 050100, 050200, 060100-060300, 060600, 070101, 070102, 070400, 080000, 090000-090600, 100401-100403, 100600, 101300, 101400", "all valid codes except 010200, 010800, 011100, 011200, 020200, 020500, 020602, 020902, 030201-030205, 030503, 030703, 050100, 060100-060300, 070101, 070102", "0 for 010900, 030800, 090000-090300, 090302-090600, 100402, 100600, 101300"},
    {laPL, "010101-010105, 010400-010600, 011001-011005, 011200, 011300, 020100, 020800, 021000, 021200, 030101-030105, 030202, 030204, 030205, 030302-030305, 030401-030403, 030501-030503, 031000-040300, 040600, 040700, 040801, 040802, 050100, 050200, 050301-060000, 070000, 080100-090000, 100200, 100300, 100401-100403, 100501-100800, 100901-101200, 101400, 101500, 101601-101604, 101701, 101702", "011001-011005, 040000, 050100, 050200, 050301, 050302, 070000, 080100-090000, 100200, 100300, 100401-100403, 100501-100600, 100800, 100901-101200, 101400, 101500, 101601-101604, 101701, 101702", "0 for 050200, 070000, 080200, 090000"},
    {laRO, "010000, 020000, 030000, 040000, 050000, 070100, 080000, 090100, 090200, 100000", "all valid codes except 010000", "0 for 070100, 090100, 090200"},
    {laSK, "010000, 020700, 030900, 031000, 040000, 050000, 060000, 070100, 080000, 090300, 100501, 100502", "all valid codes", "0 for 020700, 030900, 031000, 070100, 090300, 100502"},
    {laSI, "010100, 010200, 010300, 020100, 020200, 030100, 030200, 030205, 040100, 040200, 040300, 050000, 060000, 070000, 080000, 100100-100401, 100403-100501, 100504, 100900-100902, 101000", "all valid codes except 010200, 020200, 030200, 030205, 040200, 060000, 070000, 100400", "0 for 101000"},
};

// Texts for pairs whose percentage the country does not fix.
struct TPercentageNote {
  // A note is only ever returned for a pair that is valid but not fixed. When a country's rules
  // change so that the code becomes fixed, its note here stops showing.
  TCountry Country;
  // Same syntax as the country rules: "010101-010105" attaches the text to each of the five codes
  // in that range.
  const char* Codes;
  const char* Text;
};
// These texts replace the general category text that such a pair would otherwise get.
const TPercentageNote kNotes[] = {
    {laNL, "060000, 070000", "0% VAT deductible for remuneration in kind, fringe benefits for staff."},
    {laLU, "070000", "100%  VAT deductible for business lunches only. "},
    {laSE, "070000", "100% VAT deductible if permitted for income taxation purposes."},
    {laHU, "020900", "0 unless taxi services"},
    {laPL, "100700", "0 ?"},
    {laHR, "010101-010105", "30 % of input VAT related to the used of company car"},
    {laHU, "010101", "0%, exept diesel for non passenger vehicles"},
    {laBG, "050301", "100 % if not for entertainment puposes"},
};

// The not usable state must stay first with the value 0, because the state array is created
// zero-filled and pairs without a rule are never written. The small underlying type keeps the
// array of rows by countries compact.
enum TPairState : unsigned char { psNotUsable, psFixed, psExplained };

// The parsed form of the constant tables. States and Percentages are indexed by row first and
// country second, and both have one entry per code table row.
struct TTables {
  std::map<QString, int> Index;  // code -> row
  std::vector<std::array<TPairState, kCountryCount>> States;
  // Meaningful only where the state is fixed. Entries for other pairs hold 100 or a listed rate,
  // so the state has to be looked at first.
  std::vector<std::array<double, kCountryCount>> Percentages;
  // The key packs row and country into one number. It is unique as long as the country is below
  // kCountryCount, which makes each row own its own block of keys.
  std::map<int, QString> Notes;  // row * kCountryCount + country -> text
};

// Takes the tables as a parameter rather than fetching them, because it also runs while they are
// being built. The match is exact, and an unknown code gives -1, which callers must not use as an
// index.
int RowOf(const TTables& t, const QString& code) {
  const auto it = t.Index.find(code);
  return it == t.Index.end() ? -1 : it->second;
}

// Turns a list such as "060500-060700, 070200" into row numbers, here those of 060500, 060600,
// 060700 and 070200. It uses only the index of the tables passed in, so that index must be
// complete before the first call. The result keeps the order of the text and may contain
// duplicates, which does no harm because the callers only assign values or test membership.
std::vector<int> ReadCodes(const TTables& t, const QString& text) {
  std::vector<int> rows;
  for (const QString& raw : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString item = raw.trimmed();
    // Codes consist of digits only, so a dash always marks a range.
    const int dash = item.indexOf(QLatin1Char('-'));
    if (dash < 0) {
      // A code missing from the code table would put -1 into the result, and the builder uses the
      // result directly as array positions. The rule texts may therefore name only codes that
      // exist.
      rows.push_back(RowOf(t, item));
      continue;
    }
    // Only the whole item was trimmed, not its two halves, so a range has to be written without
    // blanks around the dash for both ends to be found.
    const int from = RowOf(t, item.left(dash)), to = RowOf(t, item.mid(dash + 1));
    // Both ends are included, and so is everything that lies between them in the table, headings
    // and other categories too. "070300-080000" yields 070300, 070400, 070500 and 080000. A range
    // written backwards yields nothing.
    for (int r = from; r <= to; ++r) rows.push_back(r);
  }
  return rows;
}

// Builds the general text for a pair that has neither a fixed percentage nor a special note. It
// reads the constant code table and not the lookup tables, as it is called while those are still
// under construction. The row must be a valid position.
QString CategoryNote(int row) {
  // The first two digits identify the category, and its heading is that pair followed by four
  // zeros: 010202 leads to 010000.
  const QString main = QString::fromUtf8(kCodes[row].Code).left(2) + QStringLiteral("0000");
  for (const TCodeRow& c : kCodes) {
    if (main == QLatin1String(c.Code)) {
      // The heading's description is trimmed and put in lower case because it lands in the middle
      // of a sentence: " Fuel" becomes "VAT on fuel is deductible only ...".
      return QStringLiteral("General rule: VAT on %1 is deductible only in so far as the expense serves taxed business "
                            "activities.\n\rExceptions follow the national rules of the refunding country.")
          .arg(QString::fromUtf8(c.Description).trimmed().toLower());
    }
  }
  // Reached only if a category has no heading row in the code table. The pair then gets an empty
  // text.
  return QString();
}

// Builds the lookup tables on the first call and hands out the same object from then on. C++
// guarantees that the initialisation of a local static runs once even when several threads arrive
// together, and the object is const afterwards, so lookups need no lock. Nothing called from the
// initialiser may call this function again, since re-entering the initialisation is undefined
// behaviour; that is why the helpers get the unfinished tables as an argument.
const TTables& Tables() {
  static const TTables tables = [] {
    TTables t;
    // Has to come first, because each later step that parses a code list resolves its codes
    // through this index.
    for (int i = 0; i < kCodeCount; ++i) t.Index.insert_or_assign(QLatin1String(kCodes[i].Code), i);
    // Value-initialised entries are 0, the not usable state, so only pairs named by a country's
    // rules become usable.
    t.States.assign(kCodeCount, {});
    t.Percentages.assign(kCodeCount, {});
    // 100 is the default rate, and the country rules list only the rates that differ from it.
    for (auto& row : t.Percentages) row.fill(100);
    for (const TCountryRules& c : kCountries) {
      const std::vector<int> valid = ReadCodes(t, QLatin1String(c.Valid));
      const QString fixedText = QLatin1String(c.Fixed);
      std::vector<int> fixed;
      // Tested by full equality, before the prefix test below, since the longer phrase begins with
      // the same words.
      if (fixedText == QLatin1String("all valid codes")) {
        fixed = valid;
      } else if (fixedText.startsWith(QLatin1String("all valid codes except "))) {
        // 23 is the length of "all valid codes except " including its final blank, so what remains
        // is a plain code list. Changing the phrase means changing this number as well.
        const std::vector<int> except = ReadCodes(t, fixedText.mid(23));
        for (int r : valid) {
          // Starts from the valid codes and drops the exceptions, so an exception that is not
          // valid for the country has no effect. Denmark excepts 010200, which thus stays valid
          // without a fixed rate, while 010100 becomes fixed.
          if (std::find(except.begin(), except.end(), r) == except.end()) fixed.push_back(r);
        }
      } else {
        // An explicit list is not compared with the valid codes. A code that appears only here
        // would become usable as well, so the list should stay within the valid ones.
        fixed = ReadCodes(t, fixedText);
      }
      // Marks all valid codes as explained first; the next loop then overwrites the fixed ones. In
      // the opposite order no valid code would remain fixed.
      for (int r : valid) t.States[r][c.Country] = psExplained;
      for (int r : fixed) t.States[r][c.Country] = psFixed;
      // A rate group looks like "80 for 010202, 010205". With France this sets 80 for those two
      // codes, while 010203, which no group names, keeps 100.
      for (const QString& part : QString::fromLatin1(c.Percentages).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        // For "80 for 010202, 010205" the separator is found at 2: the two characters before it
        // give the rate 80, and the codes start at 2 + 5 = 7, five being the length of " for "
        // with its blanks.
        const int sep = p.indexOf(QLatin1String(" for "));
        const double rate = p.left(sep).toDouble();
        // If a code occurs in more than one group of the same country, the last group wins.
        for (int r : ReadCodes(t, p.mid(sep + 5))) t.Percentages[r][c.Country] = rate;
      }
      // Runs after the states are final, so that only the pairs left without a fixed rate receive
      // the general text.
      for (int r : valid) {
        if (t.States[r][c.Country] == psExplained) t.Notes.insert_or_assign(r * kCountryCount + c.Country, CategoryNote(r));
      }
    }
    // Must follow the loop over the countries, because the special texts overwrite the general
    // ones under the same key. For the Netherlands, 060000 first gets the general text about
    // accommodation and then the one about remuneration in kind.
    for (const TPercentageNote& n : kNotes) {
      for (int r : ReadCodes(t, QLatin1String(n.Codes))) t.Notes.insert_or_assign(r * kCountryCount + n.Country, QString::fromUtf8(n.Text));
    }
    return t;
  }();
  return tables;
}

// The code trimmed of characters up to blank.
QString TrimmedCode(const QString& code) {
  // Blank here means character codes up to 32, which covers tabs, line breaks and other control
  // characters but not a no-break space, unlike QString::trimmed. For input made of blanks only,
  // both positions meet and the result is empty.
  qsizetype b = 0, e = code.size();
  while (b < e && code[b].unicode() <= 32) ++b;
  while (e > b && code[e - 1].unicode() <= 32) --e;
  return code.mid(b, e - b);
}

// Common entry from a caller's code to a row, or -1 if there is none. With fillUp a shortened code
// is accepted, so "0102" finds 010200; without it the same input finds nothing.
int CodeRow(const QString& code, bool fillUp) {
  return RowOf(Tables(), fillUp ? NatureOfItemInSixPlaces(code) : TrimmedCode(code));
}

// The single place where row and country are checked against the array bounds. Callers may pass
// the -1 of an unknown code straight in, and any result other than not usable tells them that both
// values can serve as indexes.
TPairState State(int row, TCountry country) {
  // An unknown code or a country beyond the table counts as not usable, so callers need no error
  // path of their own.
  if (row < 0 || country >= kCountryCount) return psNotUsable;
  return Tables().States[row][country];
}

}  // namespace

// Zeros are added on the right, because shorter codes name a higher level: "01" becomes 010000 and
// "0102" becomes 010200. A leading zero is not restored, so "1" becomes 100000. Longer input is
// not cut and then matches no row; empty input becomes 000000, which is not in the table either.
QString NatureOfItemInSixPlaces(const QString& Code) { return TrimmedCode(Code).leftJustified(6, QLatin1Char('0')); }

// Stricter than the other lookups, as the code is not padded: for the Netherlands "010000" is
// valid but "01" is not, although the percentage lookups accept "01" as the same code. Callers
// with short codes can pad them first with NatureOfItemInSixPlaces.
bool TNatureOfItemForRefundCombinations::IsValidNatureOfItem(const QString& NatureOfItemCode, TCountry RefundingCountry) {
  return State(CodeRow(NatureOfItemCode, false), RefundingCountry) != psNotUsable;
}

// False covers two different cases: the pair is not usable at all, or it is usable but described
// by a text. The validity check tells them apart.
bool TNatureOfItemForRefundCombinations::NatureOfItemHasFixedPercentage(const QString& NatureOfItemCode, TCountry Country) {
  return State(CodeRow(NatureOfItemCode, true), Country) == psFixed;
}

// Gives the rate as a percentage, for example 80 for 010202 in France, 40 for the same code in
// Italy and 0 for 090000 in the Netherlands.
double TNatureOfItemForRefundCombinations::GetNatureOfItemPercentage(const QString& NatureOfItemCode, TCountry Country) {
  const int row = CodeRow(NatureOfItemCode, true);
  // The fixed state implies that row and country are within bounds, so the array can be read
  // without another check.
  if (State(row, Country) == psFixed) return Tables().Percentages[row][Country];
  // Unknown codes, unusable pairs and pairs with an explanatory text end here as well. A result of
  // 100 therefore does not prove full deductibility; ask NatureOfItemHasFixedPercentage to tell a
  // fixed 100 from this fallback.
  return 100;
}

// Independent of any country, so a code has a description even where a country does not accept it.
// Subcode texts are short and repeat across categories, such as " Petrol" for both 010101 and
// 010201, so they do not identify a code by themselves.
QString TNatureOfItemForRefundCombinations::GetNatureOfItemDescription(const QString& NatureOfItemCode) {
  const int row = CodeRow(NatureOfItemCode, true);
  return row < 0 ? QString() : QString::fromUtf8(kCodes[row].Description);
}

// The counterpart of the percentage lookup: it returns text for exactly those pairs that are
// usable but have no fixed rate. For Poland and 100700 that is the special note, for Germany and
// 010000 the general text about fuel.
QString TNatureOfItemForRefundCombinations::GetNatureOfItemPercentageDescription(const QString& NatureOfItemCode,
                                                                                 TCountry Country) {
  const int row = CodeRow(NatureOfItemCode, true);
  // Also keeps out the -1 of an unknown code and a country out of range, either of which could
  // otherwise form a key that belongs to another pair.
  if (State(row, Country) != psExplained) return QString();
  const auto& notes = Tables().Notes;
  // The key must be formed exactly as it was when the notes were stored, with the row multiplied
  // by kCountryCount and the country added.
  const auto it = notes.find(row * kCountryCount + Country);
  return it == notes.end() ? QString() : it->second;
}
