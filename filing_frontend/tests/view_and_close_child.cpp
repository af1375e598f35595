// The whole program as its executable runs it, with a user who submits the sample document
// without a certificate, presses "View" and closes the window while the print file's opener
// still runs: for the tests that check how such a run ends.
//
//   dovrin_view_and_close
//
// The opener is whatever xdg-open the PATH finds. The environment variable DOVRIN_OPENER_STARTED
// names the file whose appearance shows that the opener runs; the window closes once it is there
// (or once the wait is taken for a hang). The exit code is the program's.

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

#include "filing_frontend/program.h"
#include "filing_frontend/tests/window_user.h"
#include "foundation/program_folders.h"
#include "tests/support/wait_for.h"

namespace {

void ActAsTheUser() {
  dovrin::test::WhenTheWindowWaits([](TFormMain& window) {
    window.EditDocumentPath->setText(ProgramFolder() + QStringLiteral("examples/UStVA_2024_Testfall.xml"));
    window.CheckBoxCertificate->setChecked(false);
    window.ButtonSubmit->click();
    if (!window.HasPrintFileOfThisRun()) std::fprintf(stderr, "the submission wrote no print file\n");
    window.ButtonView->click();
    const QString started = qEnvironmentVariable("DOVRIN_OPENER_STARTED");
    if (!started.isEmpty()) dovrin::test::WaitFor([&] { return QFileInfo::exists(started); });
    window.close();
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(ActAsTheUser)

int main(int argc, char** argv) { return RunProgram(argc, argv); }
