// The local ERiC stand-in: a shared library with the twelve exports of the tax administration's
// client library. It behaves like a local ELSTER test counterpart and never transmits anything.

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "filing_frontend/eric/eric_entry_points.h"
#include "filing_frontend/eric_standin/standin_codes.h"
#include "filing_frontend/eric_standin/standin_files.h"
#include "filing_frontend/eric_standin/standin_frame.h"
#include "filing_frontend/eric_standin/standin_pdf.h"

// C linkage keeps the plain function names that a C caller looks up, and the visibility attribute
// exports them even when the library is built with hidden symbols. The helpers in the unnamed
// namespace stay internal.
#define ERIC_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef DOVRIN_ERIC_STANDIN_VERSION
// A build can define another version text beforehand. The value reaches callers through
// EricVersion and the first line written to the log.
#define DOVRIN_ERIC_STANDIN_VERSION "1, 0, 0, 0"
#endif

using namespace eric_standin;

namespace {

// Appears in the log, the XML answers and the PDF. EricCreateTH also puts it unescaped into an XML
// comment, so the text must not contain two hyphens in a row.
constexpr const char* kName = "Dovrin local ERiC stand-in (transmits nothing)";
// The one Testmerker value with which a send is accepted. EricBearbeiteVorgang compares the whole
// text and answers any other value, or a missing one, with kNoTransmission.
constexpr const char* kTestCaseMarker = "700000004";

// The object behind a TEricBufferHandle. The handle is its address in integer or pointer form, so
// the object must stay where it is until it is released.
struct Buffer {
  std::string Data;
};

// One opened key store. Der keeps the bytes read when the handle was made, so later changes to the
// file at Path do not affect that handle.
struct Certificate {
  std::string Path;
  std::vector<unsigned char> Der;
};

// The library's shared state. Each body function takes Lock once at its start and holds it to its
// end; the mutex is not recursive, so the helpers they call rely on the lock being held and must
// not take it again.
struct State {
  std::mutex Lock;
  // The live buffers, which are owned through this set: a handle counts as valid only while its
  // address is in here.
  std::set<const Buffer*> Buffers;
  std::map<std::string, std::string> Settings;
  std::map<TEricHandle, Certificate> Certificates;
  // Counting starts at 1, so the handle 0 is not given out at the start, and closing a certificate
  // does not make its number available again.
  TEricHandle NextCertificate = 1;
  // Fallback ticket counter for this process only, used when the settings file yields no number.
  unsigned NextTicket = 1;
  bool LogStarted = false;
};

State& Global() {
  // A local static is built on first use, and C++ makes that construction thread-safe, so an
  // export may be called before other globals of the library are needed.
  static State state;
  return state;
}

// Turns a handle into a buffer by looking its address up, without reading the memory behind it. A
// null, foreign or already released handle therefore gives nullptr instead of a crash. Needs Lock
// held.
Buffer* FindBuffer(TEricBufferHandle handle) {
  Buffer* buffer = reinterpret_cast<Buffer*>(handle);
  return Global().Buffers.count(buffer) ? buffer : nullptr;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The reentrant form writes into the local variable; plain localtime would share one static
  // result with other threads of the host program.
  localtime_r(&now, &local);
  // The format yields 19 characters, as in "2031-04-09 08:05:00", so 32 bytes leave room for the
  // terminator.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// ERIC_LOG_HOME, when set, wins over the setting "basis.log_dir"; without either the log goes
// to the current directory.
std::string LogFolder() {
  // Reads the shared settings, so the caller must hold Lock. The folder is worked out again for
  // each log line, which lets a changed setting take effect at once.
  const auto setting = Global().Settings.find("basis.log_dir");
  std::string folder;
  // A variable that is set but empty counts as not set, and the setting is tried next.
  if (const char* home = std::getenv("ERIC_LOG_HOME"); home && *home) {
    folder = home;
  } else if (setting != Global().Settings.end() && !setting->second.empty()) {
    folder = setting->second;
  }
  // Callers simply append the file name: "/var/log" becomes "/var/log/" and then
  // "/var/log/eric.log". An empty folder must stay empty, since a slash would point to the root
  // directory.
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder;  // empty: the current directory
}

// One line of "eric.log". Callers never pass a PIN or a password in clear.
void Log(const std::string& text) {
  // The first call in a process puts a "loaded" line in front of its own text and hands both over
  // in one append. Needs Lock held, because it reads and sets LogStarted.
  std::string lines;
  if (!Global().LogStarted) {
    // Set before the write, so the "loaded" line is attempted once even if that write fails.
    Global().LogStarted = true;
    lines = Timestamp() + "  " + kName + " " + DOVRIN_ERIC_STANDIN_VERSION + " loaded\n";
  }
  AppendToPrivateFile(LogFolder() + "eric.log", lines + Timestamp() + "  " + text + "\n");
}

// The stand-in's settings file, "eric-standin.ini" in the user's folder of the program
// ($XDG_STATE_HOME/dovrin/, or ~/.local/state/dovrin/): it keeps the transfer-ticket counter.
std::string SettingsFileName() {
  std::string base;
  // A relative XDG_STATE_HOME is ignored, as the XDG rules ask, and HOME is used instead. With
  // neither usable the result is an empty name, which the ticket counter treats as no file.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
    base = state;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/state";
  } else {
    return std::string();
  }
  std::string folder;
  // Creates the path level by level, since mkdir makes only the last one. For "/home/u/state" the
  // search starts behind the leading slash and gives "/home", "/home/u" and, once no slash is
  // left, the whole path. Results of mkdir are ignored: existing folders fail harmlessly, and a
  // real failure shows when the file is opened.
  for (std::size_t at = 0; at != std::string::npos;) {
    at = base.find('/', at + 1);
    folder = base.substr(0, at);
    ::mkdir(folder.c_str(), 0700);
  }
  folder += "/dovrin";
  ::mkdir(folder.c_str(), 0700);
  return folder + "/eric-standin.ini";
}

// Prefix of the one line the counter owns in the settings file; the digits follow directly after
// the equals sign.
constexpr const char* kTicketKey = "NextTransferTicket=";

// Takes the next transfer-ticket number from the settings file and counts it on there, under a
// lock, so that numbers go on across runs and copies of the program. 0 when the file is not usable.
unsigned long long TakeTransferTicketNumber() {
  const std::string name = SettingsFileName();
  if (name.empty()) return 0;
  // Opened for reading and writing and created if missing, but not truncated here: the old
  // contents are still needed, and another process may hold the lock at this moment.
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  unsigned long long number = 0;
  // Waits until other holders are done. The lock spans reading, counting and writing back, so two
  // processes cannot read the same number and both use it.
  if (::flock(fd, LOCK_EX) == 0) {
    std::string contents;
    char chunk[512];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) contents.append(chunk, static_cast<std::size_t>(n));
    std::string others;
    // The default for a new file or one without a usable counter line. From here on 0 means
    // failure, which is why a stored 0 or unreadable digits also leave this 1 in place.
    number = 1;
    for (std::size_t start = 0; start < contents.size();) {
      std::size_t end = contents.find('\n', start);
      // The last line may lack its newline; it then ends with the contents.
      if (end == std::string::npos) end = contents.size();
      const std::string line = contents.substr(start, end - start);
      // With the line "NextTransferTicket=7" this call returns 7 and writes back 8. Should several
      // such lines exist, the last one with a positive number counts, and a single line is written
      // back.
      if (line.rfind(kTicketKey, 0) == 0) {
        const unsigned long long stored = std::strtoull(line.c_str() + std::strlen(kTicketKey), nullptr, 10);
        if (stored > 0) number = stored;
      } else if (!line.empty()) {
        // Foreign lines are carried over unchanged and in order; blank ones are dropped, and the
        // counter line moves to the end.
        others += line + "\n";
      }
      start = end + 1;
    }
    const std::string updated = others + kTicketKey + std::to_string(number + 1) + "\n";
    // Reading has moved the file position to the end, so pwrite names offset 0 explicitly. If the
    // new count cannot be stored in full, the number is given up, because a later run could
    // otherwise hand it out again.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, updated.data(), updated.size(), 0) != static_cast<ssize_t>(updated.size()))
      number = 0;
    ::flock(fd, LOCK_UN);
  }
  ::close(fd);
  return number;
}

