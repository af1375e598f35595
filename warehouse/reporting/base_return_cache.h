#pragma once
// Named text values kept per company and identifier for the base returns (tables
// BaseReturnCache and BaseReturnCacheFields): an entry is made on first use, and a value is
// written only when it changed.

#include <QString>

class TEngineWarehouseDataModule;

class TBaseReturnCache {
 public:
  explicit TBaseReturnCache(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // The ID of the company's entry of that identifier, made when there is none; -1 when it could
  // not be made.
  int GetBaseReturnCacheID(int aUserID, const QString& aIdentifier);
  // Makes the entry; its new ID, -1 on any failure.
  int SetBaseReturnCacheID(int aUserID, const QString& aIdentifier);
  // The row ID of the field, with its value trimmed in aFieldValue; -1 (the value unchanged)
  // when the entry has no such field.
  int GetBaseReturnCacheFieldValue(int aBaseReturnCacheID, const QString& aFieldName, QString& aFieldValue);
  // Inserts the field, or updates it when its trimmed stored value differs.
  void SaveBaseReturnCacheFieldValue(int aBaseReturnCacheID, const QString& aFieldName, const QString& aFieldValue);

 private:
  TEngineWarehouseDataModule& Module;
};
