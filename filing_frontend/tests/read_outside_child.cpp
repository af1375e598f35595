// The whole program as its executable runs it, with a user who submits, in turn, each document
// named in DOVRIN_SUBMIT (one path a line) without a certificate, and leaves the window open: for
// the tests of what the window reads from outside and how the program ends meanwhile.
//
//   dovrin_read_outside
//
// Before each submission it writes "submitting <path>" to standard output, after it the lines of
// the window's log and "submitted"; after the last one "waiting". The exit code is the program's.

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "filing_frontend/program.h"
#include "filing_frontend/tests/window_user.h"

namespace {

void Say(const QString& text) {
  std::fputs(text.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void ActAsTheUser() {
  dovrin::test::WhenTheWindowWaits([](TFormMain& window) {
    for (const QString& path : qEnvironmentVariable("DOVRIN_SUBMIT").split(u'\n', Qt::SkipEmptyParts)) {
      Say(QStringLiteral("submitting ") + path);
      window.EditDocumentPath->setText(path);
      window.CheckBoxCertificate->setChecked(false);
      window.ButtonSubmit->click();
      Say(window.RichEditLog->toPlainText());
      Say(QStringLiteral("submitted"));
    }
    Say(QStringLiteral("waiting"));
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(ActAsTheUser)

int main(int argc, char** argv) { return RunProgram(argc, argv); }
