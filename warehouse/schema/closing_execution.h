#pragma once
// Running or opening the statement set on a query so that a failed statement never leaves a
// pooled or upgrade query open: a statement without result rows closes its query on every way
// out, an opened one only when it fails.

#include "platform/ado.h"

// Runs the statement set on the query and closes it, also when the statement fails (the failure
// then rises); the number of rows the statement touched.
int ExecuteAndClose(TADOQuery& Query);

// Opens the statement set on the query; when that fails the query is closed and the failure
// rises.
void OpenClosingOnFailure(TADOQuery& Query);
