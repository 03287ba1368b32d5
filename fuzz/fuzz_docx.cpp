// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a Word document: the zip reader, the limits scan and the body's parse.
#include "exchange/docx_text.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    kavro::readDocxParagraphs(bytes);
    return 0;
}
