# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a program's manual page from its own --help, so that the page never says other than the program:
#   cmake -DPROGRAM=path -DNAME=kavro-cli -DSUMMARY=text -DVERSION=1.2 -DSEE_ALSO=kavro -DOUTPUT=kavro-cli.1 -P man_page.cmake
# The usage is shown as the program prints it, in roff's no-fill mode, with roff's own characters escaped.

set(ENV{QT_QPA_PLATFORM} offscreen) # the window's program prints its usage without a display
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR help STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} --help gave status ${status} and no usage to make a manual page of")
endif()

# A backslash is roff's escape, a hyphen is to stay a hyphen-minus that can be typed, and a line that
# begins with a dot or an apostrophe would be a request.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(REGEX REPLACE "\n+$" "" help "${help}")
string(TOUPPER "${NAME}" title)
string(REPLACE "-" "\\-" name "${NAME}")
string(REPLACE "-" "\\-" see_also "${SEE_ALSO}")

file(WRITE "${OUTPUT}"
     ".TH \"${title}\" \"1\" \"\" \"KAVRO ${VERSION}\" \"Команди на потребителя\"\n"
     ".SH ИМЕ\n"
     "${name} \\- ${SUMMARY}\n"
     ".SH ОПИСАНИЕ\n"
     ".nf\n"
     "${help}\n"
     ".fi\n"
     ".SH ВИЖТЕ СЪЩО\n"
     ".BR ${see_also} (1)\n")
