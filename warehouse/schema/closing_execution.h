#pragma once
// Running a statement that returns no rows on a query that is closed again whatever happens, so
// that a failed statement never leaves a pooled or upgrade query open.

#include "platform/ado.h"

// Runs the statement set on the query and closes it, also when the statement fails (the failure
// then rises); the number of rows the statement touched.
int ExecuteAndClose(TADOQuery& Query);
