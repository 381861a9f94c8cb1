// The application library's engine interface: Qt and the program inside a window that a host program owns.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "desktop/app/application.h"
#include "host/kelvaro_engine.h"

#if defined(_WIN32)
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

struct KelvaroRegistrar {
  KelvaroEngine* engine = nullptr;
  KelvaroServiceHandler handler = nullptr;
  void* context = nullptr;
};

struct KelvaroView {
  KelvaroEngine* engine = nullptr;
  QWidget* window = nullptr;
};

namespace kelvaro {
namespace {

/// What a service answered, or nothing when it has no such method or failed.
std::optional<QString> callService(const KelvaroRegistrar& service, const char* method, const QString& argument = {}) {
  if (!service.handler) return std::nullopt;
  std::optional<QString> answer;
  const QByteArray text = argument.toUtf8();
  const auto reply = [](void* into, const char* replied) {
    *static_cast<std::optional<QString>*>(into) = QString::fromUtf8(replied);
  };
  if (!service.handler(service.context, method, text.constData(), reply, &answer)) return std::nullopt;
  return answer.value_or(QString());
}

}  // namespace
}  // namespace kelvaro

namespace {
class FrameWatch;

#if defined(_WIN32)
// Keeps the program's dialogs above the host's window. A dialog's window has no owner: the widget it opens over is
// inside the host's window, and Qt takes no window within another for a dialog's parent. So each window of the
// program's own is given the host's window for its owner as it shows, as a dialog of a plain window has. And while
// a dialog blocks the page, a click on the page (dimmed behind it) brings the dialog forward in place of the host's
// window, as a click on a window that a dialog has disabled does.
class DialogsAboveHost final : public QAbstractNativeEventFilter {
public:
  /// `host` is the host's window once it has lent it, null before.
  explicit DialogsAboveHost(void* const& host) : host_(host) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override {
    if (type != "windows_generic_MSG" || !host_) return false;
    const auto* msg = static_cast<const MSG*>(message);
    const bool child = GetWindowLongPtrW(msg->hwnd, GWL_STYLE) & WS_CHILD;
    if (msg->message == WM_SHOWWINDOW && msg->wParam && !child && !GetWindow(msg->hwnd, GW_OWNER)) {
      const HWND owner = GetAncestor(static_cast<HWND>(host_), GA_ROOT);
      if (owner && owner != msg->hwnd) SetWindowLongPtrW(msg->hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    } else if (msg->message == WM_MOUSEACTIVATE && child) {
      QWindow* dialog = QGuiApplication::modalWindow();
      if (!dialog || !dialog->isVisible()) return false;
      dialog->raise();
      dialog->requestActivate();
      *result = MA_NOACTIVATEANDEAT;
      return true;
    }
    return false;
  }

private:
  void* const& host_;
};
#endif
}  // namespace

struct KelvaroEngine {
  std::vector<std::string> arguments;
  std::vector<char*> argv;
  int argc = 0;
  std::unique_ptr<QApplication> qt;
  std::map<std::string, KelvaroRegistrar, std::less<>> services;
  std::unique_ptr<kelvaro::HostedApplication> program;
  KelvaroView view;
  FrameWatch* frames = nullptr;
  void* hostWindow = nullptr;
#if defined(_WIN32)
  DialogsAboveHost dialogs{hostWindow};
#endif

  // Makes the program's window a child of the host's, in Qt's eyes too (so that pop-ups and points are placed
  // through the host's window), and shows it: until then it is hidden.
  void adopt(void* host) {
    if (!host || host == hostWindow || !view.window) return;
    hostWindow = host;
    QWindow* own = view.window->windowHandle();
    if (!own) return;
#if defined(_WIN32)
    // The host has made the window its child already, but only natively: Qt, finding the parent unchanged, would
    // leave it a pop-up window, which neither takes the keyboard nor moves with the host. Handed back to the desktop
    // first, Qt makes it a child window of its own accord.
    SetParent(reinterpret_cast<HWND>(own->winId()), nullptr);
#endif
    own->setParent(QWindow::fromWinId(reinterpret_cast<WId>(host)));
    own->setPosition(0, 0);
    view.window->show();
  }