// Counts characters, not bytes, by skipping UTF-8 continuation bytes, whose top bits are 10. "ü"
// is C3 BC: C3 counts, BC masked with C0 gives 80 and does not, so the result is 1.
std::size_t Utf8Length(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

// Works byte by byte, which UTF-8 permits because the bytes of a multi-byte character are all 80
// hex or above and cannot look like markup. The apostrophe is left alone, as the values go into
// element text.
std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// Only the value is escaped. The name goes in as it stands, so callers pass fixed, valid element
// names.
std::string Element(const std::string& name, const std::string& value) {
  return "<" + name + ">" + XmlEscape(value) + "</" + name + ">";
}

const char* const kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// A key store is a regular file: opened without waiting (a FIFO that nobody writes to, a device
// that waits for its other side), anything else is unreadable.
std::int32_t ReadFile(const char* path, std::vector<unsigned char>& bytes) {
  bytes.clear();
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return kKeystoreUnreadable;
  struct stat status {};
  // The check uses the open descriptor rather than the path, so the file checked is the file read,
  // even if the path is replaced meanwhile.
  bool whole = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  unsigned char piece[1 << 16];
  for (ssize_t read = 0; whole && (read = ::read(fd, piece, sizeof piece)) != 0;) {
    // An interrupted read has delivered nothing and is repeated; other read errors end the loop
    // and make the result unreadable, whatever was collected before.
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) {
      whole = false;
    } else {
      bytes.insert(bytes.end(), piece, piece + read);
    }
  }
  ::close(fd);
  // An empty file counts as unreadable too, so on kOk the caller has at least one byte to parse.
  return whole && !bytes.empty() ? kOk : kKeystoreUnreadable;
}

