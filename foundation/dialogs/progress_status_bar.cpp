/*
 * Paints a status bar made of framed panels and drives a progress bar widget that sits inside one
 * of them. The bar keeps the panel data, asks for a repaint after a change and hands owner-drawn
 * panels to OnDrawPanel while it paints. The driver installs that handler, whose one task is to
 * move the child progress bar into its panel's rectangle, so the child follows the panel when the
 * bar repaints. For a main window the driver sets font, text and widths first and places the
 * progress bar last, because the placement reads the widths.
 */
#include "foundation/dialogs/progress_status_bar.h"

#include "foundation/constants.h"
#include "foundation/dialogs/message_dialog.h"
#include "foundation/engine_registry.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QProgressBar>

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StatusBar"));
  color_ = palette().color(QPalette::Button);
}

// Simple mode is on in a new bar, and paintEvent then fills the background only. Panels become
// visible after a call with false.
void TStatusBar::SetSimplePanel(bool value) {
  simplePanel_ = value;
  update();
}

// A negative count is taken as 0. Growing adds text panels 50 pixels wide, shrinking drops panels
// from the end together with their text.
void TStatusBar::SetPanelCount(int count) {
  panels_.resize(static_cast<std::size_t>(std::max(0, count)));
  update();
}

// An index outside the present panels is ignored, so the panel count must be set before texts,
// widths and styles; a value given too early is lost.
void TStatusBar::SetPanelText(int index, const QString& text) {
  if (index < 0 || index >= static_cast<int>(panels_.size())) return;
  panels_[static_cast<std::size_t>(index)].Text = text;
  update();
}

void TStatusBar::SetPanelWidth(int index, int width) {
  if (index < 0 || index >= static_cast<int>(panels_.size())) return;
  panels_[static_cast<std::size_t>(index)].Width = width;
  update();
}

void TStatusBar::SetPanelStyle(int index, TStatusPanelStyle style) {
  if (index < 0 || index >= static_cast<int>(panels_.size())) return;
  panels_[static_cast<std::size_t>(index)].Style = style;
  update();
}

// Adds up the widths to the left, then takes one pixel off each side. With widths 349 and 104,
// panel 1 begins at x = 350 and is 102 wide. An index past the last panel gives an empty width at
// the end of the panels, and the max calls keep narrow panels from getting a negative size.
QRect TStatusBar::PanelRect(int index) const {
  int left = 0;
  for (int i = 0; i < index && i < static_cast<int>(panels_.size()); ++i) left += panels_[static_cast<std::size_t>(i)].Width;
  const int width = index < static_cast<int>(panels_.size()) ? panels_[static_cast<std::size_t>(index)].Width : 0;
  return QRect(left + 1, 1, std::max(0, width - 2), std::max(0, height() - 2));
}

void TStatusBar::SetColor(const QColor& color) {
  color_ = color;
  update();
}

QSize TStatusBar::sizeHint() const { return QSize(400, QFontMetrics(font()).height() + 6); }

void TStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), color_);
  if (simplePanel_) return;
  for (int i = 0; i < static_cast<int>(panels_.size()); ++i) {
    const QRect r = PanelRect(i);
    painter.setPen(palette().color(QPalette::Mid));
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height,
    // so the rectangle is reduced to keep the frame inside the panel.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    const TStatusPanel& panel = panels_[static_cast<std::size_t>(i)];
    if (panel.Style == psOwnerDraw) {
      if (OnDrawPanel) OnDrawPanel(this, i, r);
      continue;
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, panel.Text);
  }
}

TPelmoProgressStatusBar::TPelmoProgressStatusBar(QProgressBar* progBarToUse, TStatusBar* statBarToUse,
                                                 int progPanelNrToUse, int statPanelNrToUse)
    : progBar(progBarToUse), statBar(statBarToUse), statPanelNr(statPanelNrToUse), progPanelNr(progPanelNrToUse) {}

// The handler holds a plain pointer to this driver and has to go before the driver does. statBar
// is a QPointer and reads as null if the bar was destroyed first.
TPelmoProgressStatusBar::~TPelmoProgressStatusBar() {
  if (statBar) statBar->OnDrawPanel = nullptr;
}

// Reads the position back from the widget, so the driver keeps no count of its own. QProgressBar
// ignores a value outside its range.
void TPelmoProgressStatusBar::AddValueToProgressBarPosition(int AddValue) {
  progBar->setValue(progBar->value() + AddValue);
  // Lets the window repaint while a long step holds the GUI thread. Other pending events are
  // delivered too, so event handlers may run before this call returns.
  QCoreApplication::processEvents();
}

void TPelmoProgressStatusBar::ResetProgressBarFields() {
  statBar->SetPanelText(statPanelNr, QString());
  // A QProgressBar whose minimum and maximum are both 0 has no measurable end and shows a busy
  // indicator where the style has one.
  progBar->setRange(0, 0);
  progBar->setValue(0);
  QCoreApplication::processEvents();
}

void TPelmoProgressStatusBar::SetProgressBarFields(int MaxValue, const QString& LabelCaption) {
  statBar->SetPanelText(statPanelNr, LabelCaption);
  progBar->setRange(0, MaxValue);
  progBar->setValue(0);
  QCoreApplication::processEvents();
}

