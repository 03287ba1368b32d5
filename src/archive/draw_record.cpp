// SPDX-License-Identifier: GPL-3.0-or-later
// Byte layout of a slot: Year, DrawNo, DrawingNo, Numbers[0..5], two bytes each, low byte first.
#include "archive/draw_record.h"

#include <QtEndian>

namespace kavro {

void encodeDrawRecord(const DrawRecord& record, uchar* bytes) {
    qToLittleEndian<quint16>(record.Year, bytes);
    qToLittleEndian<quint16>(record.DrawNo, bytes + 2);
    qToLittleEndian<quint16>(record.DrawingNo, bytes + 4);
    for (int i = 0; i < NumberFieldCount; ++i)
        qToLittleEndian<quint16>(record.Numbers[i], bytes + 6 + 2 * i);
}

DrawRecord decodeDrawRecord(const uchar* bytes) {
    DrawRecord record;
    record.Year = qFromLittleEndian<quint16>(bytes);
    record.DrawNo = qFromLittleEndian<quint16>(bytes + 2);
    record.DrawingNo = qFromLittleEndian<quint16>(bytes + 4);
    for (int i = 0; i < NumberFieldCount; ++i)
        record.Numbers[i] = qFromLittleEndian<quint16>(bytes + 6 + 2 * i);
    return record;
}

} // namespace kavro
