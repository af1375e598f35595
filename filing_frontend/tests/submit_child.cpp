// The whole program as its executable runs it, with a user who submits the sample document
// without a certificate and closes the window: for the tests of what a submission leaves in the
// print's folder, also when it is killed on its way.
//
//   dovrin_submit
//
// Where the environment variable DOVRIN_HOLD_PRINT names a file, the run stops for good as ERiC
// syncs the first print it writes (a file whose name begins with "ericprint.pdf."): it makes
// that file, to show that it holds there, and waits to be killed. The exit code is the program's.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstring>

#include "filing_frontend/program.h"
#include "filing_frontend/tests/window_user.h"
#include "foundation/program_folders.h"

namespace {

// True when the descriptor is open on a file whose name begins with "ericprint.pdf.".
bool IsAPrint(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[4096];
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = '\0';
  const char* name = std::strrchr(path, '/');
  return name && std::strncmp(name + 1, "ericprint.pdf.", 14) == 0;
}

void ActAsTheUser() {
  dovrin::test::WhenTheWindowWaits([](TFormMain& window) {
    window.EditDocumentPath->setText(ProgramFolder() + QStringLiteral("examples/UStVA_2024_Testfall.xml"));
    window.CheckBoxCertificate->setChecked(false);
    window.ButtonSubmit->click();
    window.close();
  });
}

}  // namespace

// The program's calls and those of the ERiC library it loads come here first.
extern "C" int fsync(int fd) {
  static const char* const held = std::getenv("DOVRIN_HOLD_PRINT");
  if (held && *held && IsAPrint(fd)) {
    const int marker = ::open(held, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (marker >= 0) ::close(marker);
    for (;;) ::pause();
  }
  static const auto next = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
  return next(fd);
}

Q_COREAPP_STARTUP_FUNCTION(ActAsTheUser)

int main(int argc, char** argv) { return RunProgram(argc, argv); }