PKCS12* ParsePkcs12(const std::vector<unsigned char>& der) {
  // d2i_PKCS12 moves the pointer it is given past the parsed bytes, hence a local copy. The result
  // is null if the bytes are no PKCS#12 structure; otherwise the caller must release it with
  // PKCS12_free.
  const unsigned char* p = der.data();
  return d2i_PKCS12(nullptr, &p, static_cast<long>(der.size()));
}

// The PIN opens the key store and yields a private key and its certificate.
bool PinOpens(const std::vector<unsigned char>& der, const char* pin) {
  PKCS12* p12 = ParsePkcs12(der);
  if (!p12) return false;
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
  // The MAC is checked first, so a wrong PIN ends the chain before anything is decrypted; -1 lets
  // OpenSSL measure the PIN itself. PKCS12_parse can succeed without finding a key or certificate,
  // so both pointers are tested as well.
  bool ok = PKCS12_verify_mac(p12, pin, -1) == 1 && PKCS12_parse(p12, pin, &key, &certificate, nullptr) == 1 && key &&
            certificate;
  // These free functions accept null, so one clean-up serves success and each kind of failure.
  EVP_PKEY_free(key);
  X509_free(certificate);
  PKCS12_free(p12);
  return ok;
}

// Builds the answer for the caller's result buffer, with one FehlerRegelpruefung element per
// message in the given order.
std::string ErrorListXml(const std::vector<std::string>& errors) {
  std::string xml = std::string(kXmlDeclaration) + "<EricBearbeiteVorgang>\n  " + Element("Gegenstelle", kName) + "\n";
  for (const std::string& error : errors)
    xml += "  <FehlerRegelpruefung>" + Element("Text", error) + "</FehlerRegelpruefung>\n";
  xml += "</EricBearbeiteVorgang>\n";
  return xml;
}

// "ESt_2020" gives "ESt". Without an underscore find returns npos, and substr then keeps the whole
// text.
std::string DataKindOf(const std::string& datenartVersion) {
  return datenartVersion.substr(0, datenartVersion.find('_'));
}

// Takes Lock itself, so it must be called only when the failed body has already let go of it; a
// call from inside a body would deadlock.
void LogInternalError(const char* function, const char* what) noexcept {
  try {
    std::lock_guard<std::mutex> guard(Global().Lock);
    Log(std::string(function) + " -> " + std::to_string(kInternalError) + ": interner Fehler der Gegenstelle (" +
        (what ? what : "unbekannte Ausnahme") + ")");
  } catch (...) {
    // Not even the log can be written: the code alone tells the caller.
  }
}

// Runs the body of an exported function: no C++ exception leaves the library, whose callers
// speak C. A fault inside is answered with `failure` (the code of an internal error where the
// function answers with a code) and written to eric.log.
template <typename Result, typename Body>
Result Guarded(const char* function, Result failure, Body&& body) noexcept {
  // The exception has left the body before a handler runs, so its lock guard is already undone and
  // LogInternalError can lock again. Result is deduced from the failure value, so that argument
  // must have exactly the export's return type.
  try {
    return body();
  } catch (const std::exception& e) {
    LogInternalError(function, e.what());
  } catch (...) {
    LogInternalError(function, nullptr);
  }
  return failure;
}

}  // namespace

