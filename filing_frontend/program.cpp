#include "filing_frontend/program.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QSocketNotifier>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "filing_frontend/generic_tax_codes_installation.h"
#include "filing_frontend/kept_threads.h"
#include "filing_frontend/main_window.h"
#include "foundation/constants.h"
#include "foundation/dialogs/dialogs_user_interface.h"
#include "foundation/dialogs/room_to_draw.h"
#include "foundation/intrastat_reference.h"
#include "foundation/language.h"
#include "foundation/log.h"
#include "foundation/program_data.h"
#include "foundation/program_folders.h"
#include "foundation/reporting_settings.h"
#include "foundation/reporting_settings_persistence.h"
#include "foundation/system_utils.h"
#include "platform/exception.h"
#include "platform/numeric_locale.h"
#include "platform/outside_file.h"
#include "intrastat/reference/intrastat_data_module_installation.h"
#include "platform/user_interface.h"
#include "document_processing/autofill/reporting_document_autofill_installation.h"
#include "reporting_document/document/reporting_document.h"
#include "reporting_document/document/reporting_document_autofill.h"
#include "document_processing/validation/general_validation.h"
#include "document_processing/validation/topic_validators.h"
#include "warehouse/data_sources/warehouse_data_sources.h"
#include "warehouse/master_data/user_profile_warehouse.h"
#include "warehouse/reporting/closed_periods.h"
#include "warehouse/store/return_histories.h"
#include "warehouse/schema/warehouse_data_module_factory.h"

namespace {

// Set for runs without anybody at the screen (tests, the build's start check): the window
// closes as soon as it is shown and an error is not shown in a box.
bool Unattended() { return qEnvironmentVariableIsSet("DOVRIN_EXIT_AFTER_START"); }

// The platform's handling of an error nobody caught: its message is shown, the run ends. A box is
// drawn only where the program has room to draw it (room_to_draw.h): a start that failed for want
// of memory says why on standard error and in the log alone.
void ShowUnhandledError(const QString& message) {
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  if (Unattended() || !RoomToDraw()) return;
  TMessageDialogRequest request;
  request.Text = message;
  request.DlgType = mtError;
  ShowMessageDialog(request);
}

// The user interface of a run without anybody at the screen: a box is not shown (nobody would
// answer it) and takes its default answer; everything else is the program's own.
class TUnattendedUserInterface : public IUserInterface {
 public:
  explicit TUnattendedUserInterface(IUserInterface& ui) : ui_(ui) {}
  int MessageDialog(const TMessageDialogRequest& request) override {
    return ModalResultOfButton(request.DefaultButton);
  }
  bool InputQuery(const TInputQueryRequest& request, QString& value) override {
    value = request.Value;
    return false;
  }
  void ShowBusy(const QString& text) override { ui_.ShowBusy(text); }
  void HideBusy() override { ui_.HideBusy(); }
  void ProcessMessages() override { ui_.ProcessMessages(); }

 private:
  IUserInterface& ui_;
};

// While the application object is made: the handler of Qt's messages before it, whether the
// window system said that the display does not answer, and the name the program was started by.
QtMessageHandler g_previousMessageHandler = nullptr;
bool g_displayUnreachable = false;
QByteArray g_startedAs;

// A display that does not answer ends the run with the ways to start the program without one,
// where the platform would abort with advice that does not fit.
void WindowSystemStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg && g_displayUnreachable) {
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
      std::fprintf(stderr, "There is no display to show the window on (DISPLAY is not set).\n");
    else
      std::fprintf(stderr, "There is no display to show the window on: the display %s does not answer.\n",
                   display.constData());
    std::fprintf(stderr, "Start it on a virtual display:  xvfb-run -a %s\n", g_startedAs.constData());
    std::fprintf(stderr, "or without any window system:  QT_QPA_PLATFORM=offscreen %s\n", g_startedAs.constData());
    std::fflush(stderr);
    // Nothing has been written yet that an orderly end would complete; the application object
    // cannot be left half made in any other way.
    std::_Exit(1);
  }
  // Once the display is known not to answer, the platform's line that its plugin "could not be
  // loaded even though it was found" only misleads: the program's own message, which follows,
  // says what is wrong.
  if (g_displayUnreachable && context.category && qstrcmp(context.category, "qt.qpa.plugin") == 0 &&
      message.startsWith(QLatin1String("Could not load the Qt platform plugin")))
    return;
  if (context.category && qstrcmp(context.category, "qt.qpa.xcb") == 0 &&
      message.startsWith(QLatin1String("could not connect to display")))
    g_displayUnreachable = true;
  g_previousMessageHandler(type, context, message);
}

