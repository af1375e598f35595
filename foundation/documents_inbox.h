#pragma once
// The folder of incoming documents: "DocumentsInbox" below the inbox folder of the reporting
// settings.

#include <QString>

// The setting rsInboxFolder of the global reporting settings with a trailing delimiter, then
// "DocumentsInbox/". Without a global store the inbox folder's built-in default is used.
QString GetDocumentsInboxFolder();
