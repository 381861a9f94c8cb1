#pragma once

// The UI engine as a host program that owns the window and the message loop sees it: a small C interface that the
// application library exports. The host makes a view controller, which starts the engine and gives a view to embed
// in the host's own window; it offers the engine its window's messages, asks to hear of the next drawn frame, and
// lends the engine the platform services that only the host can give, each under its name.

#include <stddef.h>
#include <stdint.h>

#include "host/kelvaro_app.h"

extern "C" {

typedef struct KelvaroEngine KelvaroEngine;
typedef struct KelvaroView KelvaroView;
typedef struct KelvaroViewController KelvaroViewController;
typedef struct KelvaroRegistrar KelvaroRegistrar;

/// What the engine runs: its folder of assets, the ICU data file and the application file, and the arguments for
/// the application's entry point (UTF-8, without the program's path). The engine copies what it keeps.
typedef struct KelvaroProject {
  const char* assetsPath;
  const char* icuDataPath;
  const char* applicationPath;
  int argumentCount;
  const char* const* arguments;
} KelvaroProject;

/// Starts the engine with the project and makes a view of the given size in physical pixels. Null when the engine
/// or its view cannot be made; then the reason has been written to the standard error.
KELVARO_APP_EXPORT KelvaroViewController* kelvaro_view_controller_create(int width, int height,
                                                                         const KelvaroProject* project);
/// Closes the view and shuts the engine down. Null is allowed.
KELVARO_APP_EXPORT void kelvaro_view_controller_destroy(KelvaroViewController* controller);
KELVARO_APP_EXPORT KelvaroEngine* kelvaro_view_controller_engine(KelvaroViewController* controller);
KELVARO_APP_EXPORT KelvaroView* kelvaro_view_controller_view(KelvaroViewController* controller);

/// The view's native window (an HWND on Windows), for the host to make a child of its own.
KELVARO_APP_EXPORT void* kelvaro_view_native_window(KelvaroView* view);
/// Draws the view anew at once.
KELVARO_APP_EXPORT void kelvaro_view_force_redraw(KelvaroView* view);

/// Offers the engine a message of the host's top-level window before the host handles it. True when the engine
/// took it; then `result` holds the answer for the system.
KELVARO_APP_EXPORT bool kelvaro_engine_handle_top_level_message(KelvaroEngine* engine, void* window, unsigned message,
                                                                uintptr_t wparam, intptr_t lparam, intptr_t* result);
/// Calls `callback` once, on the host's thread, after the engine has drawn its next frame.
KELVARO_APP_EXPORT void kelvaro_engine_after_next_frame(KelvaroEngine* engine, void (*callback)(void* context),
                                                        void* context);
/// Reads the system's fonts again, after the system said they changed.
KELVARO_APP_EXPORT void kelvaro_engine_reload_system_fonts(KelvaroEngine* engine);

/// The DPI of a monitor (an HMONITOR on Windows): 96 for one at 100 %.
KELVARO_APP_EXPORT unsigned kelvaro_monitor_dpi(void* monitor);

/// The registrar of the platform service `name`; it lives as long as the engine.
KELVARO_APP_EXPORT KelvaroRegistrar* kelvaro_engine_registrar(KelvaroEngine* engine, const char* name);

/// How a service answers: `reply` gets the answer's UTF-8 text, at most once.
typedef void (*KelvaroReply)(void* replyContext, const char* text);
/// A service's handler: carries out `method` with `argument` (both UTF-8) and returns true, calling `reply` when the
/// method has an answer; false when the service has no such method or could not carry it out.
typedef bool (*KelvaroServiceHandler)(void* context, const char* method, const char* argument, KelvaroReply reply,
                                      void* replyContext);
/// Lends the engine the service. `context` must outlive the engine.
KELVARO_APP_EXPORT void kelvaro_registrar_set_handler(KelvaroRegistrar* registrar, KelvaroServiceHandler handler,
                                                      void* context);
/// The engine's view (its native window), for services that act on the window that holds it.
KELVARO_APP_EXPORT void* kelvaro_registrar_view_window(KelvaroRegistrar* registrar);
}
