/*
 * Runs the updater through check, download and install against a local server, with the launch,
 * the prompts and the quit replaced by recorders. A check reads the feed and, when it finds a
 * newer release, starts a download that ends in the ready or the error phase; install then
 * verifies the file again, takes a safety copy, starts the installer and quits. The tests break
 * one of these steps at a time and look at the phase, the toasts, the started programs and the
 * number of quits.
 */
#include "core/services/desktop_update_service.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/services/api_service.h"
#include "core/services/data_safety.h"
#include "core/services/dovra_service.h"
#include "platform/processes.h"
#include "support/dev_server.h"
#include "support/finish.h"
#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Notes the program instead of launching it. A test sets `starts` to false to play a launch that
// the system refuses.
class RecordingProcesses final : public Processes {
public:
  bool startDetached(const QString& program, const QStringList& arguments) override {
    started.push_back(program);
    EXPECT_TRUE(arguments.isEmpty());
    return starts;
  }
  std::vector<QString> started;
  bool starts = true;
};

/// Runs the event loop until `done` holds or two seconds have passed.
void waitUntil(const std::function<bool()>& done) {
  // Running out of time looks the same to the caller as success, so the tests check the phase
  // again after the wait. The condition is first read at the first 5 ms tick, even if it already
  // holds.
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  QTimer::singleShot(2s, &loop, &QEventLoop::quit);
  poll.start(5);
  loop.exec();
}

/// A machine running version 1.0.0 against a server that offers 1.1.0.
class SelfUpdate : public testing::Test {
protected:
  SelfUpdate() {
    Services::put(std::make_unique<ApiService>(ApiService::Options{.baseUrl = server.baseUrl()}));
    QUrl feed = server.baseUrl();
    // The path is added to the server's own base path, so the tests can stall or answer the feed
    // by the name "/desktop-update".
    feed.setPath(feed.path() + u"/desktop-update"_s);
    updates = &Services::put(
        std::make_unique<DesktopUpdateService>(DesktopUpdateService::Options{.version = u"1.0.0+build.7"_s,
                                                                             .feedUrl = feed,
                                                                             .downloadsIn = shop.folders.temporary(),
                                                                             .processes = &processes,
                                                                             .prompts = &shop.prompts,
                                                                             .quit = [this] { ++quits; }}));
    shop.box(boxes::phones).put(u"p1"_s, PhoneRecord{});
  }
  // This body runs before the members are destroyed, so the services go while the processes, the
  // prompts and the quit counter that the updater points to still exist.
  ~SelfUpdate() override { Services::clear(); }

  // Without an argument the offer passes the updater's check; a digest given here goes into the
  // feed as it stands, whatever the bytes are.
  void offer(std::string sha256 = {}) {
    server.offerRelease(
        {.version = "1.1.0", .fileName = "KelvaroSetup-1.1.0.exe", .bytes = installer, .sha256 = std::move(sha256)});
  }

  // Looks for the reason rather than a count, so copies taken on other occasions do not matter.
  bool snapshotTakenBeforeUpdate() {
    const auto snapshots = shop.dovra.dataSafety()->listSnapshots();
    return std::ranges::any_of(snapshots, [](const SnapshotInfo& s) { return s.reason == u"before_update"; });
  }

