#include "host/windows/native_services.h"

#include <cstring>
#include <memory>
#include <vector>

#include <shellapi.h>
#include <wincred.h>
#include <wininet.h>
#include <winspool.h>

#include "host/windows/engine_library.h"

namespace {

struct LentService {
  KelvaroRegistrar* registrar;
  ServiceFunction function;
};

bool Dispatch(void* context, const char* method, const char* argument, KelvaroReply reply, void* replyContext) {
  const auto* lent = static_cast<const LentService*>(context);
  ServiceCall call;
  call.method = method ? method : "";
  call.argument = argument ? argument : "";
  const auto view = static_cast<HWND>(EngineLibrary::Get().RegistrarGetViewWindow(lent->registrar));
  call.window = view ? GetAncestor(view, GA_ROOT) : nullptr;
  if (!lent->function(call)) return false;
  if (call.replied) reply(replyContext, call.reply.c_str());
  return true;
}

// Connectivity: whether the system has a connection to the internet: "online" or "offline".
bool Connectivity(ServiceCall& call) {
  if (call.method != "status") return false;
  DWORD how = 0;
  call.Reply(InternetGetConnectedState(&how, 0) ? "online" : "offline");
  return true;
}

// Secure storage: the user's generic credentials in the Credential Manager, under "Kelvaro/" and the name. The
// argument of "write" is the name, a line break and the value.
bool SecureStorage(ServiceCall& call) {
  const std::size_t lineBreak = call.argument.find('\n');
  const std::string name = call.method == "write" ? call.argument.substr(0, lineBreak) : call.argument;
  std::wstring target = L"Kelvaro/" + Utf8ToWide(name);
  if (call.method == "read") {
    PCREDENTIALW found = nullptr;
    if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &found)) return GetLastError() == ERROR_NOT_FOUND;
    call.Reply(std::string(reinterpret_cast<const char*>(found->CredentialBlob), found->CredentialBlobSize));
    CredFree(found);
    return true;
  }
  if (call.method == "write" && lineBreak != std::string::npos) {
    std::string secret = call.argument.substr(lineBreak + 1);
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.CredentialBlobSize = DWORD(secret.size());
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(secret.data());
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    return CredWriteW(&credential, 0) != FALSE;
  }
  if (call.method == "remove") {
    return CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0) || GetLastError() == ERROR_NOT_FOUND;
  }
  return false;
}

// Printing: "printers" answers the names of the printers, one a line, the default one first.
bool Printing(ServiceCall& call) {
  if (call.method != "printers") return false;
  std::string names;
  DWORD length = 0;
  GetDefaultPrinterW(nullptr, &length);
  std::wstring standard(length, L'\0');
  if (length && GetDefaultPrinterW(standard.data(), &length)) {
    standard.resize(length - 1);
    names = WideToUtf8(standard.c_str());
  } else {
    standard.clear();
  }
  DWORD needed = 0;
  DWORD count = 0;
  const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed);
  if (needed && EnumPrintersW(flags, nullptr, 4, buffer.data(), needed, &needed, &count)) {
    const auto* printers = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
      if (standard == printers[i].pPrinterName) continue;
      if (!names.empty()) names += '\n';
      names += WideToUtf8(printers[i].pPrinterName);
    }
  }
  call.Reply(names);
  return true;
}

// Screen retriever: "work_area" answers the part of the window's monitor that windows may fill, as
// "left,top,width,height" in physical pixels, and "dpi" the monitor's DPI.
bool ScreenRetriever(ServiceCall& call) {
  const HMONITOR monitor = MonitorFromWindow(call.window, MONITOR_DEFAULTTOPRIMARY);
  if (call.method == "dpi") {
    call.Reply(std::to_string(EngineLibrary::MonitorDpi(monitor)));
    return true;
  }
  if (call.method != "work_area") return false;
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(monitor, &info)) return false;
  const RECT& area = info.rcWork;
  call.Reply(std::to_string(area.left) + ',' + std::to_string(area.top) + ',' + std::to_string(area.right - area.left) +
             ',' + std::to_string(area.bottom - area.top));
  return true;
}

// Share: Windows has no share sheet for a desktop program's text, so "text" puts it on the clipboard for the user
// to paste where they want it.
bool Share(ServiceCall& call) {
  if (call.method != "text") return false;
  const std::wstring text = Utf8ToWide(call.argument);
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) return false;
  std::memcpy(GlobalLock(memory), text.c_str(), bytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(call.window)) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  if (!placed) GlobalFree(memory);
  return placed;
}

// URL launcher: "open" hands a web, mail, telephone or WhatsApp address to the program that the user chose for it.
// Any other kind is refused: through the shell, a file's path or another scheme would run a program.
bool UrlLauncher(ServiceCall& call) {
  if (call.method != "open") return false;
  const std::string& url = call.argument;
  bool allowed = false;
  for (const char* scheme : {"https://", "http://", "mailto:", "tel:", "whatsapp://"}) {
    allowed = allowed || url.starts_with(scheme);
  }
  if (!allowed) return false;
  const auto done = reinterpret_cast<INT_PTR>(
      ShellExecuteW(call.window, L"open", Utf8ToWide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return done > 32;
}

}  // namespace

void LendService(KelvaroRegistrar* registrar, ServiceFunction function) {
  if (!registrar) return;
  // Lives as long as the process, which outlives the engine.
  auto* lent = new LentService{registrar, function};
  EngineLibrary::Get().RegistrarSetHandler(registrar, Dispatch, lent);
}

std::string WideToUtf8(const wchar_t* text) {
  if (!text || !*text) return {};
  const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string converted(std::size_t(length), '\0');
  if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, converted.data(), length, nullptr, nullptr) <= 0) {
    return {};
  }
  converted.resize(std::size_t(length) - 1);
  return converted;
}

std::wstring Utf8ToWide(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring converted(std::size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), converted.data(), length);
  return converted;
}

void ConnectivityRegister(KelvaroRegistrar* registrar) {
  LendService(registrar, Connectivity);
}
void SecureStorageRegister(KelvaroRegistrar* registrar) {
  LendService(registrar, SecureStorage);
}
void PrintingRegister(KelvaroRegistrar* registrar) {
  LendService(registrar, Printing);
}
void ScreenRetrieverRegister(KelvaroRegistrar* registrar) {
  LendService(registrar, ScreenRetriever);
}
void ShareRegister(KelvaroRegistrar* registrar) {
  LendService(registrar, Share);
}
void UrlLauncherRegister(KelvaroRegistrar* registrar) {
  LendService(registrar, UrlLauncher);
}

void RegisterNativePlugins(KelvaroEngine* engine) {
  const EngineLibrary& library = EngineLibrary::Get();
  const std::pair<const char*, void (*)(KelvaroRegistrar*)> plugins[] = {
      {"connectivity", ConnectivityRegister},
      {"secure_storage", SecureStorageRegister},
      {"printing", PrintingRegister},
      {"screen_retriever", ScreenRetrieverRegister},
      {"share", ShareRegister},
      {"url_launcher", UrlLauncherRegister},
      {"window_manager", WindowManagerRegister},
  };
  for (const auto& [name, registration] : plugins) registration(library.EngineGetRegistrar(engine, name));
}
