#pragma once
// A DOM tree as it would read back from its own text. Writing a document out (TDomDocument::Xml)
// and parsing that text again gives a tree that differs from the first in known ways only:
// adjacent text nodes become one, whitespace-only text nodes go, and an element without children
// stays without them. These functions give that tree without the text, for a tree whose text is
// known to parse again into the same nodes; for any other tree (a character XML does not allow,
// a comment or CDATA section whose text cannot be written as it stands, a name or namespace the
// text would read otherwise, a processing instruction, a tree near the parser's limits, nodes
// already bound to node objects, where the tree itself is to be taken) they answer false and leave it alone, and the caller takes the way through
// the text.

#include "platform/xml_dom.h"

// Brings Dom's tree into the form a parse of Dom.Xml() gives it, in place; false (the tree
// untouched) when it may not read back so.
bool SettleAsReadBack(TDomDocument& Dom);

// Makes Copy a new document holding Source's tree as a parse of Source.Xml() gives it (version,
// encoding and standalone of the declaration included); false (Copy untouched) when Source's
// tree may not read back so.
bool CopyAsReadBack(const TDomDocument& Source, TDomDocument& Copy);
