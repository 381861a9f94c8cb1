// The program's executable: it loads the application library from "data/app.so" beside itself and hands it the
// process. Everything else lives in the library.
#include <climits>
#include <cstdio>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

#include "host/kelvaro_app.h"

namespace {

// The folder of this executable, with its final "/", from the kernel rather than argv[0], which the caller chose.
std::string executableFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0) return {};
  const std::string whole(path, static_cast<size_t>(length));
  return whole.substr(0, whole.rfind('/') + 1);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string library = executableFolder() + "data/app.so";
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "Kelvaro could not load %s: %s\n", library.c_str(), dlerror());
    return 1;
  }
  using Run = int (*)(int, char**);
  const auto run = reinterpret_cast<Run>(dlsym(handle, KELVARO_RUN_SYMBOL));
  if (!run) {
    std::fprintf(stderr, "Kelvaro could not start: %s has no %s.\n", library.c_str(), KELVARO_RUN_SYMBOL);
    return 1;
  }
  // The library stays loaded until the process ends: Qt's exit handlers live in it.
  return run(argc, argv);
}
