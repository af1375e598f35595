#pragma once
// The ODBC driver manager and driver alone as the judge of a connection text: the text is handed
// to SQLDriverConnect as it stands, with no code of the database layer on the way, and the
// session says to which database and as which user it connected.

#include <QString>

namespace dovrin::test {

struct DriverAloneSession {
  bool Connected = false;
  QString Database;  // DATABASE() of the session, "NULL" where it has none
  QString User;      // CURRENT_USER()
  QString Error;     // the driver's diagnostic where it did not connect
};

DriverAloneSession ConnectWithTheDriverAlone(const QString& odbcText);

}  // namespace dovrin::test