// The bodies of the exported functions; the exports below run each through Guarded.
namespace body {

// The unique_ptr keeps ownership until the address is registered: if the insert throws, the buffer
// is freed and no handle escapes. Afterwards the caller must return it through
// EricRueckgabepufferFreigeben.
TEricBufferHandle EricRueckgabepufferErzeugen() {
  std::lock_guard<std::mutex> guard(Global().Lock);
  auto buffer = std::make_unique<Buffer>();
  Global().Buffers.insert(buffer.get());
  return reinterpret_cast<TEricBufferHandle>(buffer.release());
}

// The address leaves the set before the object is deleted, so a second release of the same handle
// finds nothing and gets kInvalidParameters.
std::int32_t EricRueckgabepufferFreigeben(TEricBufferHandle Handle) {
  std::lock_guard<std::mutex> guard(Global().Lock);
  Buffer* buffer = FindBuffer(Handle);
  if (!buffer) return kInvalidParameters;
  Global().Buffers.erase(buffer);
  delete buffer;
  return kOk;
}

// The pointer leads into the buffer's own string. It holds until a later call changes or releases
// that buffer, so callers that need the text longer must copy it. An unknown handle gives an empty
// string, not null.
const char* EricRueckgabepufferInhalt(TEricBufferHandle Handle) {
  std::lock_guard<std::mutex> guard(Global().Lock);
  const Buffer* buffer = FindBuffer(Handle);
  return buffer ? buffer->Data.c_str() : "";
}

// The length in bytes without the terminator, so "ü" counts as 2. An unknown handle gives 0, the
// same as an empty buffer.
std::uint32_t EricRueckgabepufferLaenge(TEricBufferHandle Handle) {
  std::lock_guard<std::mutex> guard(Global().Lock);
  const Buffer* buffer = FindBuffer(Handle);
  return buffer ? static_cast<std::uint32_t>(buffer->Data.size()) : 0;
}

std::int32_t EricVersion(TEricBufferHandle Returnbuffer) {
  std::lock_guard<std::mutex> guard(Global().Lock);
  Buffer* buffer = FindBuffer(Returnbuffer);
  if (!buffer) return kInvalidParameters;
  buffer->Data = std::string(kXmlDeclaration) + "<EricVersion>\n  <Bibliothek>\n    " + Element("Name", kName) +
                 "\n    " + Element("Produktversion", DOVRIN_ERIC_STANDIN_VERSION) + "\n    " +
                 Element("Hinweis", "Lokale Gegenstelle: es wird nichts an die Steuerverwaltung übermittelt.") +
                 "\n  </Bibliothek>\n</EricVersion>\n";
  return kOk;
}

// A code without a text leaves the buffer as it was; the caller must look at the return code
// before reading it.
std::int32_t EricHoleFehlerText(std::int32_t fehlerkode, TEricBufferHandle rueckgabePuffer) {
  std::lock_guard<std::mutex> guard(Global().Lock);
  Buffer* buffer = FindBuffer(rueckgabePuffer);
  if (!buffer) return kInvalidParameters;
  const char* text = StandinCodeText(fehlerkode);
  if (!text) return kNoPlainText;
  buffer->Data = text;
  return kOk;
}

std::int32_t EricEinstellungSetzen(const char* name, const char* wert) {
  std::lock_guard<std::mutex> guard(Global().Lock);
  // Tested before the std::string copies below, which must not be built from null.
  if (!name || !wert) return kInvalidParameters;
  const std::string key = name;
  const std::string value = wert;
  static const std::set<std::string> known = {"basis.log_dir",       "http.proxy_host",     "http.proxy_port",
                                              "http.proxy_username", "http.proxy_password", "http.proxy_auth"};
  // Decided by the name alone and before the name is looked up, so the value of an unknown setting
  // with "password" in its name is masked in the log as well. "geheim" is shown as six stars.
  const bool secret = key.find("password") != std::string::npos;
  const std::string shown = secret ? std::string(Utf8Length(value), '*') : value;
  std::int32_t code = kOk;
  if (!known.count(key)) {
    code = kUnknownSetting;
  } else if (key == "basis.log_dir" && !value.empty()) {
    if (!AppendToPrivateFile(value + (value.back() == '/' ? "" : "/") + "eric.log", std::string()))
      code = kInvalidSettingValue;
  } else if (key == "http.proxy_port") {
    char* end = nullptr;
    // strtol stops at the first character it cannot use: "8080" ends at the terminator and passes,
    // "80a" stops at the "a" and is refused. Numbers too large for a long are clamped and fail the
    // upper limit.
    const long port = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || port < 1 || port > 65535) code = kInvalidSettingValue;
  }
  // Stored before logging, so the line about a new log folder already goes to that folder unless
  // ERIC_LOG_HOME overrides it. The proxy settings are only kept; nothing is sent that would use
  // them.
  if (code == kOk) Global().Settings[key] = value;
  Log("EricEinstellungSetzen " + key + " = " + shown + " -> " + std::to_string(code));
  return code;
}

