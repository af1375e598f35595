#pragma once
// The places of a working document that the steps of every invoice line read: its header, its
// invoice properties and their parts, its value sets, and the reporting elements at the document
// element in front of which a line's new ones go. A step of one line finds what belongs to the
// line from the line's node; what belongs to the document as a whole it asks here, where each
// place is looked up once and kept, so that the work of a line does not grow with the number of
// lines the document holds.
//
// What is kept stays right while the lines do what they do to a document: they add to their own
// line and add reporting elements (through AddReportingElement). A node that has left the
// document is looked up again when it is asked for; a step that makes, moves or takes away a part
// of the document outside the lines (a value set, an element of the properties) calls Changed,
// and every place is looked up anew. Another document loaded into the DOM forgets them too.

#include "platform/xml_dom.h"

#include <QString>

#include <map>
#include <vector>

class TDocumentPlaces {
 public:
  // Keeps a reference to the DOM, which must outlive the places; nothing is looked up yet.
  explicit TDocumentPlaces(const TDomDocument& Dom) : dom_(Dom) {}
  TDocumentPlaces(const TDocumentPlaces&) = delete;
  TDocumentPlaces& operator=(const TDocumentPlaces&) = delete;

  const TDomDocument& Dom() const { return dom_; }

  // The first node of a selection from the document, as SelectSingleNode gives it; null when
  // there is none.
  TDomNode Find(const QString& XPath);
  // Every node of a selection from the document, as SelectNodes gives them.
  const std::vector<TDomNode>& FindAll(const QString& XPath);

  // The document's value sets (its InvoiceValues elements), how many there are and the Currency
  // text of set k ("" for a set that is not there).
  const std::vector<TDomNode>& ValueSets();
  int ValueSetCount() { return static_cast<int>(ValueSets().size()); }
  QString ValueSetCurrency(int k);

  // A new element of that name at the document element, placed as AddChildElement places one: in
  // front of the first element of that name there, appended when there is none.
  TDomNode AddReportingElement(TDomDocument& XMLDoc, const QString& Name);

  // A part of the document outside the lines was made, moved or taken away: every place is looked
  // up anew when it is asked for.
  void Changed();

 private:
  struct TFound {
    bool All = false;
    std::vector<TDomNode> Nodes;
  };
  const TFound& Look(const QString& XPath, bool All);
  // Forgets everything where the DOM holds another document than the one looked in.
  void CheckDocument();

  const TDomDocument& dom_;
  const void* document_ = nullptr;
  std::map<QString, TFound> found_;
  // Per name, the first reporting element of that name at the document element.
  std::map<QString, TDomNode> first_;
};
