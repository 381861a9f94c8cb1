/*
 * Takes the program from its arguments to a usable shell and down again. `StartOptions` reads the
 * command line; `Application` then starts in two steps: `showWindow` makes the window with the
 * splash, and `open` brings up the store, the router and the pages, which take the splash's place.
 * `runApplication` does both under its own `QApplication`, while `HostedProgram` leaves the second
 * step to the host. Whether `open` fails with a `Result` or a standard exception, the failure ends
 * in `tellStartFailed` and exit code 1.
 */
#include "desktop/app/application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <utility>

#include "core/config/build_options.h"
#include "core/navigation/nav_items.h"
#include "core/navigation/routes.h"
#include "core/routing/router.h"
#include "core/routing/router_app_navigator.h"
#include "core/services/api_service.h"
#include "core/services/audit_log.h"
#include "core/services/auth_service.h"
#include "core/services/desktop_update_service.h"
#include "core/services/dovra_service.h"
#include "core/services/owner_approval.h"
#include "core/services/services.h"
#include "desktop/app/app_documents.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/bootstrap.h"
#include "desktop/app/desktop_app.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/app/desktop_router.h"
#include "desktop/app/page_registry.h"
#include "desktop/app/safety_announcement.h"
#include "desktop/app/screen_report.h"
#include "desktop/startup/splash_view.h"
#include "l10n/app_localizer.h"
#include "platform/credential_store.h"
#include "platform/folders.h"
#include "ui/documents/window_document_views.h"
#include "ui/feedback/toast.h"
#include "ui/feedback/window_prompts.h"
#include "ui/system/desktop_system_actions.h"
#include "ui/theme/brand_mark.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

// Starts at the second argument, as the first is the program's path. An option that needs a value
// matches only when another argument follows, so "--size" at the very end falls through to
// "Unknown argument". Whatever follows is taken as the value, even if it begins with dashes, and
// an option given twice keeps the last value.
Result<StartOptions> StartOptions::parse(const QStringList& arguments) {
  StartOptions options;
  options.serverUrl = build::serverUrl();
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& name = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    // Returns at once, so arguments after it are not looked at; a wrong one before it has already
    // been refused.
    if (name == u"--help" || name == u"-h") {
      options.help = true;
      return options;
    }
    if (name == u"--quit-when-ready") {
      options.quitWhenReady = true;
    } else if (name == u"--data-folder" && hasValue) {
      options.dataFolder = arguments[++i];
    } else if (name == u"--language" && hasValue) {
      options.language = arguments[++i];
      if (!QStringList{u"en"_s, u"ur"_s, u"rur"_s}.contains(*options.language)) {
        return refuse(u"The language is en, ur or rur: "_s + *options.language);
      }
    } else if (name == u"--screen-report" && hasValue) {
      options.screenReport = arguments[++i];
    } else if (name == u"--credentials" && hasValue) {
      options.credentialsFile = arguments[++i];
    } else if (name == u"--server" && hasValue) {
      options.serverUrl = QUrl(arguments[++i]);
      if (!build::isAllowedServerAddress(options.serverUrl)) {
        return refuse(u"The server must be an https address or one on this machine: "_s + arguments[i]);
      }
    } else if (name == u"--size" && hasValue) {
      const QStringList sides = arguments[++i].split(u'x');
      // Anything but two parts gives 0, and so does `toInt` on text that is no number, which lets
      // one test refuse them all: "1280x720" passes, while "1280", "1280x720x2" and "0x720" do
      // not.
      const int width = sides.size() == 2 ? sides[0].toInt() : 0;
      const int height = sides.size() == 2 ? sides[1].toInt() : 0;
      if (width <= 0 || height <= 0) return refuse(u"The size is not WIDTHxHEIGHT: "_s + arguments[i]);
      options.windowSize = QSize(width, height);
    } else if ((name == u"-platform" || name == u"-style" || name == u"-display") && hasValue) {
      ++i;  // Qt's own, which it has read already
    } else {
      return refuse(u"Unknown argument: "_s + name);
    }
  }
  return options;
}

QString StartOptions::usage() {
  return u"Usage: kelvaro [options]\n"
         "\n"
         "Options:\n"
         "  --data-folder DIR    keep the shop's data in DIR instead of the user's own folder\n"
         "  --credentials FILE   keep the session and the store's key in FILE instead of the system's store\n"
         "  --server URL         the shop's server: an https address, or one on this machine\n"
         "  --size WxH           open a window of this size that is not maximised\n"
         "  --language LANG      en, ur or rur; the choice is kept\n"
         "  --quit-when-ready    end once the shell is usable, to measure the start\n"
         "  --screen-report FILE keep FILE describing what the window shows\n"
         "  -h, --help           print this and end\n"_s;
}

