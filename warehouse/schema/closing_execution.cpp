/*
 * Runs or opens a query, closes it as documented and rethrows the original exception unchanged to
 * the caller.
 */
#include "warehouse/schema/closing_execution.h"

int ExecuteAndClose(TADOQuery& Query) {
  int rows = 0;
  try {
    rows = Query.ExecSQL();
  } catch (...) {
    Query.Close();
    throw;
  }
  Query.Close();
  return rows;
}

void OpenClosingOnFailure(TADOQuery& Query) {
  try {
    Query.Open();
  } catch (...) {
    Query.Close();
    throw;
  }
}
