// Makes a sample shop in a data folder of its own:
//   sample_shop --data-folder DIR --credentials FILE [--size small|busy|huge] [--seed N]

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

#include "platform/text.h"
#include "sample_shop/sample_shop.h"

using namespace Qt::StringLiterals;

namespace {

// Gives back 2, so that a bad command line can be told from a failed run, which ends with 1. The
// callers return its result directly.
int usage(const char* program) {
  std::fprintf(stderr, "usage: %s --data-folder DIR --credentials FILE [--size small|busy|huge] [--seed N]\n", program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  kelvaro::sample::SampleRequest request;
  const QStringList arguments = QCoreApplication::arguments();
  // Options come in pairs of name and value, and the index moves on twice per round. A name at the
  // very end has no value and ends in the usage text. When an option is repeated, the last one
  // counts.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& name = arguments[i];
    if (i + 1 >= arguments.size()) return usage(argv[0]);
    const QString& value = arguments[++i];
    if (name == u"--data-folder") {
      request.dataFolder = value;
    } else if (name == u"--credentials") {
      request.credentialsFile = value;
    } else if (name == u"--size") {
      const auto size = kelvaro::sample::sizeNamed(value);
      if (!size) return usage(argv[0]);
      request.size = *size;
    } else if (name == u"--seed") {
      const auto seed = kelvaro::parseInteger(value);
      // The generator's seed is an unsigned number, so only 0 to 4294967295 is let through; a
      // larger value would be cut off by the cast.
      if (!seed || *seed < 0 || *seed > 0xffffffffLL) return usage(argv[0]);
      request.seed = unsigned(*seed);
    } else {
      return usage(argv[0]);
    }
  }
  if (request.dataFolder.isEmpty() || request.credentialsFile.isEmpty()) return usage(argv[0]);
  // A folder that does not exist yet passes, and so does an empty one. Anything already in it
  // stops the run before the store is opened, so existing data is not mixed with the sample.
  if (QDir(request.dataFolder).exists() && !QDir(request.dataFolder).isEmpty()) {
    std::fprintf(stderr, "%s: the data folder %s is not empty\n", argv[0], qPrintable(request.dataFolder));
    return 1;
  }
  // Only the folder around the credentials file is made here, not the file.
  QDir().mkpath(QFileInfo(request.credentialsFile).absolutePath());

  // The small shop ends today, so that the program opens on a shop in trade; the larger ones are for measuring
  // and are the same wherever and whenever they are made.
  const bool small = request.size == kelvaro::sample::ShopSize::small;
  // The 100 days match the small plan's length. The generator trades on days 0 to 99 and then sets
  // its clock to start + 100 days, which is today at 10:00; change one number and the other must
  // follow.
  const QDate first = small ? QDate::currentDate().addDays(-100) : QDate(2024, 1, 1);
  request.start = kelvaro::DateTime::local(first.year(), first.month(), first.day(), 10, 0);
  // The carriage return makes each report overwrite the one before, which is why the messages
  // after it begin with a line break.
  request.progress = [](int done, int days) { std::fprintf(stderr, "\rday %d of %d", done, days); };

  QElapsedTimer timer;
  timer.start();
  try {
    const kelvaro::sample::SampleReport made = kelvaro::sample::makeSampleShop(request);
    std::fprintf(stderr,
                 "\n%s shop in %s: %lld phones bought (%lld shipments), %lld checkouts (%lld invoices, %lld "
                 "cancelled), %lld qist payments, %lld collections, %lld returns (%lld of accessories), %lld sent "
                 "back to suppliers, %lld payments to suppliers, %lld expenses, %lld transfers (%lld of phones, %lld "
                 "called back), %lld loans (%lld repayments), %lld plan rows, %lld cheques, %lld refused; %lld "
                 "vouchers, %lld stock movements; %.1f s\n",
                 qPrintable(kelvaro::sample::nameOf(request.size)), qPrintable(request.dataFolder),
                 qlonglong(made.phonesBought), qlonglong(made.shipments), qlonglong(made.checkouts),
                 qlonglong(made.invoices), qlonglong(made.cancellations), qlonglong(made.qistPayments),
                 qlonglong(made.collections), qlonglong(made.returns), qlonglong(made.accessoryReturns),
                 qlonglong(made.supplierReturns), qlonglong(made.supplierPayments), qlonglong(made.expenses),
                 qlonglong(made.transfers), qlonglong(made.phoneTransfers), qlonglong(made.cancelledTransfers),
                 qlonglong(made.loans), qlonglong(made.loanRepayments), qlonglong(made.planRows),
                 qlonglong(made.cheques), qlonglong(made.refusals), qlonglong(made.vouchers),
                 qlonglong(made.stockMovements), double(timer.elapsed()) / 1000.0);
  } catch (const std::exception& failure) {
    // Setup steps that must succeed throw, and end here with exit code 1; a deal refused during
    // trading is only counted in the report.
    std::fprintf(stderr, "\n%s: %s\n", argv[0], failure.what());
    return 1;
  }
  return 0;
}
