// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the body of a Word document, past the zip reader that a fuzzer seldom gets through.
#include "exchange/docx_text.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    kavro::readDocumentXml(bytes);
    return 0;
}
