// SPDX-License-Identifier: GPL-3.0-or-later
// The application's default error report: what a command that fails without handling its failure shows.
#pragma once

#include <QString>

#include <exception>

namespace kavro::ui {

inline constexpr const char* ApplicationTitle = "KAVRO";

// The message as the report shows it: ended by a full stop.
QString errorReportText(const QString& message);

// A critical message box titled "KAVRO" with the message; the program goes on afterwards.
void showErrorReport(const QString& message);
// The report of a failure caught with `catch (...)`: its message, or a general one for a non-standard
// exception.
void showErrorReport(std::exception_ptr failure);

} // namespace kavro::ui