  test::ShopFixture shop;
  test::DevServer server;
  RecordingProcesses processes;
  int quits = 0;
  DesktopUpdateService* updates = nullptr;
  const std::string installer = std::string(200'000, 'k') + "MZ";
};

TEST_F(SelfUpdate, AnOfferedReleaseIsDownloadedCheckedAndInstalledAfterASafetyCopy) {
  offer();
  test::finish(updates->check(true));
  // The check finishes before the download does, so the ready phase has to be waited for
  // separately.
  waitUntil([&] { return updates->phase().value() == UpdatePhase::ready; });

  ASSERT_EQ(updates->phase().value(), UpdatePhase::ready);
  EXPECT_EQ(updates->release().value()->version, u"1.1.0"_s);
  EXPECT_DOUBLE_EQ(updates->progress().value(), 1.0);
  const QString path = updates->installerPath().value_or(QString());
  EXPECT_TRUE(path.endsWith(u"/KelvaroSetup-1.1.0.exe"_s));
  EXPECT_FALSE(path.startsWith(shop.folders.temporary() + u"/KelvaroSetup"_s)) << "in a folder of its own";
  // All six group and other bits are tested at once; the result is 0 only if none of them is set
  // on the folder that holds the installer.
  const auto others = QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup;
  EXPECT_EQ(QFileInfo(QFileInfo(path).path()).permissions() & others, 0) << "nobody else may put a file there";

  test::finish(updates->install());
  EXPECT_EQ(processes.started, std::vector<QString>{path});
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(snapshotTakenBeforeUpdate());
}

TEST_F(SelfUpdate, ATamperedInstallerIsNeverStarted) {
  // The feed's digest does not match what is served.
  offer(std::string(64, 'a'));
  test::finish(updates->check());
  waitUntil([&] { return updates->phase().value() == UpdatePhase::error; });
  EXPECT_EQ(updates->phase().value(), UpdatePhase::error);
  EXPECT_EQ(updates->error().value(), DesktopUpdateService::downloadFailed);
  EXPECT_EQ(updates->installerPath(), std::nullopt);
  // With no installer path there is nothing to start. The empty `started` list at the end of the
  // test covers this call as well.
  test::finish(updates->install());

  // Changed on disk after it was checked.
  offer();
  // The error phase is no dead end: a new check with a good offer downloads again and reaches
  // ready.
  test::finish(updates->check());
  waitUntil([&] { return updates->phase().value() == UpdatePhase::ready; });
  const QString path = updates->installerPath().value_or(QString());
  {
    // ReadWrite does not truncate, so four bytes at offset 10 change while the size stays the
    // same, and only a look at the contents can tell. The inner scope closes the file, which
    // writes the change out before install reads it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(10);
    file.write("evil");
  }
  test::finish(updates->install());

  EXPECT_TRUE(processes.started.empty());
  EXPECT_EQ(quits, 0);
  // The altered file is deleted as well as refused, so a later attempt has to download it anew.
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(updates->phase().value(), UpdatePhase::error);
  EXPECT_EQ(updates->error().value(), DesktopUpdateService::downloadFailed);
}

TEST_F(SelfUpdate, AnInstallerThatCannotStartIsToldAndTheProgramStaysOpen) {
  offer();
  test::finish(updates->check());
  waitUntil([&] { return updates->phase().value() == UpdatePhase::ready; });
  processes.starts = false;

  test::finish(updates->install());
  EXPECT_EQ(quits, 0);
  // The phase stays ready because the downloaded file is still good and the user can try again;
  // only the toast tells of the failure.
  EXPECT_EQ(updates->phase().value(), UpdatePhase::ready);
  ASSERT_EQ(shop.prompts.toasts.size(), 1u);
  EXPECT_EQ(shop.prompts.toasts[0].kind, ToastKind::error);
}

TEST_F(SelfUpdate, WithoutASafetyCopyNothingIsInstalled) {
  offer();
  test::finish(updates->check());
  waitUntil([&] { return updates->phase().value() == UpdatePhase::ready; });
  // A file where the copies' folder belongs: no copy can be made.
  const QString snapshots = shop.dovra.dataSafety()->snapshotsDir();
  QDir(snapshots).removeRecursively();
  // A plain file under the folder's name also keeps the folder from being created again.
  QFile blocker(snapshots);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();

  test::finish(updates->install());
  // The copy comes before the launch, so its failure stops the install while the program is open
  // and the download is kept.
  EXPECT_TRUE(processes.started.empty());
  EXPECT_EQ(quits, 0);
  EXPECT_EQ(updates->phase().value(), UpdatePhase::ready);
  ASSERT_EQ(shop.prompts.toasts.size(), 1u);
  EXPECT_EQ(shop.prompts.toasts[0].kind, ToastKind::error);
}

// A reply that can be read but makes no usable offer means up to date, whoever asked. A reply that
// fails, through a wrongly typed size or status 500, is kept quiet after an automatic check (idle,
// no error) and shown after a manual one (error).
TEST_F(SelfUpdate, TheFeedsShapesDecideTheOutcome) {
  struct Case {
    const char* what;
    Json body;
    int status;
    UpdatePhase automatic;
    UpdatePhase manual;
  };
  const Json release = {{"version", "9.0.0"}, {"url", server.baseUrl().toString().toStdString() + "/x.exe"}};
  const std::vector<Case> cases = {
      {"an offer as text",
       {{"update_available", "true"}, {"latest", release}},
       200,
       UpdatePhase::upToDate,
       UpdatePhase::upToDate},
      {"an offer without a release", {{"update_available", true}}, 200, UpdatePhase::upToDate, UpdatePhase::upToDate},
      {"a release that is no object",
       {{"update_available", true}, {"latest", "9"}},
       200,
       UpdatePhase::upToDate,
       UpdatePhase::upToDate},
      {"a list", Json::array({1, 2}), 200, UpdatePhase::upToDate, UpdatePhase::upToDate},
      {"a size as text",
       {{"update_available", true}, {"latest", {{"size", "12"}}}},
       200,
       UpdatePhase::idle,
       UpdatePhase::error},
      {"a server error", Json::object(), 500, UpdatePhase::idle, UpdatePhase::error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The updater is not made anew between cases. The manual check of "a size as text" leaves an
    // error behind, which the automatic check of "a server error" must clear to end in idle.
    server.clearFaults();
    server.answer("/desktop-update", c.body, c.status);
    test::finish(updates->check(false));
    EXPECT_EQ(updates->phase().value(), c.automatic);
    EXPECT_EQ(updates->error().value(), std::nullopt);
    test::finish(updates->check(true));
    EXPECT_EQ(updates->phase().value(), c.manual);
    EXPECT_EQ(updates->error().value().has_value(), c.manual == UpdatePhase::error);
  }
  EXPECT_TRUE(processes.started.empty());
}

TEST_F(SelfUpdate, ACheckAnsweredWhileDownloadingChangesNothing) {
  offer();
  server.stall("/desktop-update", 300ms, 1);
  server.stall("/downloads/", 600ms);
  // This first check is held for 300 ms while the second is answered at once and starts the
  // download, itself held for 600 ms. The late answer therefore arrives in the middle of the
  // download.
  auto late = updates->check(true);
  test::finish(updates->check(true));
  waitUntil([&] { return updates->phase().value() == UpdatePhase::downloading; });
  ASSERT_EQ(updates->phase().value(), UpdatePhase::downloading);

  std::vector<UpdatePhase> phases;
  // Connected only once the download runs, so any phase set by the late or the third check would
  // appear before ready.
  const auto watch = updates->phase().changed().connect([&] { phases.push_back(updates->phase().value()); });
  test::finish(std::move(late));
  test::finish(updates->check(true));
  waitUntil([&] { return updates->phase().value() == UpdatePhase::ready; });
  EXPECT_EQ(phases, std::vector<UpdatePhase>{UpdatePhase::ready});
  // A second request would mean that one of those checks had started the download over.
  EXPECT_EQ(server.requests("/downloads/"), 1);
}

TEST(InstallerName, IsAPlainFileNameOrNone) {
  // The name is judged after decoding: %20 becomes a space and is kept, while %2F, %5C and %3A
  // become a slash, a backslash and a colon and give no name. The query is left out, and "..",
  // plain or escaped, is refused.
  const std::vector<std::pair<const char*, std::optional<QString>>> cases = {
      {"https://x.pk/d/Setup.exe", u"Setup.exe"_s},
      {"https://x.pk/d/Kelvaro%20Setup.exe?x=1", u"Kelvaro Setup.exe"_s},
      {"https://x.pk/d/", std::nullopt},
      {"https://x.pk", std::nullopt},
      {"https://x.pk/d/..", std::nullopt},
      {"https://x.pk/d/%2E%2E", std::nullopt},
      {"https://x.pk/d/..%2F..%2Fevil.exe", std::nullopt},
      {"https://x.pk/d/a%5Cb.exe", std::nullopt},
      {"https://x.pk/d/C%3Aevil.exe", std::nullopt},
  };
  for (const auto& [url, name] : cases) {
    EXPECT_EQ(DesktopUpdateService::installerNameOf(QUrl(QString::fromUtf8(url))), name) << url;
  }
}

}  // namespace
}  // namespace kelvaro