  KelvaroRegistrar& service(std::string_view name) {
    auto found = services.find(name);
    if (found == services.end()) found = services.emplace(std::string(name), KelvaroRegistrar{.engine = this}).first;
    return found->second;
  }

  // The window manager lends the program its host's window, once registered; until then the requests wait in
  // order, since the program asks for a size before the host has registered its services.
  kelvaro::WindowHost windowHost() {
    const auto call = [this](const char* method, QString argument = {}) {
      QTimer::singleShot(
          0, qt.get(), [this, method, argument] { kelvaro::callService(service("window_manager"), method, argument); });
    };
    return {.resize = [call](QSize size) { call("size", u"%1x%2"_s.arg(size.width()).arg(size.height())); },
            .centre = [call] { call("centre"); },
            .maximise = [call] { call("maximise"); },
            .close = [call](int exitCode) { call("close", QString::number(exitCode)); }};
  }
};

struct KelvaroViewController {
  std::unique_ptr<KelvaroEngine> engine;
};

namespace {

// A frame has been drawn once the window has painted: the paint reaches the screen on the same turn of the event
// loop. Then the host hears of it, and after the first frame the program opens behind its splash.
class FrameWatch final : public QObject {
public:
  explicit FrameWatch(KelvaroEngine& engine) : QObject(engine.view.window), engine_(engine) {
    engine.view.window->installEventFilter(this);
  }

  void add(void (*callback)(void*), void* context) {
    waiting_.push_back({callback, context});
    engine_.view.window->update();
    // Inside a host's window that is still hidden, the program's window is never exposed and never paints on the
    // screen: its first frame is then drawn off the screen, which lays out and paints every widget once.
    QTimer::singleShot(0, this, [this] {
      const QWindow* own = engine_.view.window->windowHandle();
      if (waiting_.empty() || due_ || (own && own->isExposed())) return;
      engine_.view.window->grab();
    });
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !due_) {
      due_ = true;
      QTimer::singleShot(0, this, [this] { drawn(); });
    }
    return false;
  }

private:
  struct Waiting {
    void (*callback)(void*);
    void* context;
  };

  void drawn() {
    due_ = false;
    for (const Waiting& waiting : std::exchange(waiting_, {})) waiting.callback(waiting.context);
    if (std::exchange(opened_, true)) return;
    QTimer::singleShot(0, this, [program = engine_.program.get()] {
      // The shown window draws its splash before the store opens, which takes the longest part of the start.
      QCoreApplication::processEvents();
      program->open();
    });
  }

  KelvaroEngine& engine_;
  std::vector<Waiting> waiting_;
  bool due_ = false;
  bool opened_ = false;
};

}  // namespace

