/*
 * Binds a client library at run time: the constructor opens it and fills a set of function
 * pointers, and the My... methods call through them. Outgoing texts are turned into 8-bit byte
 * arrays that live for the length of the call, and answers come back through library buffers that
 * are copied into a QString before they are freed. The My... methods call their pointers without
 * testing them, so CheckHealth has to return the empty text before they are used; ReadableVersion
 * makes its own test. The pointers are valid only while the library is open, so every call must
 * come before the destructor.
 */
#include "filing_frontend/eric/eric_dll.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "platform/user_interface.h"

namespace {

QByteArray Ansi(const QString& text) { return text.toLocal8Bit(); }  // never null: an empty text is ""

// Copies the characters, so the result outlives the library buffer they came from. A null pointer
// gives a null QString, which callers see as empty.
QString FromAnsi(const char* text) { return text ? QString::fromLocal8Bit(text) : QString(); }

// Gives the readable class name of the exception's dynamic type, for the message box. If
// demangling fails, the raw name from typeid is used, so the result still identifies the type.
QString ClassNameOf(const std::exception& e) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter instead of
  // delete.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? QString::fromLatin1(name.get()) : QString::fromLatin1(typeid(e).name());
}

void ShowExceptionBox(const QString& where, const std::exception& e) {
  TMessageDialogRequest request;
  // The three-argument form of arg fills all places in one pass; with chained calls, a "%1" inside
  // the exception's text would itself be replaced.
  request.Text = QStringLiteral("Fehler in Funktion '%1'\rFehlerklasse: %2\rFehlertext: %3")
                     .arg(where, ClassNameOf(e), QString::fromLocal8Bit(e.what()));
  request.DlgType = mtError;
  ShowMessageDialog(request);
}

// Frees a return buffer when the scope ends, also on an exception.
class BufferGuard {
 public:
  // Holds a reference to the binding, so the guard must end before the TEricDLL does. The handle
  // comes from MyRueckgabepufferErzeugen and belongs to the guard from here on.
  BufferGuard(TEricDLL& dll, TEricBufferHandle handle) : dll_(dll), handle_(handle) {}
  ~BufferGuard() { dll_.MyRueckgabepufferFreigeben(handle_); }
  // A copy would free the same handle a second time.
  BufferGuard(const BufferGuard&) = delete;
  BufferGuard& operator=(const BufferGuard&) = delete;

 private:
  TEricDLL& dll_;
  TEricBufferHandle handle_;
};

// "<Name> version <Produktversion>" from the answer of "EricVersion".
QString VersionText(const QString& contents) {
  return GetTagValue(contents, QStringLiteral("Name")) + QStringLiteral(" version ") +
         CleanVersionNumber(GetTagValue(contents, QStringLiteral("Produktversion")));
}

// What the loader said about the last call that failed, or that it gave no reason.
QString LoaderError() {
  // dlerror hands out a message once and clears it, so this has to run directly after the failed
  // call and before any other loader call.
  const char* text = dlerror();
  return text ? QString::fromLocal8Bit(text) : QStringLiteral("no reason given");
}

// The function type is deduced from the field, so the typedef of the field alone decides how the
// address is called. A name that is not exported leaves the field null, which CheckHealth reports
// later.
template <typename F>
void Resolve(void* library, const char* name, F& field) {
  field = reinterpret_cast<F>(dlsym(library, name));
}

}  // namespace

// Used both for the path to load and for the messages of CheckHealth, so the two name the same
// file.
QString EricLibraryFileName() {
#ifdef _WIN32
  return QStringLiteral("ericapi.dll");
#else
  return QStringLiteral("libericapi.so");
#endif
}

QString GetTagValue(const QString& Text, const QString& Tag) {
  // Only the bare form <Tag> matches; an opening tag with attributes or blanks inside is not
  // found.
  const qsizetype open = Text.indexOf(QLatin1Char('<') + Tag + QLatin1Char('>'), 0, Qt::CaseInsensitive);
  if (open < 0) return QString();
  // The 2 stands for the angle brackets. In "<Name>ERiC</Name>" with the tag "Name", open is 0 and
  // start is 0 + 4 + 2 = 6; the rest is "ERiC</Name>", where the closing tag is at 4, so "ERiC" is
  // returned.
  const qsizetype start = open + Tag.size() + 2;
  const QString rest = Text.mid(start);
  // Searching only behind the opening tag keeps an earlier closing tag of the same name from
  // matching.
  const qsizetype close = rest.indexOf(QStringLiteral("</") + Tag + QLatin1Char('>'), 0, Qt::CaseInsensitive);
  if (close >= 0) return rest.left(close);
  return rest.left(255);
}

