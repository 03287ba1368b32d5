// SPDX-License-Identifier: GPL-3.0-or-later
// The status, the reports, the searches and the record editor's commands, each printing the lines the
// window would show.
#include "cli/base_commands.h"

#include "cli/command_line.h"

#include "base/decimal_text.h"
#include "reports/frequency_reports.h"
#include "reports/general_statistics.h"
#include "reports/year_view.h"
#include "search/combination_search.h"
#include "search/random_trial.h"
#include "search/repeated_search.h"
#include "session/archive_store.h"
#include "session/editor_commands.h"
#include "session/run_state.h"

#include <optional>

namespace kavro::cli {

namespace {

int status(Invocation& call) {
    QStringList lines;
    for (GameKind game : AllGames)
        lines << call.state.StatusTexts[gameIndex(game)];
    // On standard error, so that a script reading the counts reads them as before.
    for (const QString& notice : ForeignRecordNotices(call.state, call.folder))
        call.err << "kavro-cli: " << notice << '\n';
    call.err.flush();
    return printLines(call, lines);
}

int frequencies(Invocation& call) {
    return printLines(call, ReportFrequencies(call.game, call.state.archive(call.game)));
}

int sortedFrequencies(Invocation& call) {
    return printLines(call, ReportSortedFrequencies(call.game, call.state.archive(call.game)));
}

int general(Invocation& call) {
    return printLines(call, ReportGeneralStatistics(call.game, call.state.archive(call.game)));
}

// A year as stored in a record: any 16-bit value, taken as given.
std::optional<quint16> parseYear(Invocation& call) {
    const std::optional<qint32> year = TextToInteger(call.arguments.first());
    if (!year || *year < 0 || *year > 0xFFFF) {
        usageError(call.err, QStringLiteral("годината трябва да е цяло число от 0 до 65535"));
        return std::nullopt;
    }
    return quint16(*year);
}

// The heading and the blank line that open the drawings of a year.
constexpr qsizetype YearDrawingsHeadingLines = 2;

int yearDrawings(Invocation& call) {
    const std::optional<quint16> year = parseYear(call);
    if (!year)
        return UsageError;
    QStringList lines = ReportYearDrawings(call.game, call.state.archive(call.game), *year);
    // The report of a year without drawings is its heading and a blank line.
    if (lines.size() <= YearDrawingsHeadingLines)
        lines << QStringLiteral("Няма тегления от %1 година.").arg(*year);
    return printLines(call, lines);
}

int yearFrequencies(Invocation& call) {
    const std::optional<quint16> year = parseYear(call);
    if (!year)
        return UsageError;
    return printLines(call, ReportYearFrequencies(call.game, call.state.archive(call.game), *year));
}

// A value the spinner can hold; any other is refused rather than brought to the nearer bound.
bool withinSpinner(Invocation& call, const char* name, const Spinner& spinner, int value) {
    if (value >= spinner.lower() && value <= spinner.upper())
        return true;
    refuse(call, QStringLiteral("%1 трябва да е от %2 до %3")
                     .arg(QString::fromUtf8(name))
                     .arg(spinner.lower())
                     .arg(spinner.upper()));
    return false;
}

// Puts the editor on SLOT, as stepping the slot spinner there would. A slot outside the spinner's range
// is refused rather than brought to the nearer bound.
std::optional<int> showSlot(Invocation& call, int& status) {
    const std::optional<int> slot = parseWholeNumber(call, 0, "записът");
    if (!slot) {
        status = UsageError;
        return std::nullopt;
    }
    if (!withinSpinner(call, "записът", call.state.Editor.Slot, *slot)) {
        status = Refused;
        return std::nullopt;
    }
    call.state.Editor.Slot.setPosition(*slot);
    ShowEditorSlot(call.state, call.game);
    return slot;
}

int show(Invocation& call) {
    int status = Ran;
    const std::optional<int> slot = showSlot(call, status);
    if (!slot)
        return status;
    const EditorState& editor = call.state.Editor;
    const QStringList numbers(editor.Numbers.begin(),
                              editor.Numbers.begin() + gameInfo(call.game).NumbersPerDrawing);
    return printLines(call,
                      {QStringLiteral("Запис ") + QString::number(*slot) +
                           (editor.DeleteEnabled ? QStringLiteral(" (зает)") : QStringLiteral(" (празен)")),
                       QStringLiteral("Година ") + QString::number(editor.Year.position()),
                       QStringLiteral("Тираж ") + QString::number(editor.Draw.position()),
                       QStringLiteral("Теглене ") + QString::number(editor.Drawing.position()),
                       QStringLiteral("Числа ") + numbers.join(u',')});
}

// The lines of a store or delete; a change that reached memory but not the file is no success.
int printEditResult(Invocation& call, const EditResult& result) {
    const int printed = result.Output ? printLines(call, *result.Output) : Ran;
    return result.Outcome == EditOutcome::Done ? printed : Refused;
}

// A number field holds what a user can type into it: two characters at most.
constexpr qsizetype NumberFieldLength = 2;

// Refuses TEXTs from `first` on that no number field could hold.
bool numberTextsFit(Invocation& call, int first) {
    for (int i = first; i < call.arguments.size(); ++i) {
        if (call.arguments[i].size() > NumberFieldLength) {
            refuse(call, QStringLiteral("„%1“: в поле за число се побират най-много %2 знака")
                             .arg(call.arguments[i])
                             .arg(NumberFieldLength));
            return false;
        }
    }
    return true;
}

int store(Invocation& call) {
    int status = Ran;
    const std::optional<int> slot = showSlot(call, status);
    if (!slot)
        return status;
    EditorState& editor = call.state.Editor;
    if (!editor.StoreEnabled)
        return refuse(call,
                      QStringLiteral("запис %1 е зает; изтрийте го, преди да запишете друг").arg(*slot));

    const struct {
        const char* name;
        Spinner& spinner;
    } fields[] = {{"годината", editor.Year}, {"тиражът", editor.Draw}, {"тегленето", editor.Drawing}};
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> value = parseWholeNumber(call, 1 + i, fields[i].name);
        if (!value)
            return UsageError;
        if (!withinSpinner(call, fields[i].name, fields[i].spinner, *value))
            return Refused;
        fields[i].spinner.setPosition(*value);
    }
    if (!numberTextsFit(call, 4))
        return Refused;
    // TEXTs fill the number fields in order; a field without a TEXT is left empty.
    for (int i = 0; i < NumberFieldCount; ++i)
        editor.Numbers[i] = 4 + i < call.arguments.size() ? call.arguments.at(4 + i) : QString();