// A logout, a kill or Ctrl+C (SIGTERM, SIGHUP, SIGINT) ends the run as closing the window does.
// The signals are held back in every thread of the program and taken by one thread of their own,
// which writes each signal's number into a pipe in the order they come; the pipe is read only while
// the program waits on its user (TEndOnSignal below); until then the numbers wait in the pipe: a
// signal never cuts the work of the start or the shut-down short. A read from outside that waits
// (a pipe, a device: see outside_file.h) waits no longer once a signal has come: the first one
// makes the descriptor of the end of such waits readable for good.
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
int g_endSignalPipe[2] = {-1, -1};
int g_endOfWaits = -1;
sigset_t g_endSignals;
std::atomic<pid_t> g_endSignalsThread{0};

// The first end signal noted; 0 before one comes.
std::atomic<int> g_firstEndSignal{0};

void NoteEndSignal(int signal) {
  int none = 0;
  g_firstEndSignal.compare_exchange_strong(none, signal);
  const unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(g_endSignalPipe[1], &number, 1);
  ::eventfd_write(g_endOfWaits, 1);
}

// A signal sent to one thread alone (tgkill, as raise sends it) stays with that thread while it
// holds the signal back: sigwaitinfo takes only the signals of its own thread and of the program,
// and the kernel tells no other thread of it. Letting every thread take the signals instead would
// let two threads take a logout's two signals at once and note the later first. So the pending set
// of each thread ("SigPnd" in its status; those sent to the program are in "ShdPnd") is looked at
// a few times a second, and also whenever a signal sent to the program comes, before that one is
// noted: one sent to a thread before it is noted first. Each is noted once, the lower number first
// where one look finds several. They stay pending where they are: no thread ever lets them through.
constexpr std::chrono::milliseconds kThreadSignalLook{250};

// Reads a file of /proc into text (room bytes, ended by a NUL), taking no memory; an empty text
// where it cannot be read (a thread that has ended, no /proc).
void ReadProcFile(const char* path, char* text, std::size_t room) {
  std::size_t size = 0;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    for (ssize_t n; size < room - 1 && (n = ::read(fd, text + size, room - 1 - size)) != 0;) {
      if (n < 0) {
        if (errno == EINTR) continue;
        break;
      }
      size += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
  text[size] = '\0';
}

// The signals pending for the thread alone, as a mask of bit (number - 1); 0 where its status
// cannot be read.
std::uint64_t PendingForThread(long thread) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%ld/status", thread);
  char text[8192];
  ReadProcFile(path, text, sizeof text);
  const char* line = std::strstr(text, "\nSigPnd:");
  return line ? std::strtoull(line + 8, nullptr, 16) : 0;
}

// Calls each(thread) for the id of every thread of the program (/proc/self/task), taking no memory:
// the looks go on where the program has no room left. Nothing where /proc cannot be read.
template <typename Each>
void ForEachThread(Each each) {
  const int fd = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  alignas(dirent64) char entries[4096];
  for (ssize_t size; (size = ::getdents64(fd, entries, sizeof entries)) > 0;)
    for (ssize_t at = 0; at < size;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
      at += entry->d_reclen;
      const long thread = std::strtol(entry->d_name, nullptr, 10);
      if (thread > 0) each(thread);
    }
  ::close(fd);
}

// One look at the threads' own pending sets, which notes each end signal found there for the first
// time; the two threads that look take turns.
std::mutex g_threadSignalsLock;
// The end signals pending for a thread alone, by thread; those of one look, as many as a look
// holds (the program runs a few dozen threads).
struct TThreadSignals {
  static constexpr std::size_t kMost = 512;
  std::array<std::pair<long, int>, kMost> Pending;
  std::size_t Count = 0;
  bool Holds(const std::pair<long, int>& one) const {
    return std::find(Pending.begin(), Pending.begin() + static_cast<std::ptrdiff_t>(Count), one) !=
           Pending.begin() + static_cast<std::ptrdiff_t>(Count);
  }
};
// Those of the last look: each is noted when it first shows.
TThreadSignals g_threadSignalsSeen;

