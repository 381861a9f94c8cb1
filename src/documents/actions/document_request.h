#pragma once

#include <QString>
#include <functional>

#include <QCoro/QCoroTask>

#include "documents/actions/document_actions.h"
#include "documents/builder/document.h"

namespace kelvaro::documents {

/// A document offered to the user: what the document actions show it as, and how to make it when an action first
/// needs it. Nothing is built before that.
struct DocumentRequest {
  QString title;
  QString fileName;
  PageFormat format = PageFormat::a4();
  DocumentBuilder builder;
};

/// Shows the document actions for a request; the task ends when they close. The window provides it; tests record.
using DocumentOpener = std::function<QCoro::Task<>(DocumentRequest)>;

}  // namespace kelvaro::documents
