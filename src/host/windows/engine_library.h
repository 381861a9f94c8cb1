#pragma once

#include <windows.h>

#include <string>

#include "host/kelvaro_engine.h"

/// The UI engine's library (data\app.so), loaded once at the start, and its C interface.
class EngineLibrary {
public:
  /// Loads the library; false, after saying why on the standard error, when it or one of its functions is missing.
  static bool Load(const std::wstring& path);
  /// The loaded library's functions. Only after a successful `Load`.
  static const EngineLibrary& Get();
  /// The monitor's DPI as the engine reads it; 96 before the engine is loaded.
  static unsigned MonitorDpi(HMONITOR monitor);

  decltype(&kelvaro_view_controller_create) ViewControllerCreate = nullptr;
  decltype(&kelvaro_view_controller_destroy) ViewControllerDestroy = nullptr;
  decltype(&kelvaro_view_controller_engine) ViewControllerGetEngine = nullptr;
  decltype(&kelvaro_view_controller_view) ViewControllerGetView = nullptr;
  decltype(&kelvaro_view_native_window) ViewGetNativeWindow = nullptr;
  decltype(&kelvaro_view_force_redraw) ViewForceRedraw = nullptr;
  decltype(&kelvaro_engine_handle_top_level_message) EngineHandleTopLevelMessage = nullptr;
  decltype(&kelvaro_engine_after_next_frame) EngineSetNextFrameCallback = nullptr;
  decltype(&kelvaro_engine_reload_system_fonts) EngineReloadSystemFonts = nullptr;
  decltype(&kelvaro_engine_registrar) EngineGetRegistrar = nullptr;
  decltype(&kelvaro_registrar_set_handler) RegistrarSetHandler = nullptr;
  decltype(&kelvaro_registrar_view_window) RegistrarGetViewWindow = nullptr;
  decltype(&kelvaro_monitor_dpi) GetMonitorDpi = nullptr;
};