// For example, "1, 2, 3" becomes "1.2.3".
QString CleanVersionNumber(const QString& Version) {
  QString result = Version;
  result.remove(QLatin1Char(' '));
  result.remove(QChar(0x00A0));
  result.replace(QLatin1Char(','), QLatin1Char('.'));
  return result;
}

TEricDLL::TEricDLL() {
  // The library is looked up in "dll" below the current directory (the program folder at start);
  // an absolute name keeps two libraries of the same relative name apart.
  fLibraryPath = QDir::current().absoluteFilePath(QStringLiteral("dll/") + EricLibraryFileName());
  // RTLD_NOW binds all undefined functions at once, so a missing dependency fails here and not in
  // the middle of a later call. RTLD_LOCAL keeps the library's symbols from serving other
  // libraries loaded afterwards.
  void* library = dlopen(QFile::encodeName(fLibraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
  hHandleDLL = reinterpret_cast<std::uintptr_t>(library);
  if (!library) {
    // Kept as text, because the loader's message is gone by the time CheckHealth is asked.
    fLoadError = LoaderError();
    return;
  }
  // Only the presence of the export is tested; the function is never called. The other entry
  // points are still resolved, so CheckHealth can tell a missing one from an interface mismatch.
  fNeedsInitialisation = dlsym(library, "EricInitialisiere") != nullptr;
  Resolve(library, "EricBearbeiteVorgang", FfuncEricBearbeiteVorgang);
  Resolve(library, "EricCloseHandleToCertificate", FfuncEricCloseHandleToCertificate);
  Resolve(library, "EricEinstellungSetzen", FfuncEricEinstellungSetzen);
  Resolve(library, "EricGetHandleToCertificate", FfuncEricGetHandleToCertificate);
  Resolve(library, "EricHoleFehlerText", FfuncEricHoleFehlerText);
  Resolve(library, "EricVersion", FfuncEricVersion);
  Resolve(library, "EricRueckgabepufferErzeugen", FfuncEricRueckgabepufferErzeugen);
  Resolve(library, "EricRueckgabepufferFreigeben", FfuncEricRueckgabepufferFreigeben);
  Resolve(library, "EricRueckgabepufferInhalt", FfuncEricRueckgabepufferInhalt);
  Resolve(library, "EricRueckgabepufferLaenge", FfuncEricRueckgabepufferLaenge);
  Resolve(library, "EricCreateTH", FfuncEricCreateTH);
  Resolve(library, "EricPruefeSteuernummer", FfuncEricPruefeSteuernummer);
}

TEricDLL::~TEricDLL() { Destroy(); }

// Clears the pointers before the library is closed, since afterwards they would lead into unmapped
// code. Setting the handle to 0 makes a second call harmless.
void TEricDLL::Destroy() {
  FfuncEricBearbeiteVorgang = nullptr;
  FfuncEricCloseHandleToCertificate = nullptr;
  FfuncEricEinstellungSetzen = nullptr;
  FfuncEricGetHandleToCertificate = nullptr;
  FfuncEricHoleFehlerText = nullptr;
  FfuncEricVersion = nullptr;
  FfuncEricRueckgabepufferErzeugen = nullptr;
  FfuncEricRueckgabepufferFreigeben = nullptr;
  FfuncEricRueckgabepufferInhalt = nullptr;
  FfuncEricRueckgabepufferLaenge = nullptr;
  FfuncEricCreateTH = nullptr;
  FfuncEricPruefeSteuernummer = nullptr;
  if (hHandleDLL != 0) {
    dlclose(reinterpret_cast<void*>(hHandleDLL));
    hHandleDLL = 0;
  }
}

// Reports the first problem in a fixed order: library not loaded, then the first missing entry
// point, then the interface. The later checks rely on the earlier ones having passed.
QString TEricDLL::CheckHealth() const {
  const QString library = EricLibraryFileName();
  if (hHandleDLL == 0)
    return QStringLiteral("Error loading \"%1\": the library cannot be loaded (%2)").arg(library, fLoadError);
  // The order must be that of EricEntryPointNames, because one index serves both arrays. With only
  // FfuncEricVersion null, the loop stops at i = 5 and names "EricVersion"; a swapped pair would
  // blame the wrong function.
  const void* entries[12] = {reinterpret_cast<const void*>(FfuncEricBearbeiteVorgang),
                             reinterpret_cast<const void*>(FfuncEricCloseHandleToCertificate),
                             reinterpret_cast<const void*>(FfuncEricEinstellungSetzen),
                             reinterpret_cast<const void*>(FfuncEricGetHandleToCertificate),
                             reinterpret_cast<const void*>(FfuncEricHoleFehlerText),
                             reinterpret_cast<const void*>(FfuncEricVersion),
                             reinterpret_cast<const void*>(FfuncEricRueckgabepufferErzeugen),
                             reinterpret_cast<const void*>(FfuncEricRueckgabepufferFreigeben),
                             reinterpret_cast<const void*>(FfuncEricRueckgabepufferInhalt),
                             reinterpret_cast<const void*>(FfuncEricRueckgabepufferLaenge),
                             reinterpret_cast<const void*>(FfuncEricCreateTH),
                             reinterpret_cast<const void*>(FfuncEricPruefeSteuernummer)};
  for (int i = 0; i < 12; ++i) {
    if (!entries[i]) {
      // The loader's own words for the missing function.
      dlerror();
      // The lookup is repeated only to make it fail again: the constructor did not keep its
      // messages, and the dlerror call before this drops any older one.
      dlsym(reinterpret_cast<void*>(hHandleDLL), EricEntryPointNames[i]);
      return QStringLiteral("(%1) Error loading DLL function \"%2\": the library does not export it (%3)")
          .arg(library, QString::fromLatin1(EricEntryPointNames[i]), LoaderError());
    }
  }
  if (fNeedsInitialisation)
    return QStringLiteral(
               "(%1) This ERiC release needs \"EricInitialisiere\" before any other call and parameter records "
               "that begin with a version field; this program speaks the interface without them")
        .arg(library);
  return QString();
}

QString TEricDLL::ReadableVersion() {
  // Tests each pointer that the calls below need, so this method can also be used when CheckHealth
  // reports a problem.
  if (hHandleDLL == 0 || fNeedsInitialisation || !FfuncEricVersion || !FfuncEricRueckgabepufferErzeugen ||
      !FfuncEricRueckgabepufferFreigeben || !FfuncEricRueckgabepufferInhalt)
    return QString();
  const TEricBufferHandle buffer = MyRueckgabepufferErzeugen();
  // Set up before the first early return, so the buffer is freed on each way out.
  BufferGuard freeBuffer(*this, buffer);
  if (FfuncEricVersion(buffer) != 0) return QString();
  const QString contents = MyRueckgabepufferInhalt(buffer);
  // One of the two values is enough for a text; only when both are empty is the answer treated as
  // unreadable.
  if (GetTagValue(contents, QStringLiteral("Name")).isEmpty() &&
      GetTagValue(contents, QStringLiteral("Produktversion")).isEmpty())
    return QString();
  return VersionText(contents);
}

std::int32_t TEricDLL::MyBearbeiteVorgang(const QString& datenpuffer, const QString& datenartVersion,
                                          std::int32_t bearbeitungsFlags, eric_druck_parameter_t druckParameter,
                                          eric_verschluesselungs_parameter_t cryptoParameter, TEricHandle& EricHandle,
                                          QString& Antwort) {
  // The records arrive as copies; the caller's stay untouched.
  const TEricBufferHandle bufferA = MyRueckgabepufferErzeugen();
  BufferGuard freeA(*this, bufferA);
  const TEricBufferHandle bufferB = MyRueckgabepufferErzeugen();
  BufferGuard freeB(*this, bufferB);  // destroyed first: B is freed before A

  // The byte arrays are named variables because constData points into them, and they have to last
  // until the library call returns.
  const QByteArray document = Ansi(datenpuffer);
  const QByteArray dataKind = Ansi(datenartVersion);
  // A null pdfName or a null pin makes the whole record a null pointer, whatever its other fields
  // hold. An empty but non-null string still passes the record. Buffer A takes the returned XML
  // and buffer B the server's response, in the order of TEricBearbeiteVorgang.
  const std::int32_t code = FfuncEricBearbeiteVorgang(
      document.constData(), dataKind.constData(), bearbeitungsFlags, druckParameter.pdfName ? &druckParameter : nullptr,
      cryptoParameter.pin ? &cryptoParameter : nullptr, &EricHandle, bufferA, bufferB);

  const QString serverResponse = MyRueckgabepufferInhalt(bufferB);
  const QString returnedXml = MyRueckgabepufferInhalt(bufferA);
  // Antwort is set from what the buffers hold, not from the code, so the caller must check the
  // return value as well. With both buffers empty and code 0 it ends in "= 0".
  if (serverResponse.isEmpty() && returnedXml.isEmpty())
    Antwort = QStringLiteral("Return value of function 'EricBearbeiteVorgang' = ") + QString::number(code);
  else if (returnedXml.isEmpty())
    Antwort = QStringLiteral("Server response = ") + serverResponse;
  else if (serverResponse.isEmpty())
    Antwort = QStringLiteral("Returned XML = ") + returnedXml;
  else
    Antwort =
        QStringLiteral("Server response = ") + serverResponse + QStringLiteral("\n\rReturned XML = ") + returnedXml;
  return code;
}

std::int32_t TEricDLL::MyCreateTH(const QString& xml, const QString& verfahren, const QString& datenart,
                                  const QString& vorgang, const QString& testmerker, const QString& herstellerId,
                                  const QString& datenLieferant, const QString& versionClient, const QString& publicKey,
                                  QString& Antwort) {
  const TEricBufferHandle buffer = MyRueckgabepufferErzeugen();
  BufferGuard freeBuffer(*this, buffer);
  // The array keeps the nine converted texts alive during the call. Its order is the parameter
  // order of TEricCreateTH; all are plain char pointers, so the compiler would not notice a swap.
  const QByteArray texts[9] = {Ansi(xml),        Ansi(verfahren),    Ansi(datenart),       Ansi(vorgang),
                               Ansi(testmerker), Ansi(herstellerId), Ansi(datenLieferant), Ansi(versionClient),
                               Ansi(publicKey)};
  const std::int32_t code = FfuncEricCreateTH(texts[0].constData(), texts[1].constData(), texts[2].constData(),
                                              texts[3].constData(), texts[4].constData(), texts[5].constData(),
                                              texts[6].constData(), texts[7].constData(), texts[8].constData(), buffer);
  const QString contents = MyRueckgabepufferInhalt(buffer);
  // Any returned XML takes precedence over the code in Antwort; the code itself reaches the caller
  // only as the return value in that case.
  if (!contents.isEmpty())
    Antwort = QStringLiteral("Returned XML = ") + contents;
  else
    Antwort = QStringLiteral("Return value of function 'EricCreateTH' = ") + QString::number(code);
  return code;
}

std::int32_t TEricDLL::MyEinstellungSetzen(const QString& name, const QString& wert) {
  const QByteArray n = Ansi(name);
  const QByteArray w = Ansi(wert);
  return FfuncEricEinstellungSetzen(n.constData(), w.constData());
}

// The library writes the handle straight into the caller's variable. The binding keeps no record
// of it and does not close it on destruction, so that stays with the caller, before the binding
// goes away.
std::int32_t TEricDLL::MyGetHandleToCertificate(TEricHandle& hToken, std::int32_t iInfo_Pin_Support,
                                                const QString& path_to_keystore) {
  std::int32_t pinInfo = iInfo_Pin_Support;  // what the library writes back is not used
  const QByteArray path = Ansi(path_to_keystore);
  return FfuncEricGetHandleToCertificate(&hToken, &pinInfo, path.constData());
}

std::int32_t TEricDLL::MyCloseHandleToCertificate(TEricHandle hToken) {
  return FfuncEricCloseHandleToCertificate(hToken);
}

std::int32_t TEricDLL::MyPruefeSteuernummer(const QString& steuernummer) {
  const QByteArray number = Ansi(steuernummer);
  return FfuncEricPruefeSteuernummer(number.constData());
}

QString TEricDLL::MyVersion() {
  const TEricBufferHandle buffer = MyRueckgabepufferErzeugen();
  BufferGuard freeBuffer(*this, buffer);
  const std::int32_t code = FfuncEricVersion(buffer);
  // Unlike ReadableVersion, a failure gives an error text here, so the result cannot be tested for
  // emptiness. MyHoleFehlerText works with a second buffer of its own while this one is still
  // held.
  if (code != 0)
    return QStringLiteral("Error reading ERiC DLL version number\r\n") +
           MyHoleFehlerText(QStringLiteral("EricVersion"), code);
  return VersionText(MyRueckgabepufferInhalt(buffer));
}

QString TEricDLL::MyHoleFehlerText(const QString& FunctionName, std::int32_t fehlerkode) {
  const TEricBufferHandle buffer = MyRueckgabepufferErzeugen();
  // The outcome of the text lookup, not the error being explained, which is fehlerkode. The start
  // value -1 leads to the default branch below.
  std::int32_t result = -1;
  QString text;
  try {
    result = FfuncEricHoleFehlerText(fehlerkode, buffer);
    // Calls the entry point directly instead of MyRueckgabepufferInhalt, which would catch the
    // exception itself and leave a result of 0 with an empty text.
    text = FromAnsi(FfuncEricRueckgabepufferInhalt(buffer));
  } catch (const std::exception& e) {
    // The lookup may already have returned 0 before reading the buffer threw; resetting the result
    // avoids a message with no error text.
    result = -1;
    ShowExceptionBox(QStringLiteral("TEricDLL.MyHoleFehlerText"), e);
  }
  // The text is already a copy, so the buffer can go before the messages are built.
  MyRueckgabepufferFreigeben(buffer);
  switch (result) {
    case 0:
      return QStringLiteral("Fehler in Funktion '%1', Fehler kode %2, Fehlertext: %3")
          .arg(FunctionName, QString::number(fehlerkode), text);
    case 610001007:
      return QStringLiteral(
          "Fehler in Funktion 'EricHoleFehlerText', Fehlertext: Keine Klartextfehlermeldung vorhanden");
    case 610001222:
      return QStringLiteral(
          "Fehler in Funktion 'EricHoleFehlerText', Fehlertext: Die angegeben Parameter sind ungültig oder "
          "unvollständig.");
    // Falls back to the bare code: fehlerkode 5 from "EricVersion" gives "Unbekannter Fehler kode
    // 5 in Funktion 'EricVersion'".
    default:
      return QStringLiteral("Unbekannter Fehler kode %1 in Funktion '%2'")
          .arg(QString::number(fehlerkode), FunctionName);
  }
}

TEricBufferHandle TEricDLL::MyRueckgabepufferErzeugen() { return FfuncEricRueckgabepufferErzeugen(); }

std::int32_t TEricDLL::MyRueckgabepufferFreigeben(TEricBufferHandle Handle) {
  return FfuncEricRueckgabepufferFreigeben(Handle);
}

// An exception derived from std::exception ends in a message box and an empty text, so callers
// carry on as if the buffer had been empty. MyBearbeiteVorgang, for example, then reports the
// other buffer or the return code.
QString TEricDLL::MyRueckgabepufferInhalt(TEricBufferHandle Handle) {
  try {
    return FromAnsi(FfuncEricRueckgabepufferInhalt(Handle));
  } catch (const std::exception& e) {
    ShowExceptionBox(QStringLiteral("EricRueckgabepufferInhalt"), e);
    return QString();
  }
}

// Hands on the library's own figure. MyRueckgabepufferInhalt does not use it and reads up to the
// terminating zero instead.
std::uint32_t TEricDLL::MyRueckgabepufferLaenge(TEricBufferHandle Handle) {
  return FfuncEricRueckgabepufferLaenge(Handle);
}