// Reads the key store once and keeps its bytes under a new handle. On failure neither the handle
// nor the PIN flag is written.
std::int32_t EricGetHandleToCertificate(TEricHandle* hToken, std::int32_t* iInfo_Pin_Required,
                                                    const char* path_to_keystore) {
  std::lock_guard<std::mutex> guard(Global().Lock);
  if (!hToken || !path_to_keystore || !*path_to_keystore) return kInvalidParameters;
  Certificate certificate;
  certificate.Path = path_to_keystore;
  std::int32_t code = ReadFile(path_to_keystore, certificate.Der);
  if (code == kOk) {
    // Parsing needs no PIN, so a file that is no key store is refused here, while a wrong PIN
    // shows up only when sending. The parsed object is dropped, as only the bytes are kept.
    PKCS12* p12 = ParsePkcs12(certificate.Der);
    if (!p12) code = kKeystoreUnreadable;
    PKCS12_free(p12);
  }
  if (code == kOk) {
    *hToken = Global().NextCertificate++;
    if (iInfo_Pin_Required) *iInfo_Pin_Required = 1;  // the PIN is checked when the certificate is used
    Global().Certificates[*hToken] = std::move(certificate);
  }
  Log("EricGetHandleToCertificate " + std::string(path_to_keystore) + " -> " + std::to_string(code));
  return code;
}

std::int32_t EricCloseHandleToCertificate(TEricHandle hToken) {
  std::lock_guard<std::mutex> guard(Global().Lock);
  // erase returns how many entries it removed, so closing a handle twice gives kUnknownCertificate
  // the second time.
  const std::int32_t code = Global().Certificates.erase(hToken) ? kOk : kUnknownCertificate;
  Log("EricCloseHandleToCertificate " + std::to_string(hToken) + " -> " + std::to_string(code));
  return code;
}

#ifndef DOVRIN_ERIC_STANDIN_WITHOUT_PRUEFE_STEUERNUMMER
std::int32_t EricPruefeSteuernummer(const char* steuernummer) {
  std::lock_guard<std::mutex> guard(Global().Lock);
  if (!steuernummer) return kInvalidParameters;
  const std::size_t length = std::strlen(steuernummer);
  // Purely a check of form: exactly 13 characters, each from 0 to 9. "123" fails on its length and
  // the loop does not run.
  bool digits = length == 13;
  for (std::size_t i = 0; digits && i < length; ++i) digits = steuernummer[i] >= '0' && steuernummer[i] <= '9';
  const std::int32_t code = digits ? kOk : kInvalidTaxNumber;
  // Logs the outcome without the number, which is taxpayer data.
  Log("EricPruefeSteuernummer -> " + std::to_string(code));
  return code;
}
#endif

// Builds a TransferHeader from the arguments. The xml argument must not be null, but its content
// is not used.
std::int32_t EricCreateTH(const char* xml, const char* verfahren, const char* datenart, const char* vorgang,
                                      const char* testmerker, const char* herstellerId, const char* datenLieferant,
                                      const char* versionClient, const char* publicKey,
                                      TEricBufferHandle rueckgabeXmlPuffer) {
  std::lock_guard<std::mutex> guard(Global().Lock);
  Buffer* buffer = FindBuffer(rueckgabeXmlPuffer);
  // Makes null and empty the same, because a C caller may leave an optional argument out either
  // way.
  const auto text = [](const char* value) { return std::string(value ? value : ""); };
  // After this test the four required texts are known to be non-null, which the Element calls
  // below need to build strings from them.
  if (!buffer || !xml || text(verfahren).empty() || text(datenart).empty() || text(vorgang).empty() ||
      text(herstellerId).empty()) {
    Log("EricCreateTH -> " + std::to_string(kInvalidParameters));
    return kInvalidParameters;
  }
  std::string header = std::string(kXmlDeclaration) + "<!-- " + kName + ": not issued by the tax administration -->\n" +
                       "<TransferHeader version=\"11\">\n  " + Element("Verfahren", verfahren) + "\n  " +
                       Element("DatenArt", datenart) + "\n  " + Element("Vorgang", vorgang) + "\n";
  // Optional elements are left out altogether when they have no value, rather than written empty.
  if (!text(testmerker).empty()) header += "  " + Element("Testmerker", testmerker) + "\n";
  header += "  " + Element("HerstellerID", herstellerId) + "\n";
  if (!text(datenLieferant).empty()) header += "  " + Element("DatenLieferant", datenLieferant) + "\n";
  if (!text(publicKey).empty()) header += "  " + Element("TransportSchluessel", publicKey) + "\n";
  if (!text(versionClient).empty()) header += "  " + Element("VersionClient", versionClient) + "\n";
  header += "</TransferHeader>\n";
  buffer->Data = header;
  Log("EricCreateTH " + text(datenart) + " -> 0");
  return kOk;
}

