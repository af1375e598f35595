// The program body: start-up, the main window, shut-down.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Dovrin"));
  window.show();
  if (qEnvironmentVariableIsSet("DOVRIN_EXIT_AFTER_START")) return 0;
  return app.exec();
}
