#pragma once
// The binding to ERiC, the tax administration's client library: loads it at run time,
// resolves its twelve entry points by name and wraps each in a call that takes and gives
// the program's own UTF-16 texts. The library is never linked.

#include <QString>
#include <cstdint>

#include "filing_frontend/eric/eric_const.h"
#include "filing_frontend/eric/eric_entry_points.h"

// The library's file name inside the "dll" folder of the working directory.
QString EricLibraryFileName();

// The value of an element in a text, found by a case-insensitive text search for <Tag>;
// without a closing tag at most 255 characters; no opening tag gives the empty text.
QString GetTagValue(const QString& Text, const QString& Tag);

// A version text without blanks and no-break spaces, with "," turned into ".".
QString CleanVersionNumber(const QString& Version);

class TEricDLL {
 public:
  // Loads dll/<library> relative to the current directory and resolves the entry points.
  // Never fails: what is missing is reported by CheckHealth.
  TEricDLL();
  ~TEricDLL();
  TEricDLL(const TEricDLL&) = delete;
  TEricDLL& operator=(const TEricDLL&) = delete;

  // Empty when the library and all twelve entry points are there and it speaks the interface this
  // binding is written for, else one line naming the first problem; a library that cannot be
  // loaded and a missing entry point come with the loader's reason. A library that exports
  // "EricInitialisiere" (the releases that want an initialisation call before any other and
  // parameter records that begin with a version field) is refused: its records would be misread.
  QString CheckHealth() const;

  // The library's name and version as it reports them ("<Name> version <Produktversion>"); empty
  // when they cannot be read: no library, no version or buffer entry point, a library that must be
  // initialised before any call, or an error from the library.
  QString ReadableVersion();

  // The file the binding loads.
  QString LibraryPath() const { return fLibraryPath; }

  std::int32_t MyBearbeiteVorgang(const QString& datenpuffer, const QString& datenartVersion,
                                  std::int32_t bearbeitungsFlags, eric_druck_parameter_t druckParameter,
                                  eric_verschluesselungs_parameter_t cryptoParameter, TEricHandle& EricHandle,
                                  QString& Antwort);
  std::int32_t MyCreateTH(const QString& xml, const QString& verfahren, const QString& datenart, const QString& vorgang,
                          const QString& testmerker, const QString& herstellerId, const QString& datenLieferant,
                          const QString& versionClient, const QString& publicKey, QString& Antwort);
  std::int32_t MyEinstellungSetzen(const QString& name, const QString& wert);
  std::int32_t MyGetHandleToCertificate(TEricHandle& hToken, std::int32_t iInfo_Pin_Support,
                                        const QString& path_to_keystore);
  std::int32_t MyCloseHandleToCertificate(TEricHandle hToken);
  std::int32_t MyPruefeSteuernummer(const QString& steuernummer);
  QString MyVersion();
  QString MyHoleFehlerText(const QString& FunctionName, std::int32_t fehlerkode);
  TEricBufferHandle MyRueckgabepufferErzeugen();
  std::int32_t MyRueckgabepufferFreigeben(TEricBufferHandle Handle);
  QString MyRueckgabepufferInhalt(TEricBufferHandle Handle);
  std::uint32_t MyRueckgabepufferLaenge(TEricBufferHandle Handle);

 private:
  void Destroy();

  std::uintptr_t hHandleDLL = 0;
  QString fLibraryPath;
  QString fLoadError;  // why the library could not be loaded, in the loader's words
  bool fNeedsInitialisation = false;  // the library exports "EricInitialisiere"
  TEricBearbeiteVorgang FfuncEricBearbeiteVorgang = nullptr;
  TEricCloseHandleToCertificate FfuncEricCloseHandleToCertificate = nullptr;
  TEricEinstellungSetzen FfuncEricEinstellungSetzen = nullptr;
  TEricGetHandleToCertificate FfuncEricGetHandleToCertificate = nullptr;
  TEricHoleFehlerText FfuncEricHoleFehlerText = nullptr;
  TEricVersion FfuncEricVersion = nullptr;
  TEricRueckgabepufferErzeugen FfuncEricRueckgabepufferErzeugen = nullptr;
  TEricRueckgabepufferFreigeben FfuncEricRueckgabepufferFreigeben = nullptr;
  TEricRueckgabepufferInhalt FfuncEricRueckgabepufferInhalt = nullptr;
  TEricRueckgabepufferLaenge FfuncEricRueckgabepufferLaenge = nullptr;
  TEricCreateTH FfuncEricCreateTH = nullptr;
  TEricPruefeSteuernummer FfuncEricPruefeSteuernummer = nullptr;
};