// Checks the frame, then for a send the certificate and test case, then prints if asked. A single
// code is carried through, and each stage runs only while it is still kOk, so the first failure
// decides the answer.
std::int32_t EricBearbeiteVorgang(const char* datenpuffer, const char* datenartVersion,
                                              std::int32_t bearbeitungsFlags,
                                              const eric_druck_parameter_t* druckParameter,
                                              const eric_verschluesselungs_parameter_t* cryptoParameter,
                                              TEricHandle* transferHandle, TEricBufferHandle rueckgabeXmlPuffer,
                                              TEricBufferHandle serverantwortXmlPuffer) {
  std::lock_guard<std::mutex> guard(Global().Lock);
  (void)transferHandle;  // the stand-in opens no transfers
  Buffer* returned = FindBuffer(rueckgabeXmlPuffer);
  Buffer* response = FindBuffer(serverantwortXmlPuffer);
  const bool validate = (bearbeitungsFlags & ERIC_VALIDIERE) != 0;
  const bool send = (bearbeitungsFlags & ERIC_SENDE) != 0;
  // Despite its name this holds the full datenartVersion, such as "ESt_2020". Null becomes empty,
  // which skips the comparison with the header below.
  const std::string dataKind = datenartVersion ? datenartVersion : "";
  const std::string call =
      "EricBearbeiteVorgang (Flags " + std::to_string(bearbeitungsFlags) + ", Datenart " + dataKind + ")";
  if (!returned || !response || !datenpuffer) {
    Log(call + " -> " + std::to_string(kInvalidParameters));
    return kInvalidParameters;
  }
  // Cleared before the remaining checks, so a caller that reuses its buffers cannot take the
  // previous call's answer for this one.
  returned->Data.clear();
  response->Data.clear();
  // At least one of the two flags is required. The frame is checked in either case; only the send
  // flag leads on to the simulated acceptance.
  if (!validate && !send) {
    Log(call + " -> " + std::to_string(kUnknownFlags));
    return kUnknownFlags;
  }

  const ElsterFrame frame = CheckElsterFrame(datenpuffer, std::strlen(datenpuffer));
  std::vector<std::string> errors = frame.Errors;
  // The order matters: a refusal outranks malformed XML, and malformed XML outranks missing
  // content. kOk remains only for a well-formed frame without errors.
  std::int32_t code = frame.Refused != kOk ? frame.Refused
                      : frame.WellFormed ? (errors.empty() ? kOk : kFrameIncomplete)
                                         : kXmlNotWellFormed;
  // Gives an empty text for an element the frame does not have, so the comparisons below need no
  // separate test for absence.
  const auto header = [&frame](const char* name) {
    const auto found = frame.Header.find(name);
    return found == frame.Header.end() ? std::string() : found->second;
  };
  if (code == kOk && !dataKind.empty() && DataKindOf(dataKind) != header("DatenArt")) {
    code = kDataKindMismatch;
    errors.push_back("Datenart '" + dataKind + "' passt nicht zur DatenArt '" + header("DatenArt") +
                     "' des TransferHeaders.");
  }

  bool accepted = false;
  std::string ticket;
  if (code == kOk && send) {
    // The certificate is tested only if crypto parameters are given, and before the Testmerker, so
    // a wrong PIN is reported even for data that would not be accepted anyway. A null PIN is tried
    // as an empty one.
    if (cryptoParameter) {
      const auto certificate = Global().Certificates.find(cryptoParameter->zertifikatHandle);
      if (certificate == Global().Certificates.end()) {
        code = kUnknownCertificate;
      } else if (!PinOpens(certificate->second.Der, cryptoParameter->pin ? cryptoParameter->pin : "")) {
        code = kWrongPin;
      }
    }
    if (code == kOk && header("Testmerker") != kTestCaseMarker) code = kNoTransmission;
    if (code == kOk) {
      accepted = true;
      // Taken only after all checks have passed, so a refused send uses up no ticket number.
      unsigned long long number = TakeTransferTicketNumber();
      if (number == 0) {
        Log("Die Einstellungsdatei der Gegenstelle ist nicht nutzbar; das Transferticket zählt nur in diesem Lauf");
        // This counter starts at 1 in each process, so its tickets can repeat those of other runs;
        // the log line above says so.
        number = Global().NextTicket++;
      }
      ticket = "LOKAL-" + std::to_string(number);
      response->Data = std::string(kXmlDeclaration) + "<Serverantwort>\n  " + Element("Gegenstelle", kName) + "\n  " +
                       Element("TransferTicket", ticket) + "\n  <Rueckgabe>" + Element("Code", "0") +
                       Element("Text", "Simulierte Annahme des ELSTER-Testfalls") + "</Rueckgabe>\n  " +
                       Element("Hinweis", "Es wurde nichts an die Steuerverwaltung übermittelt.") + "\n  " +
                       Element("DatenArt", header("DatenArt")) + "\n  " + Element("Testmerker", header("Testmerker")) +
                       "\n</Serverantwort>\n";
    }
  }
  if (code != kOk) {
    // Codes set without a message of their own, such as kWrongPin, get their standard text, so the
    // error list has an entry.
    if (errors.empty()) errors.push_back(StandinCodeText(code));
    returned->Data = ErrorListXml(errors);
  }

  // A summary is written only for a successful call with a non-empty file name, so data that
  // failed a check yields no PDF.
  if (code == kOk && druckParameter && druckParameter->pdfName && *druckParameter->pdfName) {
    std::vector<std::string> lines = {
        std::string("Gegenstelle: ") + kName, "Erstellt: " + Timestamp(),
        std::string("Vorgang: ") + (send ? "Senden" : "Validieren") + (druckParameter->vorschau ? " (Vorschau)" : ""),
        "Datenart: " + dataKind, ""};
    // Required elements are listed in any case; the two optional ones below only when they have a
    // value.
    for (const char* name : RequiredHeaderElements) lines.push_back(std::string(name) + ": " + header(name));
    for (const char* name : {"Testmerker", "DatenLieferant"})
      if (!header(name).empty()) lines.push_back(std::string(name) + ": " + header(name));
    if (!frame.DataFields.empty()) {
      lines.push_back("");
      lines.push_back("Daten der Erklärung:");
      for (const auto& [field, value] : frame.DataFields) lines.push_back("  " + field + ": " + value);
    }
    lines.push_back("");
    lines.push_back(accepted ? "Ergebnis: simulierte Annahme, Transferticket " + ticket
                             : std::string("Ergebnis: Datensatz ist formal in Ordnung"));
    lines.push_back("Es wurde nichts an die Steuerverwaltung übermittelt.");
    const std::string footer = druckParameter->fussText ? druckParameter->fussText : "";
    // A result other than zero is an error number that strerror can turn into text. It changes a
    // call that had succeeded so far into kPrintFailed, and the message goes to both the result
    // buffer and the log.
    if (const int error =
            WriteSummaryPdf(druckParameter->pdfName, "ELSTER-Protokoll der lokalen ERiC-Gegenstelle", lines, footer)) {
      code = kPrintFailed;
      errors = {std::string("Die Druckdatei (PDF) \"") + druckParameter->pdfName +
                "\" konnte nicht geschrieben werden: " + std::strerror(error)};
      returned->Data = ErrorListXml(errors);
    }
  }

  std::string line = call + " -> " + std::to_string(code);
  if (cryptoParameter) line += " (mit Zertifikat)";
  if (accepted) line += ", simulierte Annahme " + ticket;
  Log(line);
  // Detail lines follow the summary line, indented by two spaces. Lock is still held, so lines of
  // other calls in this process cannot come between them.
  for (const std::string& error : errors) Log("  " + error);
  return code;
}

}  // namespace body

