#pragma once

#include <QString>

#include "data/models/phone_record.h"
#include "documents/shared/document_blocks.h"

namespace kelvaro::screens {

/// The shop and the phones that the sample documents show.
const documents::ShopBlock& sampleShop();
PhoneRecord samplePhone(int i);

/// Writes every document and invoice style of a sample shop into `folder` as PDF files, also with a long Urdu name
/// and with 200 lines, and prints each path. Returns how many were written, or -1 when one could not be.
int writeDocumentScreens(const QString& folder);

}  // namespace kelvaro::screens
