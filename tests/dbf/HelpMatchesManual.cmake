# cmake -DTOOL=clavix-dbf -DMANUAL=clavix-dbf.1 -P HelpMatchesManual.cmake
# Fails unless the commands and options that `clavix-dbf --help` shows are those the manual
# page's synopsis and option list name.
execute_process(COMMAND ${TOOL} --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "clavix-dbf --help exited with ${result}")
endif()
file(READ ${MANUAL} manual)
string(REPLACE "\\-" "-" manual "${manual}")

function(words_matching regex text out)
    string(REGEX MATCHALL "${regex}" found "${text}")
    list(TRANSFORM found REPLACE "${regex}" "\\1")
    list(REMOVE_DUPLICATES found)
    list(SORT found)
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

words_matching("clavix-dbf ([a-z]+)" "${help}" helpCommands)
words_matching("\n\\.B clavix-dbf ([a-z]+)" "${manual}" manualCommands)
words_matching("(--[a-z][a-z-]*)" "${help}" helpOptions)
words_matching("(--[a-z][a-z-]*)" "${manual}" manualOptions)

if(NOT helpCommands STREQUAL manualCommands)
    message(FATAL_ERROR "Commands: --help has '${helpCommands}', the manual '${manualCommands}'")
endif()
if(NOT helpOptions STREQUAL manualOptions)
    message(FATAL_ERROR "Options: --help has '${helpOptions}', the manual '${manualOptions}'")
endif()
message(STATUS "Commands ${helpCommands}; options ${helpOptions}")
