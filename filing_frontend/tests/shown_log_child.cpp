// The whole program as its executable runs it, with a user who waits for the window, writes the
// lines its log shows then to standard output and closes it: for the tests of what the window
// says when it opens.
//
//   dovrin_shown_log
//
// The exit code is the program's.

#include <QPlainTextEdit>
#include <cstdio>

#include "filing_frontend/program.h"
#include "filing_frontend/tests/window_user.h"

namespace {

void ActAsTheUser() {
  dovrin::test::WhenTheWindowWaits([](TFormMain& window) {
    std::fputs(window.RichEditLog->toPlainText().toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    window.close();
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(ActAsTheUser)

int main(int argc, char** argv) { return RunProgram(argc, argv); }
