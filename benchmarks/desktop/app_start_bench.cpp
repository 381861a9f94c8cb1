/*
 * Measures a start of the built program as a separate process on a busy shop. The shop and its
 * credentials are written to a temporary folder once, then each iteration launches the program on
 * them and waits for it to quit by itself. The time is taken by hand around the process.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "data/models/shop_model.h"
#include "platform/credential_store.h"
#include "support/busy_shop.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

const QString shopId = u"shop-1"_s;

/// A busy shop in a data folder of its own, with an offline session of its owner in a credentials file beside it.
struct StartFolder {
  StartFolder() {
    const auto keys = fileCredentialStore(credentials());
    // The key is stored before the shop is opened, and the launched program is given the same
    // credentials file, so both use one key for the data.
    keys->write(DovraService::storeKeyName, QString::fromLatin1(QByteArray(32, 'k').toBase64()));
    Dovra root;
    // Goes out of scope with the constructor, so the data folder is closed before a launched
    // program opens it.
    DovraService dovra(root, *keys);
    if (!dovra.initDovra(data())) throw std::runtime_error("the measured shop did not open");
    fillBusyShop(dovra, shopId);
    ShopModel shop;
    shop.id = shopId;
    shop.name = u"City Mobiles"_s;
    dovra.box(boxes::shops).put(shop.id, shop);
    AuthService session(*keys);
    session.saveSession({.token = u"local_owner"_s, .userId = u"owner-1"_s, .shopId = shopId, .role = u"owner"_s});
  }
  QString data() const { return folder.path(u"data"_s); }
  QString credentials() const { return folder.path(u"credentials"_s); }

  TemporaryFolder folder;
};

// From the start of the process to the first drawn page of the shell, the splash's fixed wait included.
void startBusy(benchmark::State& state) {
  static const StartFolder shop;
  const QString program = QFileInfo(QCoreApplication::applicationDirPath() + u"/kelvaro"_s).absoluteFilePath();
  if (!QFileInfo::exists(program)) {
    state.SkipWithError("bin/kelvaro is not built");
    return;
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
  for (auto _ : state) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer elapsed;
    elapsed.start();
    process.start(program,
                  {u"--data-folder"_s, shop.data(), u"--credentials"_s, shop.credentials(), u"--quit-when-ready"_s,
                   u"--size"_s, u"1360x840"_s, u"--server"_s, u"http://127.0.0.1:9/api/v1"_s});
    // A program that cannot start, runs past 30 seconds or exits with another code ends the
    // benchmark. On return the QProcess destructor kills one still running.
    if (!process.waitForFinished(30'000) || process.exitCode() != 0) {
      state.SkipWithError("the program did not reach its shell");
      return;
    }
    // Seconds are expected here: 1,250,000,000 ns becomes 1.25. The program's own shutdown is
    // included.
    state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
  }
}

BENCHMARK(startBusy)->Name("app/start/busy")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace kelvaro::bench