void NoteThreadEndSignals() {
  TThreadSignals pending;
  std::array<int, TThreadSignals::kMost> found;
  std::size_t foundCount = 0;
  ForEachThread([&](long thread) {
    // The signals thread takes its own.
    if (thread == g_endSignalsThread) return;
    const std::uint64_t mask = PendingForThread(thread);
    for (int signal = 1; signal <= 64 && pending.Count < TThreadSignals::kMost; ++signal) {
      if (!(mask & (std::uint64_t{1} << (signal - 1))) || sigismember(&g_endSignals, signal) != 1) continue;
      pending.Pending[pending.Count++] = {thread, signal};
      if (!g_threadSignalsSeen.Holds({thread, signal})) found[foundCount++] = signal;
    }
  });
  g_threadSignalsSeen = pending;
  std::sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(foundCount));
  for (std::size_t i = 0; i < foundCount; ++i) NoteEndSignal(found[i]);
}

void TakeEndSignals() {
  ::pthread_setname_np(::pthread_self(), "end signals");
  g_endSignalsThread = ::gettid();
  for (;;) {
    const int signal = ::sigwaitinfo(&g_endSignals, nullptr);
    if (signal < 0) {
      if (errno == EINTR) continue;
      return;
    }
    const std::lock_guard<std::mutex> turn(g_threadSignalsLock);
    NoteThreadEndSignals();
    NoteEndSignal(signal);
  }
}

// An end signal ends the run also where the main thread can no longer come to take it: where every
// thread of the program waits on a futex with no time limit, none of them can wake another (Qt's
// code waiting for a piece of work handed to a thread that was never made, or for a lock or a
// static's first making that a want of memory left half done in Qt's code, which takes no part in
// an exception's unwinding), and the window never closes. Once an end signal has come, each look
// for the threads' signals also looks at what the threads wait on ("syscall" in /proc: the futex
// call and its time limit); seen so at two looks in a row, the main thread not woken between them
// (its count of context switches unchanged), the first end signal ends the run at once as it would
// without this, after standard error says why. A thread that waits for anything else (a read, a
// timer, a lock of a file, the window's events) may be woken, and the signal waits for the window.

// The two figures of a thread's status file ("voluntary_ctxt_switches", "nonvoluntary_..."): how
// often it was switched out so far; -1 where the file cannot be read.
long long ContextSwitches(long thread) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%ld/status", thread);
  char text[8192];
  ReadProcFile(path, text, sizeof text);
  const char* voluntary = std::strstr(text, "\nvoluntary_ctxt_switches:");
  const char* other = std::strstr(text, "\nnonvoluntary_ctxt_switches:");
  if (!voluntary || !other) return -1;
  return std::strtoll(voluntary + 26, nullptr, 10) + std::strtoll(other + 29, nullptr, 10);
}

// Whether the thread waits on a futex with no time limit: its "syscall" file names the futex call
// (its number, then the call's arguments: the address, the operation, the value, the time limit).
bool WaitsOnAFutexForGood(long thread) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%ld/syscall", thread);
  char text[512];
  ReadProcFile(path, text, sizeof text);
  char* at = text;
  if (std::strtol(text, &at, 10) != SYS_futex || at == text) return false;
  for (int argument = 0; argument < 3; ++argument) std::strtoull(at, &at, 16);
  const char* limit = at;
  return std::strtoull(limit, &at, 16) == 0 && at != limit;
}

// Whether every thread but the two that look for the end signals waits on a futex for good.
bool EveryThreadWaitsForGood() {
  bool forGood = true;
  bool main = false;
  ForEachThread([&](long thread) {
    if (thread == g_endSignalsThread || thread == ::gettid()) return;
    main = main || thread == ::getpid();
    forGood = forGood && WaitsOnAFutexForGood(thread);
  });
  return forGood && main;
}

[[noreturn]] void EndAtOnce(int signal) {
  char text[160];
  const int size = std::snprintf(text, sizeof text,
                                 "The program ends on the signal SIG%s at once: it waits for work that none of its "
                                 "threads will do\n",
                                 sigabbrev_np(signal));
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, static_cast<std::size_t>(std::max(size, 0)));
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  ::sigaction(signal, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::tgkill(::getpid(), ::gettid(), signal);
  std::_Exit(128 + signal);
}

