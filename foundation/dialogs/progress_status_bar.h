#pragma once
// A status bar made of panels (text or drawn by the window) and the progress driver that puts a
// progress bar into one panel, shows texts in another and lays out a main window's bar with the
// connection in use.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QProgressBar;

enum TStatusPanelStyle { psText, psOwnerDraw };

struct TStatusPanel {
  QString Text;
  int Width = 50;
  TStatusPanelStyle Style = psText;
};

class TStatusBar : public QWidget {
  Q_OBJECT
 public:
  explicit TStatusBar(QWidget* parent = nullptr);

  bool SimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool value);
  std::vector<TStatusPanel>& Panels() { return panels_; }
  const std::vector<TStatusPanel>& Panels() const { return panels_; }
  void SetPanelCount(int count);
  void SetPanelText(int index, const QString& text);
  void SetPanelWidth(int index, int width);
  void SetPanelStyle(int index, TStatusPanelStyle style);
  // The rectangle of a panel inside the bar.
  QRect PanelRect(int index) const;
  QColor Color() const { return color_; }
  void SetColor(const QColor& color);

  // Called for each owner-drawn panel when the bar paints: the panel's index and rectangle.
  std::function<void(TStatusBar* bar, int panel, const QRect& rect)> OnDrawPanel;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<TStatusPanel> panels_;
  bool simplePanel_ = true;
  QColor color_;
};

class TPelmoProgressStatusBar {
 public:
  TPelmoProgressStatusBar(QProgressBar* progBarToUse, TStatusBar* statBarToUse, int progPanelNrToUse,
                          int statPanelNrToUse);
  ~TPelmoProgressStatusBar();
  TPelmoProgressStatusBar(const TPelmoProgressStatusBar&) = delete;
  TPelmoProgressStatusBar& operator=(const TPelmoProgressStatusBar&) = delete;

  void AddValueToProgressBarPosition(int AddValue);
  void ResetProgressBarFields();
  void SetProgressBarFields(int MaxValue, const QString& LabelCaption);
  void ShowStatusText(const QString& text);
  void SetProgressBar(int Min, int Max, int Value, int StypBy);
  // Lays out the five panels of a main window's bar; DatabaseVersion -1 shows no version.
  void SetStatusBarFieldsMainForm(int DatabaseVersion);
  void PlaceProgressBarInStatusBar(int PanelToUse);
  // The bar's draw-panel handler: moves the progress bar into the progress panel's rectangle.
  void statBarDrawPanel(int Panel, const QRect& Rect);

  // The five widths for a bar w pixels wide whose panel-0 text measures textWidth pixels.
  static std::vector<int> MainFormPanelWidths(int w, int textWidth);
  // The text of panel 0: the connection in use, its sort and the database version.
  static QString MainFormPanelText(const QString& Description, int DBSort, int DatabaseVersion);

 private:
  QProgressBar* progBar;
  QPointer<TStatusBar> statBar;
  int statPanelNr;
  int progPanelNr;
};
