#include "foundation/documents_inbox.h"

#include "foundation/reporting_settings.h"

QString GetDocumentsInboxFolder() {
  TReportingSettings* settings = GlobalReportingSettings();
  QString folder = settings ? settings->GetReportingSetting(rsInboxFolder) : GetReportingSettingDefault(rsInboxFolder);
  // A folder written the Windows way keeps its delimiter.
  const QChar delimiter = folder.contains(u'\\') && !folder.contains(u'/') ? u'\\' : u'/';
  if (!folder.endsWith(delimiter)) folder += delimiter;
  return folder + QStringLiteral("DocumentsInbox") + delimiter;
}
