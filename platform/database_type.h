#pragma once
// The SQL dialects the engine writes for. The ordinal is what the registry value
// "Database type" and the connection store keep, so the order never changes. A stored value
// outside the list is carried as it is (the fixed underlying type makes that well defined).

enum TDatabaseType : int { dt_Access = 0, dt_SqlServer = 1, dt_Oracle = 2, dt_MySQL = 3, dt_DB2 = 4 };
