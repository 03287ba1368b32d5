// SPDX-License-Identifier: GPL-3.0-or-later
// The time key of a list of records, walked once in list order.
#include "archive/time_order.h"

namespace kavro {

std::vector<TimeKey> timeKeys(std::span<const DrawRecord> records) {
    std::vector<TimeKey> keys(records.size());
    int regularYear = 0;
    int regularDraw = -1;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const DrawRecord& record = records[i];
        if (!record.isOccupied())
            continue;
        TimeKey& key = keys[i];
        key.Year = record.Year;
        key.DrawingNo = record.DrawingNo;
        if (record.DrawNo <= LastRegularDrawNo) {
            key.RegularDraw = record.DrawNo;
            regularYear = record.Year;
            regularDraw = record.DrawNo;
        } else {
            key.RegularDraw = regularYear == record.Year ? regularDraw : -1;
            key.ExtraDraw = record.DrawNo;
        }
    }
    return keys;
}

} // namespace kavro