    try {
        return printEditResult(call, SaveEditorSlot(call.state, call.game, call.folder));
    } catch (const NotAnInteger& error) {
        return refuse(call, QString::fromUtf8(error.what()) + u'.');
    }
}

int remove(Invocation& call) {
    int status = Ran;
    const std::optional<int> slot = showSlot(call, status);
    if (!slot)
        return status;
    if (!call.state.Editor.DeleteEnabled)
        return refuse(call, QStringLiteral("запис %1 е празен; няма какво да се изтрие").arg(*slot));
    return printEditResult(call, DeleteEditorSlot(call.state, call.game, call.folder));
}

// The TEXTs are the numbers, one to the game's count, in the order given.
int search(Invocation& call) {
    if (!numberTextsFit(call, 0))
        return Refused;
    const int printed =
        printLines(call, SearchCombination(call.state.archive(call.game), call.game, call.arguments));
    if (printed != Ran)
        return printed;
    return ReadSearchEntries(call.game, call.arguments).problem.isEmpty() ? Ran : Refused;
}

int repeated(Invocation& call) {
    return printLines(call, SearchRepeatedDrawings(call.state.archive(call.game), call.game));
}

int tryCombination(Invocation& call) {
    return printLines(call,
                      TryRandomCombination(call.state.archive(call.game), call.game, call.state.Random));
}

const Command Commands[] = {
    {"status", "", false, 0, 0, "трите текста на лентата на състоянието", "status", status},
    {"frequencies", "ИГРА", true, 0, 0, "колко пъти е излизало всяко число, по ред на числата",
     "frequencies 6/49", frequencies},
    {"sorted-frequencies", "ИГРА", true, 0, 0, "същото, от най-рядко излизалото число",
     "sorted-frequencies 6/49", sortedFrequencies},
    {"general", "ИГРА", true, 0, 0, "обща статистика", "general 6/42", general},
    {"year-drawings", "ИГРА ГОДИНА", true, 1, 1, "тегленията от една година", "year-drawings 6/49 2025",
     yearDrawings},
    {"year-frequencies", "ИГРА ГОДИНА", true, 1, 1, "колко пъти е излизало всяко число през една година",
     "year-frequencies 5/35 2020", yearFrequencies},
    {"search", "ИГРА ЧИСЛО...", true, 1, NumberFieldCount, "тегленията, в които са всички дадени числа",
     "search 6/49 7 13 42", search,
     "ЧИСЛО... са от 1 до 6 различни числа (от 1 до 5 за 5/35), в какъвто и да е ред."},
    {"repeated", "ИГРА", true, 0, 0, "тегленията, чиито числа са излезли отново по-късно", "repeated 6/49",
     repeated},
    {"try", "ИГРА", true, 0, 0, "случайна комбинация и дали някога е излизала", "try 6/49", tryCombination},
    {"show", "ИГРА ЗАПИС", true, 1, 1, "полетата на редактора за един запис", "show 6/49 100", show},
    {"store", "ИГРА ЗАПИС ГОДИНА ТИРАЖ ТЕГЛЕНЕ ЧИСЛО...", true, 5, 4 + NumberFieldCount,
     "записва теглене в празен запис", "store 6/49 10093 2026 85 1 3 14 22 27 38 45", store},
    {"delete", "ИГРА ЗАПИС", true, 1, 1, "изтрива записа", "delete 6/49 10093", remove},
};

} // namespace

std::span<const Command> BaseCommands() { return Commands; }

} // namespace kavro::cli
