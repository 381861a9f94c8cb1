#pragma once

#include <QByteArray>
#include <stdexcept>
#include <vector>

namespace kelvaro::documents {

/// Thrown by `joinPdfs` for a part it cannot read; nothing is written then.
class UnreadablePdf final : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Joins PDFs that Qt's PDF writer made, each of some pages of one document, into one PDF: the pages of every part
/// in order under one page tree, with the first part's catalog and information. Each part keeps its own fonts and
/// resources, renumbered. It reads only what that writer writes (one cross-reference table, a flat page tree,
/// dictionaries, arrays, names, numbers, strings, references, and streams of a known length), and throws
/// `UnreadablePdf` on anything else rather than write a file that may be broken.
QByteArray joinPdfs(const std::vector<QByteArray>& parts);

}  // namespace kelvaro::documents
