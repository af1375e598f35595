#include "filing_frontend/eric_standin/standin_codes.h"

namespace eric_standin {

const char* StandinCodeText(std::int32_t code) {
  switch (code) {
    case kOk:
      return "Verarbeitung fehlerfrei (lokale ERiC-Gegenstelle).";
    case kInternalError:
      return "Interner Fehler der lokalen ERiC-Gegenstelle; Einzelheiten stehen in eric.log.";
    case kInvalidParameters:
      return "Die angegebenen Parameter sind ungültig oder unvollständig.";
    case kXmlNotWellFormed:
      return "Der Datensatz ist kein wohlgeformtes XML-Dokument.";
    case kFrameIncomplete:
      return "Der Datensatz entspricht nicht dem ELSTER-Rahmen (Elster, TransferHeader mit Verfahren, DatenArt, "
             "Vorgang, HerstellerID, dann DatenTeil).";
    case kDataKindMismatch:
      return "Die angegebene Datenart passt nicht zur Datenart im TransferHeader.";
    case kUnknownFlags:
      return "Unbekannte Bearbeitungsflags: erwartet werden Validieren (2) oder Senden (4).";
    case kNoTransmission:
      return "Keine Übermittlung: die lokale ERiC-Gegenstelle sendet nichts an die Steuerverwaltung. Nur der "
             "ELSTER-Testfall (Testmerker 700000004) wird simuliert angenommen.";
    case kPrintFailed:
      return "Die Druckdatei (PDF) konnte nicht geschrieben werden.";
    // There are two codes for a DOCTYPE: kDtdDeclared comes from the check before parsing, this
    // one from the parser's own report of an entity declaration.
    case kEntitiesDeclared:
      return "Der Datensatz deklariert Entitäten (DOCTYPE); solche Datensätze nimmt die Gegenstelle nicht an.";
    case kTooManyAttributes:
      return "Ein Element des Datensatzes hat mehr Attribute, als ein ELSTER-Datensatz haben kann.";
    case kDtdDeclared:
      return "Der Datensatz enthält eine DTD in seinem DOCTYPE; solche Datensätze nimmt die Gegenstelle nicht an.";
    // Also the answer when the declared encoding and the actual bytes disagree.
    case kUnreadableEncoding:
      return "Der Datensatz ist in einer Zeichenkodierung geschrieben, die die Gegenstelle nicht liest (sie liest "
             "UTF-8, UTF-16, ISO-8859-x und Windows-125x).";
    case kKeystoreUnreadable:
      return "Die Zertifikatsdatei kann nicht gelesen werden oder ist keine PKCS#12-Datei.";
    case kWrongPin:
      return "Die PIN passt nicht zum Zertifikat.";
    case kUnknownCertificate:
      return "Das Zertifikat-Handle ist unbekannt oder bereits geschlossen.";
    case kInvalidTaxNumber:
      return "Die Steuernummer hat nicht das 13-stellige ELSTER-Format.";
    case kUnknownSetting:
      return "Die Einstellung ist der lokalen ERiC-Gegenstelle unbekannt.";
    case kInvalidSettingValue:
      return "Der Wert der Einstellung ist ungültig.";
    // kNoPlainText has no case either, so it ends here like a foreign number such as 4711; the
    // result must be tested before it is made into a string.
    default:
      return nullptr;
  }
}

}  // namespace eric_standin