void TPelmoProgressStatusBar::ShowStatusText(const QString& text) {
  statBar->SetPanelText(statPanelNr, text);
  QCoreApplication::processEvents();
}

void TPelmoProgressStatusBar::SetProgressBar(int Min, int Max, int Value, int StypBy) {
  progBar->setRange(Min, Max);
  progBar->setValue(Value);
  // The cap makes the last step land on the maximum instead of being ignored as out of range: with
  // Max 10, Value 8 and StypBy 5 the bar ends at 10.
  progBar->setValue(std::min(Max, progBar->value() + StypBy));
}

// Panels 0, 2, 3 and 4 get fixed shares less one pixel, and panel 1 takes the rest, so the sum
// stays w. For w = 1000 that is 349, 104, 299, 199 and 49.
std::vector<int> TPelmoProgressStatusBar::MainFormPanelWidths(int w, int textWidth) {
  int p0 = RoundHalfEven(w * 0.35) - 1;
  const int p2 = RoundHalfEven(w * 0.3) - 1;
  const int p3 = RoundHalfEven(w * 0.2) - 1;
  const int p4 = RoundHalfEven(w * 0.05) - 1;
  int p1 = w - p0 - p2 - p3 - p4;
  const int e = textWidth + 20;
  if (e > p0) {
    // A long text takes its space from panel 1 alone. At w = 1000 the two share 453 pixels: a text
    // of 380 needs 400 and leaves 53, while a text of 433 needs 453, which is no longer below the
    // limit, so panel 0 stops at 448 and panel 1 keeps 5.
    p0 = e < p0 + p1 ? e : p0 + p1 - 5;
    p1 = w - p0 - p2 - p3 - p4;
  }
  return {p0, p1, p2, p3, p4};
}

QString TPelmoProgressStatusBar::MainFormPanelText(const QString& Description, int DBSort, int DatabaseVersion) {
  QString text = QStringLiteral("Current Database used: ") + Description + QStringLiteral("  -  ") + DBSortToStr(DBSort);
  if (DatabaseVersion != -1) text += QStringLiteral("  -  Database version ") + QString::number(DatabaseVersion);
  return text;
}

void TPelmoProgressStatusBar::SetStatusBarFieldsMainForm(int DatabaseVersion) {
  statBar->SetSimplePanel(false);
  // The count is raised to five but not lowered: further panels keep their style and width and
  // lose only their text.
  if (statBar->Panels().size() < 5) statBar->SetPanelCount(5);
  for (int i = 0; i < 5; ++i) statBar->SetPanelStyle(i, i == 3 ? psOwnerDraw : psText);
  for (int i = 0; i < static_cast<int>(statBar->Panels().size()); ++i) statBar->SetPanelText(i, QString());

  const int DBSort = ReadSentrixRegistryInteger(QStringLiteral("DBSort"), 0);
  const QString description =
      ReadSentrixRegistryString(QStringLiteral("Description"), QStringLiteral("Talvik"), QStringLiteral("\\Settings"));
  // The bold font must be set before the text is measured below, or panel 0 would be sized for
  // narrower letters.
  QFont font = statBar->font();
  font.setBold(true);
  statBar->setFont(font);
  QPalette palette = statBar->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  statBar->setPalette(palette);
  QPalette progressPalette = progBar->palette();
  if (DBSort != 0) {
    statBar->SetColor(Qt::red);
    progressPalette.setColor(QPalette::Base, Qt::red);
  } else {
    // The application's palette supplies the normal colour, so a bar that was red for another
    // connection returns to it.
    const QColor face = QApplication::palette().color(QPalette::Button);
    statBar->SetColor(face);
    progressPalette.setColor(QPalette::Base, face);
  }
  progBar->setPalette(progressPalette);

  const QString text = MainFormPanelText(description, DBSort, DatabaseVersion);
  statBar->SetPanelText(0, text);
  const std::vector<int> widths =
      MainFormPanelWidths(statBar->width(), QFontMetrics(statBar->font()).horizontalAdvance(text));
  for (int i = 0; i < 5; ++i) statBar->SetPanelWidth(i, widths[static_cast<std::size_t>(i)]);
  PlaceProgressBarInStatusBar(progPanelNr);
}

void TPelmoProgressStatusBar::PlaceProgressBarInStatusBar(int PanelToUse) {
  statBar->SetPanelStyle(PanelToUse, psOwnerDraw);
  progBar->setTextVisible(false);
  progBar->setParent(statBar);
  progBar->setStyleSheet(QString());
  TPelmoProgressStatusBar* self = this;
  statBar->OnDrawPanel = [self](TStatusBar*, int panel, const QRect& rect) { self->statBarDrawPanel(panel, rect); };
  // Places the progress bar at once, without waiting for the next paint of the bar.
  statBarDrawPanel(PanelToUse, statBar->PanelRect(PanelToUse));
  // setParent hides a widget, so it has to be shown again.
  progBar->show();
}

void TPelmoProgressStatusBar::statBarDrawPanel(int Panel, const QRect& Rect) {
  // The bar calls the handler for owner-drawn panels in general; those other than the progress
  // panel must not move the widget.
  if (Panel != progPanelNr) return;
  progBar->setGeometry(Rect.left(), Rect.top(), Rect.width() - 15, Rect.height());
}