void FindThreadEndSignals() {
  ::pthread_setname_np(::pthread_self(), "thread signals");
  // The main thread's context switches at the last look where every thread waited for good.
  long long switchesWhenStuck = -1;
  for (;;) {
    std::this_thread::sleep_for(kThreadSignalLook);
    const std::lock_guard<std::mutex> turn(g_threadSignalsLock);
    NoteThreadEndSignals();
    const int signal = g_firstEndSignal;
    if (signal == 0) continue;
    const long long switches = EveryThreadWaitsForGood() ? ContextSwitches(::getpid()) : -1;
    if (switches >= 0 && switches == switchesWhenStuck) EndAtOnce(signal);
    switchesWhenStuck = switches;
  }
}

// First thing in the run, before any thread starts: each thread takes the signal mask of the one
// that starts it, so that every later thread holds the end signals back too, and none of them can
// take one while another takes the next (a logout's SIGTERM noted before its SIGHUP). A signal this
// process was started with ignored (nohup) stays ignored; the programs the run starts get the
// default handling of every signal (see detached_process.h). Returns the system's reason where one
// of the two threads could not be made (the start then ends: see kept_threads.h); the signals then
// end the run at once, as they would without this.
QString CatchEndSignals() {
  sigemptyset(&g_endSignals);
  bool any = false;
  for (const int signal : kEndSignals) {
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) {
      sigaddset(&g_endSignals, signal);
      any = true;
    }
  }
  // Without the pipe or the end of the waits the signals end the run at once, as they would
  // without this.
  if (!any || ::pipe2(g_endSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return QString();
  g_endOfWaits = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (g_endOfWaits < 0) return QString();
  if (::pthread_sigmask(SIG_BLOCK, &g_endSignals, nullptr) != 0) return QString();
  if (const int error = StartLeanThread(TakeEndSignals)) {
    ::pthread_sigmask(SIG_UNBLOCK, &g_endSignals, nullptr);
    return QString::fromLocal8Bit(std::strerror(error));
  }
  SetEndOfWaits(g_endOfWaits);
  // Without it, a signal sent to one thread alone would stay unnoticed.
  if (const int error = StartLeanThread(FindThreadEndSignals)) return QString::fromLocal8Bit(std::strerror(error));
  return QString();
}

// Read while the program waits on its user: in the window's event loop and in the loop of every
// box, also of a box that the start shows before the window's loop runs. The first end signal read
// ends the run as closing the window does: every window then open is closed (a box as by its close
// button), and a box or window that opens later closes as soon as its loop runs.
class TEndOnSignal {
 public:
  TEndOnSignal() {
    if (g_endSignalPipe[0] < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(g_endSignalPipe[0], QSocketNotifier::Read);
    notifier_->setEnabled(false);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Read(); });
  }

  // For as long as a loop waits on the user.
  class TListening {
   public:
    explicit TListening(TEndOnSignal* end) : end_(end) {
      if (!end_ || !end_->notifier_) return;
      if (end_->listeners_++ == 0) end_->notifier_->setEnabled(true);
      if (end_->ended_) QTimer::singleShot(0, end_->notifier_.get(), [] { QApplication::closeAllWindows(); });
    }
    ~TListening() {
      if (end_ && end_->notifier_ && --end_->listeners_ == 0) end_->notifier_->setEnabled(false);
    }
    TListening(const TListening&) = delete;
    TListening& operator=(const TListening&) = delete;

   private:
    TEndOnSignal* end_;
  };

 private:
  void Read() {
    unsigned char number = 0;
    int signal = 0;
    // The first signal noted ends the run and is named; the ones after it (a logout's SIGTERM
    // after its SIGHUP) are read and left.
    while (::read(g_endSignalPipe[0], &number, 1) == 1)
      if (signal == 0) signal = number;
    if (signal == 0 || ended_) return;
    ended_ = true;
    LogMessage(QStringLiteral("The program ends on the signal SIG") + QString::fromLatin1(sigabbrev_np(signal)));
    QApplication::closeAllWindows();
  }

  std::unique_ptr<QSocketNotifier> notifier_;
  int listeners_ = 0;
  bool ended_ = false;
};

