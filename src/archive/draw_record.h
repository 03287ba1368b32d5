// SPDX-License-Identifier: GPL-3.0-or-later
// One archive slot: a drawing of one draw, and its fixed 18-byte little-endian file layout.
#pragma once

#include <QtGlobal>

#include <array>

namespace kavro {

inline constexpr int NumberFieldCount = 6;
inline constexpr int DrawRecordSize = 18;

// The years a record may be given, by the editor or an import: from the archive's first year up to the
// current calendar year, and never less than 2020, so that this year's draws are always accepted.
inline constexpr int FirstEditableYear = 1958;
constexpr int latestEditableYear(int currentYear) { return currentYear > 2020 ? currentYear : 2020; }

// The draw and drawing numbers a record may be given: 601 and up are extraordinary draws, 999 the New
// Year's; a draw has at most four drawings.
inline constexpr int HighestDrawNo = 999;
inline constexpr int HighestDrawingNo = 4;

struct DrawRecord {
    quint16 Year = 0; // 0 marks an empty slot, whatever the other fields hold
    quint16 DrawNo = 0;
    quint16 DrawingNo = 0;
    std::array<quint16, NumberFieldCount> Numbers{};

    bool isOccupied() const { return Year != 0; }

    friend bool operator==(const DrawRecord&, const DrawRecord&) = default;
};

// The nine fields in file order, each as two little-endian bytes, whatever the host's byte order.
void encodeDrawRecord(const DrawRecord& record, uchar* bytes);
DrawRecord decodeDrawRecord(const uchar* bytes);

} // namespace kavro
