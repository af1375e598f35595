// The program: start-up, the main window, shut-down.
#include <QApplication>

#include "filing_frontend/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TFormMain window;
  window.show();
  if (qEnvironmentVariableIsSet("DOVRIN_EXIT_AFTER_START")) return 0;
  return app.exec();
}
