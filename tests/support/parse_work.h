#pragma once
// The work that the watched XML parses of a piece of work do in the calling thread, counted in
// figures that no machine's speed changes, for the tests that guard against a parse doing more
// than a linear read of its document.

#include "platform/xml_preparse_check.h"

namespace dovrin::test {

template <typename F>
TXmlParseTally ParseWorkOf(F&& work) {
  const TXmlParseTally before = XmlParseTallyOfThisThread();
  work();
  const TXmlParseTally after = XmlParseTallyOfThisThread();
  TXmlParseTally done;
  done.Parses = after.Parses - before.Parses;
  done.Names = after.Names - before.Names;
  done.NamesAfterStop = after.NamesAfterStop - before.NamesAfterStop;
  return done;
}

}  // namespace dovrin::test