// The exports share their names with the functions in body, so the body:: prefix is needed:
// without it the call would find the export itself and recurse without end.
ERIC_EXPORT TEricBufferHandle EricRueckgabepufferErzeugen() {
  return Guarded("EricRueckgabepufferErzeugen", TEricBufferHandle{0},
                 [&] { return body::EricRueckgabepufferErzeugen(); });
}

ERIC_EXPORT std::int32_t EricRueckgabepufferFreigeben(TEricBufferHandle Handle) {
  return Guarded("EricRueckgabepufferFreigeben", std::int32_t{kInternalError},
                 [&] { return body::EricRueckgabepufferFreigeben(Handle); });
}

ERIC_EXPORT const char* EricRueckgabepufferInhalt(TEricBufferHandle Handle) {
  // An internal error gives an empty string here, so callers can treat the result as text in
  // either case.
  return Guarded("EricRueckgabepufferInhalt", static_cast<const char*>(""),
                 [&] { return body::EricRueckgabepufferInhalt(Handle); });
}

ERIC_EXPORT std::uint32_t EricRueckgabepufferLaenge(TEricBufferHandle Handle) {
  // This function has no error code to return, so an internal error looks like an empty buffer and
  // shows only in the log.
  return Guarded("EricRueckgabepufferLaenge", std::uint32_t{0}, [&] { return body::EricRueckgabepufferLaenge(Handle); });
}

ERIC_EXPORT std::int32_t EricVersion(TEricBufferHandle Returnbuffer) {
  return Guarded("EricVersion", std::int32_t{kInternalError}, [&] { return body::EricVersion(Returnbuffer); });
}

ERIC_EXPORT std::int32_t EricHoleFehlerText(std::int32_t fehlerkode, TEricBufferHandle rueckgabePuffer) {
  return Guarded("EricHoleFehlerText", std::int32_t{kInternalError},
                 [&] { return body::EricHoleFehlerText(fehlerkode, rueckgabePuffer); });
}

ERIC_EXPORT std::int32_t EricEinstellungSetzen(const char* name, const char* wert) {
  return Guarded("EricEinstellungSetzen", std::int32_t{kInternalError},
                 [&] { return body::EricEinstellungSetzen(name, wert); });
}

