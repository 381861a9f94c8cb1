#pragma once

#include <QString>

namespace kelvaro {

class ApiError;

/// What to tell the user of a request the server refused: the text under "message" of its answer, when the answer
/// is a JSON object that has one; else `fallback`.
QString refusalMessage(const ApiError& error, const QString& fallback);

}  // namespace kelvaro
