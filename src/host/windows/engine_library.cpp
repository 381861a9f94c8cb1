/*
 * Loads the engine's library and looks up its exported functions by name, filling one table of
 * function pointers that the whole process shares. Load must succeed before the pointers from Get
 * are called, while MonitorDpi can be asked at any time.
 */
#include "host/windows/engine_library.h"

#include <cstdio>

namespace {

EngineLibrary loaded;
// Turns true only when every pointer is filled, so MonitorDpi never calls through a null one.
bool isLoaded = false;

// The pointer type comes from the field passed in; nothing checks it against the export, so name
// and field must be paired correctly.
template <typename Function>
bool Resolve(HMODULE library, const char* name, Function& into) {
  into = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  if (!into) std::fprintf(stderr, "Kelvaro could not start: the engine has no %s.\n", name);
  return into != nullptr;
}

}  // namespace

// Pass an absolute path: the altered search then looks for the library's own dependencies in its
// folder instead of the executable's.
bool EngineLibrary::Load(const std::wstring& path) {
  // The library stays loaded until the process ends: Qt's exit handlers live in it.
  const HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!library) {
    std::fprintf(stderr, "Kelvaro could not load %ls: error %lu\n", path.c_str(), GetLastError());
    return false;
  }
  EngineLibrary& e = loaded;
  // The chain stops at the first missing name, so only that one is reported: without
  // kelvaro_view_force_redraw, the five pointers before it are set and the seven after it are not
  // looked up.
  isLoaded = Resolve(library, "kelvaro_view_controller_create", e.ViewControllerCreate) &&
             Resolve(library, "kelvaro_view_controller_destroy", e.ViewControllerDestroy) &&
             Resolve(library, "kelvaro_view_controller_engine", e.ViewControllerGetEngine) &&
             Resolve(library, "kelvaro_view_controller_view", e.ViewControllerGetView) &&
             Resolve(library, "kelvaro_view_native_window", e.ViewGetNativeWindow) &&
             Resolve(library, "kelvaro_view_force_redraw", e.ViewForceRedraw) &&
             Resolve(library, "kelvaro_engine_handle_top_level_message", e.EngineHandleTopLevelMessage) &&
             Resolve(library, "kelvaro_engine_after_next_frame", e.EngineSetNextFrameCallback) &&
             Resolve(library, "kelvaro_engine_reload_system_fonts", e.EngineReloadSystemFonts) &&
             Resolve(library, "kelvaro_engine_registrar", e.EngineGetRegistrar) &&
             Resolve(library, "kelvaro_registrar_set_handler", e.RegistrarSetHandler) &&
             Resolve(library, "kelvaro_registrar_view_window", e.RegistrarGetViewWindow) &&
             Resolve(library, "kelvaro_monitor_dpi", e.GetMonitorDpi);
  return isLoaded;
}

const EngineLibrary& EngineLibrary::Get() {
  return loaded;
}

unsigned EngineLibrary::MonitorDpi(HMONITOR monitor) {
  return isLoaded ? loaded.GetMonitorDpi(monitor) : 96;
}