extern "C" {

KelvaroViewController* kelvaro_view_controller_create(int width, int height, const KelvaroProject* project) {
  auto engine = std::make_unique<KelvaroEngine>();
  engine->arguments.emplace_back(project && project->applicationPath ? project->applicationPath : "app");
  if (project) {
    for (int i = 0; i < project->argumentCount; ++i) engine->arguments.emplace_back(project->arguments[i]);
  }
  for (std::string& argument : engine->arguments) engine->argv.push_back(argument.data());
  engine->argv.push_back(nullptr);
  engine->argc = int(engine->arguments.size());
  // Qt's plugins lie beside the application library, not beside the host's executable.
  QCoreApplication::addLibraryPath(QFileInfo(QString::fromUtf8(engine->arguments.front())).absolutePath());
#if defined(_WIN32)
  // The program's faces are read and drawn by FreeType from the data the program carries, as on Linux. Qt's own
  // Windows font database goes through the names the system gives them, which are not the faces': the system takes
  // Poppins' SemiBold and ExtraBold for regular faces and thickens them when asked for their weight.
  const bool platformChosen = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
  if (!platformChosen) qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
#endif
  engine->qt = std::make_unique<QApplication>(engine->argc, engine->argv.data());
#if defined(_WIN32)
  // Programs that this one starts choose for themselves.
  if (!platformChosen) qunsetenv("QT_QPA_PLATFORM");
#endif
  // The host's window stays, and ends the run, when the program's last window of its own closes.
  QApplication::setQuitOnLastWindowClosed(false);
#if defined(_WIN32)
  engine->qt->installNativeEventFilter(&engine->dialogs);
#endif

  engine->program = kelvaro::HostedApplication::start(QApplication::arguments(), engine->windowHost());
  if (!engine->program) return nullptr;
  QWidget& window = engine->program->window();
  window.resize(width, height);
  engine->view = {.engine = engine.get(), .window = &window};
  engine->frames = new FrameWatch(*engine);
  return new KelvaroViewController{.engine = std::move(engine)};
}

void kelvaro_view_controller_destroy(KelvaroViewController* controller) {
  if (!controller) return;
  controller->engine->program.reset();
  controller->engine->qt.reset();
  delete controller;
}

KelvaroEngine* kelvaro_view_controller_engine(KelvaroViewController* controller) {
  return controller ? controller->engine.get() : nullptr;
}

KelvaroView* kelvaro_view_controller_view(KelvaroViewController* controller) {
  return controller && controller->engine->view.window ? &controller->engine->view : nullptr;
}

void* kelvaro_view_native_window(KelvaroView* view) {
  return view ? reinterpret_cast<void*>(view->window->winId()) : nullptr;
}

void kelvaro_view_force_redraw(KelvaroView* view) {
  if (!view) return;
#if defined(_WIN32)
  // The host has embedded the view by now: its window is the view's parent.
  view->engine->adopt(GetParent(reinterpret_cast<HWND>(view->window->winId())));
#endif
  view->window->repaint();
}

bool kelvaro_engine_handle_top_level_message(KelvaroEngine* engine, void* window, unsigned message, uintptr_t wparam,
                                             intptr_t lparam, intptr_t* result) {
  if (!engine || !engine->view.window) return false;
  engine->adopt(window);
#if defined(_WIN32)
  if (message == WM_GETMINMAXINFO) {
    // The host's window is never made smaller than the program fits, counting its frame.
    const QSize smallest = kelvaro::HostedApplication::minimumSize() * engine->view.window->devicePixelRatioF();
    RECT frame{0, 0, smallest.width(), smallest.height()};
    const auto style = DWORD(GetWindowLongPtrW(static_cast<HWND>(window), GWL_STYLE));
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
    limits->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
    *result = 0;
    return true;
  }
#else
  (void)message;
  (void)lparam;
  (void)result;
#endif
  (void)wparam;
  return false;
}

void kelvaro_engine_after_next_frame(KelvaroEngine* engine, void (*callback)(void*), void* context) {
  if (engine && engine->frames && callback) engine->frames->add(callback, context);
}

void kelvaro_engine_reload_system_fonts(KelvaroEngine* engine) {
  if (!engine || !engine->qt) return;
  // Setting the application's font again makes every widget resolve its families anew.
  QApplication::setFont(QApplication::font());
}

unsigned kelvaro_monitor_dpi(void* monitor) {
#if defined(_WIN32)
  // Windows 8.1 and later know each monitor's DPI; before them every monitor has the system's.
  static const auto perMonitor = [] {
    using GetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    HMODULE shcore = LoadLibraryW(L"Shcore.dll");
    return shcore
               ? reinterpret_cast<GetDpiForMonitor>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
               : nullptr;
  }();
  UINT x = 0;
  UINT y = 0;
  constexpr int effectiveDpi = 0;
  if (perMonitor && perMonitor(static_cast<HMONITOR>(monitor), effectiveDpi, &x, &y) == S_OK) return x;
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? unsigned(dpi) : 96;
#else
  (void)monitor;
  return 96;
#endif
}

KelvaroRegistrar* kelvaro_engine_registrar(KelvaroEngine* engine, const char* name) {
  return engine && name ? &engine->service(name) : nullptr;
}

void kelvaro_registrar_set_handler(KelvaroRegistrar* registrar, KelvaroServiceHandler handler, void* context) {
  if (!registrar) return;
  registrar->handler = handler;
  registrar->context = context;
}

void* kelvaro_registrar_view_window(KelvaroRegistrar* registrar) {
  return registrar ? kelvaro_view_native_window(&registrar->engine->view) : nullptr;
}
}