// The run's reader of the end signals; none where the program body runs without the program
// (its tests).
TEndOnSignal* g_endOnSignal = nullptr;

// The user interface of the run: each box listens for the end signals while it waits.
class TEndSignalUserInterface : public IUserInterface {
 public:
  explicit TEndSignalUserInterface(IUserInterface& ui) : ui_(ui) {}
  int MessageDialog(const TMessageDialogRequest& request) override {
    const TEndOnSignal::TListening listening(g_endOnSignal);
    return ui_.MessageDialog(request);
  }
  bool InputQuery(const TInputQueryRequest& request, QString& value) override {
    const TEndOnSignal::TListening listening(g_endOnSignal);
    return ui_.InputQuery(request, value);
  }
  void ShowBusy(const QString& text) override { ui_.ShowBusy(text); }
  void HideBusy() override { ui_.HideBusy(); }
  void ProcessMessages() override { ui_.ProcessMessages(); }

 private:
  IUserInterface& ui_;
};

// COM has no counterpart here; the calls keep their place in the order of the run.
void CoInitialize() {}
void CoUninitialize() {}

// The modules' start-ups, in the order later ones rely on: the program folder, the translation
// component on the file beside the program, the program's identity, then the shared constants
// with the instance name (the log and the settings store start empty).
void StartUpModules() {
  ProgramFolder();
  GetTranslator();
  ProgramData();
  // The settings store makes its warehouse data module on the connection in the registry.
  InstallWarehouseDataModuleFactory();
  // A user profile makes its own data module on the same warehouse.
  InstallUserProfileWarehouseFactory();
  // The listing and Intrastat calculations read the warehouse, each on a data module of its own.
  InstallWarehouseDataSources();
  // The reporting-document validation with its general validation and topic validators; the
  // Intrastat reference data are made when first asked.
  InstallGeneralValidation();
  InstallTopicValidators();
  // The store refuses documents of periods closed by a filed return.
  InstallReturnHistories();
  // Auto-fill of the reporting documents, with the steps of its pass.
  InstallReportingDocumentAutoFill();
  // Auto-fill classifies the self-describing tax codes of some sources through generic codes.
  InstallGenericTaxCodes();
  InitializeConstants();
}

// The shut-downs in reverse order; the instance mutexes go last.
void ShutDownModules() {
  FinalizeConstants();
  UninstallGenericTaxCodes();
  SetReportingDocumentAutoFill(nullptr);
  // Nothing asked after this point makes a reference-data module that would outlive the run.
  SetIntrastatDataModuleFactory(nullptr);
  ReleaseIntrastatDataModule();
  FreeGlobalWarehouseDataModule();
  SetReturnHistories(nullptr);
  SetWarehouseDataModuleFactory(nullptr);
  SetUserProfileWarehouseFactory(nullptr);
  RemoveWarehouseDataSources();
  FreeApplicationLog();
  ReleaseInstanceMutexes();
}

// Says on standard error and in the log that the start could not make a thread it needs.
void ReportThreadsNotMade(const QString& reason) {
  const QString message = ThreadsNotMadeMessage(reason);
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  std::fflush(stderr);
  LogMessage(QStringLiteral("Error: ") + message);
}

// A thread that Qt could not start while the application object and the window system's
// connections are made: Qt may wait for it at once, so the start ends here, where nothing has been
// written yet that an orderly end would complete (as where the display does not answer).
[[noreturn]] void EndWithoutAThread(const QString& reason) {
  ReportThreadsNotMade(reason);
  std::_Exit(1);
}

}  // namespace

