#include "tests/support/loader_reason.h"

#include <dlfcn.h>

#include <cstring>

namespace dovrin::test {

namespace {
QString LastLoaderError() {
  const char* text = dlerror();
  return text ? QString::fromLocal8Bit(text) : QString();
}
}  // namespace

QString LoaderReason(const QString& path) {
  dlerror();
  void* library = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  if (library) {
    dlclose(library);
    return QString();
  }
  return LastLoaderError();
}

QString LoaderReason(const QString& path, const char* symbol) {
  dlerror();
  void* library = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return LastLoaderError();
  dlerror();
  const bool found = dlsym(library, symbol) != nullptr;
  const QString reason = found ? QString() : LastLoaderError();
  dlclose(library);
  return reason;
}

QString SystemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace dovrin::test