namespace {

// The window the program opens in, and its smallest size.
constexpr QSize startSize{1360, 840};
// Also given out by `HostedApplication::minimumSize`, so that a host can keep its own window to
// the same limit.
constexpr QSize smallestSize{1024, 640};
// A maximise request that the window manager lost is made again this long after the first.
constexpr auto maximiseCheck = std::chrono::milliseconds(600);

// Writes to stderr in both cases. The box waits for an answer, which would hold up a run that
// nobody watches, so `quietly` leaves it out.
void tellStartFailed(const QString& message, bool quietly) {
  std::fprintf(stderr, "Kelvaro could not start: %s\n", qPrintable(message));
  if (quietly) return;
  QMessageBox box(QMessageBox::Critical, u"Kelvaro"_s, "Kelvaro could not start."_tr, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setInformativeText(message);
  box.exec();
}

// The user's own credential store. A build against a server on this machine may run where no secret service does:
// it then keeps them in a file outside the data folder.
std::unique_ptr<CredentialStore> credentialsFor(const StartOptions& options) {
  // A file named on the command line wins, whichever server is used; only without one does the
  // server's host decide.
  if (options.credentialsFile) return fileCredentialStore(*options.credentialsFile);
  const QString host = options.serverUrl.host();
  // `QUrl::host` gives an IPv6 address without its brackets, hence the plain "::1".
  const bool local = host == u"localhost" || host.startsWith(u"127.") || host == u"::1";
  if (!local) return systemCredentialStore();
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return systemCredentialStore(folder + u"/Kelvaro/development-credentials"_s);
}

// Everything that lives from the start to the end of the run, destroyed in the reverse order.
class Application {
public:
  explicit Application(StartOptions options, std::optional<WindowHost> host = std::nullopt)
      : options_(std::move(options)), host_(std::move(host)) {}
  // The order matters. The page signal goes first, as its handler uses the router and the prompts.
  // The guards are taken back while what they installed is still alive. The window takes the pages
  // with it, so it goes before the router and the services they work with. `credentials_` and
  // `parts_` are members and so outlast this body, as the services need them until
  // `Services::clear` is done.
  ~Application() {
    pageChanges_.disconnect();
    navigatorInstalled_.reset();
    documentsInstalled_.reset();
    promptsInstalled_.reset();
    window_.reset();
    router_.reset();
    Services::clear();
  }

  Result<> start() {
    showWindow();
    // The splash is drawn before the boxes open, which takes the longest part of the start.
    QCoreApplication::processEvents();
    return open();
  }

  // The window with the splash. A host shows it once it holds it.
  void showWindow() {
    ui::applyTheme(*qApp);
    window_ = std::make_unique<QWidget>();
    window_->setWindowTitle(u"Kelvaro"_s);
    window_->setWindowIcon(ui::programIcon());
    window_->setMinimumSize(smallestSize);
    window_->resize(options_.windowSize.value_or(startSize));
    // A host owns the frame and the place on the screen, so the window drops its own frame and the
    // host is asked for the size and the centring instead.
    if (host_) {
      window_->setWindowFlag(Qt::FramelessWindowHint);
      host_->resize(window_->size());
      host_->centre();
    } else if (const QScreen* screen = window_->screen()) {
      // Puts the window's centre on that of the area free of panels. With 1920x1080 free and the
      // size 1360x840, the centres are (959, 539) and (679, 419), so the window moves to (280,
      // 120). The size must be set before this.
      window_->move(screen->availableGeometry().center() - window_->rect().center());
    }
    // The prompts come before the document views, which are made over them. Both are installed
    // here, before any page exists, because `appPrompts` and `appDocumentViews` throw until then.
    prompts_ = std::make_unique<ui::WindowPrompts>(window_.get(), ownerPin());
    promptsInstalled_.emplace(*prompts_);
    documentViews_ = std::make_unique<ui::WindowDocumentViews>(window_.get(), *prompts_);
    documentsInstalled_.emplace(system_, *documentViews_);
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    splash_ = new SplashView(QElapsedTimer(), window_.get());
    layout->addWidget(splash_);
    if (options_.screenReport) new ScreenReport(*window_, *options_.screenReport);
    if (!host_) window_->show();
    shownSince_.start();
  }

  // The store, the services and the pages, in place of the splash.
  Result<> open() {
    // Needs `showWindow` first, for the layout, the prompts and the splash. It can run only once,
    // as it gives up the splash.
    auto* layout = window_->layout();
    credentials_ = credentialsFor(options_);
    parts_.serverUrl = options_.serverUrl;
    parts_.credentials = credentials_.get();
    parts_.prompts = prompts_.get();
    // An empty folder counts as none given: both lead to the system's application support folder.
    const QString folder = options_.dataFolder.value_or(QString());
    if (auto started = bootstrapCore(folder.isEmpty() ? Folders::system().applicationSupport() : folder, parts_);
        !started) {
      // The destructor copes with a start that ends here, because the router and the navigator's
      // guard are still empty and resetting them does nothing.
      return started;
    }

    // `bootstrapCore` has already loaded the saved language, so the option goes over it here. The
    // direction is set next, before any page is built.
    if (options_.language) parts_.preferences->setLanguage(AppLocalizer::languageFor(*options_.language));
    followLanguage();

    auto& session = Services::find<AuthService>();
    router_ = buildDesktopRouter(session);
    QSet<QString> roots;
    for (const NavLeaf& leaf : NavItems::all()) roots.insert(leaf.path);
    navigator_ = std::make_unique<RouterAppNavigator>(*router_, std::move(roots), *prompts_);
    navigatorInstalled_.emplace(*navigator_);
    // A toast's button acts on the page that raised it: another page takes the toast away.
    pageChanges_ = router_->changed().connect([this, shown = QString()]() mutable {
      // The handler keeps the last path in its own `shown`. `std::exchange` stores the new path
      // and gives back the old one, so a signal that leaves the path as it was does not take the
      // toasts away.
      const QString now = router_->current().path;
      if (std::exchange(shown, now) != now) prompts_->toasts().leavePage();
    });
    // Set only once the router exists, since the hook holds a plain pointer to it.
    Services::find<ApiService>().setSignedOutHook([router = router_.get()] { router->go(route::login); });

    registerPages(pages_, {.shownSince = shownSince_, .preferences = parts_.preferences.get()});
    auto* app = new DesktopApp(*router_, pages_, window_.get());
    // The layout hands back the splash's item, which is ours to delete.
    delete layout->replaceWidget(splash_, app);
    // Deleted when control is back in the event loop; the pointer is cleared now, so that nothing
    // reaches for the splash in between.
    splash_->deleteLater();
    splash_ = nullptr;
    app_ = app;
    // Connected after `app_` is set, which the handler uses without a check. The direction changes
    // before the pages are rebuilt, so that they come up the right way round.
    rebuild_ = parts_.preferences->rebuildRequested().connect([this] {
      followLanguage();
      app_->rebuildPages();
    });
    // A restore that could not be carried out is told once the user is in the shell, where a toast is seen.
    safetyAnnounced_ =
        announceOnceTheShellShows(Services::find<DovraService>().safetyReport(), *router_, *app, *prompts_);
    if (options_.quitWhenReady) quitOnceUsable(*app);
    // A run that only measures the start does not start the updates.
    if (auto* updates = Services::maybeFind<DesktopUpdateService>(); updates && !options_.quitWhenReady) {
      updates->start();
    }
    // A size asked for on the command line has to hold, so only a window without one is maximised.
    if (!options_.windowSize) maximise();
    return {};
  }

  // Valid only after `showWindow`, which makes the window.
  QWidget& window() { return *window_; }

private:
  // Urdu is read from the right: the whole window mirrors, while amounts and numbers keep their own direction.
  static void followLanguage() {
    QApplication::setLayoutDirection(AppLocalizer::language() == Language::urdu ? Qt::RightToLeft : Qt::LeftToRight);
  }

  // The shop's owner PIN, read when it is asked for: the store opens after the prompts are made.
  // One approval service counts the wrong tries of every prompt, so that a lock holds across them.
  static ui::WindowPrompts::OwnerPin ownerPin() {
    // Each answer looks the service up anew instead of keeping a pointer. While no service is
    // registered, `isEnabled` and `verify` answer false and `lockedSeconds` gives 0, so a prompt
    // raised that early finds no PIN in use and approves nothing through it.
    return {.isEnabled =
                [] {
                  const auto* approval = Services::maybeFind<OwnerApproval>();
                  return approval && approval->isEnabled();
                },
            .verify =
                [](const QString& typed) {
                  auto* approval = Services::maybeFind<OwnerApproval>();
                  return approval && approval->verify(typed);
                },
            .lockedSeconds =
                [] {
                  const auto* approval = Services::maybeFind<OwnerApproval>();
                  return approval ? approval->lockedSeconds() : 0;
                },
            .approved =
                [](const QString& reason) {
                  AuditLog::record(audit_action::approvalGranted, u"Owner approved: "_s + reason);
                }};
  }

  void maximise() {
    if (host_) {
      host_->maximise();
      return;
    }
    // Both requests wait for the event loop. The window is also the context of the timers, so a
    // window destroyed earlier takes them with it and the captured pointer is not used afterwards.
    QTimer::singleShot(0, window_.get(), [window = window_.get()] { window->showMaximized(); });
    QTimer::singleShot(maximiseCheck, window_.get(), [window = window_.get()] {
      if (!window->isMaximized()) window->showMaximized();
    });
  }

  // The start is over once the shell shows a page and has drawn it.
  void quitOnceUsable(DesktopApp& app) {
    // A change counts only if it leaves the router on a branch of the shell and the shell has a
    // page; until then the handler keeps waiting.
    ready_ = router_->changed().connect([this, &app] {
      if (router_->currentBranch() == Router::outside || !app.currentPage()) return;
      // Disconnected first, so that a further change of page cannot ask for the end a second time.
      ready_.disconnect();
      if (host_) {
        // Put off to the event loop, because closing from here could tear down the router while it
        // is still sending this signal. The function is copied into the timer, which then needs
        // nothing from this object.
        QTimer::singleShot(0, qApp, [close = host_->close] { close(0); });
        return;
      }
      QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    });
  }

  // Members are destroyed from the last to the first, so each is declared after what it leans on:
  // the document views after the prompts, and `parts_` after the credentials it points to.
  StartOptions options_;
  std::optional<WindowHost> host_;
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<ui::WindowPrompts> prompts_;
  std::optional<AppPromptsInstalled> promptsInstalled_;
  ui::DesktopSystemActions system_;
  std::unique_ptr<ui::WindowDocumentViews> documentViews_;
  std::optional<AppDocumentsInstalled> documentsInstalled_;
  std::unique_ptr<CredentialStore> credentials_;
  CoreParts parts_;
  // Owned by the window; null once the shell has taken its place.
  SplashView* splash_ = nullptr;
  QElapsedTimer shownSince_;
  DesktopPages pages_;
  std::unique_ptr<Router> router_;
  std::unique_ptr<RouterAppNavigator> navigator_;
  std::optional<AppNavigator::Installed> navigatorInstalled_;
  Connection ready_;
  Connection safetyAnnounced_;
  // Owned by the window, and null until `open` has made it.
  DesktopApp* app_ = nullptr;
  Connection rebuild_;
  Connection pageChanges_;
};

// Joins an `Application` to a host's window. `open` returns nothing to the host, so a failed start
// reaches it through `close_` alone.
class HostedProgram final : public HostedApplication {
public:
  HostedProgram(StartOptions options, WindowHost host)
      : quietly_(options.quitWhenReady), close_(host.close), application_(std::move(options), std::move(host)) {}

  void start() { application_.showWindow(); }
  QWidget& window() override { return application_.window(); }

  void open() override {
    // A refusal and a standard exception both end in `fail`, so neither passes into the host's
    // event loop.
    try {
      if (auto opened = application_.open(); !opened) fail(opened.error().message);
    } catch (const std::exception& error) {
      fail(QString::fromUtf8(error.what()));
    }
  }

private:
  void fail(const QString& message) {
    // Told before closing: the box blocks until it is answered, while closing ends the run.
    tellStartFailed(message, quietly_);
    close_(1);
  }

  // These two stand before `application_` because members are initialised in the order declared:
  // both are copied from the options and the host before those are moved into it.
  bool quietly_;
  std::function<void(int)> close_;
  Application application_;
};

}  // namespace

QSize HostedApplication::minimumSize() {
  return smallestSize;
}

std::unique_ptr<HostedApplication> HostedApplication::start(const QStringList& arguments, WindowHost host) {
  QApplication::setApplicationName(u"Kelvaro"_s);
  auto options = StartOptions::parse(arguments);
  if (!options) {
    // Wrong arguments are told on stderr alone, without a box, and no window has been made yet.
    tellStartFailed(options.error().message, true);
    return nullptr;
  }
  if (options->help) {
    std::fputs(qPrintable(StartOptions::usage()), stdout);
    return nullptr;
  }
  auto program = std::make_unique<HostedProgram>(*std::move(options), std::move(host));
  program->start();
  return program;
}

int runApplication(int argc, char** argv) {
  // Made first, as `arguments()` and every widget need it, the box for a failed start included.
  QApplication qt(argc, argv);
  QApplication::setApplicationName(u"Kelvaro"_s);
  auto options = StartOptions::parse(QApplication::arguments());
  if (!options) {
    tellStartFailed(options.error().message, true);
    return 1;
  }
  if (options->help) {
    std::fputs(qPrintable(StartOptions::usage()), stdout);
    return 0;
  }
  // Read now, because the options are moved into `Application` while the failure paths below still
  // need it.
  const bool quietly = options->quitWhenReady;
  try {
    // Lives inside the `try`, so an exception tears the window and the services down before the
    // box opens. A refused start is told while they still exist. Either way it ends before `qt`,
    // which its widgets need.
    Application application(*std::move(options));
    if (auto started = application.start(); !started) {
      tellStartFailed(started.error().message, quietly);
      return 1;
    }
    return QApplication::exec();
  } catch (const std::exception& error) {
    tellStartFailed(QString::fromUtf8(error.what()), quietly);
    return 1;
  }
}

}  // namespace kelvaro
