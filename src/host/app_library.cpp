// The application library's side of the host interface.
#include "desktop/app/application.h"
#include "host/kelvaro_app.h"

extern "C" KELVARO_APP_EXPORT int kelvaro_run(int argc, char** argv) {
  return kelvaro::runApplication(argc, argv);
}
