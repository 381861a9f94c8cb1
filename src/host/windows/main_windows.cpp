// Kelvaro.exe: the program's window and message loop on Windows. The program itself is the engine's library,
// data\app.so beside the executable.
#include <windows.h>

#include <cstdio>
#include <iostream>

#include <io.h>
#include <objbase.h>
#include <shellapi.h>

#include "host/windows/engine_library.h"
#include "host/windows/engine_window.h"
#include "host/windows/native_services.h"

namespace {

// The executable's folder, with its final backslash.
std::wstring ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

}  // namespace

/// Gives the process a console of its own for the program's output, when one can be had.
void AttachDebugConsole() {
  if (!AllocConsole()) return;
  FILE* unused = nullptr;
  if (freopen_s(&unused, "CONOUT$", "w", stdout)) _dup2(_fileno(stdout), 1);
  if (freopen_s(&unused, "CONOUT$", "w", stderr)) _dup2(_fileno(stdout), 2);
  std::ios::sync_with_stdio();
}

/// The process's arguments without the program's path, in UTF-8.
std::vector<std::string> CommandLineArgumentsUtf8() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments) return {};
  std::vector<std::string> converted;
  for (int i = 1; i < count; ++i) converted.push_back(WideToUtf8(arguments[i]));
  LocalFree(arguments);
  return converted;
}

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
  // Output goes to the console that started the program, or to a new one under a debugger.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) AttachDebugConsole();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  const std::wstring folder = ExecutableFolder() + L"data";
  if (!EngineLibrary::Load(folder + L"\\app.so")) return 1;
  EngineProject project = EngineProject::In(WideToUtf8(folder.c_str()));
  project.arguments = CommandLineArgumentsUtf8();

  int code = 1;
  {
    EngineWindow window(std::move(project));
    if (!window.Create(L"Kelvaro", {10, 10}, {1280, 720})) return 1;
    window.SetExitOnClose(true);

    MSG message;
    BOOL got = 0;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
      if (got == -1) break;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    code = got == 0 ? int(message.wParam) : 1;
  }
  CoUninitialize();
  // The program has closed its store and saved all it keeps: it went with the window. What is left are the
  // libraries' unload handlers, and the threading runtime's can wait for ever on a lock whose count its own threads'
  // endings have left behind. So the process ends here, with the output written, and without them.
  std::fflush(nullptr);
  TerminateProcess(GetCurrentProcess(), UINT(code));
  return code;
}
