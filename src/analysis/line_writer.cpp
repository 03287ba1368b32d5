// Each collected line is one string, as the window's output area takes them.
#include "analysis/line_writer.h"

namespace kavro {

void LineCollector::lineEnded() {
    lines_ << QString::fromUtf8(bytes_.data(), qsizetype(bytes_.size()) - 1);
    bytes_.clear();
}

} // namespace kavro