ERIC_EXPORT std::int32_t EricGetHandleToCertificate(TEricHandle* hToken, std::int32_t* iInfo_Pin_Required,
                                                    const char* path_to_keystore) {
  return Guarded("EricGetHandleToCertificate", std::int32_t{kInternalError},
                 [&] { return body::EricGetHandleToCertificate(hToken, iInfo_Pin_Required, path_to_keystore); });
}

ERIC_EXPORT std::int32_t EricCloseHandleToCertificate(TEricHandle hToken) {
  return Guarded("EricCloseHandleToCertificate", std::int32_t{kInternalError},
                 [&] { return body::EricCloseHandleToCertificate(hToken); });
}

#ifndef DOVRIN_ERIC_STANDIN_WITHOUT_PRUEFE_STEUERNUMMER
ERIC_EXPORT std::int32_t EricPruefeSteuernummer(const char* steuernummer) {
  return Guarded("EricPruefeSteuernummer", std::int32_t{kInternalError},
                 [&] { return body::EricPruefeSteuernummer(steuernummer); });
}
// Stands inside the same condition as the export, since the build variant without this function
// has nothing to compare.
static_assert(std::is_same_v<decltype(&EricPruefeSteuernummer), TEricPruefeSteuernummer>);
#endif

ERIC_EXPORT std::int32_t EricCreateTH(const char* xml, const char* verfahren, const char* datenart, const char* vorgang,
                                      const char* testmerker, const char* herstellerId, const char* datenLieferant,
                                      const char* versionClient, const char* publicKey,
                                      TEricBufferHandle rueckgabeXmlPuffer) {
  return Guarded("EricCreateTH", std::int32_t{kInternalError}, [&] {
    return body::EricCreateTH(xml, verfahren, datenart, vorgang, testmerker, herstellerId, datenLieferant,
                              versionClient, publicKey, rueckgabeXmlPuffer);
  });
}

ERIC_EXPORT std::int32_t EricBearbeiteVorgang(const char* datenpuffer, const char* datenartVersion,
                                              std::int32_t bearbeitungsFlags,
                                              const eric_druck_parameter_t* druckParameter,
                                              const eric_verschluesselungs_parameter_t* cryptoParameter,
                                              TEricHandle* transferHandle, TEricBufferHandle rueckgabeXmlPuffer,
                                              TEricBufferHandle serverantwortXmlPuffer) {
  return Guarded("EricBearbeiteVorgang", std::int32_t{kInternalError}, [&] {
    return body::EricBearbeiteVorgang(datenpuffer, datenartVersion, bearbeitungsFlags, druckParameter, cryptoParameter,
                                      transferHandle, rueckgabeXmlPuffer, serverantwortXmlPuffer);
  });
}

// C linkage carries no parameter types, so neither linker nor loader would notice an export that
// differs from the type its callers use. These checks turn such a difference into a compile error.
static_assert(std::is_same_v<decltype(&EricBearbeiteVorgang), TEricBearbeiteVorgang>);
static_assert(std::is_same_v<decltype(&EricCloseHandleToCertificate), TEricCloseHandleToCertificate>);
static_assert(std::is_same_v<decltype(&EricEinstellungSetzen), TEricEinstellungSetzen>);
static_assert(std::is_same_v<decltype(&EricGetHandleToCertificate), TEricGetHandleToCertificate>);
static_assert(std::is_same_v<decltype(&EricHoleFehlerText), TEricHoleFehlerText>);
static_assert(std::is_same_v<decltype(&EricVersion), TEricVersion>);
static_assert(std::is_same_v<decltype(&EricRueckgabepufferErzeugen), TEricRueckgabepufferErzeugen>);
static_assert(std::is_same_v<decltype(&EricRueckgabepufferFreigeben), TEricRueckgabepufferFreigeben>);
static_assert(std::is_same_v<decltype(&EricRueckgabepufferInhalt), TEricRueckgabepufferInhalt>);
static_assert(std::is_same_v<decltype(&EricRueckgabepufferLaenge), TEricRueckgabepufferLaenge>);
static_assert(std::is_same_v<decltype(&EricCreateTH), TEricCreateTH>);

#ifdef DOVRIN_ERIC_STANDIN_WITH_INITIALISIERE
// Only in the variant for the health-check tests: it exports the initialisation calls of the
// releases whose interface this binding does not speak.
ERIC_EXPORT std::int32_t EricInitialisiere(const char*, const char*) { return kOk; }
// Has no effect on the shared state: buffers and certificate handles stay valid and must still be
// released one by one.
ERIC_EXPORT std::int32_t EricBeende() { return kOk; }
#endif
