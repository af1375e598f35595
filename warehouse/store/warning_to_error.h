#pragma once
// A warning of a stored document turned into an error after the fact: the document leaves the
// warehouse and the finding becomes an error row that carries its stored XML, so that it can be
// corrected and sent back into the inbox like any document that failed validation.

#include <QString>

class TEngineWarehouseDataModule;
class TErrorLogObject;

class TWarningToError {
 public:
  explicit TWarningToError(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // True when the warning became an error. The deletion of the document, the new error row and
  // its change-log rows are one transaction (the caller's when one is open). A refusal gives
  // false with the reason in outMessage and changes nothing; a database error rolls back and
  // raises. A null record gives false.
  bool ConvertWarningToError(TErrorLogObject* aError, const QString& reporterName, QString& outMessage);

 private:
  TEngineWarehouseDataModule& Module;
};
