#pragma once
// Test helpers: box lists written as "name=code|name=code" for compact expectations.

#include <QStringList>
#include <string>

#include "vat_returns/tables/box_list.h"

inline std::string BoxText(const TBoxList& list) {
  QStringList parts;
  for (const auto& line : list.Lines()) parts << QStringLiteral("%1=%2").arg(line.Name).arg(line.Code);
  return parts.join(u'|').toStdString();
}

inline TBoxList Boxes(std::initializer_list<TBoxListLine> lines) {
  TBoxList list;
  for (const auto& line : lines) list.AddObject(line.Name, line.Code);
  return list;
}
