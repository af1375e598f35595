#pragma once
// The order of child elements that the reporting-document schema expects, given as a list of
// element names: comparisons of two names by their places in such a list, and the sort of a run
// of one element's children by it. A name takes the place of the entry spelled as it is, else of
// the first entry that equals it in lower case.

#include "platform/xml_dom.h"

#include <QString>
#include <QStringList>

// 0 when the names are equal or either is not listed; otherwise place(B) - place(A), so a
// negative result means that B belongs before A. Names are compared in lower case.
int CompareListedElementOrder(const QStringList& ElementOrder, const QString& A, const QString& B);

// 0 for equal names; otherwise place(A) - place(B), an unlisted name taking the place -1, so
// that unlisted names sort before every listed one.
int CompareElementOrder(const QStringList& ElementOrder, const QString& A, const QString& B);

// Orders the children of Parent at the 1-based positions First to Last by CompareElementOrder
// of their names; children of equal places keep their order.
void SortElementsByOrder(const QStringList& ElementOrder, TDomNode Parent, int First, int Last);

// Orders every run of neighbouring child elements of Parent whose names the list holds by their
// places, children of equal places keeping their order: the order that swapping neighbours of
// listed names until none is out of order gives. An unlisted element stays where it is and is
// passed by no element; a node that is no element (a comment, text) moves with the element it
// follows, and stays where it is when no listed element comes before it in its run.
void SortListedRuns(const QStringList& ElementOrder, TDomNode Parent);
