#include "platform/guid.h"

bool CreateGuid(QUuid& guid) {
  guid = QUuid::createUuid();
  return !guid.isNull();
}

QString GuidToRegistryText(const QUuid& guid) { return guid.toString(QUuid::WithBraces).toUpper(); }
