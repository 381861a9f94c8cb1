// The same phones put into SQLite, as a database made for the job would keep them: the yardstick that the store must
// beat by a wide margin.

#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "store/phone_frames.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

/// Runs a statement without results; false when SQLite refuses it.
bool run(sqlite3* database, const char* sql) {
  return sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

/// Each phone's encrypted value in a row of its own, one transaction per phone, in write-ahead logging with normal
/// synchronisation: the setting in which SQLite is quickest and still survives a crash of the program.
void putSqlite(benchmark::State& state) {
  const auto& frames = phoneFrames().frames;
  const TemporaryFolder folder;
  const QByteArray path = folder.nativePath(u"phones.sqlite"_s);
  for (auto _ : state) {
    state.PauseTiming();
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(QFile::decodeName(path + suffix));
    sqlite3* database = nullptr;
    sqlite3_stmt* insert = nullptr;
    const bool ready =
        sqlite3_open(path.constData(), &database) == SQLITE_OK &&
        run(database, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") &&
        run(database, "CREATE TABLE phones (key TEXT PRIMARY KEY, value BLOB NOT NULL)") &&
        sqlite3_prepare_v2(database, "INSERT OR REPLACE INTO phones VALUES (?, ?)", -1, &insert, nullptr) == SQLITE_OK;
    if (!ready) {
      state.SkipWithError(sqlite3_errmsg(database));
      sqlite3_close(database);
      break;
    }
    state.ResumeTiming();

    for (const auto& frame : frames) {
      const QByteArray key = frame.key.toUtf8();
      const QByteArrayView value = frame.value();
      const bool done = run(database, "BEGIN") &&
                        sqlite3_bind_text(insert, 1, key.constData(), int(key.size()), SQLITE_STATIC) == SQLITE_OK &&
                        sqlite3_bind_blob(insert, 2, value.data(), int(value.size()), SQLITE_STATIC) == SQLITE_OK &&
                        sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK &&
                        run(database, "COMMIT");
      if (!done) {
        state.SkipWithError(sqlite3_errmsg(database));
        break;
      }
    }

    state.PauseTiming();
    sqlite3_finalize(insert);
    sqlite3_close(database);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * qint64(frames.size()));
}

BENCHMARK(putSqlite)->Name("store/put_sqlite")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelvaro::bench
