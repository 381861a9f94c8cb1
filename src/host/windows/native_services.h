#pragma once

#include <windows.h>

#include <string>

#include "host/kelvaro_engine.h"

/// A message that the window manager posts to the host's window to close it with an exit code (in wparam).
constexpr UINT closeWithExitCode = WM_APP + 1;

/// One call of a service by the engine.
struct ServiceCall {
  std::string method;
  std::string argument;
  /// The host's top-level window.
  HWND window = nullptr;
  std::string reply;
  bool replied = false;

  void Reply(std::string text) {
    reply = std::move(text);
    replied = true;
  }
};

/// Carries out a call; false when the service has no such method or it failed.
using ServiceFunction = bool (*)(ServiceCall& call);

/// Lends the engine a service through its registrar.
void LendService(KelvaroRegistrar* registrar, ServiceFunction function);

std::string WideToUtf8(const wchar_t* text);
std::wstring Utf8ToWide(const std::string& text);

// The registration entry points of the host's native services, one each.
void ConnectivityRegister(KelvaroRegistrar* registrar);
void SecureStorageRegister(KelvaroRegistrar* registrar);
void PrintingRegister(KelvaroRegistrar* registrar);
void ScreenRetrieverRegister(KelvaroRegistrar* registrar);
void ShareRegister(KelvaroRegistrar* registrar);
void UrlLauncherRegister(KelvaroRegistrar* registrar);
void WindowManagerRegister(KelvaroRegistrar* registrar);

/// Registers the seven services with the engine, in their order.
void RegisterNativePlugins(KelvaroEngine* engine);
