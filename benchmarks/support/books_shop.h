/*
 * Gives a benchmark a shop of its own to work on: a cached shop is copied into a temporary folder,
 * opened there, and its books are built over the open store.
 */
#pragma once

#include <memory>
#include <optional>

#include "core/branches/branch_notifier.h"
#include "modules/books/shop_books.h"
#include "sample_shop/sample_shop.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {

/// An open copy of a cached shop with its shared books, kept for the whole run.
struct BooksShop {
  explicit BooksShop(sample::ShopSize size) {
    using namespace Qt::StringLiterals;
    copyFolder(cachedShop(madeSize(size)), folder.path(u"shop"_s));
    opened.emplace(folder.path(u"shop/data"_s), folder.path(u"shop/credentials"_s));
    books = std::make_unique<ShopBooks>(opened->dovra(), &opened->session(), branches, prompts, sync);
  }
  BooksShop(const BooksShop&) = delete;
  BooksShop& operator=(const BooksShop&) = delete;

  // Members are destroyed in reverse order: the books go first, then the opened shop, and the
  // folder under its files last.
  TemporaryFolder folder;
  std::optional<sample::OpenedShop> opened;
  NoSync sync;
  NoPrompts prompts;
  const Observable<BranchState> branches;
  std::unique_ptr<ShopBooks> books;
};

}  // namespace kelvaro::bench