int RunProgramBody() {
  int result = 0;
  LogMessage(QStringLiteral("CoInitialize"));
  CoInitialize();
  try {
    LogMessage(QStringLiteral("Creating ReportingSettings"));
    std::unique_ptr<TReportingSettings> settings = std::make_unique<TReportingSettings>();
    SetGlobalReportingSettings(settings.get());
    // The engine validates no reporting document without its schema; the filing window does not
    // need it, so the run goes on with the error in the log.
    const QString schemaProblem = ReportingDocumentSchemaProblem();
    if (!schemaProblem.isEmpty()) LogMessage(QStringLiteral("Error: ") + schemaProblem);
    try {
      TFormMain window;
      window.show();
      if (Unattended()) QTimer::singleShot(0, &window, &QWidget::close);
      {
        const TEndOnSignal::TListening listening(g_endOnSignal);
        QApplication::exec();
      }
      // The window showed why the library cannot be used; whoever started the program learns it too.
      if (!window.EricLibraryProblem().isEmpty()) {
        std::fprintf(stderr, "%s\n", window.EricLibraryProblem().toLocal8Bit().constData());
        result = kEricLibraryUnusable;
      }
    } catch (...) {
      SetGlobalReportingSettings(nullptr);
      throw;
    }
    SetGlobalReportingSettings(nullptr);
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("CoUninitialize"));
    CoUninitialize();
    ShowUnhandledError(e.Message());
    return 1;
  } catch (const std::bad_alloc&) {
    // A want of memory that no layer has named is named as every want of memory is.
    const QString message = QStringLiteral("Memory allocation failed : starting the program");
    LogMessage(QStringLiteral("Error: ") + message);
    LogMessage(QStringLiteral("CoUninitialize"));
    CoUninitialize();
    ShowUnhandledError(message);
    return 1;
  } catch (const std::exception& e) {
    LogMessage(QStringLiteral("CoUninitialize"));
    CoUninitialize();
    ShowUnhandledError(QString::fromLocal8Bit(e.what()));
    return 1;
  }
  LogMessage(QStringLiteral("CoUninitialize"));
  CoUninitialize();
  LogMessage(QStringLiteral("Ready"));
  return result;
}

int RunProgram(int argc, char** argv) {
  AllocateOnOneHeap();
  QString threadsNotMade = CatchEndSignals();
  // Qt's drawing hands its work to the threads of its global pool: they are made now, while the
  // start has room, and kept (see kept_threads.h).
  if (threadsNotMade.isEmpty()) threadsNotMade = KeepPoolThreads(*QThreadPool::globalInstance());
  // The program runs in its own folder, where it finds dll/ with the ERiC library, whatever
  // folder it was started from. Its folder is found first, from the working folder it was started
  // in where that is needed (see system_info.h).
  QDir::setCurrent(ProgramFolder());
  StartUpModules();
  if (!threadsNotMade.isEmpty()) {
    // A start without room for its threads could not draw a box: standard error and the log say
    // why. The pool is left as it is (it may hold work that never runs, which its end would wait for).
    ReportThreadsNotMade(threadsNotMade);
    ShutDownModules();
    return 1;
  }
  int result = 0;
  {
    g_startedAs = argc > 0 ? QByteArray(argv[0]) : QByteArrayLiteral("dovrin");
    // While the application object and the window system's connections are made, a thread that
    // Qt cannot start ends the start at once: an X11 connection reads its events in one, and Qt's
    // D-Bus module makes one that its callers wait for.
    std::optional<TThreadStartWatch> watch(std::in_place, EndWithoutAThread);
    g_previousMessageHandler = qInstallMessageHandler(WindowSystemStartMessage);
    QApplication application(argc, argv);
    qInstallMessageHandler(g_previousMessageHandler);
    // The window system's accessibility (on X11) reaches the session bus through that D-Bus
    // thread; the window's first widget would make it.
    QAccessible::isActive();
    watch.reset();
    // The application object took the user's numeric conventions for the C library; the engine
    // and its libraries read and write numbers in C's.
    KeepCNumericLocale();
    QApplication::setQuitOnLastWindowClosed(true);
    TDialogsUserInterface ui(QStringLiteral("Zarn Dovrin DE"));
    TUnattendedUserInterface unattended(ui);
    TEndSignalUserInterface endOnSignal(Unattended() ? static_cast<IUserInterface&>(unattended) : ui);
    SetUserInterface(&endOnSignal);
    TEndOnSignal end;
    g_endOnSignal = &end;
    result = RunProgramBody();
    g_endOnSignal = nullptr;
    SetUserInterface(nullptr);
    // The modules shut down while the application object lives: its end closes every database
    // connection still registered, and a connection closed there, before its owner let go of its
    // statements, would stay open and keep the warehouse's write-ahead log beside the file. Freed
    // here, each data module closes its own connection, and the last one on a file folds the log
    // into it.
    ShutDownModules();
  }
  return result;
}
