// SPDX-License-Identifier: GPL-3.0-or-later
// The least any program on Qt Core can cost: one that loads the library, and with it ICU and the rest,
// and does nothing. kavro-cli's floor, beside the C program's.
#include <QtGlobal>

int main() { return qVersion() ? 0 : 1; }
