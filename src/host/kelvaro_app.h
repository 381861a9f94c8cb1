#pragma once

// The one function that the application library offers its host: the host only finds it and calls it, so that a
// new version of the program is a new library beside an unchanged executable.

#if defined(_WIN32)
#define KELVARO_APP_EXPORT __declspec(dllexport)
#else
#define KELVARO_APP_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

/// Runs the program until its window closes, and gives the process's exit code: 0 after a normal close, 1 when the
/// start failed (after saying why). The arguments are those of the process.
KELVARO_APP_EXPORT int kelvaro_run(int argc, char** argv);

/// The name under which the host finds `kelvaro_run`.
#define KELVARO_RUN_SYMBOL "kelvaro_run"
}
