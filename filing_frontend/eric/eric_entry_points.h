/*
 * Describes the foreign functions as C function pointer types, together with the list of their
 * exported names. The binding casts the untyped address found for a name to the matching type, so
 * neither compiler nor loader notices a signature that differs from the library's. A new entry
 * point needs a type and a name here, and a field, a lookup and a place in the health check in the
 * binding, with names and checked pointers in the same order.
 */
#pragma once
// The twelve entry points of the ERiC client library as the binding resolves them by name.
// Texts are zero-terminated strings in the system's code page; results are 32-bit codes
// unless stated otherwise.

#include <cstdint>

#include "filing_frontend/eric/eric_const.h"

extern "C" {

// The binding passes null for either record when it has no PDF name or no PIN. The two buffers
// have the same type and are easily swapped: the returned XML comes first, the server's response
// second.
typedef std::int32_t (*TEricBearbeiteVorgang)(const char* datenpuffer, const char* datenartVersion,
                                              std::int32_t bearbeitungsFlags,
                                              const eric_druck_parameter_t* druckParameter,
                                              const eric_verschluesselungs_parameter_t* cryptoParameter,
                                              TEricHandle* transferHandle, TEricBufferHandle rueckgabeXmlPuffer,
                                              TEricBufferHandle serverantwortXmlPuffer);
typedef std::int32_t (*TEricCloseHandleToCertificate)(TEricHandle hToken);
typedef std::int32_t (*TEricEinstellungSetzen)(const char* name, const char* wert);
// Both pointers lead to variables of the calling side that the library may write to, so they must
// be valid during the call.
typedef std::int32_t (*TEricGetHandleToCertificate)(TEricHandle* hToken, std::int32_t* iInfo_Pin_Required,
                                                    const char* path_to_keystore);
// The result tells whether the lookup worked; the text for fehlerkode goes into the buffer.
typedef std::int32_t (*TEricHoleFehlerText)(std::int32_t fehlerkode, TEricBufferHandle rueckgabePuffer);
typedef std::int32_t (*TEricVersion)(TEricBufferHandle Returnbuffer);
// Returns the new buffer's handle and no code. Each handle has to be given back through
// TEricRueckgabepufferFreigeben.
typedef TEricBufferHandle (*TEricRueckgabepufferErzeugen)();
typedef std::int32_t (*TEricRueckgabepufferFreigeben)(TEricBufferHandle Handle);
// Returns a pointer to characters the library holds, so the binding copies them before it frees
// the buffer. It also allows for null.
typedef const char* (*TEricRueckgabepufferInhalt)(TEricBufferHandle Handle);
// An unsigned length, not a result code.
typedef std::uint32_t (*TEricRueckgabepufferLaenge)(TEricBufferHandle Handle);
// Nine texts of the same type followed by the buffer for the resulting XML; only their position
// tells them apart.
typedef std::int32_t (*TEricCreateTH)(const char* xml, const char* verfahren, const char* datenart, const char* vorgang,
                                      const char* testmerker, const char* herstellerId, const char* datenLieferant,
                                      const char* versionClient, const char* publicKey,
                                      TEricBufferHandle rueckgabeXmlPuffer);
typedef std::int32_t (*TEricPruefeSteuernummer)(const char* steuernummer);

}  // extern "C"

// Exported names, in the order the binding resolves and checks them.
inline constexpr const char* EricEntryPointNames[12] = {"EricBearbeiteVorgang",
                                                        "EricCloseHandleToCertificate",
                                                        "EricEinstellungSetzen",
                                                        "EricGetHandleToCertificate",
                                                        "EricHoleFehlerText",
                                                        "EricVersion",
                                                        "EricRueckgabepufferErzeugen",
                                                        "EricRueckgabepufferFreigeben",
                                                        "EricRueckgabepufferInhalt",
                                                        "EricRueckgabepufferLaenge",
                                                        "EricCreateTH",
                                                        "EricPruefeSteuernummer"};
