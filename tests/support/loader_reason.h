#pragma once
// The dynamic loader's own words for a library it cannot load, or for a function a library does
// not export, asked of the loader directly: the tests compare what the program reports with them,
// in whatever language the environment gives the C library's messages.

#include <QString>

namespace dovrin::test {

// dlerror's text after loading the library at path fails; empty when it loads.
QString LoaderReason(const QString& path);
// dlerror's text after looking up symbol in the library at path fails; empty when it is found.
QString LoaderReason(const QString& path, const char* symbol);
// strerror's text for the error number.
QString SystemErrorText(int error);

}  // namespace dovrin::test
